/*
 * Runs a state machine, one step per Update: waiting, blend in, hold, blend out, then waiting
 * again. One shared timer is restarted on entry to each of these states, so it measures first the
 * idle delay and then the position on the current curve. The result goes out through the blend
 * target's value and the enabled flag of the character's performer. Finish drops both references
 * and leaves the state at Stopped, from which the next Update starts afresh.
 */
#include "game/presentation/cinematics/IdleSequence.h"

#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/CharacterId.h"
#include "game/core/GameManager.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {
// A curve's length is the time of its last key; a curve without keys counts as 0 seconds long.
float LastKeyTime(const AnimationCurve& curve) { return curve.length() > 0 ? curve.keys().back().time : 0.0f; }

Ref<GameObject> ActiveCharacter() {
    const GameManager* game = GameManager::get_ExistingInstance();
    return game != nullptr ? game->GetActiveCharacter() : Ref<GameObject>();
}
}  // namespace

void IdleBlendTarget::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Blend", Blend);
}

void IdleSequence::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("IdleDelay", IdleDelay);
    r.Field("InCurve", InCurve);
    r.Field("HoldCurve", HoldCurve);
    r.Field("OutCurve", OutCurve);
}

void IdleSequence::SetBlend(const Ref<IdleBlendTarget>& target, float value) {
    if (target) target->Blend = value;
}

void IdleSequence::SetIdleEnabled(const Ref<GameObject>& character, bool on) {
    if (!character) return;
    if (const Ref<IdlePerformer> performer = character->GetComponentInChildren<IdlePerformer>(true)) performer->set_enabled(on);
}

bool IdleSequence::AnyInput() {
    const float threshold = InputWrapper::get_ActivityThreshold();
    const int count = InputWrapper::GetControllerCount();
    for (int i = 0; i < count; ++i) {
        const InputController* device = InputWrapper::GetControllerAt(i);
        if (device != nullptr && !device->IsIdle(threshold)) return true;
    }
    return false;
}

void IdleSequence::PlayIdleSound(const Ref<GameObject>& character) {
    const GameManager* game = GameManager::get_ExistingInstance();
    // The IsSet test keeps an empty character from matching a missing girl; without a character or
    // game manager the fox's sound is chosen.
    const bool girl = game != nullptr && character.IsSet() && game->GetCharacter(CharacterId::Girl) == character;
    const char* sound = girl ? kGirlIdleSound : kFoxIdleSound;
    if (game != nullptr) kits::audio::AudioController::PlayByIdAttached(sound, game->transform());
    else kits::audio::AudioController::PlayById(sound);
}

void IdleSequence::Start() {
    Character = Ref<GameObject>();
    BlendTarget = Ref<IdleBlendTarget>();
    State = Waiting;
    Timer = GameTimer();
    Timer.Start();
}

void IdleSequence::OnDisable() { Finish(); }

void IdleSequence::Finish() {
    // The blend and the performer are put back before the references are dropped, since afterwards
    // neither could be reached. Both helpers ignore an empty reference, so this also works before
    // anything was found.
    SetBlend(BlendTarget, 0.0f);
    SetIdleEnabled(Character, false);
    Character = Ref<GameObject>();
    BlendTarget = Ref<IdleBlendTarget>();
    Timer.Stop();
    State = Stopped;
}

void IdleSequence::GoOut() {
    State = Out;
    Timer.Start();
    SetBlend(BlendTarget, 1.0f);
    SetIdleEnabled(Character, true);
}

// Unlike Finish, this keeps the character and the blend target, so the next wait needs no new
// lookup.
void IdleSequence::Reset() {
    State = Waiting;
    Timer.Start();
    SetBlend(BlendTarget, 0.0f);
    SetIdleEnabled(Character, false);
}

void IdleSequence::Update() {
    // A stop (the component switched off) is undone by the start step, not by a frame.
    if (State == Stopped) Start();
    const LocalPlayerManager* players = LocalPlayerManager::get_Instance();
    // Leaves state and blend as they are; nothing is reset while the player count differs from
    // one.
    if (players == nullptr || players->get_Count() != 1) return;
    // The avatar may not exist yet, so the lookup is repeated on each frame until it succeeds, and
    // no state advances before then.
    if (!BlendTarget) {
        if (const PlayerAvatarManager* avatars = PlayerAvatarManager::Get())
            if (const Ref<GameObject> avatar = avatars->ActiveAvatar()) BlendTarget = avatar->GetComponentInChildren<IdleBlendTarget>();
        if (!BlendTarget) return;
    }
    // Resetting on every such frame keeps restarting the timer, so the full idle delay is counted
    // from the moment the last joystick is gone.
    if (InputWrapper::HasConnectedJoystick()) {
        Reset();
        return;
    }
    if (!Character) Character = ActiveCharacter();

    switch (State) {
        case Waiting:
            if (Timer.HasElapsed(IdleDelay)) {
                State = In;
                Timer.Start();
                SetBlend(BlendTarget, 0.0f);
                SetIdleEnabled(Character, true);
            } else if (AnyInput()) {
                // Input restarts the wait: with a delay of 3 s, input at 2.9 s means the
                // performance begins 3 s after that input. The character is looked up again
                // because the active one may have changed meanwhile.
                Timer.Start();
                Character = ActiveCharacter();
            }
            break;
        case In:
        case Hold:
            if (AnyInput()) {
                // The out curve is played only if the performing character is still the active
                // one; otherwise the performance is cut at once.
                if (Character == ActiveCharacter()) GoOut();
                else Reset();
            } else if (State == In && Timer.HasElapsed(LastKeyTime(InCurve))) {
                State = Hold;
                Timer.Start();
                SetBlend(BlendTarget, 1.0f);
                SetIdleEnabled(Character, true);
            } else {
                // Hold has no time limit of its own; it follows its curve until input or a
                // joystick ends it.
                SetBlend(BlendTarget, (State == In ? InCurve : HoldCurve).Evaluate(Timer.get_Elapsed()));
            }
            break;
        case Out:
            // Input is not checked here, so a blend out that has begun runs to the curve's last
            // key unless the active character changes.
            if (Character != ActiveCharacter() || Timer.HasElapsed(LastKeyTime(OutCurve))) Reset();
            else SetBlend(BlendTarget, OutCurve.Evaluate(Timer.get_Elapsed()));
            break;
        default:
            throw NotImplementedException("IdleSequence: no step for state " + std::to_string(State));
    }
}

}  // namespace game
