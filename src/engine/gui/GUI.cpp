/*
 * Runs the GUI over one shared state. For each input event of the frame the OnGUI list is run
 * twice, for Layout and for the event itself, and a Repaint event is then left set up for the
 * frame's own pass. Controls take an id from a counter that BeginEvent restarts, map their local
 * rect through the top of a frame stack, react to the current event and, on Repaint, append draw
 * commands. Groups, scroll views and windows push onto that stack. Pressed and focused controls
 * are remembered as bare ids, so control calls must keep the same order from event to event.
 */
#include "engine/gui/GUI.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/io/Device.h"
#include "engine/io/Encoding.h"
#include "engine/scene/Runtime.h"

namespace engine {
namespace {

// White is the neutral tint: Mul with it leaves a color unchanged.
const Color kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Where local coordinates land on the screen, and what drawing is cut to.
struct Frame {
    Vector2 offset;
    Rect clip;
};

// Holds two lifetimes side by side. BeginEvent resets the colors, depth, enabled, changed, skin,
// stack, window id, id counter and next name, while hot, keyboard, names, pendingFocus and
// focusedWindow carry over between events and frames until Reset.
struct GuiState {
    Color color = kWhite;
    Color backgroundColor = kWhite;
    Color contentColor = kWhite;
    int depth = 0;
    bool enabled = true;
    bool changed = false;
    GUISkin defaultSkin = GUISkin::MakeDefault();
    // Not owned; null selects defaultSkin. A skin set here must stay alive until the next
    // BeginEvent or set_skin replaces the pointer.
    GUISkin* skin = nullptr;
    std::vector<Frame> stack;
    int windowId = -1;
    // Starts at 1 because 0 means "no control" in hot and keyboard.
    int nextId = 1;
    // The control that took the mouse press, held until the button is released.
    int hot = 0;
    int keyboard = 0;
    std::string nextName;
    // A name that FocusControl could not find yet; GetControlID gives it focus once a control with
    // that name appears.
    std::string pendingFocus;
    std::map<std::string, int> names;
    int focusedWindow = -1;
    std::vector<int> windowOrder;  // first appearance in this frame's Repaint
    std::vector<GuiDrawCommand> commands;
    // The current event is a raw pointer into passEvents, layout or repaint, so these live in the
    // state and not on the stack of RunEventPasses.
    std::vector<Event> passEvents;
    Event layout;
    Event repaint;
};

// Built on first use, so it does not depend on the order in which static objects of different
// files are initialized.
GuiState& S() {
    static GuiState state;
    return state;
}

Rect ScreenRect() {
    return Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// Rects that do not overlap give a zero size, never a negative one: spans 0 to 10 and 20 to 30
// give x0 = 20, x1 = 10 and a width of max(0, -10) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin());
    const float y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax());
    const float y1 = std::min(a.yMax(), b.yMax());
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

Color Mul(const Color& a, const Color& b) { return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a); }

// Pushes a full-screen frame when the stack is empty, so controls work even before the first
// BeginEvent. The reference points into the vector and is invalid after a push, so callers finish
// reading it first.
const Frame& Top() {
    GuiState& s = S();
    if (s.stack.empty()) s.stack.push_back({Vector2(), ScreenRect()});
    return s.stack.back();
}

Rect ToScreen(const Rect& r) {
    const Frame& f = Top();
    return Rect(r.x + f.offset.x, r.y + f.offset.y, r.width, r.height);
}

// Also false when there is no current event, which makes drawing calls outside a pass do nothing.
bool IsRepaint() {
    const Event* e = Event::current();
    return e != nullptr && e->type == EventType::Repaint;
}

// True when the mouse of the event is over the rect and not cut away.
bool MouseOver(const Event& e, const Rect& screenRect) {
    return screenRect.Contains(e.mousePosition) && Top().clip.Contains(e.mousePosition);
}

Rect Padded(const Rect& r, const RectOffset& p) {
    return Rect(r.x + static_cast<float>(p.left), r.y + static_cast<float>(p.top),
                r.width - static_cast<float>(p.left + p.right), r.height - static_cast<float>(p.top + p.bottom));
}

// Stamps the clip, depth and window in force now, overwriting whatever the caller put in those
// fields. Stack and window id must therefore be set before anything is recorded.
void Record(GuiDrawCommand cmd) {
    GuiState& s = S();
    cmd.clip = Top().clip;
    cmd.depth = s.depth;
    cmd.windowId = s.windowId;
    s.commands.push_back(std::move(cmd));
}

void RecordFill(const Rect& screenRect, const Color& fill, const std::string& styleName) {
    // Tests the style's own alpha before tinting, so a clear background adds no command.
    if (fill.a <= 0.0f) return;
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawCommand::Kind::Rect;
    cmd.rect = screenRect;
    cmd.color = Mul(Mul(fill, S().backgroundColor), S().color);
    cmd.style = styleName;
    Record(std::move(cmd));
}

void RecordText(const Rect& screenRect, const std::string& text, const GUIStyle& style, const Color& textColor) {
    if (text.empty()) return;
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawCommand::Kind::Text;
    cmd.rect = screenRect;
    cmd.text = text;
    Color c = Mul(Mul(textColor, S().contentColor), S().color);
    // Disabled controls show their text at half alpha, for example 1.0 becomes 0.5; fills are not
    // dimmed.
    if (!S().enabled) c.a *= 0.5f;
    cmd.color = c;
    cmd.fontSize = style.fontSize > 0 ? style.fontSize : GUIStyle::kDefaultFontSize;
    cmd.alignment = style.alignment;
    cmd.wordWrap = style.wordWrap;
    cmd.style = style.name;
    Record(std::move(cmd));
}

void RecordTexture(const Rect& screenRect, const Ref<Object>& image) {
    if (!image.IsSet()) return;
    GuiDrawCommand cmd;
    cmd.kind = GuiDrawCommand::Kind::Texture;
    cmd.rect = screenRect;
    cmd.texture = image;
    cmd.color = S().color;
    Record(std::move(cmd));
}

// Fill, image and text of a control, in its local rect.
void DrawStyled(const Rect& position, const GUIContent& content, const GUIStyle& style, const GUIStyleState& state) {
    const Rect sr = ToScreen(position);
    RecordFill(sr, state.background, style.name);
    const Rect inner = Padded(sr, style.padding);
    RecordTexture(inner, content.image);
    RecordText(inner, content.text, style, state.textColor);
}

// Covers 0x00 to 0x1F and 0x7F to 0x9F, so keys such as Return or Backspace that arrive with a
// character are not inserted as text and fall through to the key code checks.
bool IsControlChar(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte and cuts there. For bytes
// 61 C3 A9, i goes from 2 to 1 and only 61 remains.
void PopCodePoint(std::string& text) {
    if (text.empty()) return;
    std::size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
}

std::size_t CodePointCount(const std::string& text) {
    std::size_t n = 0;
    // Each code point has exactly one byte that is not a continuation byte, so counting those
    // counts code points: 61 C3 A9 gives 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// Returns the edited text and keeps no copy, so the caller must pass the result back in at the
// next call or the edit is lost.
std::string EditText(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style,
                     bool multiline) {
    GuiState& s = S();
    // Taken before the early return and for every event type, so that the ids of later controls do
    // not shift between events.
    const int id = GUIUtility::GetControlID(FocusType::Keyboard);
    Event* e = Event::current();
    if (e == nullptr) return text;
    std::string result = text;
    const Rect sr = ToScreen(position);
    // Measured before the edit: with maxLength 3, "abc" has no room and "ab" takes one more. A
    // limit of 0 accepts nothing, and text that is already too long is kept, not cut.
    const bool roomFor = maxLength < 0 || CodePointCount(result) < static_cast<std::size_t>(maxLength);
    switch (e->type) {
        case EventType::MouseDown:
            if (s.enabled && MouseOver(*e, sr)) {
                s.keyboard = id;
                e->Use();
            }
            break;
        case EventType::KeyDown:
            if (s.keyboard != id || !s.enabled) break;
            if (e->character != 0 && !IsControlChar(e->character)) {
                if (roomFor) Encoding::AppendUtf8(result, e->character);
                // Consumed even when the text is full, so the key does not reach another control.
                // In a single-line field Return is left unconsumed for other code to handle.
                e->Use();
            } else if (e->keyCode == GuiKey::Backspace) {
                PopCodePoint(result);
                e->Use();
            } else if (multiline && (e->keyCode == GuiKey::Return || e->keyCode == GuiKey::KeypadEnter)) {
                if (roomFor) result.push_back('\n');
                e->Use();
            }
            break;
        case EventType::Repaint:
            DrawStyled(position, GUIContent(result), style, s.keyboard == id ? style.focused : style.normal);
            break;
        default:
            break;
    }
    // Only ever sets the flag; clearing it would hide a change made by an earlier control in the
    // same event.
    if (result != text) s.changed = true;
    return result;
}

// Shared by buttons and toggles: true when a click completed inside.
bool Clickable(int id, const Rect& position) {
    GuiState& s = S();
    Event* e = Event::current();
    if (e == nullptr) return false;
    const Rect sr = ToScreen(position);
    if (e->type == EventType::MouseDown && s.enabled && MouseOver(*e, sr)) {
        // The press only claims the mouse. The id outlives this event because BeginEvent leaves
        // hot alone, and the release is matched against it later.
        s.hot = id;
        e->Use();
    } else if (e->type == EventType::MouseUp && s.hot == id) {
        // Cleared wherever the button is released, so dragging off the control and letting go
        // cancels the click instead of leaving the control pressed.
        s.hot = 0;
        e->Use();
        if (MouseOver(*e, sr)) {
            s.changed = true;
            return true;
        }
    }
    return false;
}

// The value itself carries no information; initializing it registers the hooks at program start.
const bool g_hooks = [] {
    Runtime::AddStaticHook(FramePhase::GUI, kHookGuiEvents, [] { GUI::RunEventPasses(); });
    // Outside the pass there is no current event.
    Runtime::AddStaticHook(FramePhase::Render, kHookGuiEventEnd, [] { Event::set_current(nullptr); });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetGui, [] { GUI::Reset(); });
    return true;
}();

}  // namespace

const GUIContent GUIContent::none;

// Font size plus 3 pixels of spacing: the default 14 gives 17.
float GUIStyle::lineHeight() const { return static_cast<float>((fontSize > 0 ? fontSize : kDefaultFontSize) + 3); }

// Assumes each code point is 0.6 of the font size wide. At size 14 without padding, "ab" and "cde"
// on two lines give 3 * 8.4 = 25.2 by 2 * 17 = 34. Lines start at 1, so empty text is still one
// line high. A positive fixed size replaces the measured one, padding included.
Vector2 GUIStyle::CalcSize(const GUIContent& content) const {
    const float charWidth = static_cast<float>(fontSize > 0 ? fontSize : kDefaultFontSize) * 0.6f;
    std::size_t widest = 0, current = 0, lines = 1;
    for (char32_t c : Encoding::DecodeUtf8(content.text)) {
        if (c == U'\n') {
            ++lines;
            current = 0;
            continue;
        }
        widest = std::max(widest, ++current);
    }
    const float w = static_cast<float>(widest) * charWidth + static_cast<float>(padding.left + padding.right);
    const float h = static_cast<float>(lines) * lineHeight() + static_cast<float>(padding.top + padding.bottom);
    return {fixedWidth > 0.0f ? fixedWidth : w, fixedHeight > 0.0f ? fixedHeight : h};
}

// One shared, mutable object: a change made through the reference is seen by every user of this
// style.
GUIStyle& GUIStyle::none() {
    static GUIStyle style("none");
    return style;
}

// Only the requested name is lowercased, so a style whose own name contains capitals cannot be
// found. The result refers into this skin and is valid as long as the skin is.
GUIStyle& GUISkin::GetStyle(const std::string& name) {
    std::string lower;
    // tolower needs a value in the unsigned char range; a negative char would be undefined
    // behavior.
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (GUIStyle* st : {&box, &button, &label, &textField, &textArea, &toggle, &window, &scrollView})
        if (st->name == lower) return *st;
    return label;
}

GUISkin GUISkin::MakeDefault() {
    GUISkin skin;
    const RectOffset four{4, 4, 4, 4};
    skin.box.normal.background = Color(0.1f, 0.1f, 0.1f, 0.8f);
    skin.box.padding = four;
    skin.box.alignment = TextAnchor::UpperCenter;
    skin.button.normal.background = Color(0.25f, 0.25f, 0.28f, 1.0f);
    skin.button.hover.background = Color(0.32f, 0.32f, 0.36f, 1.0f);
    skin.button.active.background = Color(0.42f, 0.42f, 0.48f, 1.0f);
    skin.button.padding = four;
    skin.button.alignment = TextAnchor::MiddleCenter;
    skin.label.wordWrap = true;
    skin.textField.normal.background = Color(0.05f, 0.05f, 0.05f, 1.0f);
    skin.textField.focused.background = Color(0.08f, 0.08f, 0.12f, 1.0f);
    skin.textField.padding = RectOffset{3, 3, 3, 3};
    skin.textArea = skin.textField;
    // The copy above also brought the name "textfield", which would make GetStyle miss the text
    // area.
    skin.textArea.name = "textarea";
    skin.textArea.wordWrap = true;
    // RectOffset is ordered left, right, top, bottom. The 18 on the left clears the mark, which
    // starts at 1 and is at most 14 wide, so text begins 3 pixels after it.
    skin.toggle.padding = RectOffset{18, 0, 0, 0};
    skin.toggle.onNormal.background = Color(0.0f, 0.0f, 0.0f, 0.0f);
    skin.window.normal.background = Color(0.12f, 0.12f, 0.15f, 0.92f);
    // The top value of 20 also serves as the height of the title text in GUI::Window.
    skin.window.padding = RectOffset{6, 6, 20, 6};
    skin.window.alignment = TextAnchor::UpperCenter;
    return skin;
}

int GUIUtility::GetControlID(FocusType /*focus*/) {
    GuiState& s = S();
    const int id = s.nextId++;
    // The name goes to the first control that asks for an id and is then dropped. Labels and
    // textures take no id, so a name set before one of them passes on to the next control that
    // does.
    if (!s.nextName.empty()) {
        s.names[s.nextName] = id;
        if (s.pendingFocus == s.nextName) {
            s.keyboard = id;
            s.pendingFocus.clear();
        }
        s.nextName.clear();
    }
    return id;
}
int GUIUtility::hotControl() { return S().hot; }
void GUIUtility::set_hotControl(int id) { S().hot = id; }
int GUIUtility::keyboardControl() { return S().keyboard; }
void GUIUtility::set_keyboardControl(int id) { S().keyboard = id; }

Color GUI::color() { return S().color; }
void GUI::set_color(const Color& c) { S().color = c; }
Color GUI::backgroundColor() { return S().backgroundColor; }
void GUI::set_backgroundColor(const Color& c) { S().backgroundColor = c; }
Color GUI::contentColor() { return S().contentColor; }
void GUI::set_contentColor(const Color& c) { S().contentColor = c; }
int GUI::depth() { return S().depth; }
void GUI::set_depth(int d) { S().depth = d; }
bool GUI::enabled() { return S().enabled; }
void GUI::set_enabled(bool e) { S().enabled = e; }
bool GUI::changed() { return S().changed; }
void GUI::set_changed(bool c) { S().changed = c; }
GUISkin* GUI::skin() { return S().skin != nullptr ? S().skin : &S().defaultSkin; }
void GUI::set_skin(GUISkin* skin) { S().skin = skin; }

void GUI::Label(const Rect& position, const GUIContent& content) { Label(position, content, skin()->label); }
void GUI::Label(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    // A label takes no id, so adding or removing one leaves the ids of other controls alone.
    if (IsRepaint()) DrawStyled(position, content, style, style.normal);
}

void GUI::Box(const Rect& position, const GUIContent& content) { Box(position, content, skin()->box); }
void GUI::Box(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    // The id is unused, but it advances the counter, so adding a box shifts the ids after it.
    GUIUtility::GetControlID(FocusType::Passive);
    if (IsRepaint()) DrawStyled(position, content, style, style.normal);
}

bool GUI::Button(const Rect& position, const GUIContent& content) { return Button(position, content, skin()->button); }
bool GUI::Button(const Rect& position, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive);
    const bool clicked = Clickable(id, position);
    if (IsRepaint()) {
        const Event& e = *Event::current();
        const bool over = MouseOver(e, ToScreen(position));
        // Pressed outranks hovered, so a held button keeps its active look even when the mouse
        // leaves it.
        DrawStyled(position, content, style, S().hot == id ? style.active : over ? style.hover : style.normal);
    }
    return clicked;
}

bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content) {
    return Toggle(position, value, content, skin()->toggle);
}
bool GUI::Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style) {
    const int id = GUIUtility::GetControlID(FocusType::Passive);
    // The flipped value is returned during the mouse-up event itself; the caller stores it and
    // passes it in on the later Repaint.
    const bool result = Clickable(id, position) ? !value : value;
    if (IsRepaint()) {
        const Rect sr = ToScreen(position);
        const float mark = std::min(14.0f, sr.height);
        // Centers the square vertically: a height of 20 gives a mark of 14 placed 3 pixels down,
        // and the inner "on" square is 14 - 6 = 8 wide.
        const Rect markRect(sr.x + 1.0f, sr.y + (sr.height - mark) * 0.5f, mark, mark);
        RecordFill(markRect, Color(0.05f, 0.05f, 0.05f, 1.0f), style.name);
        if (result) RecordFill(Padded(markRect, RectOffset{3, 3, 3, 3}), Color(0.85f, 0.85f, 0.85f, 1.0f), style.name);
        // Comes after the mark, so a style with an opaque background would paint over it; the
        // default toggle backgrounds are clear.
        DrawStyled(position, content, style, result ? style.onNormal : style.normal);
    }
    return result;
}

std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength) {
    return TextField(position, text, maxLength, skin()->textField);
}
std::string GUI::TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
    return EditText(position, text, maxLength, style, false);
}
std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength) {
    return TextArea(position, text, maxLength, skin()->textArea);
}
std::string GUI::TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style) {
    return EditText(position, text, maxLength, style, true);
}

