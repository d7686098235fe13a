/*
 * Lets a developer record, replay and watch controller input while the game runs. The hot keys and
 * the overlay work on the InputManager passed in and reach the recorders through its controllers.
 * InputOverlay only forwards the GUI pass to the wrapper, whereas InputTester owns a second
 * manager that it creates in Awake and updates itself. AxisMover uses no manager directly and
 * reads one named axis through InputWrapper.
 */
#include "game/input/InputDiagnostics.h"

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/core/StringUtils.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"

namespace game {

namespace InputDiagnostics {

namespace {

// A recorder that is playing is neither recording nor idle, so the key does nothing until playback
// has ended.
void ToggleRecording(InputRecorder& r) {
    if (r.IsRecording()) r.StopRecording();
    else if (r.IsIdle()) r.StartRecording();
}

void TogglePlayback(InputRecorder& r) {
    if (r.IsPlaying()) r.StopPlayback();
    else if (r.IsIdle()) r.StartPlayback();
}

constexpr float kLine = 20.0f;

}  // namespace

int RunRecorderHotkeys(InputManager& manager) {
    struct Hotkey {
        KeyCode key;
        int controller;  // -1: every controller
        bool playback;
    };
    static constexpr Hotkey kHotkeys[] = {
        {KeyCode::F1, 0, false}, {KeyCode::F2, 0, true},   {KeyCode::F3, 1, false},
        {KeyCode::F4, 1, true},  {KeyCode::F5, -1, false}, {KeyCode::F6, -1, true},
    };
    // Table order is priority: if F1 and F2 go down in the same frame, F1 acts and F2 is dropped.
    for (const Hotkey& h : kHotkeys) {
        if (!InputWrapper::GetKeyDown(h.key, false)) continue;
        auto act = [&](InputController& c) {
            if (h.playback) TogglePlayback(c.get_Recorder());
            else ToggleRecording(c.get_Recorder());
        };
        // Each recorder toggles on its own state, so F5 with controller 0 recording and controller
        // 1 idle stops the first and starts the second. The other keys name a position in the
        // manager's list, not a controller id.
        if (h.controller < 0) {
            for (InputController* c : manager.GetControllers()) act(*c);
        } else if (InputController* c = manager.GetController(h.controller)) {
            act(*c);
        }
        // Reached even when no controller sits at that position, so the key still counts as the
        // one that acted.
        return static_cast<int>(h.key);
    }
    return 0;
}

void DrawOverlay(InputManager& manager, bool full) {
    const float width = static_cast<float>(Screen::width());
    const std::vector<InputController*> controllers = manager.GetControllers();
    float labelY = 25.0f;
    for (size_t i = 0; i < controllers.size(); ++i) {
        InputRecorder& recorder = controllers[i]->get_Recorder();
        if (recorder.IsIdle()) continue;
        GUI::Label(Rect(width * 0.75f, labelY, width * 0.25f, 25.0f),
                   GUIContent("controller " + std::to_string(i) + (recorder.IsRecording() ? " recording" : " playing")));
        // Advances only for a drawn label, so idle recorders leave no gap: with controllers 0 and
        // 2 busy, the labels sit at 25 and 50.
        labelY += 25.0f;
    }
    if (full) {
        GUI::Label(Rect(10.0f, 10.0f, width * 0.5f, 25.0f),
                   GUIContent("input: " + manager.get_Name() + ", active controller " + std::to_string(manager.get_ActiveId())));
        if (controllers.empty()) {
            GUI::Label(Rect(10.0f, 45.0f, width - 20.0f, kLine), GUIContent("no controllers"));
            // Joysticks the engine reports although none has joined yet; this tells an undetected
            // device from one whose buttons were not pressed.
            const std::vector<std::string> names = Input::GetJoystickNames();
            if (!names.empty()) {
                std::string line = "joysticks:";
                for (const std::string& n : names) line += " [" + n + "]";
                GUI::Label(Rect(10.0f, 45.0f + kLine, width - 20.0f, kLine), GUIContent(line));
            }
        } else {
            // The list is not empty in this branch, so the division is defined. A width of 1920
            // and two controllers give columns at 0 and 960.
            const float columnWidth = width / static_cast<float>(controllers.size());
            // The content colour is shared GUI state, so it is put back before the manager draws
            // its own part.
            const Color saved = GUI::contentColor();
            for (size_t i = 0; i < controllers.size(); ++i) {
                const InputController& c = *controllers[i];
                const float x = columnWidth * static_cast<float>(i);
                float y = 45.0f;
                // The active controller is yellow whatever its position; otherwise the first two
                // are white and later ones grey.
                const Color heading = c.get_Id() == manager.get_ActiveId() ? Color::yellow : i >= 2 ? Color::grey : Color::white;
                auto line = [&](const std::string& text) {
                    GUI::Label(Rect(x, y, columnWidth, kLine), GUIContent(text));
                    y += kLine;
                };
                GUI::set_contentColor(heading);
                line(c.get_Name() + " (id " + std::to_string(c.get_Id()) + ", table " + std::to_string(c.GetBindingTable()) + ")");
                // Replaces the advance made by line(): the values start at 70 instead of 65,
                // leaving a small gap under the heading.
                y = 45.0f + 25.0f;
                GUI::set_contentColor(Color::white);
                for (float v : c.GetRawAxes()) line(StringUtils::ToInvariantString(v));
                for (int key : c.GetPressedKeys()) line(KeyCodeName(KeyCode(key)));
            }
            GUI::set_contentColor(saved);
        }
    }
    manager.DrawGui();
}

}  // namespace InputDiagnostics

// ---- InputOverlay ----

void InputOverlay::OnGUI() {
    if (InputWrapper* wrapper = InputWrapper::Instance()) wrapper->DrawOverlay();
}

// ---- InputTester ----

InputTester::InputTester() = default;
// Defined here because the header only forward-declares InputManager, and unique_ptr needs the
// complete type to delete it.
InputTester::~InputTester() = default;

void InputTester::Awake() {
    logSwitch_ = std::make_unique<ConsoleVariable>(kLogSwitchName, 1);
    manager_ = InputWrapper::CreateInputManager();
    manager_->Initialise();
}

void InputTester::Update() {
    if (!manager_) return;
    // Must come before the edge queries below, which compare the two states this call refreshes.
    manager_->Update();
    // Without a console the switch is unbound and reads 0: the default of 1 is the intent.
    const bool log = logSwitch_->get_IsBound() ? logSwitch_->get_IntValue() > 0 : true;
    if (!log) return;
    for (const InputController* c : manager_->GetControllers()) {
        for (int action = 0; action < kInputActionCount; ++action) {
            if (c->GetButtonDown(InputAction(action))) Debug::Log("input tester: " + InputActionName(action) + " down");
            if (c->GetButtonUp(InputAction(action))) Debug::Log("input tester: " + InputActionName(action) + " up");
        }
    }
}

// ---- AxisMover ----

void AxisMover::Reflect(Reflector& r) {
    Super::Reflect(r);
    // Only the tuning values are registered; input and velocity are working state that Update
    // rewrites.
    r.Field("acceleration", acceleration);
    r.Field("speed", speed);
}

void AxisMover::Update() {
    const float reading = InputWrapper::GetAxisRaw(kAxisName, false);
    const float step = Time::deltaTime() * acceleration;
    const Ref<Transform> t = transform();
    // Readings from -0.01 to 0.01 inclusive count as a released stick.
    if (reading > 0.01f || reading < -0.01f) {
        input = reading;
        velocity = Vector3::Lerp(velocity, t->forward() * input * speed, step);
        t->Translate(velocity, Space::World);
    } else {
        input = 0.0f;
        velocity = Vector3::Lerp(velocity, Vector3::zero, step);
    }
    const Vector3 centre = t->position() + velocity * 5.0f;
    constexpr int kSegments = 8;
    constexpr float kRadius = 0.1f;
    // Eight chords approximate a circle around the point five velocities ahead. Segment 0 spans 0
    // to 45 degrees and segment 7 ends at 360, closing the ring.
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = Mathf::PI * 2.0f * static_cast<float>(i) / kSegments;
        const float a1 = Mathf::PI * 2.0f * static_cast<float>(i + 1) / kSegments;
        Debug::DrawLine(centre + Vector3(std::cos(a0), std::sin(a0), 0.0f) * kRadius,
                        centre + Vector3(std::cos(a1), std::sin(a1), 0.0f) * kRadius, Color::yellow);
    }
}

}  // namespace game
