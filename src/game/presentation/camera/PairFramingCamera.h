#pragma once
// The camera that keeps both characters in frame and holds them at the screen edges. So far
// what the character controllers and the character services ask of it and switch: the
// screen-edge arguments of a character (of which it has none yet: no edge is detected),
// whether framing runs, and the framing point the camera is focused on when one is in use
// (none by default).
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace game {

class PairFramingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PairFramingCamera, MonoBehaviour)
public:
    PairFramingCamera() = default;
    void Reflect(Reflector& r) override;

    // Fills the screen-edge arguments of the character that `who` belongs to; false when the
    // camera has none for it (so far always).
    bool TryGetScreenEdgeArgs(const Ref<Component>& who, ScreenEdgeEventArgs& args) const;

    // While false the camera stays where it is.
    void set_FramingEnabled(bool enabled) { framingEnabled_ = enabled; }
    bool get_FramingEnabled() const { return framingEnabled_; }
    bool get_FramingPointInUse() const { return framingPointInUse_; }
    Vector3 get_FramingPoint() const { return framingPoint_; }
    void SetFramingPoint(const Vector3& point, bool inUse) {
        framingPoint_ = point;
        framingPointInUse_ = inUse;
    }

private:
    bool framingEnabled_ = true;
    bool framingPointInUse_ = false;
    Vector3 framingPoint_;
};

}  // namespace game
