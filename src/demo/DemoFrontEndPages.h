#pragma once
// The demo front end's ways into its pages:
// - DemoPageShortcut: a title button's opener. A click (mouse or touch) or its controller button
//   (while its owner page is the top one) pushes a copy of its page on the interface's stack.
// - DemoPanelPage: a stack page that carries a widget menu panel (the extras) over the title: it
//   opens a copy of the panel under the interface's menu root when pushed and leaves the stack
//   once that panel has closed, so the title underneath takes its input back.
// - DemoPanelBack: a widget button's way out of the menu panel it lies on (a click or a touch
//   closes the panel as its cancel does).
// - DemoVideoSettings: points the insight videos and the connection probe at the demo's own
//   files while its scene lives (no network is needed to try the gallery and the video list).
#include <string>
#include <vector>

#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/ui/panels/MenuScreenBase.h"

namespace game {

class MenuPanel;

class DemoPageShortcut : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPageShortcut, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Pushes the page, unless the owner page is covered.
    void Open();

    Ref<StackScreen> owner;
    Ref<GameObject> pagePrefab;
    // A controller button (an action id) that opens the page too; 0: none.
    InputAction actionButton = InputAction::None;

protected:
    void Update() override;
};

class DemoPageBack : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPageBack, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Closes the page, while it is the top one.
    void Close();

    Ref<StackScreen> page;
    // The controller button (an action id) that closes the page: Q, a pad's B.
    InputAction backButton = InputAction::Action;
    // A second one (0: none), as the pause page's Escape and a pad's Start (19).
    InputAction backButtonB = InputAction::None;

protected:
    void Update() override;

private:
    bool closeNextFrame_ = false;
};

class DemoPanelPage : public MenuScreenBase {
    ENGINE_COMPONENT(DemoPanelPage, MenuScreenBase)
public:
    void Reflect(Reflector& r) override;
    void OnPushed(bool animate) override;
    void OnPopped(bool animate) override;
    Ref<MenuPanel> get_Panel() const { return panel_; }

    // A prefab whose root carries a menu panel.
    Ref<GameObject> panelPrefab;

protected:
    void Update() override;

private:
    Ref<MenuPanel> panel_;
    bool opened_ = false;
};

class DemoPanelBack : public MonoBehaviour {
    ENGINE_COMPONENT(DemoPanelBack, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Closes the menu panel above this object, when it is the current one.
    void Close();
};

class DemoVideoSettings : public MonoBehaviour {
    ENGINE_COMPONENT(DemoVideoSettings, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The video server's address; empty: the videos in the asset folder.
    std::string videoServer;
    // The connection probe: a file under the asset folder, read by its file address.
    std::string probeFile;

protected:
    void Awake() override;
    // The settings go back to what they were before the scene.
    void OnDestroy() override;

private:
    std::string savedServer_;
    std::vector<std::string> savedProbes_;
    bool applied_ = false;
};

}  // namespace game
