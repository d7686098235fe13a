#pragma once
// Trigger volumes that care which way a character faces, and the slide zone among them.
//
// CharacterTrigger's facing filter: mode 0 accepts a character facing +x, 1 one facing -x,
// 2 any object (a character or not), anything else nothing.
//
// CharacterProbeTrigger is the slide zone: a character facing the zone's way takes it up as its
// slide zone (the slide-permission bool raised, its motor's probe scaled); one facing the other
// way slides in it once its slide engages. Leaving lets go and puts the probe scale back to 1.
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CharacterAnimBase;

class CharacterTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterTrigger, TriggerBase)
public:
    CharacterTrigger() = default;
    void Reflect(Reflector& r) override;

    // The facing filter; mode 2 accepts even no character.
    bool Accepts(const Ref<CharacterAnimBase>& character) const;
    bool Accepts(const CharacterAnimBase* character) const;
    // Accepts applied to the controller of `other` (none when it has none).
    bool AcceptsOther() const;

    int facingMode = 0;

    // ---- the target a four-legged character takes while it stands in the volume ----
    // The base's `target` is the point a character standing in it is offered (the girl lines up
    // with it while the flag is set; a four-legged character takes it, with targetFlag set
    // without the ground-height test).
    bool targetFlag = false;
    // The fox option: a fox hanging on the target pushes off without a jump.
    bool foxOption = false;
    // The timed-hold option: a fox's hang on the target ends by itself after its hang time.
    bool timedHold = false;

protected:
    // A four-legged character is told that it stands in this trigger, and leaving it, whether
    // the filter took it or not; subclasses act after that notice.
    void OnAcceptedEnter(const Ref<Collider>& other) override { NotifyFourLegged(other, true); }
    void OnAcceptedStay(const Ref<Collider>& other) override { NotifyFourLegged(other, true); }
    void OnAcceptedExit(const Ref<Collider>& other) override { NotifyFourLegged(other, false); }
    void OnRefusedEnter(const Ref<Collider>& other) override { NotifyFourLegged(other, true); }
    void OnRefusedStay(const Ref<Collider>& other) override { NotifyFourLegged(other, true); }
    void OnRefusedExit(const Ref<Collider>& other) override { NotifyFourLegged(other, false); }

private:
    void NotifyFourLegged(const Ref<Collider>& other, bool inside);
};

// While a fox stays inside, its TriggerFlag is set (no leaps, no lift); leaving clears it.
class FoxFlagTrigger : public TriggerBase {
    ENGINE_COMPONENT(FoxFlagTrigger, TriggerBase)
public:
    FoxFlagTrigger() = default;

protected:
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

class CharacterProbeTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CharacterProbeTrigger, CharacterTrigger)
public:
    // When the zone acts: on entry only, while staying only, or both.
    static constexpr int kEnterOnly = 0;
    static constexpr int kStayOnly = 1;
    static constexpr int kEnterAndStay = 2;

    CharacterProbeTrigger() = default;
    void Reflect(Reflector& r) override;

    // What the controller reads while the zone is its slide zone.
    float get_Acceleration() const { return probeRange; }
    float EvaluateSpeedCurve(float progress) const { return probeCurve.Evaluate(progress); }
    // Negative: the controller's default slide speed.
    float get_SlideSpeed() const { return probeValue; }
    // Copied to the controller's slide-zone value when the zone is set.
    float get_Value() const { return probeFlag ? 1.0f : 0.0f; }

    int probeMode = kEnterAndStay;
    // The slide's acceleration.
    float probeRange = 10.0f;
    // Scales the acceleration over the progress across the zone (0 left .. 1 right); without
    // keys there is no acceleration.
    AnimationCurve probeCurve;
    // The probe radius scale the character's motor takes on entry (back to 1 on leaving).
    float motorProbeScale = 1.0f;
    // The slide speed handed over while staying; below 0 the controller's default.
    float probeValue = -1.0f;
    bool probeFlag = true;

protected:
    void OnTriggerEnter(Ref<Collider> other) override;
    void OnTriggerStay(Ref<Collider> other) override;
    void OnTriggerExit(Ref<Collider> other) override;

private:
    // A character facing the zone's way takes it up; one facing the other way slides in it.
    void ProbeEnter(const Ref<Collider>& other);
    void ProbeStay(const Ref<Collider>& other);
};

// A volume that asks the characters inside it for one stance, checked once a short delay after
// the first contact, and for another once they have left (checked every frame until it holds).
class CharacterTimedFlagTrigger : public CharacterTrigger {
    ENGINE_COMPONENT(CharacterTimedFlagTrigger, CharacterTrigger)
public:
    CharacterTimedFlagTrigger() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The stance a character should have inside, and after leaving.
    int insideStance = 0;
    int outsideStance = 0;
    // The character whose stance check waits for the delay (one at a time).
    Ref<CharacterAnimBase> pendingCharacter;
    // Seconds from the first accepted contact to the stance check.
    float switchDelay = 0.1f;
    bool exitBlend = false;
    // Below 0: no exit blend.
    float exitBlendDuration = 1.0f;
    AnimationCurve exitBlendCurve = AnimationCurve::Linear(0.0f, 0.25f, 1.0f, 1.0f);
    // Characters that entered and whose leaving has not been settled yet.
    std::vector<Ref<CharacterAnimBase>> enteredCharacters;
    GameTimer delayTimer;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override { MarkInside(other); }
    void OnAcceptedExit(const Ref<Collider>& other) override;
    // This volume gives the four-legged character no notice.
    void OnRefusedEnter(const Ref<Collider>& /*other*/) override {}
    void OnRefusedStay(const Ref<Collider>& /*other*/) override {}
    void OnRefusedExit(const Ref<Collider>& /*other*/) override {}

private:
    void MarkInside(const Ref<Collider>& other);
};

// The controller of the character whose collider this is (on the collider's object, else on
// its rigidbody's), or none.
Ref<CharacterAnimBase> FindCharacterController(const Ref<Collider>& collider);

}  // namespace game
