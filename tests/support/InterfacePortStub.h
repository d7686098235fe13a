#pragma once
// A stand-in for the in-game interface, as the floors below it see it (InterfacePort). An entry
// that is set answers; an unset one asks the interface the game root holds, else answers as
// without an interface. With panelsAlone the menu panels' questions never reach the root's
// interface (the panels on their own).
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Selectable.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"

namespace gametest {

// A component as well as a port, so it lives on a game object and the engine's references can
// follow its lifetime.
class InterfacePortStub : public engine::MonoBehaviour, public game::InterfacePort {
    ENGINE_COMPONENT(InterfacePortStub, MonoBehaviour)
public:
    template <class T>
    using Ref = engine::Ref<T>;
    using GameObject = engine::GameObject;

    // A stand-in on an object of its own, answering from now on (until it is destroyed).
    static Ref<InterfacePortStub> Install(bool panelsAlone = false) {
        // The object is created anew on each call, and the reference returned is what the test
        // uses to set entries.
        const Ref<InterfacePortStub> stub = GameObject::Create("Interface stand-in")->AddComponent<InterfacePortStub>();
        stub->panelsAlone = panelsAlone;
        // Registered last, so panelsAlone already has its value when the game first reaches the
        // stub through the port.
        game::InterfacePort::SetStandIn(engine::InterfaceRef<game::InterfacePort>(stub.get()));
        return stub;
    }

    // Read on each call, so a test may change it after Install.
    bool panelsAlone = false;
    // The level's questions.
    std::function<bool()> isInsightOpen, isBusy, isModal, isMenuOpen, isLoadingScreenShown;
    // The game manager's.
    std::function<bool()> tryExitNow;
    // Receives the wanted pause state, as togglePauseForPlayer below receives the player number. A
    // set entry replaces the call: the root's interface does not see it as well.
    std::function<void(bool)> pauseToggle;
    std::function<void()> closeMenus;
    std::function<void(int)> togglePauseForPlayer;
    // The panels'.
    std::function<void()> resumeGame, hideDeveloperWidget, destroyPopupMenu, insightShown, insightClosed;
    std::function<bool()> developerOverlayShown, popupMenuOpen, hudReady;
    // Separate from hudReady: setting only one of the two leaves the other going to the root's
    // interface, so a test that wants a written value read back sets both. The same holds for
    // dimValue and setDimValue.
    std::function<void(bool)> setHudReady;
    std::function<float()> dimValue;
    std::function<void(float)> setDimValue;
    std::function<Ref<GameObject>()> insightWidgetPrefab;

    // The first false marks a question that panelsAlone does not cut off, the last one is the
    // answer when there is neither an entry nor an interface.
    bool IsInsightOpen() const override { return Ask(isInsightOpen, false, [](InterfacePort& p) { return p.IsInsightOpen(); }, false); }
    bool IsBusy() const override { return Ask(isBusy, false, [](InterfacePort& p) { return p.IsBusy(); }, false); }
    bool IsModal() const override { return Ask(isModal, false, [](InterfacePort& p) { return p.IsModal(); }, false); }
    bool IsMenuOpen() const override { return Ask(isMenuOpen, false, [](InterfacePort& p) { return p.IsMenuOpen(); }, false); }
    bool IsLoadingScreenShown() const override {
        return Ask(isLoadingScreenShown, false, [](InterfacePort& p) { return p.IsLoadingScreenShown(); }, false);
    }
    Ref<GameObject> InterfaceObject() const override {
        InterfacePort* real = Real(false);
        // Falls back to the stub's own object, so a caller gets a live object even without an
        // interface.
        return real != nullptr ? real->InterfaceObject() : gameObject();
    }
    void EnableInterface(bool enabled) override { Forward(false, [&](InterfacePort& p) { p.EnableInterface(enabled); }); }
    game::InGameUIFonts* Fonts() override {
        InterfacePort* real = Real(false);
        return real != nullptr ? real->Fonts() : nullptr;
    }

