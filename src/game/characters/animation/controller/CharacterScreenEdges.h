#pragma once
// The controller's screen-edge blocks: which screen edges hold the character (from the framing
// camera each frame, or from bus event 39), the cut of the input and move values on a blocked
// side, the edge-push bool after edgePushDelay of pushing into a blocking edge, and whether the
// edges hold the character on the ground and in the air. Sides: 0 the blocking edge lies
// toward +x (+y), 1 toward -x (-y).
#include "engine/math/Vector.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class ScreenEdgeEventArgs;

class CharacterScreenEdges {
public:
    explicit CharacterScreenEdges(CharacterAnimBase& owner) : owner_(owner) {}
    CharacterScreenEdges(const CharacterScreenEdges&) = delete;
    CharacterScreenEdges& operator=(const CharacterScreenEdges&) = delete;

    // Asks the active avatar's framing camera (nothing without one); a push into a blocking
    // edge starts the edge-push timer unless edgePushSuppressed.
    void Refresh();
    // Right after the input read: the edge push and the cut of the input on blocked sides.
    void LimitInput();
    // Bus event 39's arguments; taken only when they name the owner's object.
    void Take(const ScreenEdgeEventArgs& args);
    // The blocks and, for each blocked axis, the side from the push direction.
    void Set(bool horizontal, bool vertical, const Vector2& push);
    // Whether the owner's input leaves the horizontal blocking edge alone.
    bool IsNotPushingInto() const;
    // Whether the edges hold the character on the ground and in the air; the answer is whether
    // they hold it now.
    bool UpdateModes();
    void StartPushTimer();
    void StopPushTimer() { edgePushTimer_.Stop(); }

    bool edgeBlockX = false;
    bool edgeBlockY = false;
    int edgeSideX = 0;
    int edgeSideY = 0;
    bool edgeBlocksGround = false;
    bool edgeBlocksAir = false;
    bool edgePushSuppressed = false;
    bool edgePushEnabled = false;
    float edgePushDelay = 1.0f;

private:
    CharacterAnimBase& owner_;
    GameTimer edgePushTimer_;
};

}  // namespace game
