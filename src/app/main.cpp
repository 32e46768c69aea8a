#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"

int main(int argc, char** argv) {
    Options options;
    try {
        bool exitNow = false;
        options = ParseOptions(argc, argv, exitNow);
        if (exitNow) return 0;
    } catch (const UsageError& e) {
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
