#pragma once
// Decides what a character interacts with. Interaction zones report their objects as
// candidates (enter), offer themselves while the character stays (a held interact control then
// scans) and withdraw (exit). An interact press scans: the nearest candidate that passes the
// controller, reach, height and facing tests is offered to the controller as its interaction
// action (slot 4); when that slot is still the lowest offered one in the next frame, the
// behaviour the zone names is enabled and begun. While it runs no other candidate starts.
// Bus event 69 tells the rest of the game that the candidate set changed.
#include <array>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class CharacterMotor;
class InteractionZone;

// Orders candidate objects by their distance from the character (the motor's capsule centre,
// or the origin's position without a motor); approximately equal distances compare equal.
class CandidateDistanceComparer {
public:
    explicit CandidateDistanceComparer(Ref<GameObject> origin) : Origin(std::move(origin)) {}
    int Compare(const Ref<GameObject>& a, const Ref<GameObject>& b) const;

    Ref<GameObject> Origin;
};

class InteractableSensor : public MonoBehaviour {
    ENGINE_COMPONENT(InteractableSensor, MonoBehaviour)
public:
    static constexpr int kBehaviourCount = 8;
    // A zone's box reaches no further than its scaled diagonal; facing needs a dot above this.
    static constexpr float kFacingDot = 0.3f;

    InteractableSensor() = default;

    void Awake() override;
    void Update() override;
    void OnDrawGizmos() override;

    // A zone the character entered: appended once (event 69 when it was new).
    void AddCandidate(const Ref<GameObject>& object);
    // A zone the character stays in: a held interact control scans (strict).
    void StartBehaviourFor(const Ref<GameObject>& object, const Ref<InteractionZone>& zone);
    // A zone the character left (or a spent one, or a level object): event 69 when it was there.
    void RemoveCandidate(const Ref<GameObject>& object);
    // Ranks the valid candidates; the nearest becomes the current candidate and is offered.
    void Scan(bool strict);
    bool IsValidCandidate(const Ref<InteractionZone>& zone);
    // Starts the behaviour the object's zone names (the object becomes the current target).
    void SetTarget(const Ref<GameObject>& object);
    // The same, for a level object that hands an interaction to the character directly.
    void StartBehaviourOn(const Ref<GameObject>& object) { SetTarget(object); }
    // The running behaviour is disabled and forgotten; the sensor is idle again.
    void EndBehaviour();
    void ClearCandidate() { CurrentCandidate = nullptr; }
    bool HasActiveBehaviour() const { return static_cast<bool>(ActiveBehaviour); }

    int get_CandidateCount() const { return static_cast<int>(Candidates.size()); }
    Ref<GameObject> get_CurrentTarget() const { return CurrentTarget; }
    Ref<GameObject> get_CurrentCandidate() const { return CurrentCandidate; }
    Ref<PlayerBehavior> get_ActiveBehaviour() const { return ActiveBehaviour; }
    const std::vector<Ref<GameObject>>& get_Candidates() const { return Candidates; }
    // The character's behaviour of that index (0..7), or none.
    Ref<PlayerBehavior> GetBehaviour(int index) const;

    // The behaviour enabled and running, the target of it, and the candidate the last scan
    // chose (waiting to be started).
    Ref<PlayerBehavior> ActiveBehaviour;
    Ref<GameObject> CurrentTarget;
    Ref<GameObject> CurrentCandidate;

private:
    void DispatchChanged();
    void RefreshGirlSidePoints();

    Ref<CharacterAnimBase> Controller;
    Ref<CharacterMotor> Motor;
    std::vector<Ref<GameObject>> Candidates;
    std::array<Ref<PlayerBehavior>, kBehaviourCount> Behaviours{};
    std::vector<Ref<GameObject>> valid_;
};

}  // namespace game