void GUI::DrawTexture(const Rect& position, const Ref<Object>& image) {
    if (IsRepaint()) RecordTexture(ToScreen(position), image);
}

// Like the text fields, keeps no state: the caller must store the returned position and pass it
// back for scrolling to persist.
Vector2 GUI::BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                             bool /*alwaysShowHorizontal*/, bool /*alwaysShowVertical*/) {
    GUIUtility::GetControlID(FocusType::Passive);
    const Rect sr = ToScreen(position);
    Event* e = Event::current();
    constexpr float kLinePixels = 20.0f;
    if (e != nullptr && e->type == EventType::ScrollWheel && MouseOver(*e, sr)) {
        scrollPosition.y += e->delta.y * kLinePixels;
        e->Use();
    }
    scrollPosition.x = std::clamp(scrollPosition.x, 0.0f, std::max(0.0f, viewRect.width - position.width));
    // Runs on every event, so an out-of-range position from the caller is corrected too. A view
    // 300 high in an area 100 high scrolls from 0 to 200; a view smaller than the area stays at 0.
    scrollPosition.y = std::clamp(scrollPosition.y, 0.0f, std::max(0.0f, viewRect.height - position.height));
    if (IsRepaint()) RecordFill(sr, skin()->scrollView.normal.background, "scrollview");
    // Intersecting with the enclosing clip keeps nested views from drawing or taking clicks
    // outside their parent. It is computed before the push because Top() would then be the new
    // frame.
    const Rect clip = Intersect(Top().clip, sr);
    // Maps view coordinates to the screen: with the area at y = 10, the view starting at 0 and a
    // scroll of 40, content at y = 50 lands at 10 - 40 + 50 = 20.
    S().stack.push_back({Vector2(sr.x - scrollPosition.x - viewRect.x, sr.y - scrollPosition.y - viewRect.y), clip});
    return scrollPosition;
}

