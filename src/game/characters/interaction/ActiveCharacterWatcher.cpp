/*
 * Polls the game manager's active character each frame, compares it with the one last seen and, on
 * a change, runs the reaction and then the sound. The glow reaction switches itself on as a
 * component when a character lights up, follows its curve in its own Update and switches itself
 * off at the end. One static flag, shared by all watchers, lets a single switch pass silently.
 * Reactions can run outside code that destroys the component, so a Ref to it is tested before its
 * members are used again.
 */
#include "game/characters/interaction/ActiveCharacterWatcher.h"

#include <any>

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "kits/audio/AudioController.h"
#include "kits/glow/OutlineGlow.h"

namespace game {

namespace {

using kits::glow::OutlineGlowEffect;
using kits::glow::OutlineGlowRenderer;

// Log lines of the reactions write nothing, as every plain log entry point of the game.
void Log(const std::string& /*line*/) {}

template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

GameManager* Manager() { return GameManager::get_ExistingInstance(); }

// True at class start and again after each player, so every run starts with the sound on.
bool& SwitchSound() {
    static bool enabled = true;
    return enabled;
}

// The constant exists only so that its initializer installs the reset hook when the program loads,
// without a call from anywhere.
const bool resetInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { SwitchSound() = true; });
    return true;
}();

bool SameObject(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a.SameHandle(b); }

}  // namespace

// --- CharacterSwitchReaction ---

void CharacterSwitchReaction::DisableAll() {
    // SetEnabled is virtual, so the derived reaction decides what off means; this base only
    // supplies the two characters.
    SetEnabled(CharacterLookup::GetCharacterObject(CharacterId::Girl), false);
    SetEnabled(CharacterLookup::GetCharacterObject(CharacterId::Fox), false);
}

void CharacterSwitchReaction::SetEnabled(const Ref<GameObject>& /*character*/, bool /*on*/) {}

void CharacterSwitchReaction::ApplyToActive() {
    GameManager* manager = Manager();
    if (manager == nullptr) return;
    // Read both first: a reaction may change what the game manager holds.
    const Ref<GameObject> other = manager->GetOtherCharacter();
    const Ref<GameObject> active = manager->GetActiveCharacter();
    SetEnabled(other, false);
    SetEnabled(active, true);
}

void BroadcastSwitchReaction::SetEnabled(const Ref<GameObject>& character, bool on) {
    if (!Alive(character)) {
        Log("switch reaction without a character");
        return;
    }
    // The flag travels as a bool inside std::any, so receivers must unpack that exact type.
    character->BroadcastMessage(kMessage, std::any(on), SendMessageOptions::DontRequireReceiver);
}

// --- GlowSwitchReaction ---

void GlowSwitchReaction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("GlowCurve", GlowCurve);
}

// The effect belongs to the active avatar, not to the character whose renderer is switched, so it
// is looked up afresh on each use and a change of avatar needs no extra handling.
Ref<OutlineGlowEffect> GlowSwitchReaction::GetGlowEffect() {
    const PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return Ref<OutlineGlowEffect>();
    const Ref<GameObject> avatar = avatars->ActiveAvatar();
    return Alive(avatar) ? avatar->GetComponentInChildren<OutlineGlowEffect>() : Ref<OutlineGlowEffect>();
}

// Besides the renderers it sets the glow amount to zero, so nothing is left over from an earlier
// glow.
void GlowSwitchReaction::DisableAll() {
    const Ref<GlowSwitchReaction> self(this);
    CharacterSwitchReaction::DisableAll();
    if (!self) return;
    if (const Ref<OutlineGlowEffect> effect = GetGlowEffect(); Alive(effect)) effect->glowAmount = 0.0f;
}

void GlowSwitchReaction::SetEnabled(const Ref<GameObject>& character, bool on) {
    if (!Alive(character)) return;
    const Ref<OutlineGlowRenderer> renderer = character->GetComponentInChildren<OutlineGlowRenderer>();
    // A character without the renderer starts no glow: neither the timer nor this component is
    // switched on.
    if (!Alive(renderer)) return;
    renderer->set_enabled(on);
    if (!on) return;
    // Starting here restarts the curve, so when both characters are lit one after the other they
    // share one glow that ends for both together.
    GlowTimer.Start();
    // Update does the rest of the work and runs only while the component is enabled.
    set_enabled(true);
}

// Both characters go dark whichever was lit, because the component does not remember which
// renderers it switched on.
void GlowSwitchReaction::EndGlow() {
    const Ref<GlowSwitchReaction> self(this);
    SetEnabled(CharacterLookup::GetCharacterObject(CharacterId::Girl), false);
    SetEnabled(CharacterLookup::GetCharacterObject(CharacterId::Fox), false);
    if (!self) return;
    GlowTimer.Stop();
    set_enabled(false);
}

void GlowSwitchReaction::Update() {
    // Covers a component that is enabled without a glow under way, for example from the scene: it
    // puts itself back to sleep.
    if (!GlowTimer.IsRunning()) {
        set_enabled(false);
        return;
    }
    // A curve without keys has no length: the glow is over at once (an empty glow), instead
    // of failing on its missing last key every frame with the renderers left on.
    if (GlowCurve.length() == 0) {
        Debug::LogWarning("GlowSwitchReaction on " + name() + ": the glow curve has no keys, so there is no glow");
        EndGlow();
        return;
    }
    const float t = GlowTimer.get_Elapsed();
    // The last key's time is the length of the glow. With keys at 0, 0.5 and 1.5 s, an elapsed
    // time of 1.5 still evaluates the curve and 1.52 ends the glow.
    if (t > GlowCurve[GlowCurve.length() - 1].time) {
        EndGlow();
        return;
    }
    if (const Ref<OutlineGlowEffect> effect = GetGlowEffect(); Alive(effect)) effect->glowAmount = GlowCurve.Evaluate(t);
}

