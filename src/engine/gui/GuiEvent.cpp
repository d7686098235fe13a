/*
 * Collects key, text, mouse and scroll input and turns it into one batch of GUI events per frame.
 * The Push methods stamp each event with the modifiers and mouse position known at that moment and
 * queue it. SampleFrame, run by the Input phase hook, makes the queue the frame's events and
 * replays them to update the held, down and up key sets and the mouse position. The key queries
 * read only that sampled state, so a push shows up in them after the next SampleFrame.
 */
#include "engine/gui/GuiEvent.h"

#include <bitset>
#include <cstddef>

#include "engine/io/Encoding.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// Enough for every key code up to the joystick buttons.
constexpr std::size_t kKeySlots = 512;
// A front end that stalls (or a test that floods) must not grow the queue without bound.
constexpr std::size_t kMaxPending = 4096;

struct InputState {
    std::vector<Event> pending;
    std::vector<Event> frame;
    std::bitset<kKeySlots> pushHeld;  // as of the last push (for modifiers)
    std::bitset<kKeySlots> held;      // as of the last input phase
    std::bitset<kKeySlots> down;
    std::bitset<kKeySlots> up;
    Vector2 pushMouse;
    Vector2 mouse;
};

InputState& S() {
    static InputState state;
    return state;
}

Event* g_current = nullptr;

bool InRange(int keyCode) { return keyCode >= 0 && static_cast<std::size_t>(keyCode) < kKeySlots; }

void Enqueue(Event e) {
    InputState& s = S();
    const auto& h = s.pushHeld;
    e.shift = h[GuiKey::LeftShift] || h[GuiKey::RightShift];
    e.control = h[GuiKey::LeftControl] || h[GuiKey::RightControl];
    e.alt = h[GuiKey::LeftAlt] || h[GuiKey::RightAlt];
    // A full queue drops the new event and keeps the older ones.
    if (s.pending.size() >= kMaxPending) return;
    s.pending.push_back(e);
}

const bool g_hooks = [] {
    Runtime::AddStaticHook(FramePhase::Input, kHookGuiInput, [] { GuiInput::SampleFrame(); });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetGui, [] { GuiInput::Reset(); });
    return true;
}();

}  // namespace

Event* Event::current() { return g_current; }
void Event::set_current(Event* event) { g_current = event; }

void GuiInput::PushKey(int keyCode, bool down, char32_t character) {
    Event e;
    e.type = down ? EventType::KeyDown : EventType::KeyUp;
    e.keyCode = keyCode;
    e.character = character;
    e.mousePosition = S().pushMouse;
    // Queued before pushHeld changes, so with no other shift key held the press of LeftShift
    // itself carries shift = false and its release carries shift = true.
    Enqueue(e);
    if (InRange(keyCode)) S().pushHeld[static_cast<std::size_t>(keyCode)] = down;
}

void GuiInput::PushText(std::string_view utf8) {
    for (char32_t c : Encoding::DecodeUtf8(utf8)) {
        Event e;
        e.type = EventType::KeyDown;
        e.character = c;
        e.mousePosition = S().pushMouse;
        Enqueue(e);
    }
}

void GuiInput::PushMouse(EventType type, float x, float y, int button) {
    Event e;
    e.type = type;
    e.mousePosition = {x, y};
    // Taken before pushMouse moves on: from (10, 10) to (13, 8) the delta is (3, -2).
    e.delta = e.mousePosition - S().pushMouse;
    e.button = button;
    S().pushMouse = e.mousePosition;
    Enqueue(e);
}

void GuiInput::PushScroll(float dy) {
    Event e;
    e.type = EventType::ScrollWheel;
    e.mousePosition = S().pushMouse;
    e.delta = {0.0f, dy};
    Enqueue(e);
}

bool GuiInput::GetKey(int keyCode) { return InRange(keyCode) && S().held[static_cast<std::size_t>(keyCode)]; }
bool GuiInput::GetKeyDown(int keyCode) { return InRange(keyCode) && S().down[static_cast<std::size_t>(keyCode)]; }
bool GuiInput::GetKeyUp(int keyCode) { return InRange(keyCode) && S().up[static_cast<std::size_t>(keyCode)]; }
Vector2 GuiInput::mousePosition() { return S().mouse; }

void GuiInput::SampleFrame() {
    InputState& s = S();
    // Swapping recycles both vectors' storage; last frame's events land in pending and are cleared
    // there.
    s.frame.swap(s.pending);
    s.pending.clear();
    s.down.reset();
    s.up.reset();
    for (const Event& e : s.frame) {
        if (e.isMouse() || e.type == EventType::ScrollWheel) s.mouse = e.mousePosition;
        // Text events have no key code and stop here, so PushText does not mark a key as down.
        if (!e.isKey() || !InRange(e.keyCode) || e.keyCode == GuiKey::None) continue;
        const auto k = static_cast<std::size_t>(e.keyCode);
        if (e.type == EventType::KeyDown) {
            if (!s.held[k]) s.down[k] = true;  // auto-repeat is not a new press
            s.held[k] = true;
        } else {
            s.held[k] = false;
            // A press and release within one frame leaves held false but both down and up true, so
            // a quick tap is still seen.
            s.up[k] = true;
        }
    }
}

const std::vector<Event>& GuiInput::FrameEvents() { return S().frame; }

void GuiInput::Reset() {
    S() = InputState();
    g_current = nullptr;
}

}  // namespace engine
