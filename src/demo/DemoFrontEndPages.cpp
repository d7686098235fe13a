/*
 * Connects buttons, stack pages and widget panels. Shortcuts push page prefabs on the interface's
 * stack, and back components close them again, using a page's enabled state as the sign that it is
 * not covered. DemoPanelPage ties a widget panel's life to a stack page in both directions:
 * popping the page destroys the panel, and a vanished panel closes the page. DemoVideoSettings
 * swaps global addresses in Awake and puts them back in OnDestroy.
 */
#include "demo/DemoFrontEndPages.h"

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/state/InsightVideoFile.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/input/InputController.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/services/WebRequestService.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

// ---- DemoPageShortcut ------------------------------------------------------------------------

void DemoPageShortcut::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("owner", owner);
    r.Field("pagePrefab", pagePrefab);
    r.Field("actionButton", actionButton);
    r.Method("Open", &DemoPageShortcut::Open);
}

void DemoPageShortcut::Open() {
    // A click works without an owner; the controller button in Update does not, since nothing
    // would then tell whether the page is covered.
    if (owner && !owner->enabled()) return;
    if (!PushInterfacePage<StackScreen>(pagePrefab, PanelAnimation::Both))
        Debug::LogError("DemoPageShortcut: no page to open from " + gameObject()->name());
}

void DemoPageShortcut::Update() {
    if (ActionId(actionButton) <= 0 || !owner || !owner->enabled()) return;
    const InputController* controller = MenuScreenBase::CurrentButtonController();
    if (controller != nullptr && controller->GetButtonDown(actionButton)) Open();
}

// ---- DemoPageBack ----------------------------------------------------------------------------

void DemoPageBack::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("page", page);
    r.Field("backButton", backButton);
    r.Field("backButtonB", backButtonB);
    r.Method("Close", &DemoPageBack::Close);
}

void DemoPageBack::Close() {
    if (page && page->enabled()) page->ClosePanel();
}

void DemoPageBack::Update() {
    if (!page || !page->enabled()) return;
    const InputController* controller = MenuScreenBase::CurrentButtonController();
    // The second button is the pause button: the page closes a frame later, so that the title
    // (or the game) under it does not take the same press as a pause.
    if (closeNextFrame_) {
        // Cleared before closing, so one press closes the page once.
        closeNextFrame_ = false;
        Close();
        return;
    }
    if (controller == nullptr) return;
    // Tested first: if both buttons go down in the same frame, the delayed close wins and the
    // press stays hidden from what lies below.
    if (ActionId(backButtonB) > 0 && controller->GetButtonDown(backButtonB)) closeNextFrame_ = true;
    else if (controller->GetButtonDown(backButton)) Close();
}

// ---- DemoPanelPage ---------------------------------------------------------------------------

void DemoPanelPage::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("panelPrefab", panelPrefab);
}

void DemoPanelPage::OnPushed(bool animate) {
    MenuScreenBase::OnPushed(animate);
    if (opened_) return;
    // Set before the panel is made and left set if that fails, so Update then finds no panel and
    // closes the page instead of leaving an empty one on the stack.
    opened_ = true;
    const Ref<InGameUIManager> ui = FrontEndInterface();
    const Ref<GameObject> parent = ui && ui->menuRoot ? ui->menuRoot->gameObject() : Ref<GameObject>();
    const Ref<GameObject> made = parent && panelPrefab ? kits::widgets::WidgetTools::AddChild(parent, panelPrefab) : Ref<GameObject>();
    panel_ = made ? made->GetComponent<MenuPanel>() : Ref<MenuPanel>();
    if (!panel_) {
        Debug::LogError("DemoPanelPage: no menu panel to open on " + gameObject()->name());
        // A copy without a MenuPanel is removed here, because panel_ is empty and OnPopped could
        // not find it to destroy.
        if (made) kits::widgets::WidgetTools::Destroy(made);
        return;
    }
    panel_->Setup();
}

void DemoPanelPage::OnPopped(bool animate) {
    // The page can be popped while its panel still lives; without this the panel would remain
    // under the menu root with no page.
    if (panel_) kits::widgets::WidgetTools::Destroy(panel_->gameObject());
    panel_ = {};
    MenuScreenBase::OnPopped(animate);
}

// The opened_ test keeps a page that has not been pushed yet from closing itself for want of a
// panel.
void DemoPanelPage::Update() {
    // The panel removes itself when it closes (its back entry, cancel, or the interface closing
    // the menus); the page then goes too. A panel hidden under a child it opened stays alive.
    if (opened_ && panelEnabled && !panel_) ClosePanel();
}

// ---- DemoPanelBack ---------------------------------------------------------------------------

void DemoPanelBack::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Method("Close", &DemoPanelBack::Close);
}

void DemoPanelBack::Close() {
    const Ref<MenuPanel> panel = GetComponentInParent<MenuPanel>();
    // A press is ignored while another panel is the current one or this panel is not ready.
    if (panel && panel->IsCurrentPanel() && panel->ready) panel->Close(false);
}

// ---- DemoVideoSettings -----------------------------------------------------------------------

void DemoVideoSettings::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("videoServer", videoServer);
    r.Field("probeFile", probeFile);
}

void DemoVideoSettings::Awake() {
    // Both values must be saved before the assignments below, which write straight into the shared
    // settings.
    savedServer_ = InsightVideoFile::ServerUrl();
    savedProbes_ = WebRequestQueue::ProbeUrls;
    applied_ = true;
    InsightVideoFile::ServerUrl() = videoServer;
    if (!probeFile.empty())
        WebRequestQueue::ProbeUrls = {std::string(InsightVideoFile::kFileUrlPrefix) + Path::Combine(Application::dataPath(), probeFile)};
}

void DemoVideoSettings::OnDestroy() {
    // Without a prior Awake the saved values are still empty and would wipe the shared settings.
    if (!applied_) return;
    InsightVideoFile::ServerUrl() = savedServer_;
    WebRequestQueue::ProbeUrls = savedProbes_;
}

}  // namespace game
