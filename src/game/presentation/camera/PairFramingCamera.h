#pragma once
// The gameplay camera's framing of both characters. So far what the character services switch
// and read: whether framing runs, and the framing point the camera is focused on when one is
// in use (none by default).
#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class PairFramingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PairFramingCamera, MonoBehaviour)
public:
    PairFramingCamera() = default;
    void Reflect(Reflector& r) override;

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
