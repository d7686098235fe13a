#include "game/presentation/camera/PairFramingCamera.h"

#include "engine/object/Reflection.h"

namespace game {

void PairFramingCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("FramingEnabled", framingEnabled_);
}

bool PairFramingCamera::TryGetScreenEdgeArgs(const Ref<Component>& /*who*/, ScreenEdgeEventArgs& /*args*/) const {
    return false;
}

}  // namespace game
