#pragma once
// The argument of bus event 39: a character reached or left a screen edge. Senders send one per
// character, the active character's first; a pair with zero vectors and both flags clear
// releases the characters. The receiver owning Character records the flags and, for a set
// flag, whether the push direction's component is not positive (the blocking edge's side).
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class ScreenEdgeEventArgs : public GameEventArgs {
public:
    ScreenEdgeEventArgs() = default;
    ScreenEdgeEventArgs(Ref<GameObject> character, bool horizontalEdge, bool verticalEdge, const Vector2& direction,
                        const Vector2& pushDirection)
        : direction_(direction),
          pushDirection_(pushDirection),
          horizontalEdge_(horizontalEdge),
          verticalEdge_(verticalEdge),
          character_(std::move(character)) {}

    const Vector2& get_Direction() const { return direction_; }
    const Vector2& get_PushDirection() const { return pushDirection_; }
    bool get_HorizontalEdge() const { return horizontalEdge_; }
    bool get_VerticalEdge() const { return verticalEdge_; }
    const Ref<GameObject>& get_Character() const { return character_; }

private:
    Vector2 direction_;
    Vector2 pushDirection_;
    bool horizontalEdge_ = false;
    bool verticalEdge_ = false;
    Ref<GameObject> character_;
};

}  // namespace game