void GUI::EndScrollView() {
    // The bottom frame is never popped, so one End too many at the outer level does no harm to the
    // screen mapping.
    if (S().stack.size() > 1) S().stack.pop_back();
}

void GUI::BeginGroup(const Rect& position) {
    const Rect sr = ToScreen(position);
    const Rect clip = Intersect(Top().clip, sr);
    S().stack.push_back({Vector2(sr.x, sr.y), clip});
}

void GUI::EndGroup() { EndScrollView(); }

Rect GUI::Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& text) {
    return Window(id, clientRect, func, text, skin()->window);
}

Rect GUI::Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& text,
                 const GUIStyle& style) {
    GuiState& s = S();
    Event* e = Event::current();
    if (e == nullptr) return clientRect;
    // Windows sit on the screen, whatever group the call is made in.
    s.stack.push_back({Vector2(), ScreenRect()});
    const int outerWindow = s.windowId;
    s.windowId = id;
    // Does not consume the press, so controls inside the window still receive it when func runs
    // below.
    if (e->type == EventType::MouseDown && MouseOver(*e, clientRect)) s.focusedWindow = id;
    if (e->type == EventType::Repaint) {
        // A window called twice in one Repaint keeps its first place in the order.
        if (std::find(s.windowOrder.begin(), s.windowOrder.end(), id) == s.windowOrder.end())
            s.windowOrder.push_back(id);
        RecordFill(clientRect, style.normal.background, style.name);
        const Rect title(clientRect.x, clientRect.y + 2.0f, clientRect.width, static_cast<float>(style.padding.top));
        // Copied so that the title can be centered without changing the caller's style.
        GUIStyle titleStyle = style;
        titleStyle.alignment = TextAnchor::UpperCenter;
        RecordText(title, text.text, titleStyle, style.normal.textColor);
    }
    // From here coordinates are relative to the window's corner, and the clip is the whole window,
    // title included.
    s.stack.push_back({Vector2(clientRect.x, clientRect.y), Intersect(ScreenRect(), clientRect)});
    const std::size_t depthOfStack = s.stack.size();
    auto restore = [&] {
        // A window function that forgot an End call must not leave its frames behind.
        s.stack.resize(depthOfStack - 2);
        s.windowId = outerWindow;
    };
    try {
        if (func) func(id);
    } catch (...) {
        restore();
        // Passed on after the cleanup, so the caller still sees the failure but later controls are
        // not placed or tagged as part of this window.
        throw;
    }
    restore();
    return clientRect;
}

