#pragma once
// Developer aids around the input code: the recorder hot keys (F1 to F6), the on-screen overlay
// of every controller's live state, an input tester that runs its own input manager and logs
// the actions, and a small stick-driven mover for checking stick response in a scene.
#include <memory>
#include <string>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"

namespace game {

class InputManager;
class InputWrapper;

namespace InputDiagnostics {
// F1/F2 record/play controller 0, F3/F4 controller 1, F5/F6 every controller; only the first
// key found down acts in a frame. Answers the key that acted (KeyCode value) or 0.
int RunRecorderHotkeys(InputManager& manager);
// The overlay: recorder labels, then (switch above 0 or forced) the controller columns, then
// the manager's own drawing.
void DrawOverlay(InputManager& manager, bool full);
}  // namespace InputDiagnostics

// The overlay's object, made and dropped by the input wrapper; it draws in the GUI pass.
class InputOverlay : public MonoBehaviour {
    ENGINE_COMPONENT(InputOverlay, MonoBehaviour)
public:
    static constexpr const char* kObjectName = "Input overlay";

protected:
    void OnGUI() override;
};

// Runs its own input manager and logs every action going down or up.
class InputTester : public MonoBehaviour {
    ENGINE_COMPONENT(InputTester, MonoBehaviour)
public:
    static constexpr const char* kLogSwitchName = "input_tester_log";
    InputTester();
    ~InputTester() override;
    InputManager* get_Manager() const { return manager_.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    std::unique_ptr<InputManager> manager_;
    std::unique_ptr<ConsoleVariable> logSwitch_;
};

// Moves its object along its forward axis by a stick, easing in and out.
class AxisMover : public MonoBehaviour {
    ENGINE_COMPONENT(AxisMover, MonoBehaviour)
public:
    static constexpr const char* kAxisName = "Horizontal";
    void Reflect(Reflector& r) override;
    void ResetMotion() { velocity = Vector3::zero; }

    float input = 0.0f;
    float acceleration = 10.0f;
    float speed = 0.25f;
    Vector3 velocity;

protected:
    void Update() override;
};

}  // namespace game