// --- ActiveCharacterWatcher ---

void ActiveCharacterWatcher::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("WatchEnabled", WatchEnabled);
    r.Field("Current", Current);
    r.Field("Reaction", Reaction);
}

bool ActiveCharacterWatcher::get_SwitchSoundEnabled() { return SwitchSound(); }
void ActiveCharacterWatcher::set_SwitchSoundEnabled(bool enabled) { SwitchSound() = enabled; }

bool ActiveCharacterWatcher::CanReact() {
    const GameManager* manager = Manager();
    return manager != nullptr && !manager->get_OverlayShown();
}

void ActiveCharacterWatcher::PlaySwitchSound(const Ref<GameObject>& character) {
    if (!SwitchSound()) return;
    GameManager* manager = Manager();
    if (manager == nullptr) return;
    // Anything not identified as the girl takes the fox's sound.
    const bool girl = CharacterLookup::GetCharacterId(character) == CharacterId::Girl;
    const Ref<GameObject> root = manager->get_ContainerA();
    kits::audio::AudioController::PlayByIdAttached(girl ? kGirlSwitchSound : kFoxSwitchSound,
                                                   Alive(root) ? root->transform() : Ref<Transform>());
}

void ActiveCharacterWatcher::Awake() {
    // A reaction assigned in the scene wins; only an empty field falls back to a glow reaction on
    // the same object.
    if (!Reaction.IsSet()) Reaction = GetComponent<GlowSwitchReaction>();
}

void ActiveCharacterWatcher::OnEnable() {
    // Asking never makes a root: a watcher in a scene without the game does nothing.
    if (!GameRoot::get_HasInstance()) return;
    if (EventManager* bus = GameRoot::Find<EventManager>()) {
        bus->AddListener(GameEventHandler::Bind(this, &ActiveCharacterWatcher::OnZoneChanged), GameEventId::ZoneChanged);
        listening_ = true;
    }
    if (HandlerStack* stack = HandlerStack::Get()) {
        stack->Register(this);
        registered_ = true;
    }
}

// Undoes only what OnEnable managed to register, and looks the bus and the stack up again because
// either may be gone by now.
void ActiveCharacterWatcher::OnDisable() {
    if (listening_ && GameRoot::get_HasInstance())
        if (EventManager* bus = GameRoot::Find<EventManager>())
            bus->RemoveListener(GameEventHandler::Bind(this, &ActiveCharacterWatcher::OnZoneChanged), GameEventId::ZoneChanged);
    listening_ = false;
    if (registered_)
        if (HandlerStack* stack = HandlerStack::Get()) stack->Unregister(this);
    registered_ = false;
}

// Clearing Current makes the next Update adopt the active character as a first sighting, so
// arriving in a zone does not count as a switch. It also cancels a pending mute.
void ActiveCharacterWatcher::OnZoneChanged(GameEventId, Ref<GameObject>, GameEventArgs*) {
    SwitchSound() = true;
    Current = Ref<GameObject>();
}

// A shown overlay holds back the reaction only; Update still plays the sound and moves Current on.
void ActiveCharacterWatcher::ReactToSwitch() {
    if (CanReact() && Alive(Reaction)) Reaction->ApplyToActive();
}

void ActiveCharacterWatcher::Highlight(const Ref<GameObject>& character) {
    if (CanReact() && Alive(Reaction)) Reaction->SetEnabled(character, true);
}

void ActiveCharacterWatcher::HighlightBoth() {
    const Ref<ActiveCharacterWatcher> self(this);
    // Copied first, because the reaction run by Highlight may lead to a change of Current.
    const Ref<GameObject> current = Current;
    const Ref<GameObject> other = CharacterLookup::GetOtherCharacter(current);
    Highlight(current);
    if (!self) return;
    Highlight(other);
    // The sound is that of the character not currently watched: with the girl as Current, the
    // fox's plays.
    PlaySwitchSound(other);
}

void ActiveCharacterWatcher::Handle(int code, int value, GameEventArgs* /*payload*/) {
    // Without a living Current there is nobody to highlight, so the message is dropped rather than
    // kept for later.
    if (code != PlatformMessage::kLocalPlayerAdded || !Alive(Current)) return;
    if (value != 0) {
        HighlightBoth();
        return;
    }
    const Ref<GameObject> current = Current;
    const Ref<ActiveCharacterWatcher> self(this);
    Highlight(current);
    if (self) PlaySwitchSound(current);
}

void ActiveCharacterWatcher::Update() {
    if (!WatchEnabled) return;
    GameManager* manager = Manager();
    if (manager == nullptr) return;
    const Ref<GameObject> active = manager->GetActiveCharacter();
    // Covers the first frame, a zone change and a watched character that was destroyed. The active
    // character is adopted without a sound, and the reactions are reset only if there is one.
    if (!Alive(Current)) {
        Current = active;
        if (Alive(Current) && Alive(Reaction)) Reaction->DisableAll();
        return;
    }
    // The usual case: nothing changed since the last frame.
    if (SameObject(Current, active)) return;
    if (!SwitchSound()) {
        // A switch the game made itself: no reaction, no sound, and the next one counts again.
        Current = active;
        SwitchSound() = true;
        return;
    }
    const Ref<ActiveCharacterWatcher> self(this);
    // Runs before Current moves on, so during the reaction Current still names the previous
    // character. The reaction takes the active one from the game manager itself.
    ReactToSwitch();
    if (!self) return;
    Current = active;
    // Uses the character read at the top of this call, so the sound matches the switch just
    // noticed even if the reaction caused another; the next Update picks that one up.
    PlaySwitchSound(active);
}

}  // namespace game
