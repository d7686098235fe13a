#pragma once
// The dead-zone window a playable character's camera follows, and the push offset shared by
// all zones. So far its centre and the push, as the framing camera and the cause-and-effect
// values read them; the window's motion comes with the camera.
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class CameraZone : public MonoBehaviour {
    ENGINE_COMPONENT(CameraZone, MonoBehaviour)
public:
    CameraZone() = default;
    void Reflect(Reflector& r) override;

    // The window's centre.
    Vector3 get_Offset() const { return Centre; }
    // The centre plus the shared push (the raw push target when UseRawPush is set).
    Vector3 GetOffset() const { return Centre + get_PushOffset(); }
    Vector3 get_PushOffset() const { return UseRawPush ? PushTarget : SmoothedPush; }

    float Width = 3.0f;
    float HeightAbove = 2.0f;
    float HeightBelow = 1.0f;
    Vector3 Centre;
    bool ExcludeFromCentre = false;
    bool UseRawPush = false;

    // Shared by every zone.
    static inline Vector3 PushTarget;
    static inline Vector3 SmoothedPush;
};

}  // namespace game
