/*
 * Starts the timeline, turns the command line into options, applies the log and GL program cache
 * settings, then returns the headless or windowed run's exit code. ParseOptions can end the
 * program early with 0; a usage error ends it with 2.
 */
#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/Options.h"
#include "app/WindowRunner.h"
#include "engine/core/Log.h"
#include "engine/core/StartupTimeline.h"
#include "engine/render/GlProgramCache.h"

int main(int argc, char** argv) {
    engine::StartupTimeline::Begin();
    engine::StartupTimeline::Mark("libraries loaded, main entered");
    Options options;
    try {
        bool exitNow = false;
        options = ParseOptions(argc, argv, exitNow);
        if (exitNow) return 0;
        engine::Log::SetDebugEnabled(options.logLevel == "debug");
        engine::GlProgramCache::SetFolder(DefaultProgramCacheDir());
    } catch (const UsageError& e) {
        std::cerr << "headway: " << e.what() << "\n";
        return 2;
    }
    return options.headless ? RunHeadless(options) : RunWindow(options);
}
