/*
 * Builds the world the menu tests run in: a game root with its managers, a paused game, a UI
 * camera, and hooks that turn cues, events and page calls into lists a test can compare. SetUp
 * installs the prefab and input hooks before it wakes the root, because the managers are made
 * through them; TearDown hands those hooks and the cue player back. A test copies a panel template
 * under the menu root, holds buttons on a scripted controller, steps frames, then reads those
 * lists or the widget draw list. Logging pages share one log pointer, so lines from different
 * pages stay in call order.
 */
#pragma once
// A paused game with the interface manager, a widget root on the UI layer, two scripted
// controllers, and builders for menu panels, their entries and dialogs; helpers read what the
// widget painter draws (text, colour, shadow).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/scene/Time.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/platform/LocalPlayerManager.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "game/frontend/OptionPages.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/input/InputController.h"
#include "game/input/InputHooks.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/state/SaveGameManager.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UICamera.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetDrawList.h"
#include "kits/widgets/WidgetTools.h"
#include "support/InterfacePortStub.h"
#include "support/RootServices.h"

namespace menutest {

using namespace engine;
using namespace game;
using kits::widgets::TweenAlpha;
using kits::widgets::UIGrid;
using kits::widgets::UILabel;
using kits::widgets::UIPanel;
using kits::widgets::WidgetDrawCommand;
using kits::widgets::WidgetDrawList;

// Nodes built here carry this layer, and the UI camera's culling mask is the single bit 1 << 5,
// which is 32. A node on another layer would fall outside that mask.
constexpr int kUiLayer = 5;

// A controller whose buttons the test holds; each frame the held set becomes its state.
class ScriptedPad : public InputController {
public:
    ScriptedPad(int id, InputDevice* device) : InputController("Scripted pad " + std::to_string(id), id, device) {}
    bool IsConnected() const override { return connected; }
    // The old state must be saved before the held set replaces it, since a press is the difference
    // between the two. A button newly held is absent from previous_ and present in current_ for
    // one update; from the next update on it is in both.
    void Update() override {
        previous_.CopyFrom(current_);
        current_.CopyFrom(held);
    }
    // Changes only the held set; the controller's state follows at the next Update, so a test has
    // to step a frame before the button counts.
    void Hold(int button, float value = 1.0f) { held.Press(button, value); }
    void Release() { held.Clear(); }
    VirtualInputState held;
    bool connected = true;
};

// The keyboard kind, scripted the same way.
class ScriptedKeyboard : public KeyboardMouseController {
public:
    ScriptedKeyboard(int id, InputDevice* device) : KeyboardMouseController("Scripted keyboard", id, device) {}
    // Replaces the update of the keyboard kind, so its state comes from the held set alone, with
    // the same save-then-copy order as the pad.
    void Update() override {
        previous_.CopyFrom(current_);
        current_.CopyFrom(held);
    }
    VirtualInputState held;
};

// Updates its controllers and nothing else (no detection).
class ScriptedInputManager : public InputManager {
public:
    void Update() override {
        for (InputController* c : GetControllers()) c->Update();
    }
};

// Where the logging pages write (copies of a page write there too).
inline std::vector<std::string>* pageLog = nullptr;

// An options page whose answers the test sets, writing its calls into the shared log.
template <class Page>
class LoggingPage : public Page {
public:
    // The page registers its own fields first, and the scripted answer is added to them, so both
    // are known to reflection under this type.
    void Reflect(Reflector& r) override {
        Page::Reflect(r);
        r.Field("changes", changes);
    }
    bool HasChanges(MenuPanel&) override { return changes; }
    // Does not call the page's own Apply, so no option is really changed. The name comes from Page
    // and not from the logging subclass, so the line names the wrapped page type.
    void Apply(MenuPanel&) override { Log("apply " + std::string(Page::StaticType().name)); }
    void Log(const std::string& line) {
        if (pageLog != nullptr) pageLog->push_back(line);
    }
    bool changes = false;
};

class LogDisplayPage : public LoggingPage<DisplayOptionsPage> { ENGINE_COMPONENT(LogDisplayPage, DisplayOptionsPage) };
class LogControlsPage : public LoggingPage<ControlsPage> { ENGINE_COMPONENT(LogControlsPage, ControlsPage) };
class LogControllerPage : public LoggingPage<ControllerSettingsPage> { ENGINE_COMPONENT(LogControllerPage, ControllerSettingsPage) };
class LogLanguagePage : public LoggingPage<LanguagePage> { ENGINE_COMPONENT(LogLanguagePage, LanguagePage) };
class LogAudioPage : public LoggingPage<AudioOptionsPage> {
    ENGINE_COMPONENT(LogAudioPage, AudioOptionsPage)
public:
    // Only this page and the remap page log being undone. This one does so through Revert, which
    // takes no panel, and the page's own Revert is not run.
    void Revert() override { Log("revert AudioOptionsPage"); }
};
class LogRemapPage : public LoggingPage<ButtonRemapPage> {
    ENGINE_COMPONENT(LogRemapPage, ButtonRemapPage)
public:
    // The remap page is undone through Discard, yet it logs the same "revert" wording as the audio
    // page, so a test can compare both kinds of undo in one list.
    void Discard(MenuPanel&) override { Log("revert ButtonRemapPage"); }
};
class LogGraphicsPage : public LoggingPage<GraphicsOptionsPage> { ENGINE_COMPONENT(LogGraphicsPage, GraphicsOptionsPage) };

// Records the panel's default-action message.
class DefaultActionProbe : public MonoBehaviour {
    ENGINE_COMPONENT(DefaultActionProbe, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        // The message is bound to the handler by name, so the probe must register under the
        // panel's own constant to be found when the panel sends it.
        r.Method(MenuPanel::kDefaultActionMessage, &DefaultActionProbe::OnDefault);
    }
    void OnDefault() { ++count; }
    int count = 0;
};

class MenuTest : public gametest::PlatformTest {
protected:
    static constexpr int kPadA = 21;
    static constexpr int kPadB = 22;

