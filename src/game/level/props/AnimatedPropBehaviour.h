#pragma once
// A prop a character works together with it through an animation (a lever, a wheel, a door).
// Attached, its progress runs from 0 to 1 over `duration`; the prop's animator and the
// character's are held at that progress in their current states, and the character turns toward
// `rotationReference`. Past `startThreshold` a character standing still pauses it (and its
// grabbing approach); from `endThreshold` on it is completed: the completion message goes to the
// prop's object once per attachment. Released early it runs back to 0 (`rewindOnRelease`), as
// long as it took to come so far. The prop-operating behaviour refuses to attach while it runs
// back; each release of the interact control is a `Release` (`UpdatePlayback`, which also plays
// the prop's own clip, up to `playLimit` times).
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace engine {
class Animator;
}

namespace game {

class CharacterAnimBase;
class CharacterMotor;
class GrabbingBehavior;

class AnimatedPropBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(AnimatedPropBehaviour, MonoBehaviour)
public:
    // The prop animator's two bools and the message of completion (its argument: the actor).
    static constexpr const char* kRestParameter = "Rest";
    static constexpr const char* kEngagedParameter = "Engaged";
    static constexpr const char* kCompletedMessage = "OnPropCompleted";

    AnimatedPropBehaviour() = default;
    void Reflect(Reflector& r) override;

    // Running back, or (the prop's own clip) still playing.
    bool IsTimerRunning() const { return rewindTimer.IsRunning() || playbackTimer_.IsRunning(); }
    // The acting character (its grabbing behaviour too); progress 0, its timer started.
    bool Attach(const Ref<GameObject>& character, bool engage = false);
    void set_Moving(bool value) { moving = value; }
    bool get_Moving() const { return moving; }
    bool get_IsBusy() const { return moving || progress < startThreshold; }
    void Release();
    void StartRewind();
    // One release of the interact control: the prop's clip (up to playLimit), then Release.
    void UpdatePlayback();
    void ResetAnimator();
    void Detach();

    Ref<GameObject> get_Actor() const { return actor; }
    float get_Progress() const { return progress; }
    bool get_CompletionSent() const { return completionSent; }
    bool get_IsPaused() const { return progressTimer.IsPaused(); }
    bool get_IsRewinding() const { return rewindTimer.IsRunning(); }
    float get_RewindDuration() const { return rewindDuration; }
    int get_PlayCount() const { return playCount_; }
    Ref<GrabbingBehavior> get_ActorGrab() const { return actorGrab; }

    Ref<Transform> rotationReference;
    float startThreshold = 0.25f;
    float endThreshold = 0.95f;
    bool rewindOnRelease = true;
    float duration = 1.0f;
    std::string actorReleaseParameter;
    // The prop's own clip, played at each playback, and its character bool set on attaching.
    std::string clipState;
    std::string actorBool;
    float playbackTime = 1.0f;
    int playLimit = 1;

protected:
    void Start() override;
    void Update() override;

private:
    // The character's grabbing behaviour that works this prop.
    Ref<GrabbingBehavior> WorkingGrab(const Ref<GameObject>& character) const;
    GameTimer progressTimer;
    GameTimer rewindTimer;
    GameTimer playbackTimer_;
    Ref<GameObject> actor;
    Ref<CharacterMotor> actorMotor;
    Ref<CharacterAnimBase> actorController;
    Ref<engine::Animator> propAnimator;
    Ref<engine::Animator> actorAnimator;
    float progress = 0.0f;
    bool moving = false;
    float rewindDuration = 0.0f;
    float rewindStartProgress = 0.0f;
    bool completionSent = false;
    Ref<GrabbingBehavior> actorGrab;
    int playCount_ = 0;
};

}  // namespace game
