#include "game/presentation/camera/CameraZone.h"

#include "engine/object/ReflectionMath.h"

namespace game {

void CameraZone::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("Width", Width);
    r.Field("HeightAbove", HeightAbove);
    r.Field("HeightBelow", HeightBelow);
    r.Field("Centre", Centre);
    r.Field("ExcludeFromCentre", ExcludeFromCentre);
    r.Field("UseRawPush", UseRawPush);
}

}  // namespace game