    void SetUp() override {
        PlatformTest::SetUp();
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        input = &ScriptedInput::Install();
        // Panel state held by the class outlives a single test, so it is reset here as well as in
        // TearDown.
        MenuPanel::ResetClassState();
        MenuPanel::cuePlayer() = [this](const std::string& cue) { cues.push_back(cue); };
        InputWrapper::platformManagerHook() = [] { return std::make_unique<ScriptedInputManager>(); };
        // Saved before it is overwritten; TearDown needs the earlier instantiator to put back.
        savedInstantiator_ = GameRoot::prefabInstantiator();
        // Ignores the prefab it is given and builds one object with the three managers these tests
        // need. The prefab pushed into the root's list further down therefore only has to exist.
        GameRoot::prefabInstantiator() = [](const Ref<GameObject>&) -> Ref<Object> {
            const Ref<GameObject> go = GameObject::Create("GameManager(Clone)");
            go->AddComponent<GameManager>();
            go->AddComponent<InGameUIManager>();
            go->AddComponent<SaveGameManager>();
            return go;
        };
        GameManager::links().isOnDefaultLevel = [] { return false; };
        const Ref<GameObject> rootObject = GameObject::Create("GameRoot");
        // The root is kept inactive while its component is added and its prefab list filled.
        // Activating it afterwards lets it wake with the list complete; woken earlier, it would
        // find the list empty.
        rootObject->SetActive(false);
        rootObject->AddComponent<GameRoot>()->rootPrefabs().push_back(GameObject::Create("GameManagerPrefab"));
        rootObject->SetActive(true);
        game = testsupport::RootComponent<GameManager>().get();
        ui = testsupport::RootComponent<InGameUIManager>();
        // The panels on their own: a stand-in answers their questions of the interface.
        port = gametest::InterfacePortStub::Install(true);
        port->closeMenus = [this] { ++closeAll; };
        InputManager* manager = InputWrapper::get_InputManager();
        auto a = std::make_unique<ScriptedPad>(kPadA, &manager->get_Device());
        auto b = std::make_unique<ScriptedPad>(kPadB, &manager->get_Device());
        // The raw pointers are taken before the unique pointers are moved away. From then on the
        // input manager owns both pads, and padA and padB are only borrowed from it.
        padA = a.get();
        padB = b.get();
        manager->AddController(std::move(a));
        manager->AddController(std::move(b));
        // Pad A is both the active controller and the only player added here. Pad B is known to
        // the manager but is neither, which lets a test check input from a controller that is not
        // playing.
        manager->set_ActiveId(kPadA);
        LocalPlayerManager::get_Instance()->AddPlayer(kPadA);
        // Notes the id of each event it hears. For a changes answer it also keeps the sender, and
        // the flag only if the arguments are of the panel kind, so answerChanges can be shorter
        // than answers.
        testsupport::Bus()->AddGlobalListener(GameEventHandler([this](GameEventId id, Ref<GameObject> sender, GameEventArgs* args) {
                                                   events.push_back(int(id));
                                                   if (id == GameEventId::PanelChangesAnswer) {
                                                       answers.push_back(sender);
                                                       if (auto* m = dynamic_cast<MenuPanelEventArgs*>(args)) answerChanges.push_back(m->get_HasChanges());
                                                   }
                                               }),
                                               EventManager::kGlobalListenerMode);

        uiRoot = GameObject::Create("UI Root");
        uiRoot->set_layer(kUiLayer);
        uiRoot->AddComponent<kits::widgets::UIRoot>();
        const Ref<GameObject> cam = GameObject::Create("UI Camera");
        cam->set_layer(kUiLayer);
        cam->transform()->SetParent(uiRoot->transform(), false);
        cam->AddComponent<Camera>()->set_cullingMask(1 << kUiLayer);
        cam->AddComponent<kits::widgets::UICamera>();
        // Three levels above the menus, for the anchoring of horizontal panels.
        screen = Node(uiRoot, "Screen");
        menuRoot = Node(Node(screen, "Frame"), "Menu root");
        // One frame runs before the state changes, so that the new objects have started when the
        // game begins playing and is paused.
        Step();
        game->SetState(PlayState::Playing);
        game->SetPaused(true, true);
        ASSERT_TRUE(game->IsPaused());
        // Drops what building the world and pausing sent, so a test's event list starts with its
        // own events.
        events.clear();
    }
    void TearDown() override {
        pageLog = nullptr;
        MenuPanel::ResetClassState();
        // The cue player set in SetUp captures the fixture, which is about to go. It is replaced
        // by one that captures nothing and plays through the widget tools.
        MenuPanel::cuePlayer() = [](const std::string& cue) { kits::widgets::WidgetTools::PlaySound(cue); };
        PlatformTest::TearDown();
        GameRoot::prefabInstantiator() = savedInstantiator_;
        InputWrapper::platformManagerHook() = nullptr;
        InputHooks::Reset();
        SystemInfo::ResetForTests();
    }

