#pragma once
// The frost over the view: the amount the game sets (the endurance pool as it empties) and a
// suppression that shows none of it for a while. What shows goes to the frost image effect on
// the same camera object, when there is one.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class FrostEffect : public MonoBehaviour {
    ENGINE_COMPONENT(FrostEffect, MonoBehaviour)
public:
    FrostEffect() = default;
    void Reflect(Reflector& r) override;

    // Stores the set amount (shown unless suppressed).
    void SetAmount(float value);
    // True shows no frost; false shows the set amount again.
    void SetSuppressed(bool on);
    float get_Amount() const { return amount; }
    bool get_Suppressed() const { return suppressed; }
    float get_DisplayedAmount() const { return suppressed ? 0.0f : amount; }

    float amount = 0.0f;
    bool suppressed = false;

protected:
    void OnEnable() override { Show(); }

private:
    void Show();
};

}  // namespace game
