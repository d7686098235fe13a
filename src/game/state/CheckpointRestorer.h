#pragma once
// The developer's checkpoint jump: placed in a level, it keeps the level's checkpoints as a
// sorted list of jump points and, in debug builds, lets the controller jump to the next (button
// 18) or previous (button 17) one while axis 20 is held past 0.7. A jump halts the point's
// systems, re-creates both characters at the spawn points, tears the zone's systems down and
// begins them again, calms the wind and the camera and sends the spirits back to their start;
// the companions take up their leaders again on the next frame.
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"

namespace game {

class CauseAndEffectSystem;

class CheckpointJumpPoint : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointJumpPoint, MonoBehaviour)
public:
    CheckpointJumpPoint() = default;
    void Reflect(Reflector& r) override;

    // When present a jump here makes both characters respawn in their alternate start state and
    // leaves their look-at as it is.
    Ref<GameObject> get_AlternateStartReference() const { return alternateStartReference; }

    Ref<GameObject> alternateStartReference;
    int orderIndex = 0;
    // Halted (paused, then stopped) by a jump here.
    std::vector<Ref<CauseAndEffectSystem>> haltedSystems;
};

// Orders jump points by their order index; two with the same index are equal.
struct CheckpointJumpPointComparer {
    bool operator()(const Ref<CheckpointJumpPoint>& a, const Ref<CheckpointJumpPoint>& b) const {
        return a->orderIndex < b->orderIndex;
    }
};

class CheckpointRestorer : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointRestorer, MonoBehaviour)
public:
    static constexpr InputAction kNextButton = InputAction::Restore;
    static constexpr InputAction kPreviousButton = InputAction::Prompt;
    static constexpr InputAction kHoldAxis = InputAction::Trigger;
    static constexpr float kHoldThreshold = 0.7f;

    CheckpointRestorer() = default;
    void Reflect(Reflector& r) override;

    // From the level's checkpoints (each gets a jump point of its order index when it has none;
    // those above 0 are targets), or from the jump points placed by hand when the list is empty;
    // then sorted by order index.
    void BuildCheckpointList();
    void RefreshCheckpointList();
    // The first half of a jump (the second runs in the next update).
    void RestoreNow(const Ref<CheckpointJumpPoint>& target);
    // The jump to the point at the position: the save game manager's snapshot for its checkpoint,
    // or the spawn points moved to it, then RestoreNow.
    void JumpTo(int index);

    const std::vector<Ref<CheckpointJumpPoint>>& get_CheckpointList() const { return checkpointList; }
    int get_CurrentIndex() const { return currentIndex; }
    bool get_RestorePending() const { return restorePending; }

    std::vector<Ref<CheckpointJumpPoint>> checkpointList;
    int currentIndex = -1;
    bool savedCompanionActive = false;
    bool restorePending = false;
    Ref<CheckpointJumpPoint> lastJumpPoint;
    bool useCheckpoints = true;

protected:
    void Start() override;
    void Update() override;

private:
    void FinishRestore();
};

}  // namespace game
