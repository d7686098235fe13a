/*
 * Opens a page over the current screen by copying its prefab under an interface root, letting the
 * caller's function pick the page component, and pushing that component on the panel stack.
 */
#include "game/frontend/menus/InterfacePages.h"

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameRoot.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/stack/PageCopy.h"

namespace game {

Ref<InGameUIManager> FrontEndInterface() { return GameRoot::Find<InGameUIManager>(); }

Ref<Component> PushInterfacePageOf(const Ref<GameObject>& prefab, PanelAnimation flags, InterfaceRoot root,
                                   Ref<Component> (*pick)(const Ref<GameObject>&)) {
    const Ref<InGameUIManager> ui = FrontEndInterface();
    if (!ui || !prefab || !ui->panelStack) return {};
    const Ref<Transform> parent = root == InterfaceRoot::Menus ? ui->menuRoot : ui->panelRoot;
    const Ref<GameObject> copy = CopyPage<Component>(prefab, parent).object;
    if (!copy) return {};
    const Ref<Component> page = pick(copy);
    // A copy without a usable page is destroyed here, since it already hangs under the interface
    // root and would stay there unpushed.
    if (!page || dynamic_cast<IMenuPanel*>(page.get()) == nullptr) {
        Object::Destroy(copy);
        return {};
    }
    ui->panelStack->Push(page.get(), flags);
    return page;
}

}  // namespace game
