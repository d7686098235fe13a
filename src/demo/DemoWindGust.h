#pragma once
// The demo level's strong gust: a stretch of the level (its box collider) over which the wind
// blows while a playable character is inside it, swelling and easing with its gust period.
// Every frame someone is inside it gives the wind one sample, and one calm sample on the frame
// they leave, so that the wind dies down; empty, it adds none, so it does not weaken a wind
// blowing elsewhere (the far ground's, which its cause-and-effect graph blows). The level's
// wind manager folds the samples.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class DemoWindGust : public MonoBehaviour {
    ENGINE_COMPONENT(DemoWindGust, MonoBehaviour)
public:
    DemoWindGust() = default;
    void Reflect(Reflector& r) override;

    // Whether a playable character is inside the box now.
    bool IsOccupied() const;

    // The wind value at the gust's strongest (positive blows toward +x; 0.45 is a strength of 4.5).
    float value = 0.45f;
    // The share of the value by which the gusts ease off.
    float gustShare = 0.3f;
    float gustPeriod = 4.0f;

private:
    void Update() override;
    bool occupied_ = false;
};

}  // namespace game