    // There is no entry to set for this one; the empty function makes Ask go straight on to the
    // root's interface.
    bool IsHudShowing() const override { return Ask(NoEntry<bool>(), false, [](InterfacePort& p) { return p.IsHudShowing(); }, false); }
    void ShowHudElement() override { Forward(false, [](InterfacePort& p) { p.ShowHudElement(); }); }
    void HideHudElement() override { Forward(false, [](InterfacePort& p) { p.HideHudElement(); }); }
    float HudTimerElapsed() const override {
        // Ask takes its result type from the last argument, so it must be 0.0f: a plain 0 would
        // make it int and cut 0.5 down to 0.
        return Ask(NoEntry<float>(), false, [](InterfacePort& p) { return p.HudTimerElapsed(); }, 0.0f);
    }
    Ref<engine::Button> HudElement() const override {
        InterfacePort* real = Real(false);
        return real != nullptr ? real->HudElement() : Ref<engine::Button>();
    }
    void ShowCard(bool show, bool animate) override { Forward(false, [&](InterfacePort& p) { p.ShowCard(show, animate); }); }

    int BlockMask() const override { return Ask(NoEntry<int>(), false, [](InterfacePort& p) { return p.BlockMask(); }, 0); }
    void SetBlocks(const std::string& text, bool enable) override {
        // Capturing by reference is fine here, because Forward runs the function before it returns
        // and keeps no copy.
        Forward(false, [&](InterfacePort& p) { p.SetBlocks(text, enable); });
    }
    void ShowControlPrompt(const std::string& text, game::InputController* controller, const std::string& single,
                           const std::string& first, const std::string& second, bool join) override {
        Forward(false, [&](InterfacePort& p) { p.ShowControlPrompt(text, controller, single, first, second, join); });
    }
    void HidePopup() override { Forward(false, [](InterfacePort& p) { p.HidePopup(); }); }
    void SetPopupPause(bool pause, int button) override { Forward(false, [&](InterfacePort& p) { p.SetPopupPause(pause, button); }); }
    void ShowInputPopup() override { Forward(false, [](InterfacePort& p) { p.ShowInputPopup(); }); }
    void ShowPrompt(const std::string& name, const Ref<engine::Object>& other) override {
        Forward(false, [&](InterfacePort& p) { p.ShowPrompt(name, other); });
    }
    void ShowPrompt(const std::string& name, bool flag) override { Forward(false, [&](InterfacePort& p) { p.ShowPrompt(name, flag); }); }
    void ClosePrompt() override { Forward(false, [](InterfacePort& p) { p.ClosePrompt(); }); }
    void ShowCheckpointIndicator(bool useImageB) override {
        Forward(false, [&](InterfacePort& p) { p.ShowCheckpointIndicator(useImageB); });
    }
    Ref<GameObject> ShowMenuWidget() override {
        InterfacePort* real = Real(false);
        // An empty reference tells the caller that no widget was shown.
        return real != nullptr ? real->ShowMenuWidget() : Ref<GameObject>();
    }
    void ShowMenuPopup(int id) override { Forward(false, [&](InterfacePort& p) { p.ShowMenuPopup(id); }); }
    void DismissTopPopup() override { Forward(false, [](InterfacePort& p) { p.DismissTopPopup(); }); }
    void ShowLocalAchievements() override { Forward(false, [](InterfacePort& p) { p.ShowLocalAchievements(); }); }

    // Unlike the other yes-or-no questions, this one defaults to true: without an interface
    // nothing holds the exit back.
    bool TryExitNow() override { return Ask(tryExitNow, false, [](InterfacePort& p) { return p.TryExitNow(); }, true); }
    void PauseToggle(bool on) override { Tell(pauseToggle, false, [&](InterfacePort& p) { p.PauseToggle(on); }, on); }
    void CloseMenus() override { Tell(closeMenus, false, [](InterfacePort& p) { p.CloseMenus(); }); }
    void TogglePauseForPlayer(int player) override {
        Tell(togglePauseForPlayer, false, [&](InterfacePort& p) { p.TogglePauseForPlayer(player); }, player);
    }

