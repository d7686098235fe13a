/*
 * Polls the input backend once per frame and answers key, axis, button, mouse and touch queries
 * from that sample. Input::Sample swaps in a fresh InputSample, rebuilds the held key set, derives
 * touches and the simulated mouse, then steps the smoothed key axes. Edges come from comparing
 * held with prevHeld. Axis and button names go through the byName index, which BuildAxes rebuilds
 * when the settings version changes. A reset restores settings and device state but keeps the
 * backend and the settings file path.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

using KeySet = std::bitset<keys::kCount>;

// One settings entry with its button names resolved and its smoothed value.
struct AxisRuntime {
    KeyCode neg = KeyCode::None, pos = KeyCode::None, altNeg = KeyCode::None, altPos = KeyCode::None;
    float value = 0;
};

struct TrackedFinger {
    Vector2 position;
    float lastChange = 0;
    bool endPending = false;  // began and lifted within one poll: report Ended next frame
};

struct InputState {
    std::unique_ptr<InputBackend> backend;
    InputSettings settings;
    std::string settingsFile;
    int builtVersion = -1;
    // Parallel to settings.axes(): the same index means the same entry in both.
    std::vector<AxisRuntime> axes;
    std::unordered_map<std::string, std::vector<size_t>> byName;

    InputSample sample;
    InputSample spareSample;  // the next poll fills it, then the two swap
    KeySet held, prevHeld;
    std::vector<Touch> touches;
    std::unordered_map<int, TrackedFinger> fingers;
    Vector2 mousePosition;
    bool multiTouch = true;
    bool simulateMouse = true;
    bool touchesFromMouse = false;
    bool mouseFingerDown = false;
    bool compensate = false;
};

InputState& S() {
    static InputState s;
    return s;
}

KeyCode ResolveButton(const std::string& name, const std::string& axisName) {
    KeyCode key = KeyCode::None;
    if (!name.empty() && !TryParseKeyInputName(name, key))
        Debug::LogWarning("Input axis " + axisName + ": unknown button name '" + name + "'");
    return key;
}

void BuildAxes() {
    InputState& s = S();
    // Cheap when nothing changed, so queries can call it too and see a table replaced since the
    // last Sample. A rebuild starts every smoothed value at 0 again.
    if (s.builtVersion == s.settings.version()) return;
    s.builtVersion = s.settings.version();
    s.axes.clear();
    s.byName.clear();
    const auto& table = s.settings.axes();
    for (size_t i = 0; i < table.size(); ++i) {
        const InputAxis& a = table[i];
        AxisRuntime r;
        r.neg = ResolveButton(a.negativeButton, a.name);
        r.pos = ResolveButton(a.positiveButton, a.name);
        r.altNeg = ResolveButton(a.altNegativeButton, a.name);
        r.altPos = ResolveButton(a.altPositiveButton, a.name);
        s.axes.push_back(r);
        s.byName[a.name].push_back(i);
    }
}

// None is excluded here, so unset bindings never count as pressed, in Down and Up as well. The
// bitset index is unchecked; callers pass resolved codes or check the range first.
bool Held(KeyCode k) { return k != KeyCode::None && S().held[size_t(k)]; }
bool WasHeld(KeyCode k) { return k != KeyCode::None && S().prevHeld[size_t(k)]; }
bool Down(KeyCode k) { return Held(k) && !WasHeld(k); }
bool Up(KeyCode k) { return !Held(k) && WasHeld(k); }

float KeyTarget(const AxisRuntime& r) {
    float t = 0;
    if (Held(r.pos) || Held(r.altPos)) t += 1;
    if (Held(r.neg) || Held(r.altNeg)) t -= 1;
    return t;
}

float MoveTowards(float v, float target, float step) {
    // Landing exactly on the target avoids overshoot. With sensitivity 3 and a 0.02 s frame the
    // step is 0.06, so 0 reaches 1 on the 17th frame: 16 steps make 0.96 and the last closes the
    // gap.
    if (std::fabs(target - v) <= step) return target;
    return v + (target > v ? step : -step);
}

// Smooths the key axes by their sensitivity and gravity over the frame's real time.
void StepKeyAxes(float dt) {
    InputState& s = S();
    const auto& table = s.settings.axes();
    for (size_t i = 0; i < table.size(); ++i) {
        const InputAxis& a = table[i];
        if (a.type != AxisType::KeyOrMouseButton) continue;
        AxisRuntime& r = s.axes[i];
        const float target = KeyTarget(r);
        if (target != 0) {
            // With snap, a reversal starts from 0: at -0.5 with target 1 and step 0.06, the new
            // value is 0.06 rather than -0.44.
            if (a.snap && r.value != 0 && (r.value > 0) != (target > 0)) r.value = 0;
            r.value = MoveTowards(r.value, target, a.sensitivity * dt);
        } else {
            r.value = MoveTowards(r.value, 0, a.gravity * dt);
        }
    }
}

float JoystickValue(const InputAxis& a) {
    const auto& joys = S().sample.joysticks;
    auto read = [&](size_t slot) {
        if (slot >= joys.size() || joys[slot].name.empty()) return 0.0f;
        float v = joys[slot].axes[a.axis];
        // The dead zone cuts without rescaling: with dead 0.19, a reading of 0.18 gives 0 and 0.2
        // gives 0.2 times the sensitivity.
        return std::fabs(v) < a.dead ? 0.0f : v * a.sensitivity;
    };
    // joyNum counts from 1 and picks one slot; 0 takes the strongest reading of all slots, so -0.8
    // beats 0.5 and stays negative. A missing or unplugged slot reads 0.
    if (a.joyNum > 0) return read(size_t(a.joyNum - 1));
    float best = 0;
    for (size_t j = 0; j < joys.size(); ++j) {
        float v = read(j);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// raw differs only for key axes, where it skips smoothing and the dead zone. invert applies last,
// to every type.
float EntryValue(size_t i, bool raw) {
    InputState& s = S();
    const InputAxis& a = s.settings.axes()[i];
    float v = 0;
    switch (a.type) {
        case AxisType::KeyOrMouseButton:
            v = raw ? KeyTarget(s.axes[i]) : s.axes[i].value;
            if (!raw && std::fabs(v) < a.dead) v = 0;
            break;
        case AxisType::MouseMovement: {
            const Vector2& d = s.sample.mouseDelta;
            // Axis 0 and 1 are mouse motion, 2 is the vertical scroll; any other index gives 0.
            // The deltas already cover one frame, so they are not multiplied by the frame time.
            const float m = a.axis == 0 ? d.x : a.axis == 1 ? d.y : a.axis == 2 ? s.sample.scrollDelta.y : 0.0f;
            v = m * a.sensitivity;
            break;
        }
        case AxisType::JoystickAxis:
            v = JoystickValue(a);
            break;
    }
    return a.invert ? -v : v;
}

const std::vector<size_t>& Entries(const std::string& name, const char* kind) {
    BuildAxes();
    auto it = S().byName.find(name);
    if (it == S().byName.end()) throw ArgumentException(std::string("Input ") + kind + " " + name + " is not setup.");
    return it->second;
}

// Entries sharing a name compete by magnitude: keys at 0.3 and a stick at -0.7 give -0.7. On a tie
// the earlier entry wins.
float AxisQuery(const std::string& name, bool raw) {
    float best = 0;
    for (size_t i : Entries(name, "Axis")) {
        float v = EntryValue(i, raw);
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

template <class Test>
bool ButtonQuery(const std::string& name, Test test) {
    // Only the positive buttons count. The test runs per binding, so pressing a second button of
    // the same name reports Down again while the first is held.
    for (size_t i : Entries(name, "Button")) {
        const AxisRuntime& r = S().axes[i];
        if (test(r.pos) || test(r.altPos)) return true;
    }
    return false;
}

KeyCode NamedKey(const std::string& name) {
    KeyCode key;
    if (!TryParseKeyInputName(name, key)) throw ArgumentException("Input Key named: " + name + " is unknown");
    return key;
}

// Compares this sample's fingers with the tracked ones to give each a phase. next is built apart
// from s.fingers because the loop for vanished fingers still needs the old set.
void BuildTouches() {
    InputState& s = S();
    const float now = Time::unscaledTime();
    std::vector<Touch> out;
    std::unordered_map<int, TrackedFinger> next;
    for (const InputSample::Finger& f : s.sample.fingers) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        auto it = s.fingers.find(f.id);
        if (it == s.fingers.end()) {
            // Began is reported even if the finger is already lifted; endPending then lets the
            // next poll report Ended, so a quick tap still passes through both phases.
            t.phase = TouchPhase::Began;
            if (f.lifted) next[f.id] = {f.position, now, true};
            else next[f.id] = {f.position, now, false};
        } else {
            TrackedFinger& tr = it->second;
            t.deltaPosition = f.position - tr.position;
            t.deltaTime = now - tr.lastChange;
            if (f.lifted) t.phase = f.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
            else if (t.deltaPosition != Vector2::zero) t.phase = TouchPhase::Moved;
            else t.phase = TouchPhase::Stationary;
            // A resting finger keeps its lastChange, so deltaTime grows: last moved at 2.0, it
            // reads 0.1 at 2.1 and 0.2 at 2.2. A lifted finger is not carried over, which ends its
            // tracking.
            if (!f.lifted) next[f.id] = {f.position, t.phase == TouchPhase::Moved ? now : tr.lastChange, false};
        }
        out.push_back(t);
    }
    // Fingers that went away: those that began and lifted in one poll end now; any other
    // that vanished without a lift is reported as canceled.
    for (auto& [fingerId, tr] : s.fingers) {
        const int id = fingerId;  // a lambda may not capture a structured binding everywhere
        bool seen = std::any_of(s.sample.fingers.begin(), s.sample.fingers.end(),
                                [&](const InputSample::Finger& f) { return f.id == id; });
        if (seen) continue;
        Touch t;
        t.fingerId = id;
        t.position = tr.position;
        t.deltaTime = now - tr.lastChange;
        t.phase = tr.endPending ? TouchPhase::Ended : TouchPhase::Canceled;
        out.push_back(t);
    }
    s.fingers = std::move(next);
    // Trimmed only after tracking, so the hidden fingers keep their history if multi-touch is
    // turned back on.
    if (!s.multiTouch && out.size() > 1) out.resize(1);
    s.touches = std::move(out);
}

// With touches from the mouse, the held left button is finger 0; its release lifts the finger
// once. A device that reports fingers of its own keeps them.
void AddMouseFinger() {
    InputState& s = S();
    if (!s.touchesFromMouse || !s.sample.fingers.empty()) {
        s.mouseFingerDown = false;
        return;
    }
    // Read from the raw sample, since s.held is still last frame's and may contain a Mouse0
    // simulated from a touch.
    const bool held = s.sample.keys[size_t(KeyCode::Mouse0)];
    if (!held && !s.mouseFingerDown) return;
    s.sample.fingers.push_back({0, s.sample.mousePosition, !held, false});
    s.mouseFingerDown = held;
}

// The backend object and the settings file path survive a reset. If the file fails to load, the
// defaults set just before stay in force.
void ResetState() {
    InputState& s = S();
    if (s.backend) s.backend->OnReset();
    s.settings = InputSettings();
    std::string error;
    if (!s.settingsFile.empty() && !s.settings.LoadFile(s.settingsFile, &error)) Debug::LogError(error);
    // The new settings object brings its own version counter, which could equal the one last
    // built.
    s.builtVersion = -1;
    s.sample = InputSample{};
    s.held.reset();
    s.prevHeld.reset();
    s.touches.clear();
    s.fingers.clear();
    s.mousePosition = Vector2::zero;
    s.multiTouch = true;
    s.simulateMouse = true;
    s.touchesFromMouse = false;
    s.mouseFingerDown = false;
    s.compensate = false;
}

const bool hooksInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Input, kHookInputDevices, [] { Input::Sample(); });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetInput, [] { ResetState(); });
    return true;
}();

}  // namespace

void Input::Sample() {
    InputState& s = S();
    BuildAxes();
    InputSample& fresh = s.spareSample;
    // spareSample still holds an older frame. Without a backend the cleared sample stands, and all
    // keys read as released.
    fresh.Clear();
    if (s.backend) s.backend->Poll(fresh);
    std::swap(s.sample, fresh);
    AddMouseFinger();

    s.prevHeld = s.held;
    s.held.reset();
    for (int k = 0; k < keys::kFirstJoystick; ++k) s.held[size_t(k)] = s.sample.keys[size_t(k)];
    const size_t joys = std::min<size_t>(s.sample.joysticks.size(), keys::kMaxJoysticks);
    for (size_t j = 0; j < joys; ++j) {
        const auto& joy = s.sample.joysticks[j];
        if (joy.name.empty()) continue;
        for (int b = 0; b < keys::kJoystickButtons; ++b) {
            if (!joy.buttons[size_t(b)]) continue;
            // Each button sets two codes: its own joystick's, numbered from 1, and joystick 0,
            // which stands for any joystick. Button 3 of slot 1 sets (2, 3) and (0, 3).
            s.held[size_t(keys::JoystickButton(int(j) + 1, b))] = true;
            s.held[size_t(keys::JoystickButton(0, b))] = true;
        }
    }
    BuildTouches();
    s.mousePosition = s.sample.mousePosition;
    // The first touch stands in for the left mouse button when asked to.
    if (s.simulateMouse && !s.touches.empty()) {
        const Touch& t = s.touches.front();
        s.mousePosition = t.position;
        // A finishing touch leaves Mouse0 alone, so the button goes up in the frame the touch ends
        // unless the real button is held.
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) s.held[size_t(KeyCode::Mouse0)] = true;
    }
    StepKeyAxes(Time::unscaledDeltaTime());
}

bool Input::GetKey(KeyCode key) { return int(key) >= 0 && int(key) < keys::kCount && Held(key); }
bool Input::GetKeyDown(KeyCode key) { return int(key) >= 0 && int(key) < keys::kCount && Down(key); }
bool Input::GetKeyUp(KeyCode key) { return int(key) >= 0 && int(key) < keys::kCount && Up(key); }
bool Input::GetKey(const std::string& name) { return GetKey(NamedKey(name)); }
bool Input::GetKeyDown(const std::string& name) { return GetKeyDown(NamedKey(name)); }
bool Input::GetKeyUp(const std::string& name) { return GetKeyUp(NamedKey(name)); }
bool Input::anyKey() { return S().held.any(); }
bool Input::anyKeyDown() { return (S().held & ~S().prevHeld).any(); }
const std::string& Input::inputString() { return S().sample.typed; }

float Input::GetAxis(const std::string& axisName) { return AxisQuery(axisName, false); }
float Input::GetAxisRaw(const std::string& axisName) { return AxisQuery(axisName, true); }
bool Input::GetButton(const std::string& name) { return ButtonQuery(name, Held); }
bool Input::GetButtonDown(const std::string& name) { return ButtonQuery(name, Down); }
bool Input::GetButtonUp(const std::string& name) { return ButtonQuery(name, Up); }
void Input::ResetInputAxes() {
    BuildAxes();
    // Only the smoothed values drop to 0; a key still held ramps up again from the next Sample,
    // and GetAxisRaw is unaffected.
    for (AxisRuntime& r : S().axes) r.value = 0;
}

bool Input::IsJoystickConnected(std::string_view name) {
    for (const auto& j : S().sample.joysticks)
        if (j.name == name) return true;
    return false;
}

std::vector<std::string> Input::GetJoystickNames() {
    std::vector<std::string> names;
    for (const auto& j : S().sample.joysticks) names.push_back(j.name);
    return names;
}

Vector3 Input::mousePosition() { return Vector3(S().mousePosition.x, S().mousePosition.y, 0); }
Vector2 Input::mouseScrollDelta() { return S().sample.scrollDelta; }
bool Input::mousePresent() { return S().sample.mousePresent; }
bool Input::GetMouseButton(int b) { return b >= 0 && b <= 6 && Held(KeyCode(keys::kFirstMouse + b)); }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b <= 6 && Down(KeyCode(keys::kFirstMouse + b)); }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b <= 6 && Up(KeyCode(keys::kFirstMouse + b)); }

int Input::touchCount() { return int(S().touches.size()); }
Touch Input::GetTouch(int index) {
    if (index < 0 || index >= touchCount()) throw ArgumentException("Index out of bounds.");
    return S().touches[size_t(index)];
}
const std::vector<Touch>& Input::touches() { return S().touches; }
bool Input::touchSupported() { return true; }
bool Input::multiTouchEnabled() { return S().multiTouch; }
void Input::set_multiTouchEnabled(bool on) { S().multiTouch = on; }
bool Input::simulateMouseWithTouches() { return S().simulateMouse; }
void Input::set_simulateMouseWithTouches(bool on) { S().simulateMouse = on; }
bool Input::touchesFromMouse() { return S().touchesFromMouse; }
void Input::set_touchesFromMouse(bool on) { S().touchesFromMouse = on; }

Vector3 Input::acceleration() { return S().sample.acceleration; }
DeviceOrientation Input::deviceOrientation() { return S().sample.orientation; }
bool Input::compensateSensors() { return S().compensate; }
void Input::set_compensateSensors(bool on) { S().compensate = on; }
const Gyroscope& Input::gyro() { return S().sample.gyro; }

// Takes ownership and destroys the former backend; pointers to it from backend() then dangle. Null
// is allowed and yields empty samples.
void Input::SetBackend(std::unique_ptr<InputBackend> backend) { S().backend = std::move(backend); }
InputBackend* Input::backend() { return S().backend.get(); }
InputSettings& Input::settings() { return S().settings; }

bool Input::UseSettingsFile(const std::string& path, std::string* error) {
    if (path.empty()) {
        S().settingsFile.clear();
        S().settings.SetAxes(InputSettings::Defaults());
        return true;
    }
    // The path is remembered only after a successful load, so a failure keeps both the former
    // table and the former file.
    if (!S().settings.LoadFile(path, error)) return false;
    S().settingsFile = path;
    return true;
}

}  // namespace engine
