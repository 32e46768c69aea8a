#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

class GoalBoy;

// Ends a level of the girl and the boy, whose pickup ends nothing by itself:
// the level is won when the boy has lifted the girl to his side, and lost
// when she has stopped and asked "what?" after a no-win zone (after the boy
// has asked it back). Sits beside the GoalBoy it watches.
class GirlAndBoyResult : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void Listen();

    engine::Ref<GoalBoy> m_Boy;
    bool started_ = false;
    engine::Subscription carried_;
    engine::Subscription girlWhat_;
};
