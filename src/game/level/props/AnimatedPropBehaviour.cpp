/*
 * Poses a prop and its actor from one shared progress value instead of letting their animations
 * run freely. Attach stores the actor and starts the progress timer; Update turns elapsed time
 * into progress, holds both animators there, turns the actor and reports completion. Release
 * either starts a rewind, which Update finishes and then detaches, or resets the prop and detaches
 * at once. The actor reference decides whether Update does any posing, and the actor's components
 * are fetched by Update, not by Attach.
 */
#include "game/level/props/AnimatedPropBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/interaction/PlayerBehavior.h"
#include "game/characters/motor/CharacterMotor.h"

namespace game {

namespace {

// The tolerance scales with the values: around 1 it is about 0.000001, so 1.001 does not match.
bool Approximately(float a, float b) { return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1.1920929e-7f * 8.0f); }

// Restarts the layer's current state at normalized time t; repeated each frame, this pins the pose
// to the progress.
void HoldAt(const Ref<engine::Animator>& animator, float t) {
    animator->Play(animator->GetCurrentAnimatorStateInfo(0).fullPathHash, 0, t);
}

}  // namespace

void AnimatedPropBehaviour::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rotationReference", rotationReference);
    r.Field("startThreshold", startThreshold);
    r.Field("endThreshold", endThreshold);
    r.Field("rewindOnRelease", rewindOnRelease);
    r.Field("duration", duration);
    r.Field("actorReleaseParameter", actorReleaseParameter);
    r.Field("clipState", clipState);
    r.Field("actorBool", actorBool);
    r.Field("playbackTime", playbackTime);
    r.Field("playLimit", playLimit);
}

// Has to run before Attach: an earlier attachment would find no prop animator, and its started
// timer would be replaced here.
void AnimatedPropBehaviour::Start() {
    progressTimer = GameTimer();
    rewindTimer = GameTimer();
    propAnimator = GetComponent<engine::Animator>();
}

Ref<GrabbingBehavior> AnimatedPropBehaviour::WorkingGrab(const Ref<GameObject>& character) const {
    // The behaviour working this prop: the one whose target is the prop or what carries it (a
    // lever's handle is worked through the lever), else a running one; a character with none
    // running lends its first (its approach is what the pause holds).
    const std::vector<Ref<GrabbingBehavior>> grabs = character->GetComponents<GrabbingBehavior>();
    if (grabs.empty()) return {};
    for (const Ref<GrabbingBehavior>& grab : grabs) {
        const Ref<GameObject> target = grab ? grab->get_Target() : Ref<GameObject>();
        // IsChildOf also holds for the transform itself, so a target that is the prop matches as
        // well as one above it.
        if (grab && grab->get_IsActive() && target && transform()->IsChildOf(target->transform())) return grab;
    }
    for (const Ref<GrabbingBehavior>& grab : grabs)
        if (grab && grab->get_IsActive()) return grab;
    return grabs.front();
}

// The result is false on every path. An empty character still clears the rest bool and starts the
// timer, but Update then returns early.
bool AnimatedPropBehaviour::Attach(const Ref<GameObject>& character, bool engage) {
    actor = character;
    actorGrab = actor ? WorkingGrab(actor) : Ref<GrabbingBehavior>();
    // Allows the completion message to go out once more for this attachment.
    completionSent = false;
    if (propAnimator) {
        propAnimator->SetBool(kRestParameter, false);
        if (engage) propAnimator->SetBool(kEngagedParameter, true);
    }
    progress = 0.0f;
    progressTimer.Start();
    if (actor && !actorBool.empty())
        if (const Ref<engine::Animator> animator = actor->GetComponent<engine::Animator>()) animator->SetBool(actorBool, true);
    return false;
}

void AnimatedPropBehaviour::UpdatePlayback() {
    // Started even when the play limit is used up, so IsTimerRunning reports true for playbackTime
    // after each call.
    playbackTimer_.Start();
    // Nothing here resets the count, so the limit spans all attachments. With a limit of 1 the
    // second call skips the clip but still releases.
    if (playCount_ < playLimit) {
        ++playCount_;
        if (!clipState.empty() && propAnimator) propAnimator->Play(clipState, -1, 0.0f);
    }
    Release();
}

void AnimatedPropBehaviour::Release() {
    progressTimer.Stop();
    // With an end threshold of 0.95, letting go at 0.6 rewinds, while 0.95 itself counts as
    // finished.
    if (rewindOnRelease && progress < endThreshold) {
        if (!actorReleaseParameter.empty()) {
            // Update fetches this animator, so a release parameter needs one Update between Attach
            // and Release.
            if (!actorAnimator) throw NullReferenceException("AnimatedPropBehaviour on " + gameObject()->name() + ": no character animator");
            actorAnimator->SetBool(actorReleaseParameter, true);
        }
        StartRewind();
        // Returns without detaching, because the rewind still needs the actor; Update detaches
        // when it ends.
        return;
    }
    // Pulled all the way (or nothing to run back): the prop rests again for the next pull.
    ResetAnimator();
    Detach();
}

