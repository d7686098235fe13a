/*
 * Owns the connected controllers and takes them from detection to removal. Update is the per-frame
 * path: it detects joining devices, removes disconnected ones, updates the rest and then shows or
 * hides the no-controller card. Controller ids double as local player ids, so removing by index
 * also removes the player through InputHooks, while removing by id changes only the list. The
 * derived managers at the end vary detection, acceptance, profiles and player settings for their
 * platforms.
 */
#include "game/input/InputManager.h"

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/input/InputHooks.h"
#include "game/input/InputWrapper.h"
#include "game/input/InputPaths.h"

namespace game {

namespace {

constexpr int kFirstScannedJoystickKey = 350;
constexpr int kLastScannedJoystickKey = 428;  // 429, joystick 4's last button, is not scanned
constexpr int kControllerAddedMessage = 22;
constexpr int kControllerSettingsMessage = 23;

std::optional<PlayState> GameState() { return InputHooks::Get().gameState(); }

}  // namespace

// ---- ControlProfileLoader ----

bool ControlProfileLoader::Load(const std::string& path) {
    return LoadInputDataFile(path, [this] { Begin(); }, [this](const JSONObject& e) { ReadElement(e); });
}

// ReadElement only ever adds, so a loader used again would merge two profiles without this
// clearing.
void ControlProfileLoader::Begin() {
    names.clear();
    buttonMap.clear();
    axisMap.clear();
    flag = false;
}

// One element may carry a name, a button pair, an axis pair and the flag in any mixture; a pair
// with one side empty is ignored.
void ControlProfileLoader::ReadElement(const JSONObject& element) {
    if (!element.IsObject()) return;
    const std::string name = element.GetString(kNameField);
    if (!name.empty()) names.push_back(name);
    const std::string buttonFrom = element.GetString(kButtonSourceField);
    const std::string buttonTo = element.GetString(kButtonTargetField);
    if (!buttonFrom.empty() && !buttonTo.empty())
        buttonMap.emplace(InputNames::ParseKeyCode(buttonFrom), InputNames::ParseKeyCode(buttonTo));
    const std::string axisFrom = element.GetString(kAxisSourceField);
    const std::string axisTo = element.GetString(kAxisTargetField);
    if (!axisFrom.empty() && !axisTo.empty())
        axisMap.emplace(StringUtils::ParseIntOrDefault(axisFrom, 0), StringUtils::ParseIntOrDefault(axisTo, 0));
    // Sticky: one element with true sets the flag, and later elements cannot clear it.
    if (element.GetBool(kFlagField, false)) flag = true;
}

// A profile name matches anywhere in the device name, case-sensitively: "Wireless" matches "My
// Wireless Pad". Empty names are skipped because an empty string is found in every name.
bool ControlProfileLoader::Matches(const std::string& deviceName) const {
    for (const std::string& n : names)
        if (!n.empty() && deviceName.find(n) != std::string::npos) return true;
    return false;
}

// ---- InputManager ----

InputManager::InputManager() = default;

void InputManager::Initialise() {
    aliases_.clear();
    LoadInputDataFile(InputPaths::AliasFile(), [] {}, [this](const JSONObject& e) {
        const std::string key = e.IsObject() ? e.GetString(kAliasKeyField) : std::string();
        const std::string name = e.IsObject() ? e.GetString(kAliasNameField) : std::string();
        // Entries sharing a key accumulate, so one key can stand for several name fragments.
        aliases_[key].push_back(name);
    });
}

void InputManager::Update() {
    const int n = JoystickCount();
    if (n != lastJoystickCount_) {
        lastJoystickCount_ = n;
        OnJoystickCountChanged();
    }
    // Holds raw pointers that matter for one frame only, so it is emptied before detection and
    // again after the update loop.
    updatedByDetection_.clear();
    // An empty optional compares below any value, so nothing is detected while there is no game
    // manager.
    if (GameState() >= PlayState::Playing) DetectNewControllers();

    // Counted after detection, so a controller that has just joined cannot hide a removal in the
    // comparison further down.
    const int before = Count();
    // Runs backwards so that an erase does not shift entries still to be visited. The test against
    // Count() is needed because removing a player can take other controllers out of the list as
    // well.
    for (int index = before - 1; index >= 0; --index)
        if (index < Count() && !controllers_[static_cast<std::size_t>(index)]->IsConnected()) RemoveControllerAt(index);
    for (std::size_t i = 0; i < controllers_.size(); ++i) {
        InputController* c = controllers_[i].get();
        // A second Update in the same frame would move the joining press into the previous state
        // and lose its down edge.
        if (std::find(updatedByDetection_.begin(), updatedByDetection_.end(), c) == updatedByDetection_.end()) c->Update();
    }
    updatedByDetection_.clear();
    // Losing the active controller drops the remaining ones too; losing another one leaves the
    // active controller and the rest in place.
    if (Count() < before && activeId_ == -1) RemoveAllControllers();

    InputHooks& hooks = InputHooks::Get();
    if (Count() > 0) {
        // The two flags limit the hook to one call per change, not one per frame.
        if (!cardHidden_) {
            hooks.showControllerCard(false, 0.0f);
            cardHidden_ = true;
            if (!FeatureQuery::IsSwitchOn()) cardShown_ = false;
        }
    } else if (!FeatureQuery::IsSwitchOn() && GameState() >= PlayState::Playing && !cardShown_) {
        hooks.showControllerCard(true, 0.0f);
        cardHidden_ = false;
        cardShown_ = true;
    }
}

// Asks the engine for the names at most about once a second, so a plugged or pulled joystick may
// be noticed up to a second late.
int InputManager::JoystickCount() {
    if (joystickCountTimer_.IsRunning() && !joystickCountTimer_.HasElapsed(1.0f)) return joystickCount_;
    joystickCount_ = static_cast<int>(Input::GetJoystickNames().size());
    joystickCountTimer_.Start();
    return joystickCount_;
}

InputController* InputManager::GetController(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return controllers_[static_cast<std::size_t>(index)].get();
}

InputController* InputManager::FindControllerById(int id) const {
    for (const auto& c : controllers_)
        if (c->get_Id() == id) return c.get();
    return nullptr;
}

// Also null when the active id is set but no controller in the list carries it.
InputController* InputManager::GetActiveController() const { return activeId_ == -1 ? nullptr : FindControllerById(activeId_); }

// The pointers are borrowed: the manager keeps ownership, and a pointer is dead once its
// controller is removed.
std::vector<InputController*> InputManager::GetControllers() const {
    std::vector<InputController*> list;
    for (const auto& c : controllers_) list.push_back(c.get());
    return list;
}

void InputManager::RefreshControllerStates() {
    InputHooks& hooks = InputHooks::Get();
    if (!hooks.hasLocalPlayers()) return;
    for (const auto& c : controllers_) {
        // Player 0 gets table 1 and player 1 table 2. A controller without a player (-1) or with a
        // later one keeps the table it has.
        const int index = hooks.playerIndexOf(c->get_Id());
        if (index == 0) c->SetBindingTable(1);
        else if (index == 1) c->SetBindingTable(2);
    }
}

// The key must match exactly, but the name only has to contain one of its fragments.
bool InputManager::IsAlias(const std::string& key, const std::string& name) const {
    const auto it = aliases_.find(key);
    if (it == aliases_.end()) return false;
    for (const std::string& fragment : it->second)
        if (name.find(fragment) != std::string::npos) return true;
    return false;
}

void InputManager::AddController(std::unique_ptr<InputController> controller) { AddControllerNotify(std::move(controller), true); }

void InputManager::AddControllerNotify(std::unique_ptr<InputController> controller, bool notify) {
    if (!controller) return;
    // Read before the move below, which leaves the pointer null.
    const int id = controller->get_Id();
    // The first controller with a valid id becomes the active one; later arrivals do not replace
    // it.
    if (activeId_ == -1 && id != -1) activeId_ = id;
    controllers_.push_back(std::move(controller));
    if (notify) {
        // Sent after the controller is in the list, so a handler can already find it by id.
        InputHooks::Get().broadcast(kControllerAddedMessage, id, id);
    }
}

bool InputManager::RemoveControllerAt(int index) {
    Debug::LogError("input: removing controller at " + std::to_string(index));
    if (index < 0 || index >= Count()) return false;
    // Ownership moves to a local, so the controller lives until this method returns, after its
    // player has been removed.
    std::unique_ptr<InputController> c = std::move(controllers_[static_cast<std::size_t>(index)]);
    const int id = c->get_Id();
    if (id == activeId_) activeId_ = -1;
    c->StopRumble();
    // Out of the list before the player goes: removing the player tells the wrapper, which
    // removes that player's controller (and the first player's removal takes everyone).
    controllers_.erase(controllers_.begin() + index);
    InputHooks::Get().removePlayerById(id);
    return true;
}

// Leaves the local player alone. When it is called back during RemoveControllerAt, the controller
// is already out of the list, so the search finds nothing and the removal does not recurse.
bool InputManager::RemoveControllerById(int id) {
    for (auto it = controllers_.begin(); it != controllers_.end(); ++it) {
        if ((*it)->get_Id() != id) continue;
        if (id == activeId_) activeId_ = -1;
        (*it)->StopRumble();
        controllers_.erase(it);
        return true;
    }
    return false;
}

void InputManager::RemoveAllControllers() {
    // Removing one player may empty the list early; the remaining indexes are then out of range
    // and RemoveControllerAt rejects them.
    for (int index = Count() - 1; index >= 0; --index) RemoveControllerAt(index);
    // With both flags cleared, the card can be shown again by the rest of the same Update.
    cardHidden_ = false;
    cardShown_ = false;
}

void InputManager::DetectNewControllers() { DetectJoysticks(); }

// A key going down on an unused joystick makes its controller. No scan starts once two controllers
// exist.
void InputManager::DetectJoysticks() {
    // The console gate is asked once per scan (and again after a controller joined, whose
    // update may have opened the console), not once per key.
    if (Count() > 1 || !InputWrapper::IsInputAllowed(false)) return;
    for (int code = kFirstScannedJoystickKey; code <= kLastScannedJoystickKey; ++code) {
        if (!Input::GetKeyDown(KeyCode(code))) continue;
        // Each joystick owns 20 consecutive codes: 372 gives 22 / 20 + 1 = 2, and 428 gives 78 /
        // 20 + 1 = 4.
        const int j = (code - 350) / 20 + 1;
        if (HasController(j)) continue;
        const std::vector<std::string> names = Input::GetJoystickNames();
        // Names are indexed by joystick number minus one, so a shorter list has no name for this
        // joystick.
        if (static_cast<int>(names.size()) < j) continue;
        std::unique_ptr<InputController> made = CreateController(names[static_cast<std::size_t>(j - 1)], j, &device_);
        if (!made) continue;
        // Kept only to recognise the controller after the move. A refused controller is destroyed
        // by AddController, so this pointer must not be followed until the lookup has confirmed
        // it.
        InputController* c = made.get();
        c->OnCreatedByKey(code);
        AddController(std::move(made));
        // The manager may refuse it; only a controller that joined is updated.
        if (FindControllerById(j) == c) UpdateDetected(*c);
        if (!InputWrapper::IsInputAllowed(false)) return;
    }
}

void InputManager::UpdateDetected(InputController& controller) {
    // Updated at once so that the press that made the controller already counts as input in this
    // frame.
    controller.Update();
    updatedByDetection_.push_back(&controller);
}

std::unique_ptr<InputController> InputManager::CreateController(const std::string& name, int id, InputDevice* device) {
    return InputController::Create<InputController>(name, id, device);
}

// Accepts the whole range, including 429, which the scan leaves out; codes outside it give -1.
int InputManager::JoystickFromKeyCode(int keyCode) {
    if (keyCode < 350 || keyCode > 429) return -1;
    return (keyCode - 350) / 20 + 1;
}

bool InputManager::TypingKeyWentDown() {
    static constexpr KeyCode kModifiers[] = {
        KeyCode::LeftAlt,      KeyCode::RightAlt,     KeyCode::LeftShift,   KeyCode::RightShift,
        KeyCode::LeftWindows,  KeyCode::RightWindows, KeyCode::LeftCommand, KeyCode::RightCommand,
        KeyCode::LeftControl,  KeyCode::RightControl, KeyCode::Tab,
    };
    if (!InputWrapper::IsInputAllowed(false)) return false;
    // A held modifier vetoes the key, so a shortcut such as Alt with a letter does not bring the
    // keyboard in. Modifiers are tested as held, typing keys as going down in this frame.
    for (KeyCode k : kModifiers)
        if (Input::GetKey(k)) return false;
    if (Input::GetKeyDown(KeyCode::Space)) return true;
    for (int code = static_cast<int>(KeyCode::A); code <= static_cast<int>(KeyCode::Z); ++code)
        if (Input::GetKeyDown(KeyCode(code))) return true;
    return false;
}

bool InputManager::DetectKeyboard() {
    if (Count() > 1 || !InputWrapper::IsInputAllowed(false) || HasController(kKeyboardControllerId) || !TypingKeyWentDown())
        return false;
    // True means that a keyboard was offered; an overriding AddController may still have refused
    // it.
    AddController(InputController::Create<KeyboardMouseController>(KeyboardMouseController::kName, kKeyboardControllerId, &device_, 1.0f));
    return true;
}

// The first match in load order wins, so the order of the index file decides between profiles that
// fit the same device.
const ControlProfileLoader* InputManager::FindProfileFor(const std::string& deviceName) const {
    for (const auto& p : profiles_)
        if (p->Matches(deviceName)) return p.get();
    return nullptr;
}

void InputManager::LoadProfiles() {
    // Destroys the loaded profiles, while controllers keep plain pointers to them, so load before
    // any controller is given one.
    profiles_.clear();
    LoadInputDataFile(
        InputPaths::ProfileIndexFile(), [this] { profileFileNames_.clear(); },
        [this](const JSONObject& e) {
            const std::string file = e.IsObject() ? e.GetString(kProfileFileField) : std::string();
            if (!file.empty()) profileFileNames_.push_back(file);
        });
    for (const std::string& name : profileFileNames_) {
        auto profile = std::make_unique<ControlProfileLoader>();
        // A profile that fails to load is logged and skipped; the others stay usable.
        if (profile->Load(Path::Combine(Application::streamingAssetsPath(), name))) profiles_.push_back(std::move(profile));
        else Debug::LogWarning("input: control profile " + name + " could not be loaded");
    }
}

// The caller owns the result and still has to call Initialise, which fills the alias table.
// Platforms not listed get the default manager.
std::unique_ptr<InputManager> InputManager::CreateForPlatform(RuntimePlatform platform) {
    switch (static_cast<int>(platform)) {
        case 0:
        case 1: return std::make_unique<DesktopProfileInputManager>();
        case 2:
        case 7: return std::make_unique<WindowsInputManager>();
        case 13: return std::make_unique<DesktopKeyboardInputManager>();
        case 9: return std::make_unique<Ps3InputManager>();
        case 10: return std::make_unique<Xbox360InputManager>();
        default: return std::make_unique<DefaultInputManager>();
    }
}

// ---- the family ----

DesktopProfileInputManager::DesktopProfileInputManager() { LoadProfiles(); }

void DesktopProfileInputManager::AddController(std::unique_ptr<InputController> controller) {
    // The first controller always gets in, a further one only while the hook reports both
    // characters. A refused one is destroyed here, which is why DetectJoysticks looks it up before
    // updating it.
    if (Count() == 0 || InputHooks::Get().bothCharactersInLevel()) InputManager::AddController(std::move(controller));
}

void DesktopProfileInputManager::DetectNewControllers() {
    // The keyboard goes first, so if a letter and a joystick button go down together with no
    // controller present, the keyboard becomes active.
    DetectKeyboard();
    DetectJoysticks();
}

std::unique_ptr<InputController> DesktopProfileInputManager::CreateController(const std::string& name, int id, InputDevice* device) {
    auto made = InputManager::CreateController(name, id, device);
    // Set after Create has already registered the axes; null when no profile matches the name.
    made->set_Profile(FindProfileFor(name));
    return made;
}

void DesktopProfileInputManager::HandleMessage(int message, int /*value*/) {
    if (message != kControllerSettingsMessage) return;
    // The position in the list, not the controller id, serves as the player index.
    for (int i = 0; i < Count(); ++i) controllers_[static_cast<std::size_t>(i)]->ApplyPlayerSettings(i);
}

void DesktopKeyboardInputManager::AddController(std::unique_ptr<InputController> controller) {
    InputController* added = controller.get();
    InputManager::AddController(std::move(controller));
    // The position is searched for after the add because handlers of the broadcast may have
    // changed the list.
    for (int i = 0; i < Count(); ++i)
        if (controllers_[static_cast<std::size_t>(i)].get() == added) added->ApplyPlayerSettings(i);
}

void DesktopKeyboardInputManager::HandleMessage(int message, int /*value*/) {
    if (message != kControllerSettingsMessage) return;
    for (int i = 0; i < Count(); ++i) controllers_[static_cast<std::size_t>(i)]->ApplyPlayerSettings(i);
}

void DesktopKeyboardInputManager::DetectNewControllers() {
    DetectKeyboard();
    DetectJoysticks();
}

}  // namespace game