    // ---- building ----
    static Ref<GameObject> Node(const Ref<GameObject>& parent, const std::string& name) {
        const Ref<GameObject> go = GameObject::Create(name);
        go->set_layer(kUiLayer);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // Templates lie under an inactive holder: they do not run, and their copies are active.
    Ref<GameObject> Prefabs() {
        if (!prefabs) {
            prefabs = GameObject::Create("Prefabs");
            prefabs->SetActive(false);
        }
        return prefabs;
    }
    // A panel template: a panel whose alpha tween runs 0.1 s, a vertical grid and a
    // button entry per text (command 3 unless given).
    Ref<GameObject> PanelPrefab(const std::string& name, const std::vector<std::string>& texts,
                                std::vector<MenuCommand> commands = {}) {
        const Ref<GameObject> go = Node(Prefabs(), name);
        // The panel starts fully transparent and its tween is disabled, so its texts stay unseen
        // until the tween is played from 0 to 1.
        go->AddComponent<UIPanel>()->set_alpha(0.0f);
        const Ref<TweenAlpha> tween = go->AddComponent<TweenAlpha>();
        tween->from = 0.0f;
        tween->to = 1.0f;
        tween->duration = 0.1f;
        tween->set_enabled(false);
        go->AddComponent<MenuPanel>();
        const Ref<GameObject> grid = Node(go, "Grid");
        const Ref<UIGrid> layout = grid->AddComponent<UIGrid>();
        layout->arrangement = kits::widgets::GridArrangement::Vertical;
        layout->cellHeight = 40.0f;
        for (size_t i = 0; i < texts.size(); ++i) {
            const Ref<GameObject> entry = Node(grid, "Entry" + std::to_string(i));
            const Ref<ThumbnailWidget> button = entry->AddComponent<ThumbnailWidget>();
            button->info.command = i < commands.size() ? commands[i] : MenuCommand::Resume;
            const Ref<UILabel> label = Node(entry, "Label")->AddComponent<UILabel>();
            label->set_text(texts[i]);
            label->set_overflowMethod(kits::widgets::LabelOverflow::ResizeFreely);
            button->titleLabel = label;
        }
        return go;
    }
    // A confirmation dialog template: title and body labels, and the answers.
    Ref<GameObject> DialogPrefab(std::vector<MenuCommand> answers = {MenuCommand::Commit, MenuCommand::Cancel}) {
        std::vector<std::string> texts;
        for (MenuCommand c : answers) texts.push_back("Answer " + std::to_string(int(c)));
        const Ref<GameObject> go = PanelPrefab("Dialog", texts, answers);
        const Ref<MenuPanel> panel = go->GetComponent<MenuPanel>();
        panel->titleLabel = Node(go, "Title")->AddComponent<UILabel>();
        panel->bodyLabel = Node(go, "Body")->AddComponent<UILabel>();
        return go;
    }
    // The first panel of a menu, placed as the interface manager places it.
    Ref<MenuPanel> Open(const Ref<GameObject>& prefab) {
        const Ref<GameObject> go = kits::widgets::WidgetTools::AddChild(menuRoot, prefab);
        const Ref<MenuPanel> panel = go->GetComponent<MenuPanel>();
        panel->Setup();
        Settle();
        return panel;
    }
    // Lets the tweens end.
    void Settle() { Step(20); }

    // ---- input (each takes one frame and lets go afterwards) ----
    void Press(ScriptedPad* pad, InputAction button, float value = 1.0f) {
        pad->Hold(ActionId(button), value);
        Step();
        pad->Release();
        Step();
    }
    void Press(InputAction button) { Press(padA, button); }

    // ---- reading what is painted ----
    static const WidgetDrawCommand* Painted(const std::string& text) {
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.text == text) return &c;
        return nullptr;
    }
    // Judges only the first command with this text. An alpha of 0.01 or less counts as hidden, so
    // the faint rest of a fade does not pass as shown.
    static bool Visible(const std::string& text) {
        const WidgetDrawCommand* c = Painted(text);
        return c != nullptr && c->color.a > 0.01f;
    }
    // Every visibly painted text, in painting order.
    static std::vector<std::string> PaintedTexts() {
        std::vector<std::string> out;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.color.a > 0.01f) out.push_back(c.text);
        return out;
    }
    // The shadowed (highlighted) painted texts.
    static std::vector<std::string> Highlighted() {
        std::vector<std::string> out;
        for (const WidgetDrawCommand& c : WidgetDrawList::Commands())
            if (c.kind == WidgetDrawCommand::Kind::Text && c.effect == 1 && c.color.a > 0.01f) out.push_back(c.text);
        return out;
    }

    ScriptedInput* input = nullptr;
    GameManager* game = nullptr;
    Ref<InGameUIManager> ui;
    ScriptedPad* padA = nullptr;
    ScriptedPad* padB = nullptr;
    Ref<GameObject> uiRoot, screen, menuRoot, prefabs;
    std::vector<std::string> cues;
    std::vector<int> events;
    std::vector<Ref<GameObject>> answers;
    std::vector<bool> answerChanges;
    // Counts how often the interface was asked to close its menus; the stub only counts and closes
    // nothing.
    int closeAll = 0;
    Ref<gametest::InterfacePortStub> port;

private:
    GameRoot::PrefabInstantiator savedInstantiator_;
};

}  // namespace menutest
