/*
 * Connects a page to the panel stack: the stack calls the On... handlers to show, hide or destroy
 * the page's object, and the page calls back into the nearest stack to open or close pages. The
 * handlers ignore the animate argument, so a subclass that wants animation has to override them.
 */
#include "game/ui/stack/StackScreen.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/ui/stack/PageCopy.h"

namespace game {

void StackScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panelEnabled", panelEnabled);
    r.Field("pauseButtonIsBack", pauseButtonIsBack);
    r.Method("OpenPanel", &StackScreen::OpenPanel);
    r.Method("ClosePanel", &StackScreen::ClosePanel);
    r.Method("CloseAllPanels", &StackScreen::CloseAllPanels);
}

void StackScreen::OnPushed(bool) { gameObject()->SetActive(true); }
void StackScreen::OnPopped(bool) { Object::Destroy(gameObject()); }
void StackScreen::OnRevealed(bool) { gameObject()->SetActive(true); }
void StackScreen::OnCovered(bool) { gameObject()->SetActive(false); }

void StackScreen::OpenPanel(Ref<GameObject> prefab) {
    const Ref<MenuPanelStack> stack = GetComponentInParent<MenuPanelStack>();
    if (!stack) return;
    // With the stack on an ancestor, a sibling copy sits under the same stack, so its own
    // ClosePanel finds it.
    stack->Push(CopyPage<StackScreen>(prefab, transform()->parent()).page.get(), PanelAnimation::Both);
}

// Removes whichever page is on top, not necessarily this one. On an empty stack the index is -1,
// which RemoveAt accepts because it tests for emptiness before the range.
void StackScreen::ClosePanel() {
    if (const Ref<MenuPanelStack> stack = GetComponentInParent<MenuPanelStack>())
        stack->RemoveAt(stack->Count() - 1, PanelAnimation::Both);
}

void StackScreen::CloseAllPanels() {
    if (const Ref<MenuPanelStack> stack = GetComponentInParent<MenuPanelStack>()) stack->Clear();
}

}  // namespace game
