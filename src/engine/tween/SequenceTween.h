#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/tween/TweenState.h"

namespace engine {

// Tweens and callbacks placed on one timeline and played as one tween. The
// sequence owns its tweens; they start (capture their start values) when the
// playhead first reaches them, and a restarting loop rewinds them. Callbacks
// run when the playhead passes their time going forwards.
class SequenceTween : public TweenState {
public:
    SequenceTween() : TweenState(Ease::Linear) {}

    void Append(std::unique_ptr<TweenState> tween);
    // At the start of the tween added last.
    void Join(std::unique_ptr<TweenState> tween);
    void Insert(double at, std::unique_ptr<TweenState> tween);
    void AppendInterval(double seconds);
    void AppendCallback(std::function<void()> callback);
    void InsertCallback(double at, std::function<void()> callback);

    void Rewind() override;
    void MarkKilled() override;
    void VisitChildren(const std::function<void(TweenState&)>& visit) override;

protected:
    bool Begin() override;
    void ApplyLoop(double local, int64_t loop) override;

private:
    struct Entry {
        double at;
        std::unique_ptr<TweenState> tween;  // or
        std::function<void()> callback;
        bool fired = false;
    };
    void Place(Entry entry);
    void MoveTo(double time);

    std::vector<Entry> entries_;  // by start time, then in the order added
    double lastStart_ = 0.0;
    double cursor_ = 0.0;
    int64_t lastLoop_ = -1;
};

}  // namespace engine
