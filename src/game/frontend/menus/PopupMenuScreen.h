#pragma once
// Three small parts of the menu canvases: a stack screen whose only content is the in-game
// popup menu (showing it opens the popup; it closes itself when the popup has shown, and any
// key closes both), the component that pushes a stack's first panel when the menu starts, and
// a localised canvas text whose key is fixed by its own field.
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "game/ui/stack/MenuPanelStack.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace game {

class PopupMenuScreen : public MenuScreenBase {
    ENGINE_COMPONENT(PopupMenuScreen, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;
    // Opens the interface's popup menu (nothing more when one is open already) and plays the
    // interface's popup tween in; the screen shows at once, without a fade.
    void OnPushed(bool animate) override;
    // The popup tween back, and the screen gone.
    void OnPopped(bool animate) override;
    // The top page of this screen's stack leaves.
    void CloseSelf();
    // The popup menu destroyed and the input popup's tween replayed.
    static void CloseAll();

protected:
    void Update() override;
};

class PanelStackRoot : public MonoBehaviour {
    ENGINE_COMPONENT(PanelStackRoot, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // A copy of the prefab under this object, keeping its world placement.
    Ref<GameObject> AddChildPrefab(const Ref<GameObject>& prefab);

    // The panel the stack starts with (a component that is a stack panel); none: an empty stack.
    Ref<Component> firstPanel;
    Ref<MenuPanelStack> stack;

protected:
    void Awake() override;
    void Start() override;
};

class KeyedLocalizedUiText : public LocalizedUiText {
    ENGINE_COMPONENT(KeyedLocalizedUiText, LocalizedUiText)
public:
    void Reflect(Reflector& r) override;
    // The base's caching, then the fixed key in place of whatever key was stored.
    void CacheComponents() override;

    std::string fixedKey;
};

}  // namespace game
