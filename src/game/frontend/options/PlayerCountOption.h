#pragma once
// The player-count option of the options pages. So far the question it waits on: a cancel
// (the panel's cancel key or a dialog's cancel answer) clears it.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class PlayerCountOption : public MonoBehaviour {
    ENGINE_COMPONENT(PlayerCountOption, MonoBehaviour)
public:
    void ClearAwaitingAnswer() { awaitingAnswer_ = false; }
    bool get_AwaitingAnswer() const { return awaitingAnswer_; }
    void set_AwaitingAnswer(bool awaiting) { awaitingAnswer_ = awaiting; }

private:
    bool awaitingAnswer_ = false;
};

}  // namespace game
