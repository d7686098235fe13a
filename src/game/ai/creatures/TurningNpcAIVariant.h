#pragma once
// A turning creature that hurts a character whose motor it has taken over on touch and can
// pull that character toward its holder point until the character's hit recovery starts. It
// also drives a turn float from the difference of two headings.
#include "game/ai/TurningNpcAI.h"

namespace game {

class CharacterAnimBase;

class TurningNpcAIVariant : public TurningNpcAI {
    ENGINE_COMPONENT(TurningNpcAIVariant, TurningNpcAI)
public:
    static constexpr const char* kBusyBool = "Busy";
    static constexpr const char* kTurnFloat = "Turn";

    TurningNpcAIVariant() = default;
    void Reflect(Reflector& r) override;
    void Update() override;
    std::vector<std::string> GetStateNames() const override;

    void OnTouch(const Ref<GameObject>& object, bool mayPull);
    void PullStep();
    static bool IsOverridden(const Ref<GameObject>& object);
    void SetBusyBool(bool value);
    void SetTurnFloat(float a, float b);
    // The turn float's target for two headings: the share of the turn range, signed.
    static float TurnTarget(float a, float b, float range);
    bool get_Pulling() const { return pulling_; }
    Ref<CharacterAnimBase> get_PulledCharacter() const { return pulled_; }

    float pullRate = 5.0f;
    // The point a pulled character is drawn to (the creature itself when none).
    Ref<Transform> holder;
    float turnRange = 15.0f;

private:
    bool pulling_ = false;
    Ref<CharacterAnimBase> pulled_;
};

}  // namespace game
