/*
 * Brings up the social SDK in Awake and the analytics client in Start, and reports activation
 * again when the app resumes. While the SDK is not initialised, Init is called and activation
 * waits for its callback, which tests the state again because the attempt may have failed.
 */
#include "analytics/GameSDKInitialize.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/SocialSdk.h"

void GameSDKInitialize::Awake() {
    if (!engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::Init(&GameSDKInitialize::InitCallback, &GameSDKInitialize::OnHideUnity);
    } else {
        engine::SocialSdk::ActivateApp();
        engine::SocialSdk::LogAppEvent("fb_mobile_activate_app");
    }
}

void GameSDKInitialize::Start() { engine::AnalyticsClient::Initialize(); }

void GameSDKInitialize::InitCallback() {
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
        engine::SocialSdk::LogAppEvent("fb_mobile_activate_app");
    } else {
        engine::Log::Info("Failed to initialise the social SDK");
    }
}

// Hiding the game stops scaled time; showing it sets the scale to 1, whatever it was before.
void GameSDKInitialize::OnHideUnity(bool isGameShown) { engine::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void GameSDKInitialize::OnApplicationPause(bool paused) {
    if (paused) return;
    if (engine::SocialSdk::IsInitialized()) {
        engine::SocialSdk::ActivateApp();
    } else {
        // A late initialisation on resume only activates the app; it does not log the event that
        // InitCallback sends.
        engine::SocialSdk::Init([] {
            if (engine::SocialSdk::IsInitialized()) engine::SocialSdk::ActivateApp();
        });
    }
}
