#pragma once
// The manager through which the rest of the game reaches input: it creates and updates the
// input manager, holds the switch that blocks gameplay input, tells which controller belongs
// to a local player, and offers engine key, button and axis reads that answer nothing while
// the developer console is open (unless forced). The static functions answer a neutral value
// (null, false or 0) while no wrapper exists; they never create the game root.
#include <functional>
#include <memory>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/object/GameObject.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/InputManager.h"

namespace game {

// Who blocks gameplay input. Each source takes and releases its own block, and input flows
// again once no source holds one, so a source that never blocked cannot release another's
// block (the console closing while a respawn holds input) and a block is released by its
// source whatever the play state has become meanwhile (the console closing during a pause).
enum class InputBlockSource : int {
    Game = 0,     // the game's flow, cause-and-effect nodes, menus and cinematics
    Console = 1,  // the developer console's window
};

class InputWrapper : public ManagerBase, public IPlatformMessageHandler {
public:
    // Platform messages the wrapper sends and receives.
    static constexpr int kPlayerRemovedMessage = 1;
    static constexpr int kInputBlockedMessage = 24;

    InputWrapper() = default;

    void OnInitialise() override;
    void OnStart() override;
    void OnShutdown() override;
    void OnUpdate() override;
    // Drops every controller (the manager hook that the game root never calls; the GUI hook is
    // called every GUI pass now, so this is a plain member).
    void RemoveAllControllers();
    // A platform message; 1 (a local player left, carrying its id) drops that controller.
    void HandleMessage(int message, int value, int carriedId);
    // As a handler of the platform message stack (registered from the second initialisation
    // pass to shut-down): message 1 as above, and 23 (controller settings applied) for the
    // desktop profile manager.
    void Handle(int code, int value, GameEventArgs* payload) override;
    // The overlay's drawing: recorder labels, and the controller columns while the overlay
    // switch is above 0 or the overlay is forced.
    void DrawOverlay();
    Ref<GameObject> get_Overlay() const { return overlay_; }

    // True while any source holds a block.
    bool get_InputBlocked() const { return blockSources_ != 0; }
    // The game's block.
    void set_InputBlocked(bool blocked) { set_InputBlocked(blocked, InputBlockSource::Game); }
    // Takes or releases one source's block; message 24 goes out when the combined switch
    // changes.
    void set_InputBlocked(bool blocked, InputBlockSource source);
    bool IsBlockedBy(InputBlockSource source) const { return (blockSources_ & SourceBit(source)) != 0; }
    InputManager* get_Manager() const { return manager_.get(); }
    bool get_MenuInputMode() const { return menuInputMode_; }
    const ConsoleVariable* get_OverlaySwitch() const { return overlaySwitch_.get(); }
    bool get_OverlayForced() const { return overlayForced_; }
    void set_OverlayForced(bool on) { overlayForced_ = on; }

    // The live wrapper of the game root, or null (no root, or none in it).
    static InputWrapper* Instance();

    // The platform's own input manager, asked first; null lets the table by platform choose.
    static std::function<std::unique_ptr<InputManager>()>& platformManagerHook();
    // The program's choice: with no platform chosen, the desktop keyboard manager (a letter or
    // Space makes the keyboard a player's controller, as a pad's button makes the pad); a chosen
    // platform keeps its own; the phone and tablet players play on the touch controls, with the
    // mouse as the finger.
    static void UseProgramInputManager(bool platformChosen);
    static std::unique_ptr<InputManager> CreateInputManager();
    static InputManager* get_InputManager(InputWrapper* wrapper) { return wrapper ? wrapper->manager_.get() : nullptr; }
    static InputManager* get_InputManager() { return get_InputManager(Instance()); }

    static InputController* GetCurrentController();
    static InputController* GetSecondPlayerController();
    static InputController* GetControllerForPlayer(int playerId);
    static int GetControllerCount();
    static InputController* GetControllerAt(int index);
    static void RefreshControllerStates();
    static bool HasConnectedJoystick();
    static bool IsInputBlocked();
    static void SetInputBlocked(bool blocked, InputBlockSource source = InputBlockSource::Game);
    static void SetMenuInputMode(bool on);
    // Game input on (unblocked) or off (blocked), announced as the blocking switch is.
    static void SetInputEnabled(bool enabled) { SetInputBlocked(!enabled); }

    static float get_ActivityThreshold() { return activityThreshold_; }
    static void set_ActivityThreshold(float value) { activityThreshold_ = value; }

    // False while the developer console's window is open, unless forced.
    static bool IsInputAllowed(bool force);
    static bool GetKey(KeyCode key, bool force);
    static bool GetKey(const std::string& name, bool force);
    static bool GetKeyDown(KeyCode key, bool force);
    static bool GetKeyDown(const std::string& name, bool force);
    // The named key went down this frame; false while game input is blocked.
    static bool GetKeyDownByName(const std::string& name) { return !IsInputBlocked() && GetKeyDown(name, false); }
    static bool GetKeyUp(KeyCode key, bool force);
    static bool GetKeyUp(const std::string& name, bool force);
    static float GetAxis(const std::string& axisName, bool force);
    static float GetAxisRaw(const std::string& axisName, bool force);
    // A touch button stamped this frame counts as gone down; stamped last frame, as gone up.
    static bool GetButtonDownIfEnabled(const std::string& buttonName, bool force);
    static bool GetButtonUpIfEnabled(const std::string& buttonName, bool force);

    // Queues a console script (not used for bindings, which run as data); nothing without a
    // console.
    static void RunConsoleScript(const std::string& scriptPath);
    // The bindings are kept as the text of the console's binding commands. At start the
    // player's saved file (or, without one, the shipped script) is applied as data: only
    // binding commands are accepted, every other line is refused. Answers the refused count
    // (-1 when there is no wrapper or no file).
    static int RunBindingsScript();
    // The one reader of a bindings file: applies it as data, as above, and logs what it
    // refused. Every path that reads a bindings file goes through it, never through the
    // console, since the file is writable by anyone who can reach the data folder. -1 when
    // there is no wrapper or no file.
    static int ApplyBindingsFile(const std::string& path);
    // Writes the bindings text to the fixed user bindings file only. A failed write throws.
    static bool SaveBindings();
    // The same, for a caller that names the file: any other path is refused (logged, false).
    static bool SaveBindings(const std::string& filePath);

    // A log line per action going down or up on every controller: this flag (the program's
    // command line) or the console variable of that name above 0.
    static constexpr const char* kLogSwitchName = "input_log";
    static constexpr const char* kOverlaySwitchName = "input_overlay";
    static bool get_LogActions() { return logActions_; }
    static void set_LogActions(bool on) { logActions_ = on; }

private:
    void LogActions() const;
    void UpdateOverlay();
    bool AnyRecorderBusy() const;
    // The developer console's key reads and input switch, unless something else set them.
    static void ConnectConsole();

    bool overlayForced_ = false;
    Ref<GameObject> overlay_;
    bool registered_ = false;
    std::unique_ptr<InputManager> manager_;
    std::unique_ptr<ConsoleVariable> overlaySwitch_;
    std::unique_ptr<ConsoleVariable> logSwitch_;
    static constexpr unsigned SourceBit(InputBlockSource source) { return 1u << static_cast<unsigned>(source); }

    unsigned blockSources_ = 0;  // one bit per InputBlockSource holding a block
    bool menuInputMode_ = false;

    static inline float activityThreshold_ = 0.25f;
    static inline bool logActions_ = false;
};

}  // namespace game
