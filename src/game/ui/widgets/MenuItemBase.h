#pragma once
// The bases of the front end's menu entries. Both react to the game controller only while the
// screen that owns them is the top of its panel stack, so that the entries of a covered screen
// stay quiet, and neither reacts to the touch-screen controller, whose input reaches entries
// as clicks.
// - MenuItemBase: a page of a snapping paged view; selected while it is the view's current
//   page, with a sound when the user flicks onto it.
// - MenuRowBase: a row of an option list, selected by its owner, tinted while selected, and
//   forwarding the submit, previous and next buttons to hooks.
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/ui/Graphic.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/stack/StackScreen.h"
#include "game/ui/widgets/SnappingScrollRect.h"

namespace game {

class InputController;

// The controller menu entries read: the current one, or null in touch mode (a touch-screen
// controller, or none).
InputController* MenuInputController();

class MenuItemBase : public SnapPageItem {
    ENGINE_COMPONENT(MenuItemBase, SnapPageItem)
public:
    static constexpr const char* kDefaultSelectSound = "ui_click";

    void Reflect(Reflector& r) override;

    // The owner screen is the top of its stack.
    bool IsInteractable() const;
    void OnBecameCurrent() override;
    void OnLostCurrent() override;

    std::string selectSoundId = kDefaultSelectSound;
    Ref<StackScreen> ownerScreen;

protected:
    void Start() override;
};

class MenuRowBase : public MonoBehaviour {
    ENGINE_COMPONENT(MenuRowBase, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    virtual void Select();
    virtual void Deselect();
    virtual void OnPreviousHeld() {}
    virtual void OnNextHeld() {}
    virtual void OnSubmit() {}
    bool get_IsSelected() const { return isSelected; }
    void set_IsSelected(bool selected) { isSelected = selected; }

    InputAction submitButton = InputAction::Jump;
    InputAction previousButton = InputAction::Interact;
    InputAction nextButton = InputAction::Special;
    Color highlightColor{43.0f / 255.0f, 206.0f / 255.0f, 195.0f / 255.0f, 1.0f};
    Color normalColor = Color::white;
    std::vector<Ref<Graphic>> graphics;
    Ref<StackScreen> ownerScreen;
    bool isSelected = false;

protected:
    void Update() override;

private:
    void Tint(const Color& color);
};

}  // namespace game
