#pragma once
// Shows or hides a character's named child renderers (the wet and the dry looks, say) along a
// curve over a set time: at each update the curve's value at the elapsed share decides
// (above 0.5 shown), and at the end the renderers rest in the asked-for state.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class RendererCurveToggle : public MonoBehaviour {
    ENGINE_COMPONENT(RendererCurveToggle, MonoBehaviour)
public:
    RendererCurveToggle() = default;
    void Reflect(Reflector& r) override;

    // Starts showing (true) or hiding (false) the listed renderers.
    void Apply(bool show);
    bool IsRunning() const { return timer_.IsRunning(); }
    bool get_Shown() const { return shown_; }
    int get_ApplyCount() const { return applyCount_; }

    // Names of the child objects whose renderers switch.
    std::vector<std::string> rendererNames;
    // 0..1 over the switch's share of the duration; without keys the switch is immediate.
    AnimationCurve curve;
    float duration = 0.5f;

protected:
    void Update() override;

private:
    void SetShown(bool shown);

    GameTimer timer_;
    bool shown_ = true;
    bool target_ = true;
    int applyCount_ = 0;
};

}  // namespace game
