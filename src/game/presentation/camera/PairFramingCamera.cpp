#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

bool PairFramingCamera::TryGetScreenEdgeArgs(const Ref<Component>& /*who*/, ScreenEdgeEventArgs& /*args*/) const {
    return false;
}

}  // namespace game