void GUI::FocusWindow(int id) { S().focusedWindow = id; }
void GUI::UnfocusWindow() { S().focusedWindow = -1; }

void GUI::SetNextControlName(const std::string& name) { S().nextName = name; }

// A name seen before takes focus at once through its last known id. An unknown name waits in
// pendingFocus, and an empty one removes the focus.
void GUI::FocusControl(const std::string& name) {
    GuiState& s = S();
    const auto it = s.names.find(name);
    if (it != s.names.end()) s.keyboard = it->second;
    else if (name.empty()) s.keyboard = 0;
    else s.pendingFocus = name;
}

std::string GUI::GetNameOfFocusedControl() {
    const GuiState& s = S();
    if (s.keyboard == 0) return {};
    for (const auto& [name, id] : s.names)
        if (id == s.keyboard) return name;
    return {};
}

// Refers to the live list, which the next RunEventPasses or Reset empties; copy it to keep a
// frame.
const std::vector<GuiDrawCommand>& GUI::DrawCommands() { return S().commands; }

// Sorts a copy, so DrawCommands keeps call order. With window order 7, 3 and window 7 focused,
// outside commands rank 0, window 3 ranks 2 and window 7 ranks 3. Depth is compared only between
// equal ranks, so it cannot lift a command out of its window.
std::vector<GuiDrawCommand> GUI::SortedDrawCommands() {
    const GuiState& s = S();
    auto rank = [&s](const GuiDrawCommand& c) {
        // A window with a negative id is ranked with the commands outside windows.
        if (c.windowId < 0) return 0;
        if (c.windowId == s.focusedWindow) return static_cast<int>(s.windowOrder.size()) + 1;
        const auto it = std::find(s.windowOrder.begin(), s.windowOrder.end(), c.windowId);
        return static_cast<int>(it - s.windowOrder.begin()) + 1;
    };
    std::vector<GuiDrawCommand> sorted = s.commands;
    // The sort has to be stable: a control records its fill before its text at the same rank and
    // depth, and swapping them would hide the text.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const GuiDrawCommand& a, const GuiDrawCommand& b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        return a.depth > b.depth;
    });
    return sorted;
}

