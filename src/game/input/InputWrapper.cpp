/*
 * Owns the input manager and offers the game static reads of keys, axes and controllers.
 * OnInitialise creates the console switches, OnStart makes the manager and then loads the bindings
 * into its device, and OnUpdate drives the manager before anything that reads this frame's states.
 * The controller functions look the manager up at each call and answer null, zero, false or -1
 * when there is none. An open console holds back key reads, while the block sources are a separate
 * state announced by broadcast. WrapperPlayerInput passes such reads on through a port.
 */
#include "game/input/InputWrapper.h"

#include <filesystem>
#include <optional>
#include <vector>

#include "engine/gui/GuiEvent.h"
#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "game/core/ConsolePort.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PlayerInputPort.h"
#include "game/input/InputDiagnostics.h"
#include "game/input/InputHooks.h"
#include "game/input/InputPaths.h"
#include "game/input/touch/TouchInputController.h"
#include "game/core/StringUtils.h"

namespace game {

namespace {
// Both sides resolved (links, "..", relative parts), so no spelling of another file passes.
std::string Resolved(const std::string& path) {
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist yet, so the user bindings file
    // can be compared before it is first written.
    const auto full = std::filesystem::weakly_canonical(std::filesystem::absolute(path, error), error);
    // Empty stands for a path that could not be resolved; callers have to test for it before
    // comparing.
    return error ? std::string() : full.string();
}
bool HasAnyBinding(const InputDevice& device) {
    // Looks through every table, not only the active one.
    for (int t = 0; t < InputDevice::kTableCount; ++t)
        if (!device.Table(t).buttons.empty() || !device.Table(t).axes.empty()) return true;
    return false;
}

// The devices a bindings file speaks of: the keyboard with the mouse (key codes below the
// joystick buttons; the mouse drags axis slots 10 and 11), and pads (joystick buttons, axis
// slots 0 to 7).
enum class DeviceKind { KeyboardAndMouse, Pads };
constexpr int kPadAxisSlots = 8;

bool IsOfKind(const ButtonBinding& b, DeviceKind kind) {
    // Both sides are yes-or-no answers, so one comparison serves both kinds: a keyboard key gives
    // false on the left, which equals the right side for KeyboardAndMouse and differs from it for
    // Pads.
    return (b.key >= keys::kFirstJoystick) == (kind == DeviceKind::Pads);
}
// Slot 3 counts as a pad axis and slot 10 as a mouse axis; every slot from 8 up falls to the
// keyboard and mouse.
bool IsOfKind(const AxisBinding& a, DeviceKind kind) { return (a.slot < kPadAxisSlots) == (kind == DeviceKind::Pads); }

bool BindsKind(const InputDevice& device, DeviceKind kind) {
    for (int t = 0; t < InputDevice::kTableCount; ++t) {
        for (const ButtonBinding& b : device.Table(t).buttons)
            if (IsOfKind(b, kind)) return true;
        for (const AxisBinding& a : device.Table(t).axes)
            if (IsOfKind(a, kind)) return true;
    }
    return false;
}

// Adds `from`'s bindings (those of `only` when given) to `to`, table by table, as applying the
// text would.
void AddBindings(const InputDevice& from, InputDevice& to, std::optional<DeviceKind> only = std::nullopt) {
    for (int t = 0; t < InputDevice::kTableCount; ++t) {
        BindingTable& table = to.Table(t);
        for (const AxisBinding& a : from.Table(t).axes) {
            if (only && !IsOfKind(a, *only)) continue;
            // The call passes only slot and action, so the next line copies the whole binding over
            // the entry to bring its remaining fields along. That line relies on the entry for
            // this slot existing by then.
            table.AddAxisBinding(a.slot, a.action);
            *table.FindAxisBinding(a.slot) = a;
        }
        for (const ButtonBinding& b : from.Table(t).buttons)
            if (!only || IsOfKind(b, *only)) table.AddButtonBinding(b.action, b.key, b.scale);
    }
}

int ApplyFileTo(InputDevice& device, const std::string& path) {
    // -1 means that no file was read, which callers must tell apart from 0, a file read with no
    // line refused.
    if (path.empty() || !File::Exists(path)) return -1;
    const int refused = device.ApplyBindingsText(File::ReadAllText(path));
    if (refused > 0) Debug::LogWarning("input: " + std::to_string(refused) + " lines of " + path + " were refused");
    return refused;
}

}  // namespace

void InputWrapper::OnInitialise() {
    overlaySwitch_ = std::make_unique<ConsoleVariable>(kOverlaySwitchName, 0, 1);
    logSwitch_ = std::make_unique<ConsoleVariable>(kLogSwitchName, 0, 1);
    ConnectConsole();
}

void InputWrapper::OnStart() {
    manager_ = CreateInputManager();
    manager_->Initialise();
    // The bindings go into the manager's own device, so the manager has to be in place first.
    RunBindingsScript();
    // The flag keeps a repeated start from registering twice, and tells OnShutdown whether there
    // is anything to undo.
    if (HandlerStack* stack = HandlerStack::Get(); stack && !registered_) {
        stack->Register(this);
        registered_ = true;
    }
}

void InputWrapper::OnShutdown() {
    if (registered_) {
        if (HandlerStack* stack = GameRoot::Find<HandlerStack>()) stack->Unregister(this);
        registered_ = false;
    }
    // The overlay is marked to survive scene loads, so it has to be destroyed here by hand.
    if (overlay_.IsSet() && overlay_) Object::Destroy(overlay_);
    overlay_ = Ref<GameObject>();
}

// Each hook is filled only while it is empty, so one that was set earlier stays. The lambdas
// capture nothing and use static functions, so they keep no pointer to this wrapper.
void InputWrapper::ConnectConsole() {
    // Forced reads: the console's own keys work while its window is open. The GUI's key queue
    // counts too, for drivers that feed only the GUI (the window feeds both).
    if (!ConsolePort::keyDownQuery)
        ConsolePort::keyDownQuery = [](int code) { return GetKeyDown(KeyCode(code), true) || GuiInput::GetKeyDown(code); };
    if (!ConsolePort::keyHeldQuery)
        ConsolePort::keyHeldQuery = [](int code) { return GetKey(KeyCode(code), true) || GuiInput::GetKey(code); };
    // The window takes the console's own block only while the game is playing; closing it
    // releases that block in any state, so a pause meanwhile cannot leave input blocked.
    if (!ConsolePort::inputEnabledHandler)
        ConsolePort::inputEnabledHandler = [](int value) {
            if (value != 0) {
                SetInputBlocked(false, InputBlockSource::Console);
                return;
            }
            // The singleton is tested before it is fetched; without a game manager, opening the
            // console takes no block.
            if (!GameManager::get_HasInstance()) return;
            const GameManager* gm = GameManager::get_Instance().get();
            if (gm != nullptr && gm->get_IsPlaying()) SetInputBlocked(true, InputBlockSource::Console);
        };
}

void InputWrapper::Handle(int code, int value, GameEventArgs* payload) {
    // A null payload or one of another type gives null here, and the id then becomes -1, which
    // HandleMessage reads as no id.
    const auto* carried = dynamic_cast<const IntEventArgs*>(payload);
    HandleMessage(code, value, carried ? carried->get_Value() : -1);
    if (code == PlatformMessage::kControllerSettingsApplied)
    {
        // At most one of the two casts succeeds, as the manager is of one class; before OnStart
        // the pointer is null and both give null.
        if (auto* desktop = dynamic_cast<DesktopProfileInputManager*>(manager_.get())) desktop->HandleMessage(code, value);
        if (auto* keyboard = dynamic_cast<DesktopKeyboardInputManager*>(manager_.get())) keyboard->HandleMessage(code, value);
    }
}

bool InputWrapper::AnyRecorderBusy() const {
    if (!manager_) return false;
    for (int i = 0; i < manager_->Count(); ++i)
        if (InputController* c = manager_->GetController(i); c && !c->get_Recorder().IsIdle()) return true;
    return false;
}

void InputWrapper::UpdateOverlay() {
    // The overlay also stays while a recorder is busy, so that its label shows.
    const bool wanted = (overlaySwitch_ && overlaySwitch_->get_IntValue() > 0) || overlayForced_ || AnyRecorderBusy();
    const bool exists = overlay_.IsSet() && overlay_;
    if (!wanted) {
        if (exists) Object::Destroy(overlay_);
        // Cleared even when the object is already gone, so that no stale reference is kept.
        overlay_ = Ref<GameObject>();
        return;
    }
    if (exists) return;
    overlay_ = GameObject::Create(InputOverlay::kObjectName);
    // Without this a scene change would remove the overlay, and it would have to be created again
    // on the next update.
    Object::DontDestroyOnLoad(overlay_);
    overlay_->AddComponent<InputOverlay>();
}

void InputWrapper::DrawOverlay() {
    if (!manager_) return;
    // The flag leaves out the recorder: when only a busy recorder keeps the overlay alive, false
    // is passed.
    InputDiagnostics::DrawOverlay(*manager_, (overlaySwitch_ && overlaySwitch_->get_IntValue() > 0) || overlayForced_);
}

void InputWrapper::RemoveAllControllers() {
    if (manager_) manager_->RemoveAllControllers();
}

void InputWrapper::OnUpdate() {
    if (!manager_) return;
    // Has to come first: the hotkeys, the idle check and the action log below all work on the
    // states this update builds.
    manager_->Update();
    InputDiagnostics::RunRecorderHotkeys(*manager_);
    InputHooks& hooks = InputHooks::Get();
    for (int i = 0; i < manager_->Count(); ++i) {
        const InputController* c = manager_->GetController(i);
        if (c == nullptr) break;
        // One busy controller is enough, so the loop stops at the first. The idle timers are reset
        // only when the hooks report a game state.
        if (!c->IsIdleNow()) {
            if (hooks.gameState().has_value()) hooks.resetIdleTimers();
            break;
        }
    }
    // Runs after the hotkeys, so a recorder that became busy or idle there already counts in this
    // frame.
    UpdateOverlay();
    if (logActions_ || (logSwitch_ && logSwitch_->get_IntValue() > 0)) LogActions();
}

void InputWrapper::LogActions() const {
    for (const InputController* c : manager_->GetControllers()) {
        for (int action = 0; action < kInputActionCount; ++action) {
            // Only changes are logged: pressed now but not in the previous state is down, the
            // reverse is up, and an action held over both states gives no line.
            const bool down = c->get_CurrentState().IsPressed(action) && !c->get_PreviousState().IsPressed(action);
            const bool up = !c->get_CurrentState().IsPressed(action) && c->get_PreviousState().IsPressed(action);
            if (!down && !up) continue;
            std::string line = "input: controller " + std::to_string(c->get_Id()) + " " + InputActionName(action) +
                               (down ? " down " + StringUtils::ToInvariantString(c->get_CurrentState().GetValue(action)) : " up");
            Debug::Log(line);
        }
    }
}

void InputWrapper::HandleMessage(int message, int /*value*/, int carriedId) {
    // The carried id is the removed player's, which is also the controller's id; with -1 there is
    // nothing to look for.
    if (message == kPlayerRemovedMessage && manager_ && carriedId != -1) manager_->RemoveControllerById(carriedId);
}

void InputWrapper::set_InputBlocked(bool blocked, InputBlockSource source) {
    // The answer is taken before and after the change because several sources may block at once: a
    // release clears only its own bit and leaves another source's block in place. Repeating a call
    // changes nothing and so sends no message.
    const bool before = get_InputBlocked();
    if (blocked) blockSources_ |= SourceBit(source);
    else blockSources_ &= ~SourceBit(source);
    const bool after = get_InputBlocked();
    if (after != before) InputHooks::Get().broadcast(kInputBlockedMessage, after ? 1 : 0, -1);
}

InputWrapper* InputWrapper::Instance() {
    return GameRoot::Find<InputWrapper>();
}

std::function<std::unique_ptr<InputManager>()>& InputWrapper::platformManagerHook() {
    // A local static is built on first use, so the hook can be set even while other globals are
    // still being initialised.
    static std::function<std::unique_ptr<InputManager>()> hook;
    return hook;
}

void InputWrapper::UseProgramInputManager(bool platformChosen) {
    // A hook chosen earlier is kept when platformChosen is true, but a mobile platform replaces it
    // in either case.
    if (!platformChosen) platformManagerHook() = [] { return std::make_unique<DesktopKeyboardInputManager>(); };
    if (Application::isMobilePlatform()) {
        platformManagerHook() = [] { return std::make_unique<PlatformInputManager>(); };
        Input::set_touchesFromMouse(true);
    }
}

std::unique_ptr<InputManager> InputWrapper::CreateInputManager() {
    // A hook may also decline by returning null; the choice by platform code then applies as if no
    // hook were set.
    if (platformManagerHook())
        if (auto made = platformManagerHook()()) return made;
    return InputManager::CreateForPlatform(Application::platform());
}

InputController* InputWrapper::GetCurrentController() {
    InputHooks& hooks = InputHooks::Get();
    // -1 means that no player holds this index, so no controller is looked up.
    const int id = hooks.playerIdAt(0);
    return id == -1 ? nullptr : GetControllerForPlayer(id);
}

InputController* InputWrapper::GetSecondPlayerController() {
    const int id = InputHooks::Get().playerIdAt(1);
    return id == -1 ? nullptr : GetControllerForPlayer(id);
}

InputController* InputWrapper::GetControllerForPlayer(int playerId) {
    InputManager* m = get_InputManager();
    return m ? m->FindControllerById(playerId) : nullptr;
}

int InputWrapper::GetControllerCount() {
    InputManager* m = get_InputManager();
    return m ? m->Count() : 0;
}

InputController* InputWrapper::GetControllerAt(int index) {
    InputManager* m = get_InputManager();
    return m ? m->GetController(index) : nullptr;
}

void InputWrapper::RefreshControllerStates() {
    if (InputManager* m = get_InputManager()) m->RefreshControllerStates();
}

bool InputWrapper::HasConnectedJoystick() {
    InputManager* m = get_InputManager();
    return m && m->JoystickCount() > 0;
}

bool InputWrapper::IsInputBlocked() {
    InputWrapper* w = Instance();
    return w && w->get_InputBlocked();
}

void InputWrapper::SetInputBlocked(bool blocked, InputBlockSource source) {
    if (InputWrapper* w = Instance()) w->set_InputBlocked(blocked, source);
}

void InputWrapper::SetMenuInputMode(bool on) {
    if (InputWrapper* w = Instance()) w->menuInputMode_ = on;
}

bool InputWrapper::IsInputAllowed(bool force) {
    // Without a root there can be no console to ask, so reads are allowed. With one, only a
    // visible console refuses them; the block sources of set_InputBlocked play no part here.
    if (force || !GameRoot::get_HasInstance()) return true;
    const ConsolePort* console = GameRoot::Find<ConsolePort>();
    return console == nullptr || !console->get_IsVisible();
}

// In this group a refused read looks like an untouched device: false for keys, 0 for axes. The
// engine is not asked at all in that case.
bool InputWrapper::GetKey(KeyCode key, bool force) { return IsInputAllowed(force) && Input::GetKey(key); }
bool InputWrapper::GetKey(const std::string& name, bool force) { return IsInputAllowed(force) && Input::GetKey(name); }
bool InputWrapper::GetKeyDown(KeyCode key, bool force) { return IsInputAllowed(force) && Input::GetKeyDown(key); }
bool InputWrapper::GetKeyDown(const std::string& name, bool force) { return IsInputAllowed(force) && Input::GetKeyDown(name); }
bool InputWrapper::GetKeyUp(KeyCode key, bool force) { return IsInputAllowed(force) && Input::GetKeyUp(key); }
bool InputWrapper::GetKeyUp(const std::string& name, bool force) { return IsInputAllowed(force) && Input::GetKeyUp(name); }
float InputWrapper::GetAxis(const std::string& axisName, bool force) { return IsInputAllowed(force) ? Input::GetAxis(axisName) : 0.0f; }
float InputWrapper::GetAxisRaw(const std::string& axisName, bool force) {
    return IsInputAllowed(force) ? Input::GetAxisRaw(axisName) : 0.0f;
}

bool InputWrapper::GetButtonDownIfEnabled(const std::string& buttonName, bool force) {
    if (!IsInputAllowed(force)) return false;
    // A stamp stands in for a real press and is checked before the engine. A name stamped in frame
    // 100 reads as down in frame 100 and as up in frame 101.
    if (InputHooks::Get().stampedThisFrame(buttonName)) return true;
    return Input::GetButtonDown(buttonName);
}

bool InputWrapper::GetButtonUpIfEnabled(const std::string& buttonName, bool force) {
    if (!IsInputAllowed(force)) return false;
    // The release follows the stamp by one frame, so a stamped press gives a down and an up like a
    // real button.
    if (InputHooks::Get().stampedLastFrame(buttonName)) return true;
    return Input::GetButtonUp(buttonName);
}

void InputWrapper::RunConsoleScript(const std::string& scriptPath) {
    if (!GameRoot::get_HasInstance()) return;
    if (ConsolePort* console = GameRoot::Find<ConsolePort>()) console->ExecFile(scriptPath);
}

int InputWrapper::ApplyBindingsFile(const std::string& path) {
    InputManager* m = get_InputManager();
    return m == nullptr ? -1 : ApplyFileTo(m->get_Device(), path);
}

int InputWrapper::RunBindingsScript() {
    InputManager* m = get_InputManager();
    if (m == nullptr) return -1;
    InputDevice& device = m->get_Device();
    const std::string userFile = InputPaths::UserBindingsFile();
    // The saved file is first applied to a scratch device, so that it can be judged and completed
    // before the live device changes.
    InputDevice saved;
    // The scratch device starts with the live table selection, so a file that does not change the
    // selection leaves it as it was when it is copied back below.
    saved.set_ActiveTable(device.get_ActiveTable());
    const int refused = ApplyFileTo(saved, userFile);
    // Only a saved file that bound nothing falls back to the shipped script whole.
    if (refused < 0 || !HasAnyBinding(saved)) return ApplyBindingsFile(InputPaths::DefaultBindingsFile());
    // The saved file is a whole snapshot of the devices it binds; a device it has no binding
    // for keeps the shipped ones, or it would be dead.
    for (const DeviceKind kind : {DeviceKind::KeyboardAndMouse, DeviceKind::Pads}) {
        // With a saved file that binds only keys, the first pass stops here and the second one
        // adds the shipped pad bindings.
        if (BindsKind(saved, kind)) continue;
        // A second scratch device takes the whole shipped script, and only bindings of the kind in
        // question leave it. A table selection made by that script is dropped.
        InputDevice shipped;
        ApplyFileTo(shipped, InputPaths::DefaultBindingsFile());
        AddBindings(shipped, saved, kind);
        Debug::LogWarning("input: " + userFile +
                          (kind == DeviceKind::Pads ? " has no pad binding: pads keep the shipped bindings"
                                                    : " has no keyboard or mouse binding: the keyboard and mouse keep the shipped bindings"));
    }
    // The completed set is added to what the live device already holds; nothing is cleared here.
    AddBindings(saved, device);
    device.set_ActiveTable(saved.get_ActiveTable());
    // Counts the refused lines of the saved file alone, not those of the shipped script.
    return refused;
}

bool InputWrapper::SaveBindings() {
    InputManager* m = get_InputManager();
    if (m == nullptr) {
        Debug::LogWarning("input: no input wrapper, bindings not saved");
        return false;
    }
    File::WriteAllTextAtomic(InputPaths::UserBindingsFile(), m->get_Device().ToText());
    return true;
}

bool InputWrapper::SaveBindings(const std::string& filePath) {
    const std::string wanted = Resolved(filePath);
    // The test for empty matters: if both paths failed to resolve, they would be two equal empty
    // strings and the comparison alone would accept them.
    if (wanted.empty() || wanted != Resolved(InputPaths::UserBindingsFile())) {
        Debug::LogWarning("input: bindings are saved only to " + InputPaths::UserBindingsFile() + ", not " + filePath);
        return false;
    }
    return SaveBindings();
}

namespace {

// What the floors below ask of the input layer (core/PlayerInputPort.h), answered through the
// wrapper's static reads, which answer nothing without a wrapper; installed when the program
// loads.
class WrapperPlayerInput final : public PlayerInputPort {
public:
    InputController* CurrentController() override { return InputWrapper::GetCurrentController(); }
    InputController* SecondPlayerController() override { return InputWrapper::GetSecondPlayerController(); }
    int ControllerCount() override { return InputWrapper::GetControllerCount(); }
    InputController* ControllerAt(int index) override { return InputWrapper::GetControllerAt(index); }
    bool IsIdleNow(const InputController& controller) override { return controller.IsIdleNow(); }
    bool ButtonDown(const InputController& controller, PlayerButton button) override {
        return controller.GetButtonDown(ActionOf(button));
    }
    float ModifierAxis(const InputController& controller) override { return controller.GetAxis(InputAction::Trigger); }
    bool NamedButtonDown(const std::string& name, bool force) override {
        return InputWrapper::GetButtonDownIfEnabled(name, force);
    }
    void SetGameInputBlocked(bool blocked) override { InputWrapper::SetInputBlocked(blocked); }
    void RemoveAllControllers() override {
        // Goes to the manager directly, since the wrapper's own RemoveAllControllers is not one of
        // the static calls used here.
        if (InputManager* manager = InputWrapper::get_InputManager()) manager->RemoveAllControllers();
    }
    int ApplyBindingsFile(const std::string& path) override { return InputWrapper::ApplyBindingsFile(path); }

private:
    // Translates the port's own button names, so that code below the input layer needs no
    // InputAction. Confirm, for one, is read from the Jump action.
    static InputAction ActionOf(PlayerButton button) {
        switch (button) {
            case PlayerButton::Confirm: return InputAction::Jump;
            case PlayerButton::SecondPlayerToggle: return InputAction::SecondPlayerToggle;
            case PlayerButton::TimeSlower: return InputAction::TimeSlower;
            case PlayerButton::TimeFaster: return InputAction::TimeFaster;
        }
        // Reached only by a value outside the four cases, which then reads as no action.
        return InputAction::None;
    }
};

// Never destroyed: a game manager torn down at exit may still ask.
[[maybe_unused]] const bool wrapperPlayerInputInstalled = (PlayerInputPort::Install(new WrapperPlayerInput()), true);

}  // namespace

}  // namespace game
