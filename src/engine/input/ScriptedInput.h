#pragma once
// The input backend of tests: a script of presses, axis values, joysticks, mouse moves and
// touches. Changes made now show at the next input sample (the next frame); `At` schedules
// changes for the sample of a given frame (Time::frameCount).
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

class ScriptedInput : public InputBackend {
public:
    // Installs a fresh scripted backend and returns it (owned by Input).
    static ScriptedInput& Install();

    void Press(KeyCode key);
    void Release(KeyCode key);
    // Held for exactly one sample.
    void Tap(KeyCode key);

    // Joystick slots are 1-based as in the key codes. Connecting a slot beyond the list grows
    // it with free (empty-named) slots; disconnecting leaves the slot's name empty.
    void ConnectJoystick(int joystick, const std::string& name);
    void DisconnectJoystick(int joystick);
    void SetJoystickNames(const std::vector<std::string>& names);
    void PressJoystickButton(int joystick, int button);
    void ReleaseJoystickButton(int joystick, int button);
    void SetJoystickAxis(int joystick, int axis, float value);

    // Mouse position in pixels (origin bottom-left); the move counts as this frame's delta.
    void MoveMouse(const Vector2& position);
    void MoveMouseBy(const Vector2& delta);
    void Scroll(const Vector2& delta);
    void TypeText(const std::string& text);

    void BeginTouch(int fingerId, const Vector2& position);
    void MoveTouch(int fingerId, const Vector2& position);
    void EndTouch(int fingerId);
    void CancelTouch(int fingerId);

    void SetAcceleration(const Vector3& a) { acceleration_ = a; }
    void SetDeviceOrientation(DeviceOrientation o) { orientation_ = o; }
    void SetGyro(const Gyroscope& g) { gyro_ = g; }

    // Runs `change` just before the sample of frame `frame`.
    void At(int frame, std::function<void(ScriptedInput&)> change);

    void Poll(InputSample& sample) override;
    void OnReset() override;

private:
    InputSample::Joystick& Slot(int joystick);

    std::bitset<keys::kCount> keys_;
    std::vector<KeyCode> taps_;
    std::vector<InputSample::Joystick> joysticks_;
    Vector2 mouse_, mouseDelta_, scroll_;
    std::string typed_;
    std::vector<InputSample::Finger> fingers_;
    Vector3 acceleration_;
    DeviceOrientation orientation_ = DeviceOrientation::Unknown;
    Gyroscope gyro_;
    std::multimap<int, std::function<void(ScriptedInput&)>> schedule_;
};

}  // namespace engine