std::vector<std::string> GUI::DrawnTexts() {
    std::vector<std::string> texts;
    for (const GuiDrawCommand& c : S().commands)
        if (c.kind == GuiDrawCommand::Kind::Text) texts.push_back(c.text);
    return texts;
}

// Stores the pointer, not a copy, so the event must outlive the pass that uses it. Code that
// drives OnGUI itself must call this before each run, or ids continue from the previous one and no
// longer match.
void GUI::BeginEvent(Event* event) {
    GuiState& s = S();
    Event::set_current(event);
    s.color = s.backgroundColor = s.contentColor = kWhite;
    s.depth = 0;
    s.enabled = true;
    s.changed = false;
    s.skin = nullptr;
    s.stack.clear();
    s.stack.push_back({Vector2(), ScreenRect()});
    s.windowId = -1;
    s.nextId = 1;
    s.nextName.clear();
}

// With two input events this runs OnGUI 2 * 2 + 1 = 5 times, and the frame's own Repaint pass
// makes 6.
void GUI::RunEventPasses() {
    GuiState& s = S();
    s.commands.clear();
    s.windowOrder.clear();
    s.passEvents = GuiInput::FrameEvents();
    Runtime& rt = Runtime::Get();
    const Vector2 mouse = GuiInput::mousePosition();
    for (Event& e : s.passEvents) {
        // A fresh event each time, so nothing a handler did to the previous Layout event carries
        // over.
        s.layout = Event();
        s.layout.type = EventType::Layout;
        s.layout.mousePosition = e.mousePosition;
        BeginEvent(&s.layout);
        rt.RunList(Runtime::kOnGUI);
        BeginEvent(&e);
        rt.RunList(Runtime::kOnGUI);
    }
    s.layout = Event();
    s.layout.type = EventType::Layout;
    s.layout.mousePosition = mouse;
    BeginEvent(&s.layout);
    rt.RunList(Runtime::kOnGUI);
    // The frame's own OnGUI pass, right after the hooks, is the Repaint.
    s.repaint = Event();
    s.repaint.type = EventType::Repaint;
    s.repaint.mousePosition = mouse;
    BeginEvent(&s.repaint);
}

void GUI::Reset() {
    // Also rebuilds the default skin, discarding edits made to it through GUI::skin().
    S() = GuiState();
    // The current event may point into the state just replaced, so it is cleared as well.
    Event::set_current(nullptr);
}

}  // namespace engine