    // The panels on their own close and unpause, as they do without an interface.
    void ResumeGame() override {
        // Without this branch Tell would do nothing here, since Real gives null for panel calls
        // when alone, and the game would stay paused. A set resumeGame entry still comes first.
        if (!resumeGame && panelsAlone) {
            // Goes through the stub's own method, so a closeMenus entry is called here too. This
            // call is not a panel question, so without an entry it still reaches the root's
            // interface if there is one.
            CloseMenus();
            // With no manager in the root there is nothing to unpause, and the call ends after
            // closing the menus.
            if (const Ref<game::GameManager> manager = game::GameRoot::Find<game::GameManager>()) manager->SetPaused(false, true);
            return;
        }
        Tell(resumeGame, true, [](InterfacePort& p) { p.ResumeGame(); });
    }
    bool IsDeveloperOverlayShown() const override {
        // The true marks a panel question: with panelsAlone set and no entry, the answer is false
        // even if the root holds an interface.
        return Ask(developerOverlayShown, true, [](InterfacePort& p) { return p.IsDeveloperOverlayShown(); }, false);
    }
    void HideDeveloperWidget() override { Tell(hideDeveloperWidget, true, [](InterfacePort& p) { p.HideDeveloperWidget(); }); }
    void BackToParentPanel() override { Forward(false, [](InterfacePort& p) { p.BackToParentPanel(); }); }
    bool IsPopupMenuOpen() const override { return Ask(popupMenuOpen, true, [](InterfacePort& p) { return p.IsPopupMenuOpen(); }, false); }
    void DestroyPopupMenu() override { Tell(destroyPopupMenu, true, [](InterfacePort& p) { p.DestroyPopupMenu(); }); }
    bool HudReady() const override { return Ask(hudReady, true, [](InterfacePort& p) { return p.HudReady(); }, false); }
    void set_HudReady(bool ready) override { Tell(setHudReady, true, [&](InterfacePort& p) { p.set_HudReady(ready); }, ready); }
    float DimValue() const override { return Ask(dimValue, true, [](InterfacePort& p) { return p.DimValue(); }, 0.0f); }
    void SetDimValue(float value) override { Tell(setDimValue, true, [&](InterfacePort& p) { p.SetDimValue(value); }, value); }
    // Hands out a reference that callers can write through, so it cannot use Ask, which returns by
    // value. Without an interface the stub's own flag keeps what was written between calls.
    bool& ConfirmPendingFlag() override {
        InterfacePort* real = Real(true);
        return real != nullptr ? real->ConfirmPendingFlag() : ownConfirmPending_;
    }
    bool& DialogOpenFlag() override {
        InterfacePort* real = Real(true);
        return real != nullptr ? real->DialogOpenFlag() : ownDialogOpen_;
    }
    Ref<GameObject> InsightWidgetPrefab() const override {
        // The entry is asked first and its answer is final, even when it returns an empty
        // reference.
        if (insightWidgetPrefab) return insightWidgetPrefab();
        InterfacePort* real = Real(true);
        return real != nullptr ? real->InsightWidgetPrefab() : Ref<GameObject>();
    }
    void OnInsightShown() override { Tell(insightShown, true, [](InterfacePort& p) { p.OnInsightShown(); }); }
    void OnInsightClosed() override { Tell(insightClosed, true, [](InterfacePort& p) { p.OnInsightClosed(); }); }

private:
    // The root's interface the unset entries ask (none for the panels' questions when alone).
    InterfacePort* Real(bool panelQuestion) const {
        if (panelQuestion && panelsAlone) return nullptr;
        // Looked up on every call and not kept, so an interface that joins or leaves the root
        // during a test is noticed. Null when the root has none.
        return game::InterfacePort::FindInRoot().get();
    }
    template <class R>
    static std::function<R()> NoEntry() {
        // An empty std::function tests as false, which is what Ask checks for.
        return {};
    }
    template <class Entry, class F, class R, class... A>
    R Ask(const Entry& entry, bool panelQuestion, F forward, R absent, A... args) const {
        // Order matters: the entry wins over the interface, and the interface over the default.
        // With isBusy returning true, IsBusy gives true whatever the root's interface would say.
        if (entry) return entry(args...);
        if (InterfacePort* real = Real(panelQuestion)) return forward(*real);
        return absent;
    }
    template <class Entry, class F, class... A>
    void Tell(const Entry& entry, bool panelQuestion, F forward, A... args) const {
        // As in Ask, but with no result: if there is neither an entry nor an interface, the call
        // is dropped silently.
        if (entry) {
            entry(args...);
            return;
        }
        if (InterfacePort* real = Real(panelQuestion)) forward(*real);
    }
    template <class F>
    void Forward(bool panelQuestion, F forward) const {
        if (InterfacePort* real = Real(panelQuestion)) forward(*real);
    }

    // These two start false and are used only while Real gives null for a panel question;
    // otherwise the interface's own flags are handed out and these stay as they were.
    bool ownConfirmPending_ = false;
    bool ownDialogOpen_ = false;
};

}  // namespace gametest
