#pragma once
// The climb zone: a volume at the lower end, the upper end or an engage section of a climbable
// structure that configures a humanoid's align mechanism. A structure is built from a lower end
// and an upper end (they set the climb's limits and take her off at their targets) and, for a
// catch from mid-air, an engage zone in between.
//
// Entering any zone makes it the character's align zone and hands over its two options. An
// engage zone starts the catch (EngageAlign with the top of its bounds) for a character in the
// air that faces its target. An end zone, while she climbs and is ready, either marks its end as
// passable (the target lies outside the volume) or sends her off the structure at its target;
// an upper end whose target lies inside it also puts a character standing or landing on it onto
// the structure from above. Staying at an end zone offers the climb (request slot 5) while she
// faces the target and pushes toward the structure, and starts it on the next frame the input
// takes that offer. Leaving an end zone while climbing makes her ready again.
#include "engine/object/Transform.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class HumanoidAnimController;

class AlignZoneTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(AlignZoneTrigger, CharacterTrigger)
public:
    static constexpr int kLowerEnd = 0;
    static constexpr int kUpperEnd = 1;
    static constexpr int kEngageZone = 2;
    // The request slot an end zone offers the climb in.
    static constexpr int kClimbSlot = 5;
    // The name of the target child a zone made in code gets (the rope zone uses it too).
    static constexpr const char* kTargetName = "Target";

    AlignZoneTrigger() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;

    // The target child, made when the zone has none (a zone built in code).
    void ResetDefaults() override;
    // How squarely the character faces the target (0 without one).
    float FacingDot(const Ref<Transform>& character) const;

    Ref<Transform> get_Target() const { return alignTarget; }
    bool get_KeepAttached() const { return alignOptionC; }
    bool IsLowerEnd() const { return zoneRole == kLowerEnd; }
    bool get_TargetOutside() const { return targetOutside; }
    bool get_EnteredPulse() const { return enteredPulse; }

    Ref<Transform> alignTarget;
    int zoneRole = kLowerEnd;
    bool alignOptionA = false;
    bool alignOptionB = false;
    // Kept as the character's align zone when the object carrying it goes away.
    bool alignOptionC = false;
    Ref<Transform> attachParent;
    bool attachWhileAligning = false;
    bool skipFacingCheck = false;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

private:
    // The humanoid behind the accepted collider, or none.
    Ref<HumanoidAnimController> Humanoid(const Ref<Collider>& other) const;
    bool Facing(const HumanoidAnimController& h) const;
    float Top() const;
    void StayAtEnd(HumanoidAnimController& h);
    // Climbing, she reaches an end whose target lies inside it: off the structure there.
    void GetOff(HumanoidAnimController& h, bool upper);

    // Runtime: the target lies outside the bounds, and the frame it came inside.
    bool targetOutside = false;
    bool enteredPulse = false;
};

}  // namespace game
