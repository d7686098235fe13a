#pragma once
// A stream of signed strength through a box (a current, a conveyor, a drift). Bodies that float
// in it hear on every physics step that they are inside and once that they left; they then ask
// it, point by point, how strongly they are pushed. The strength is the game manager's strength
// table entry of the volume's level, faded from another level over the entry edge (low x) or to
// another one over the exit edge (high x), full in the top fullStrengthDepth of the height and
// falling linearly to 0 at the bottom, and negated while reversed (level scripting flips it).
// At start the volume moves so that its top lies at its surface anchor's height.
#include <string>

#include "engine/math/Color.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class FlowVolume;

// A body's component that flow volumes push: the volume tells it on every physics step while
// it is inside and once when it left.
class IFlowVolumeListener {
public:
    virtual ~IFlowVolumeListener() = default;
    virtual void OnFlowVolumeStay(FlowVolume* volume) = 0;
    virtual void OnFlowVolumeExit(FlowVolume* volume) = 0;
};

class FlowVolume : public TriggerBase {
    ENGINE_COMPONENT(FlowVolume, TriggerBase)
public:
    // The gizmo icons of levels 0, 1 and 2 (other levels draw none).
    static constexpr const char* kLevelIcons[3] = {"flow_level_0", "flow_level_1", "flow_level_2"};
    static constexpr const char* kNoAnchorLine = "FlowVolume: no surface anchor; the volume stays where it was placed";

    // Anything that is not another volume may float in it (the listeners are found on it).
    FlowVolume() { options = kExcludeLayer; }
    void Reflect(Reflector& r) override;

    void Awake() override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
    void OnDrawGizmos() override;

    // The signed strength at a world point. The game manager and the levels' table entries
    // must exist (an unknown level reads as 0).
    float SampleStrength(float x, float y) const;
    // The point's progress across the width and up the height both lie in 0..1.
    bool IsInside(float x, float y) const;
    void SetReversed(bool value);
    void ToggleReversed() { SetReversed(!reversed); }
    Ref<Transform> SurfaceAnchor() const { return surfaceAnchor; }
    static std::string IconOf(int level);

    // The names the movers and a graph effect call it by.
    bool IsInsideRange(float x, float y) const { return IsInside(x, y); }
    float EvaluateProgress(float x, float y) const { return SampleStrength(x, y); }
    // Any non-zero direction value reverses; the value is kept as given.
    void set_Direction(int value);
    int get_Direction() const { return directionValue_; }
    // What a mover keeps as the volume it met last.
    Ref<Transform> GetReportTransform() const { return transform(); }

    int level = 0;
    float fullStrengthDepth = 0.5f;
    bool fadeIn = false;
    float fadeInWidth = 0.2f;
    int fadeInLevel = 0;
    bool fadeOut = false;
    float fadeOutWidth = 0.2f;
    int fadeOutLevel = 0;
    bool reversed = false;
    Ref<Transform> surfaceAnchor;
    Color depthFadeColor{0.0f, 1.0f, 1.0f, 0.5f};
    Color edgeFadeColor{0.1f, 0.4f, 0.2f, 0.45f};

private:
    // Progress up the height (0 at the bottom); 0 without a collider or with no height.
    float GetProgressY(float y) const;
    void Notify(const Ref<Collider>& collider, bool stay);

    int directionValue_ = 0;
};

}  // namespace game
