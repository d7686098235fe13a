#pragma once
// Notices when the player switches from one character to the other (the game manager's active
// character changes), plays the switch sound and runs the switch reaction on the same object:
// GlowSwitchReaction makes the newly active character glow along a curve (its outline-glow
// renderer, and the glow amount of the outline-glow effect in the active avatar);
// BroadcastSwitchReaction sends each character a message with an on/off flag.
//
// The game mutes the sound (and the reaction) of the next switch when it switches itself
// (set_SwitchSoundEnabled(false)); a zone change forgets the character last seen, so the first
// one seen afterwards only switches every reaction off.
#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"

namespace kits::glow {
class OutlineGlowEffect;
}

namespace game {

// The base reaction; its SetEnabled does nothing.
class CharacterSwitchReaction : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterSwitchReaction, MonoBehaviour)
public:
    CharacterSwitchReaction() = default;

    // Both characters off.
    virtual void DisableAll();
    virtual void SetEnabled(const Ref<GameObject>& character, bool on);
    // The game manager's other character off, its active character on.
    virtual void ApplyToActive();
};

// Broadcasts kMessage with the flag to the character's hierarchy (no receiver required).
class BroadcastSwitchReaction : public CharacterSwitchReaction {
    ENGINE_COMPONENT(BroadcastSwitchReaction, CharacterSwitchReaction)
public:
    static constexpr const char* kMessage = "OnSwitchHighlight";
    BroadcastSwitchReaction() = default;

    void SetEnabled(const Ref<GameObject>& character, bool on) override;
};

// Switches the character's outline-glow renderer and drives the avatar's glow amount along
// GlowCurve; the glow lasts until the curve's last key, then both characters' renderers go off.
class GlowSwitchReaction : public CharacterSwitchReaction {
    ENGINE_COMPONENT(GlowSwitchReaction, CharacterSwitchReaction)
public:
    GlowSwitchReaction() = default;
    void Reflect(Reflector& r) override;

    // The outline-glow effect in the active avatar's hierarchy; null without one.
    static Ref<kits::glow::OutlineGlowEffect> GetGlowEffect();

    void DisableAll() override;
    void SetEnabled(const Ref<GameObject>& character, bool on) override;

    AnimationCurve GlowCurve;
    GameTimer GlowTimer;

protected:
    void Update() override;

private:
    void EndGlow();
};

class ActiveCharacterWatcher : public MonoBehaviour, public IPlatformMessageHandler {
    ENGINE_COMPONENT(ActiveCharacterWatcher, MonoBehaviour)
public:
    static constexpr const char* kGirlSwitchSound = "switch_girl";
    static constexpr const char* kFoxSwitchSound = "switch_fox";

    ActiveCharacterWatcher() = default;
    void Reflect(Reflector& r) override;

    static bool get_SwitchSoundEnabled();
    // The game calls it with false before a switch it makes itself: that switch passes silently.
    static void set_SwitchSoundEnabled(bool enabled);
    // A game manager exists and its full-screen overlay is not shown.
    static bool CanReact();
    // The girl's sound for the girl, the fox's for anyone else, at the game manager's object
    // container; only while the switch sound is enabled.
    static void PlaySwitchSound(const Ref<GameObject>& character);

    void ReactToSwitch();
    void Highlight(const Ref<GameObject>& character);
    void HighlightBoth();
    void OnZoneChanged(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // Message 0 while a character is known: with the value set both characters are highlighted,
    // else the current one, with its sound.
    void Handle(int code, int value, GameEventArgs* payload) override;

    bool WatchEnabled = false;
    Ref<GameObject> Current;
    Ref<CharacterSwitchReaction> Reaction;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    EventSubscription events_;
    bool registered_ = false;
};

}  // namespace game
