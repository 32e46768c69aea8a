#include "app/HeadlessRunner.h"

#include <cmath>
#include <fstream>
#include <iostream>

#include "app/Game.h"
#include "app/RunRecord.h"
#include "engine/core/DataError.h"
#include "engine/core/Log.h"

int RunHeadless(const Options& options) {
    RunRecord record;
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(options);
    } catch (const engine::DataError& e) {
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    const auto frames = static_cast<long long>(std::ceil(options.seconds / options.frameDt - 1e-9));
    for (long long i = 0; i < frames && !game->runtime().quitRequested(); ++i)
        game->Frame(options.frameDt);

    const auto summary = record.Summary();
    game.reset();
    if (options.summary == "-") {
        std::cout << summary.dump(2) << "\n";
    } else if (!options.summary.empty()) {
        std::ofstream out(options.summary, std::ios::binary);
        if (!out || !(out << summary.dump(2) << "\n")) {
            std::cerr << "headway: cannot write the summary to " << options.summary << "\n";
            return 2;
        }
    }
    return 0;
}
