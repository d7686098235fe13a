#pragma once
// Input devices as the engine's legacy input API offers them: keys by code or name, virtual
// axes and buttons from the input settings table, mouse, joysticks, touches and sensors.
// The state is sampled once per frame (input phase) from an InputBackend: a real device
// backend in the program, a ScriptedInput in tests. Edge queries (Down/Up) hold for exactly
// the frame in which the change was sampled.
#include <bitset>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputSettings.h"
#include "engine/input/KeyCode.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace engine {

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

enum class DeviceOrientation : int {
    Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4,
    FaceUp = 5, FaceDown = 6,
};

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    float deltaTime = 0;    // seconds since the touch last changed
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

// Minimal gyroscope: what a device reports, read as is.
struct Gyroscope {
    bool enabled = false;
    Quaternion attitude = Quaternion::identity;
    Vector3 rotationRate;
    Vector3 gravity;
    Vector3 userAcceleration;
    float updateInterval = 0;
};

// What a device backend reports at one poll. Held state persists between polls in the
// backend; deltas (mouse motion, scroll, typed text) cover the time since the last poll.
struct InputSample {
    std::bitset<keys::kCount> keys;  // held keyboard keys and mouse buttons (0..329)
    // Held buttons and axis values per joystick slot (index 0 is joystick 1).
    struct Joystick {
        std::string name;  // empty: the slot is free (the device was unplugged)
        std::bitset<keys::kJoystickButtons> buttons;
        float axes[kJoystickAxes] = {};
    };
    std::vector<Joystick> joysticks;
    Vector2 mousePosition;  // pixels, origin bottom-left
    Vector2 mouseDelta;     // pixels, y up
    Vector2 scrollDelta;
    bool mousePresent = true;
    std::string typed;  // characters typed since the last poll
    // Fingers on the screen; a finger lifted since the last poll is reported once with `lifted`.
    struct Finger {
        int id = 0;
        Vector2 position;
        bool lifted = false;
        bool canceled = false;
    };
    std::vector<Finger> fingers;
    Vector3 acceleration;
    DeviceOrientation orientation = DeviceOrientation::Unknown;
    Gyroscope gyro;

    // Back to a fresh sample's values, keeping the lists' storage (polled every frame).
    void Clear() {
        keys.reset();
        joysticks.clear();
        mousePosition = mouseDelta = scrollDelta = Vector2();
        mousePresent = true;
        typed.clear();
        fingers.clear();
        acceleration = Vector3();
        orientation = DeviceOrientation::Unknown;
        gyro = Gyroscope();
    }
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // Fills `sample` with the device state now (called once per frame).
    virtual void Poll(InputSample& sample) = 0;
    // The player is torn down: drop per-run state (scripted backends forget their script).
    virtual void OnReset() {}
};

class Input {
public:
    // Keys.
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // By input name ("space", "left shift", "joystick 1 button 3"); unknown names throw ArgumentException.
    static bool GetKey(const std::string& name);
    static bool GetKeyDown(const std::string& name);
    static bool GetKeyUp(const std::string& name);
    static bool anyKey();
    static bool anyKeyDown();
    static const std::string& inputString();

    // Virtual axes and buttons of the input settings; unknown names throw ArgumentException.
    static float GetAxis(const std::string& axisName);
    static float GetAxisRaw(const std::string& axisName);
    static bool GetButton(const std::string& buttonName);
    static bool GetButtonDown(const std::string& buttonName);
    static bool GetButtonUp(const std::string& buttonName);
    static void ResetInputAxes();

    // Joysticks: one name per slot; a slot whose device went away reports the empty text.
    static std::vector<std::string> GetJoystickNames();
    // Whether a joystick of that name is plugged in (GetJoystickNames without the copy).
    static bool IsJoystickConnected(std::string_view name);

    // Mouse.
    static Vector3 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool mousePresent();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    // Touches.
    static int touchCount();
    // An index outside 0..touchCount-1 throws ArgumentException, as the engine does.
    static Touch GetTouch(int index);
    static const std::vector<Touch>& touches();
    static bool touchSupported();
    static bool multiTouchEnabled();
    static void set_multiTouchEnabled(bool on);
    static bool simulateMouseWithTouches();
    static void set_simulateMouseWithTouches(bool on);
    // The left mouse button held down stands in for a finger (id 0) at the mouse position, so a
    // touch-screen platform can be played with a mouse. Only while the device reports no
    // fingers of its own; off by default and after a player reset.
    static bool touchesFromMouse();
    static void set_touchesFromMouse(bool on);

    // Sensors.
    static Vector3 acceleration();
    static DeviceOrientation deviceOrientation();
    static bool compensateSensors();
    static void set_compensateSensors(bool on);
    static const Gyroscope& gyro();

    // Backend and settings (engine and program use).
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static InputBackend* backend();
    static InputSettings& settings();
    // Loads the settings table from a file and keeps using that file: after a player reset
    // the table is read from it again. An empty path forgets the file and restores the defaults.
    static bool UseSettingsFile(const std::string& path, std::string* error = nullptr);
    // Samples the backend; the frame calls it in the input phase.
    static void Sample();
};

}  // namespace engine
