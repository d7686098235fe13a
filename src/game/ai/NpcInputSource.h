#pragma once
// The command source a non-player character's controller polls: the horizontal axis is the AI's
// steering held within its speed scale (not quantised), the vertical axis always up, the indexed
// query the controller's own offer; no buttons.
#include <algorithm>

#include "game/ai/BaseAI.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"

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
    bool IsTopAction(int index) override {
        const Ref<CharacterAnimBase> c = Ai ? Ai->get_Controller() : Ref<CharacterAnimBase>();
        return c && c->IsTopOfferedAction(index);
    }
    bool SuppressesDirectionEvents() override { return false; }

    Ref<BaseAI> Ai;
};

}  // namespace game
