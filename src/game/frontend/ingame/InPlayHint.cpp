/*
 * Shows and hides a hint label and a pause button according to whether play is running and which
 * controller is there. Each component works out its visibility in Update and calls Apply when that
 * changes, and Start hides it first. The button's click pauses the game, which ends the state it
 * is shown in, so its next update hides it.
 */
#include "game/frontend/ingame/InPlayHint.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/input/ControlPromptText.h"
#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "kits/widgets/UIWidget.h"

namespace game {

void InPlayHint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("withoutController", withoutController);
}

// shown_ starts out true, so without this a hint for play without a controller could match at its
// first update and never have its prompt tokens replaced.
void InPlayHint::Start() { Apply(false); }

void InPlayHint::Update() {
    const GameManager* game = Singleton<GameManager>::get_ExistingInstance();
    const InputController* controller = InputWrapper::GetCurrentController();
    // With withoutController false, a controller must be there; with it true, there must be none.
    const bool show =
        game != nullptr && game->get_State() == PlayState::Playing && (controller != nullptr) != withoutController;
    // A hidden hint ignores a change of controller; the current one is picked up when it next
    // shows.
    if (show == shown_ && (!show || controller == controller_)) return;
    controller_ = controller;
    Apply(show);
}

// controller_ must be set before this is called with true, since the glyphs are chosen from it.
void InPlayHint::Apply(bool show) {
    shown_ = show;
    const Ref<kits::widgets::UILabel> label = GetComponent<kits::widgets::UILabel>();
    if (!label) return;
    if (show) {
        const bool pad = ControlPromptText::DeviceOf(controller_) == PromptDevice::GameController;
        ControlPromptText::SetLabelText(label, pad);
    }
    label->set_enabled(show);
}

void InPlayMenuButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Open", &InPlayMenuButton::Open);
}

void InPlayMenuButton::Start() { Apply(false); }

void InPlayMenuButton::Update() {
    const GameManager* game = Singleton<GameManager>::get_ExistingInstance();
    // The touch controls bring their own buttons where this one would sit.
    const bool touch = dynamic_cast<const TouchInputController*>(InputWrapper::GetCurrentController()) != nullptr;
    const bool show = game != nullptr && game->get_State() == PlayState::Playing && !touch;
    if (show != shown_) Apply(show);
}

void InPlayMenuButton::Apply(bool show) {
    shown_ = show;
    // The argument true takes in widgets on inactive children too, so these are in step when they
    // are activated.
    for (const Ref<kits::widgets::UIWidget>& widget : GetComponentsInChildren<kits::widgets::UIWidget>(true))
        widget->set_enabled(show);
}

void InPlayMenuButton::Open() {
    GameManager* game = Singleton<GameManager>::get_ExistingInstance();
    if (game == nullptr || game->get_State() != PlayState::Playing) return;
    game->SetPaused(true, true);
}

}  // namespace game
