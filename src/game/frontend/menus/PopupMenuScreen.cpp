/*
 * Drives the popup page and fills the panel stack at menu start. Pushing the page opens the
 * interface's popup and ties the page's own close to the end of the popup's tween, so it leaves
 * without input; a key press goes the other way and closes popup and page at once. The interface
 * is looked up again at each step, and its part is skipped when there is none.
 */
#include "game/frontend/menus/PopupMenuScreen.h"

#include "engine/input/Input.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/GameRoot.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/widgets/UITweener.h"

namespace game {

namespace {

Ref<InGameUIManager> Interface() {
    return GameRoot::Find<InGameUIManager>();
}

// Rewinds first, because a tween already at its end would have nothing left to play forward.
void Replay(const Ref<kits::widgets::UITweener>& tween) {
    if (!tween) return;
    tween->ResetToBeginning();
    tween->PlayForward();
}

}  // namespace

// ---- PopupMenuScreen ----

void PopupMenuScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("CloseSelf", &PopupMenuScreen::CloseSelf);
}

void PopupMenuScreen::OnPushed(bool) {
    // Shown without the fade, so that its update hears the keys; it paints nothing itself.
    gameObject()->SetActive(true);
    const Ref<InGameUIManager> ui = Interface();
    if (!ui) return;
    const Ref<MenuPanel> popup = ui->OpenPopupMenu();
    if (!popup) return;
    popup->locked = true;
    if (const Ref<kits::widgets::UITweener> shown = popup->GetComponentInChildren<kits::widgets::UITweener>(true))
        shown->AddOnFinished(kits::widgets::EventDelegate(Ref<PopupMenuScreen>(this), &PopupMenuScreen::CloseSelf));
    Replay(ui->popup);
}

void PopupMenuScreen::OnPopped(bool) {
    if (const Ref<InGameUIManager> ui = Interface())
        if (ui->popup) ui->popup->PlayReverse();
    // The object goes with the pop, so showing the page again takes a new copy.
    Object::Destroy(gameObject());
}

void PopupMenuScreen::CloseSelf() { ClosePanel(); }

void PopupMenuScreen::CloseAll() {
    const Ref<InGameUIManager> ui = Interface();
    if (!ui) return;
    ui->DestroyPopupMenu();
    Replay(ui->inputPopup);
}

void PopupMenuScreen::Update() {
    if (!enabled() || !Input::anyKeyDown()) return;
    CloseAll();
    CloseSelf();
}

// ---- PanelStackRoot ----

void PanelStackRoot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("firstPanel", firstPanel);
    r.Method("AddChildPrefab", &PanelStackRoot::AddChildPrefab);
}

// Runs before Start, which needs the stack to push onto.
void PanelStackRoot::Awake() { stack = GetComponent<MenuPanelStack>(); }

void PanelStackRoot::Start() {
    if (firstPanel && stack) stack->Push(firstPanel.get(), PanelAnimation::Both);
}

Ref<GameObject> PanelStackRoot::AddChildPrefab(const Ref<GameObject>& prefab) {
    if (!prefab) return {};
    const Ref<GameObject> made = Object::Instantiate(prefab).As<GameObject>();
    if (made) made->transform()->SetParent(transform(), true);
    return made;
}

// ---- KeyedLocalizedUiText ----

void KeyedLocalizedUiText::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("fixedKey", fixedKey);
}

void KeyedLocalizedUiText::CacheComponents() {
    LocalizedUiText::CacheComponents();
    // Set after the base's caching so that nothing the base does there can win; an empty fixedKey
    // replaces the stored key too.
    key = fixedKey;
}

}  // namespace game
