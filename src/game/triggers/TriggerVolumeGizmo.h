#pragma once
// The speed volume: a box through which a horizontal speed carries the volume-driven movers
// inside it (a current, a conveyor, a drift). The speed comes from the game manager's speed
// table by the volume's index, times its direction, faded in over the entry edge (low x) and
// out over the exit edge (high x). Movers join the volume when they enter and leave when they
// exit; each frame they ask it whether their sample points lie inside and what speed it gives
// there.
#include "game/triggers/TriggerBase.h"

namespace game {

class VolumeDrivenMover;

class TriggerVolumeGizmo : public TriggerBase {
    ENGINE_COMPONENT(TriggerVolumeGizmo, TriggerBase)
public:
    // Anything that is not another volume may be carried (the movers are found on it).
    TriggerVolumeGizmo() { options = kExcludeLayer; }
    void Reflect(Reflector& r) override;

    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

    // The point's progress through the volume lies in 0..1 along x and along y.
    bool IsInsideRange(float x, float y) const;
    // The speed the volume gives at the point (0 outside the table).
    float EvaluateProgress(float x, float y) const;
    // What a mover keeps as the volume it met last.
    Ref<Transform> GetReportTransform() const { return transform(); }
    // The level's switch of the flow: any non-zero value reverses the speed the volume gives.
    int get_Direction() const { return directionValue_; }
    void set_Direction(int value) { directionValue_ = value; }

    // Index into the game manager's speed table.
    int speedIndex = 0;
    // 1 carries toward +x, -1 toward -x.
    float direction = 1.0f;
    // Shares of the width over which the speed fades in at the low-x edge and out at the high-x
    // edge (0: none).
    float entryFade = 0.0f;
    float exitFade = 0.0f;

private:
    int directionValue_ = 0;
    static Ref<VolumeDrivenMover> MoverOf(const Ref<Collider>& collider);
    // (x, y) progress through the volume's bounds; false without a collider or with a flat box.
    bool Progress(float x, float y, float& px, float& py) const;
};

}  // namespace game
