#pragma once
// The live controllers and the binding tables they share. Once per frame the manager notices
// joysticks being plugged in or out, creates a controller when a new device is used, removes
// those whose device is gone, updates every controller and asks the in-game UI to show or hide
// the no-controller card. Controller ids equal local player ids.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/Application.h"
#include "engine/io/JSONObject.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/input/InputBindings.h"
#include "game/input/InputController.h"

namespace game {

// One control profile: the devices it is written for and its button and axis remapping.
class ControlProfileLoader {
public:
    // JSON field names of a profile element.
    static constexpr const char* kNameField = "name";
    static constexpr const char* kButtonSourceField = "buttonFrom";
    static constexpr const char* kButtonTargetField = "buttonTo";
    static constexpr const char* kAxisSourceField = "axisFrom";
    static constexpr const char* kAxisTargetField = "axisTo";
    static constexpr const char* kFlagField = "flag";

    // False when the file is missing, empty or not a JSON object.
    bool Load(const std::string& path);
    // True when one of the names is contained in the device name.
    bool Matches(const std::string& deviceName) const;

    std::vector<std::string> names;
    std::map<int, int> buttonMap;  // the first mapping of a source code wins
    std::map<int, int> axisMap;
    bool flag = false;

private:
    void Begin();
    void ReadElement(const JSONObject& element);
};

class InputManager {
public:
    static constexpr const char* kAliasKeyField = "key";
    static constexpr const char* kAliasNameField = "name";
    static constexpr const char* kProfileFileField = "file";

    InputManager();
    virtual ~InputManager() = default;
    InputManager(const InputManager&) = delete;
    InputManager& operator=(const InputManager&) = delete;

    // Overridable operations, in slot order.
    virtual int QueryA() const { return 0; }
    virtual int QueryB() const { return 0; }
    virtual int QueryC() const { return 0; }
    virtual int QueryD() const { return 1; }
    virtual std::string get_Name() const { return std::string(); }
    virtual void HookA() {}
    virtual void HookB() {}
    virtual void Initialise();
    virtual void Update();
    virtual void DrawGui() {}
    virtual void HookC() {}
    virtual int Count() const { return static_cast<int>(controllers_.size()); }
    virtual void RemoveAllControllers();
    virtual bool RemoveControllerById(int id);
    virtual bool RemoveControllerAt(int index);
    virtual void DetectNewControllers();
    virtual std::unique_ptr<InputController> CreateController(const std::string& name, int id, InputDevice* device);
    virtual void AddController(std::unique_ptr<InputController> controller);
    virtual void OnJoystickCountChanged() {}

    InputController* GetController(int index) const;
    InputController* FindControllerById(int id) const;
    InputController* GetActiveController() const;
    int get_ActiveId() const { return activeId_; }
    void set_ActiveId(int id) { activeId_ = id; }
    bool HasController(int id) const { return FindControllerById(id) != nullptr; }
    bool HasSeveralControllers() const { return Count() > 1; }
    std::vector<InputController*> GetControllers() const;
    InputDevice& get_Device() { return device_; }
    // The console's name for the device.
    InputDevice& get_ButtonTable() { return device_; }
    // Asks the engine at most once per real second.
    int JoystickCount();
    void RefreshControllerStates();
    bool IsAlias(const std::string& key, const std::string& name) const;
    void AddControllerNotify(std::unique_ptr<InputController> controller, bool notify);
    void LoadProfiles();
    const std::vector<std::unique_ptr<ControlProfileLoader>>& get_Profiles() const { return profiles_; }
    // The first loaded profile written for the device name, or null.
    const ControlProfileLoader* FindProfileFor(const std::string& deviceName) const;
    static int JoystickFromKeyCode(int keyCode);
    static void set_PromptDebugFlag(bool on) { promptDebugFlag_ = on; }
    static bool get_PromptDebugFlag() { return promptDebugFlag_; }

    // Creates the keyboard controller once a typing key goes down (the desktop keyboard rule).
    bool DetectKeyboard();
    static bool TypingKeyWentDown();

    // The fallback choice by platform code, when the platform supplies no manager.
    static std::unique_ptr<InputManager> CreateForPlatform(RuntimePlatform platform);

protected:
    // The joystick scan: creates a controller for a joystick whose button went down.
    void DetectJoysticks();
    // Updates a controller that the detection has just added, so that the frame of the press
    // already counts; the update's controller pass then leaves it alone (a second update would
    // make the press its previous state too, and its going down would be lost).
    void UpdateDetected(InputController& controller);

    int lastJoystickCount_ = 0;
    int activeId_ = -1;
    std::vector<std::unique_ptr<InputController>> controllers_;
    std::unordered_map<std::string, std::vector<std::string>> aliases_;
    bool cardHidden_ = false;
    bool cardShown_ = false;
    InputDevice device_;
    RealtimeGameTimer joystickCountTimer_;
    int joystickCount_ = 0;
    std::vector<std::unique_ptr<ControlProfileLoader>> profiles_;
    std::vector<std::string> profileFileNames_;
    // The controllers UpdateDetected updated during this update's detection.
    std::vector<const InputController*> updatedByDetection_;

private:
    static inline bool promptDebugFlag_ = false;
};

// The managers by platform.
class DesktopProfileInputManager : public InputManager {
public:
    DesktopProfileInputManager();
    std::string get_Name() const override { return "desktop profiles"; }
    void AddController(std::unique_ptr<InputController> controller) override;
    void DetectNewControllers() override;
    std::unique_ptr<InputController> CreateController(const std::string& name, int id, InputDevice* device) override;
    // Handler message 23: controller settings changed.
    void HandleMessage(int message, int value);
};

class DesktopKeyboardInputManager : public InputManager {
public:
    std::string get_Name() const override { return "desktop keyboard"; }
    void DetectNewControllers() override;
    // A controller that joins plays with its player's stored settings at once.
    void AddController(std::unique_ptr<InputController> controller) override;
    // Handler message 23: controller settings changed (as the desktop profiles hear it).
    void HandleMessage(int message, int value);
};

class WindowsInputManager : public InputManager {
public:
    std::string get_Name() const override { return "windows"; }
};

class Ps3InputManager : public InputManager {
public:
    std::string get_Name() const override { return "ps3"; }
};

class Xbox360InputManager : public InputManager {
public:
    std::string get_Name() const override { return "xbox360"; }
    int QueryD() const override { return 0; }
};

class DefaultInputManager : public InputManager {};

}  // namespace game
