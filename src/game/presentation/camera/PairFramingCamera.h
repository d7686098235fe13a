#pragma once
// The camera that keeps both characters in frame and holds them at the screen edges. So far it
// holds only what the character controllers ask of it: the screen-edge arguments of a
// character, of which it has none yet (no edge is detected).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/presentation/camera/ScreenEdgeEventArgs.h"

namespace game {

class PairFramingCamera : public MonoBehaviour {
    ENGINE_COMPONENT(PairFramingCamera, MonoBehaviour)
public:
    PairFramingCamera() = default;

    // Fills the screen-edge arguments of the character that `who` belongs to; false when the
    // camera has none for it (so far always).
    bool TryGetScreenEdgeArgs(const Ref<Component>& who, ScreenEdgeEventArgs& args) const;
};

}  // namespace game