void AnimatedPropBehaviour::StartRewind() {
    if (!actor) return;
    if (propAnimator) propAnimator->SetBool(kEngagedParameter, false);
    rewindStartProgress = progress;
    // Progress 0.6 with a duration of 2 takes 1.2 s to run back.
    rewindDuration = progress * duration;
    rewindTimer.Start();
    if (actorGrab) {
        // Set before StartTurn, so the turn begins from where the actor stands now.
        actorGrab->set_TurnStart(actor->transform()->position());
        actorGrab->StartTurn();
    }
}

void AnimatedPropBehaviour::ResetAnimator() {
    if (!propAnimator) return;
    propAnimator->SetBool(kEngagedParameter, false);
    propAnimator->SetBool(kRestParameter, true);
}

// With the actor empty, Update stops before any posing. The grabbing behaviour stays until the
// next Attach replaces it.
void AnimatedPropBehaviour::Detach() {
    actorAnimator = Ref<engine::Animator>();
    actor = Ref<GameObject>();
    actorMotor = Ref<CharacterMotor>();
}

void AnimatedPropBehaviour::Update() {
    // Comes before the actor test, so the playback timer also runs out after a detach.
    if (playbackTimer_.IsRunning() && playbackTimer_.HasElapsed(playbackTime)) playbackTimer_.Stop();
    if (actor && (!actorMotor || !actorAnimator || !actorController)) {
        actorMotor = actor->GetComponent<CharacterMotor>();
        actorAnimator = actor->GetComponent<engine::Animator>();
        actorController = actor->GetComponent<CharacterAnimBase>();
    }
    if (!actor) return;
    if (actorGrab) {
        // Progress freezes only once the threshold is reached and the actor stands still; moving
        // again resumes the timer and the approach together.
        if (progressTimer.IsRunning() && !moving && progress >= startThreshold) {
            progressTimer.Pause();
            if (!actorGrab->get_TurnDone()) actorGrab->PauseTurn(true);
        } else if (progressTimer.IsPaused() && (moving || progress < startThreshold)) {
            progressTimer.Resume();
            if (!actorGrab->get_TurnDone()) actorGrab->PauseTurn(false);
        }
    }
    // Held so that the code after the completion message can tell whether a receiver destroyed
    // this component.
    const Ref<AnimatedPropBehaviour> alive(this);
    if (rewindOnRelease && rewindTimer.IsRunning()) {
        // From 0.6 with a duration of 2, progress is 0.3 after 0.6 s and 0 after 1.2 s.
        progress = rewindStartProgress - rewindTimer.get_Elapsed() / duration;
        if (rewindTimer.HasElapsed(rewindDuration)) {
            rewindTimer.Stop();
            if (actorAnimator) actorAnimator->set_applyRootMotion(true);
            if (propAnimator) propAnimator->SetBool(kRestParameter, true);
            Detach();
        }
    } else if (progressTimer.IsRunning()) {
        progress = progressTimer.get_Elapsed() / duration;
        // Only a frame that lands on 1 lets go by itself; one that steps past it stays held.
        if (Approximately(progress, 1.0f)) Release();
    }
    // A late frame can carry progress above 1 or, in a rewind, below 0; the poses and the rotation
    // below need it in range.
    progress = std::clamp(progress, 0.0f, 1.0f);
    if (!propAnimator) throw NullReferenceException("AnimatedPropBehaviour on " + gameObject()->name() + " has no animator");
    if (progress < endThreshold) {
        HoldAt(propAnimator, progress);
        // During a rewind only the prop is posed, leaving the actor's animator to play its own
        // release. While paused, root motion is off so the held actor does not drift.
        if (actorAnimator && !rewindTimer.IsRunning()) {
            actorAnimator->set_applyRootMotion(!progressTimer.IsPaused());
            HoldAt(actorAnimator, progress);
        }
    } else {
        if (!completionSent) {
            // Set before sending, so a receiver that leads back here does not cause a second
            // message.
            completionSent = true;
            SendMessage(kCompletedMessage, actor, SendMessageOptions::RequireReceiver);
            if (!alive) return;
        }
        // Tested again because a receiver may have detached the actor; the actor test below covers
        // the same case.
        if (actorAnimator) actorAnimator->set_applyRootMotion(true);
    }
    if (rewindTimer.IsRunning() || !actor) return;
    if (!rotationReference) throw NullReferenceException("AnimatedPropBehaviour on " + gameObject()->name() + " has no rotation reference");
    const Ref<Transform> t = actor->transform();
    // Applied each frame to the current rotation: at progress 0.25 a quarter of the remaining
    // angle closes per frame, and at 1 the actor matches the reference.
    t->set_rotation(Quaternion::Slerp(t->rotation(), rotationReference->rotation(), progress));
}

}  // namespace game
