/*
 * Drives the look of a touch button from masks of action ids, and shows which of the two
 * characters is being played. For a button, the mask and highlight calls mostly record flags and
 * enable the component; the next Update turns those flags into tween, alpha and highlight
 * messages, then usually disables the component again. The character indicator instead refreshes
 * at start and on each character switch event. Button masks follow InputButtonMask, where id 1 is
 * bit 0.
 */
#include "game/input/touch/TouchButtonItem.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/input/VirtualInputState.h"
#include "kits/widgets/UIButton.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"

namespace game {

// ---- TouchButtonItem ----

void TouchButtonItem::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("idMask", idMask);
    r.Field("deactivateWhenOff", deactivateWhenOff);
    r.Method("PressById", &TouchButtonItem::PressById);
    r.Method("ReleaseById", &TouchButtonItem::ReleaseById);
}

// The button starts as switched on and fully visible, with Update off until a mask or highlight
// call asks for it. Tween and widget may both be absent; the helpers below skip whichever is
// missing.
void TouchButtonItem::Awake() {
    tween = GetComponent<kits::widgets::UITweener>();
    widget = GetComponent<kits::widgets::UIWidget>();
    EnableTween(false);
    SetAlpha(1.0f);
    attention = false;
    enabledByMask = true;
    set_enabled(false);
    if (deactivateWhenOff) gameObject()->SetActive(false);
}

void TouchButtonItem::SetAlpha(float alpha) {
    if (widget) widget->set_alpha(alpha);
}

void TouchButtonItem::EnableTween(bool on) {
    if (tween) tween->set_enabled(on);
}

void TouchButtonItem::Broadcast(bool highlight) {
    gameObject()->BroadcastMessage(kHighlightMessage, highlight, SendMessageOptions::DontRequireReceiver);
}

void TouchButtonItem::ApplyButtonMask(std::uint32_t mask) {
    // One shared bit is enough: an idMask of 6 (ids 2 and 3) is on for a mask of 4 (id 3).
    const bool on = (static_cast<std::uint32_t>(idMask) & mask) != 0;
    if (on != enabledByMask) {
        enabledByMask = on;
        set_enabled(true);
    }
    // Runs on every call, not only on a change. This method never activates the object again;
    // ApplyUiMask does.
    if (!on && deactivateWhenOff) gameObject()->SetActive(false);
}

bool TouchButtonItem::ApplyUiMask(std::uint32_t uiMask) {
    const bool inMask = (static_cast<std::uint32_t>(idMask) & uiMask) != 0;
    bool activated = false;
    if (deactivateWhenOff) {
        // Changing the active state can run other components' code, which may destroy this item,
        // so no member is touched afterwards until the reference has been tested.
        const Ref<TouchButtonItem> self(this);
        gameObject()->SetActive(inMask);
        if (!self) return inMask;
        activated = inMask;
    }
    const bool tweenOn = tween && tween->enabled();
    // Attention changes only when the mask disagrees with both the running tween and the recorded
    // flag. With the bit set, tween off and flag false, the flag turns true and Update starts the
    // tween; later calls find the tween running and do not restart it.
    if (inMask != tweenOn && inMask != attention) {
        attention = inMask;
        set_enabled(true);
    }
    return activated;
}

void TouchButtonItem::SetHighlight(int direction) {
    highlighted = InputButtonMask::IsSet(direction, static_cast<std::uint32_t>(idMask));
    // Held across the broadcast, since a receiver may destroy this item before set_enabled is
    // reached.
    const Ref<TouchButtonItem> self(this);
    Broadcast(highlighted);
    if (self) set_enabled(true);
}

void TouchButtonItem::PressById(int id) {
    // The id is matched against idMask, so a caller can offer the same id to many buttons and only
    // those carrying it pass the press on.
    if (InputButtonMask::IsSet(id, static_cast<std::uint32_t>(idMask))) gameObject()->BroadcastMessage("OnPress", true);
}

void TouchButtonItem::ReleaseById(int id) {
    if (InputButtonMask::IsSet(id, static_cast<std::uint32_t>(idMask))) gameObject()->BroadcastMessage("OnPress", false);
}

void TouchButtonItem::Update() {
    if (!enabledByMask) {
        // Switched off by the mask: it stays invisible, every frame, until switched on again.
        EnableTween(false);
        SetAlpha(0.0f);
        // Returns with the component still enabled, which is what makes the hiding repeat each
        // frame.
        return;
    }
    if (highlighted) {
        // A highlighted button stays enabled but does its work once: clearing attention stops the
        // tween and restores full alpha, and later frames leave here.
        if (!attention) return;
        attention = false;
        EnableTween(false);
        SetAlpha(1.0f);
        return;
    }
    const Ref<TouchButtonItem> self(this);
    if (attention) {
        if (tween) {
            // Rewound before it is enabled, so the tween plays from its start and not from where
            // it last stopped.
            tween->ResetToBeginning();
            tween->set_enabled(true);
        }
        Broadcast(true);
    } else {
        EnableTween(false);
        SetAlpha(1.0f);
        Broadcast(false);
    }
    // The work is done once per request; the next mask or highlight change enables the component
    // again.
    if (self) set_enabled(false);
}

// ---- CharacterIndicator ----

void CharacterIndicator::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("girlObject", girlObject);
    r.Field("foxObject", foxObject);
    r.Method("Refresh", &CharacterIndicator::Refresh);
    r.Method("ResetAndRefresh", &CharacterIndicator::ResetAndRefresh);
}

void CharacterIndicator::Awake() { button = GetComponent<kits::widgets::UIButton>(); }

void CharacterIndicator::Start() {
    // Both start hidden, so neither shows if the first Refresh finds no played character.
    if (girlObject) girlObject->SetActive(false);
    if (foxObject) foxObject->SetActive(false);
    const GameEventHandler switched = GameEventHandler::Bind(this, &CharacterIndicator::OnSwitched);
    events_.Subscribe({{GameEventId::GirlBecameActive, switched}, {GameEventId::FoxBecameActive, switched}});
    Refresh();
}

void CharacterIndicator::OnDestroy() {
    // The handlers are bound to this object, so they must not stay subscribed after it is gone.
    events_.Unsubscribe();
}

void CharacterIndicator::OnSwitched(GameEventId, Ref<GameObject>, GameEventArgs*) { Refresh(); }

// Answers false without a game manager or a played character, and then leaves both objects as they
// were. Otherwise exactly one kind matches, so showing one hides the other.
bool CharacterIndicator::Refresh() {
    const GameManager* game = GameManager::get_ExistingInstance();
    if (game == nullptr) return false;
    const int kind = game->get_ActiveCharacterKind();
    if (kind != CharacterId::Girl && kind != CharacterId::Fox) {
        DebugLog::Log("CharacterIndicator: no played character");
        return false;
    }
    if (girlObject) girlObject->SetActive(kind == CharacterId::Girl);
    if (foxObject) foxObject->SetActive(kind == CharacterId::Fox);
    return true;
}

void CharacterIndicator::ResetAndRefresh() {
    // The button is optional; the indicator is refreshed with or without it.
    if (button) button->SetState(kits::widgets::ButtonState::Normal, true);
    Refresh();
}

}  // namespace game
