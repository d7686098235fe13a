#pragma once
// The command source a non-player character's controller polls: the horizontal axis is the AI's
// steering held within its speed scale (not quantised), the vertical axis always up; the jump and
// interact answers are the one-shot requests queued on the controller (a jump press also when
// the AI asks to climb), each used up by its read; the indexed query is the controller's own
// offer; no other buttons.
#include <algorithm>
#include <utility>

#include "game/ai/BaseAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/input/InputWrapper.h"

namespace game {

class NpcInputSource : public AIInputSource {
public:
    explicit NpcInputSource(const Ref<BaseAI>& ai) : AIInputSource(ai), Ai(ai) {}
    float GetMoveX() override {
        if (!Ai) return 0.0f;
        const float s = Ai->get_MoveInputX();
        const float k = Ai->get_SpeedScale();
        return s >= 0.0f ? std::clamp(s, 0.0f, std::max(k, 0.0f)) : std::clamp(s, -std::max(k, 0.0f), 0.0f);
    }
    float GetMoveY() override { return 1.0f; }
    bool WasJumpPressed() override {
        const Ref<CharacterAnimBase> c = Controller();
        if (c && c->TakeQueuedJump()) return true;
        return Ai && Ai->get_LedgeRequested();
    }
    bool WasJumpReleased() override {
        const Ref<CharacterAnimBase> c = Controller();
        if (!c) return false;
        const bool released = c->get_queuedJumpRelease();
        c->set_queuedJumpRelease(false);
        return released;
    }
    bool WasInteractPressed() override {
        const Ref<CharacterAnimBase> c = Controller();
        return c && c->TakeQueuedInteractPress();
    }
    bool IsTopAction(int index) override {
        const Ref<CharacterAnimBase> c = Controller();
        return c && c->IsTopOfferedAction(index);
    }
    bool WasInteractReleased(bool consume) override {
        const Ref<CharacterAnimBase> c = Controller();
        return c && c->TakeQueuedInteractRelease(consume);
    }
    bool SuppressesDirectionEvents() override { return false; }
    bool AcceptsStickInteract() override { return InputWrapper::HasConnectedJoystick(); }

    Ref<BaseAI> Ai;

private:
    Ref<CharacterAnimBase> Controller() const { return Ai ? Ai->get_Controller() : Ref<CharacterAnimBase>(); }
};

}  // namespace game
