#pragma once
#include "engine/core/Component.h"

// Starts the social SDK at creation and the analytics client on the first
// frame, and keeps the app activation current across pauses.
class GameSDKInitialize : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    static void InitCallback();
    static void OnHideUnity(bool isGameShown);
};
