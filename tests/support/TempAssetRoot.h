#pragma once
#include <gtest/gtest.h>

#include "TempDir.h"
#include "engine/core/Assets.h"

// A test whose assets come from a fresh temporary folder, with a clean asset
// cache on the way in and out; the shipped assets are the root again after it.
class TempAssetRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Assets::SetRoot(dir.path());
        engine::Assets::ClearCache();
    }
    void TearDown() override {
        engine::Assets::ClearCache();
        engine::Assets::SetRoot(HEADWAY_ASSETS_DIR);
    }
    TempDir dir;
};
