#pragma once
// Pages the front-end screens open over themselves on the in-game interface's panel stack: a
// copy of a prefab (a dialog, a popup, a page) placed under one of the interface's roots,
// without keeping its world position, and pushed with the given animation.
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/ui/stack/MenuPanelStack.h"

namespace game {

class InGameUIManager;

// The interface, when one lives.
Ref<InGameUIManager> FrontEndInterface();

enum class InterfaceRoot { Panels, Menus };

// The copy's page of type T, pushed; null (nothing pushed, the copy destroyed) without the
// interface, its stack and root, the prefab, or a T on the copy.
template <class T>
Ref<T> PushInterfacePage(const Ref<GameObject>& prefab, PanelAnimation flags, InterfaceRoot root = InterfaceRoot::Panels);

// The untyped form the template builds on.
Ref<Component> PushInterfacePageOf(const Ref<GameObject>& prefab, PanelAnimation flags, InterfaceRoot root,
                                   Ref<Component> (*pick)(const Ref<GameObject>&));

template <class T>
Ref<T> PushInterfacePage(const Ref<GameObject>& prefab, PanelAnimation flags, InterfaceRoot root) {
    return PushInterfacePageOf(prefab, flags, root, [](const Ref<GameObject>& go) -> Ref<Component> {
               return go->GetComponent<T>();
           }).template As<T>();
}

}  // namespace game
