#pragma once
// The immediate-mode GUI, after Unity's GUI: rect-based controls called from OnGUI (and from
// the game's GUI hooks) once per GUI event. Controls react to input events and, on the Repaint
// event, record what they draw in the frame's draw list. The window front end draws that list
// (app/GuiDraw.cpp); headless, tests read it.
//
// A frame's GUI pass (FramePhase::GUI, then OnGUI): for each input event of the frame, a Layout
// event and then the event; finally Layout and Repaint. The draw list is emptied when the pass
// starts, so after a frame it holds exactly that frame's Repaint.
#include <functional>
#include <string>
#include <vector>

#include "engine/gui/GuiEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Geometry.h"
#include "engine/object/Object.h"

namespace engine {

enum class TextAnchor : int {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

struct RectOffset {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
};

struct GUIStyleState {
    Color textColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    // The fill behind the content; clear draws no fill.
    Color background = Color(0.0f, 0.0f, 0.0f, 0.0f);
};

class GUIContent {
public:
    std::string text;
    std::string tooltip;
    Ref<Object> image;

    GUIContent() = default;
    GUIContent(std::string t) : text(std::move(t)) {}  // NOLINT: implicit, as the engine's
    GUIContent(const char* t) : text(t ? t : "") {}    // NOLINT
    GUIContent(std::string t, std::string tip) : text(std::move(t)), tooltip(std::move(tip)) {}

    static const GUIContent none;
};

class GUIStyle {
public:
    std::string name;
    GUIStyleState normal;
    GUIStyleState hover;
    GUIStyleState active;
    GUIStyleState focused;
    GUIStyleState onNormal;  // a toggle that is on
    RectOffset padding;
    RectOffset margin;
    // Pixels; 0 means the renderer's default size.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    float fixedWidth = 0.0f;
    float fixedHeight = 0.0f;

    GUIStyle() = default;
    explicit GUIStyle(std::string styleName) : name(std::move(styleName)) {}

    // The size of one line of text as the default monospaced font sets it.
    static constexpr int kDefaultFontSize = 14;
    float lineHeight() const;
    // Unwrapped size of the content with padding: widest line by line count.
    Vector2 CalcSize(const GUIContent& content) const;

    // A style that draws text and nothing else.
    static GUIStyle& none();
};

// The styles the controls use. Plain data; GUI::skin() is the default skin unless replaced.
class GUISkin {
public:
    GUIStyle box{"box"};
    GUIStyle button{"button"};
    GUIStyle label{"label"};
    GUIStyle textField{"textfield"};
    GUIStyle textArea{"textarea"};
    GUIStyle toggle{"toggle"};
    GUIStyle window{"window"};
    GUIStyle scrollView{"scrollview"};

    // The style called `name` (case-insensitive); the label style when there is none.
    GUIStyle& GetStyle(const std::string& name);
    static GUISkin MakeDefault();
};

// One recorded drawing operation, in screen coordinates.
struct GuiDrawCommand {
    enum class Kind { Rect, Text, Texture };
    Kind kind = Kind::Rect;
    Rect rect;
    // Drawing is cut to this rect (the enclosing window, group or scroll view).
    Rect clip;
    Color color;
    std::string text;
    Ref<Object> texture;
    int depth = 0;
    // The window the command belongs to; -1 outside windows.
    int windowId = -1;
    int fontSize = GUIStyle::kDefaultFontSize;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wordWrap = false;
    // The style that drew it ("label", "button", ...), empty for textures.
    std::string style;
};

enum class FocusType : int { Passive = 0, Keyboard = 1 };

class GUIUtility {
public:
    // Ids are handed out in call order within one event, so one control keeps its id across
    // the events of a frame as long as the calls do not change.
    static int GetControlID(FocusType focus);
    static int hotControl();
    static void set_hotControl(int id);
    static int keyboardControl();
    static void set_keyboardControl(int id);
};

class GUI {
public:
    using WindowFunction = std::function<void(int id)>;

    // Tint multiplied into everything drawn; reset to white at every event.
    static Color color();
    static void set_color(const Color& c);
    static Color backgroundColor();
    static void set_backgroundColor(const Color& c);
    static Color contentColor();
    static void set_contentColor(const Color& c);
    // Lower depth draws on top; reset to 0 at every event.
    static int depth();
    static void set_depth(int d);
    static bool enabled();
    static void set_enabled(bool e);
    // Set by a control whose value changed.
    static bool changed();
    static void set_changed(bool c);
    static GUISkin* skin();
    // Null restores the default skin.
    static void set_skin(GUISkin* skin);

    static void Label(const Rect& position, const GUIContent& content);
    static void Label(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static void Box(const Rect& position, const GUIContent& content);
    static void Box(const Rect& position, const GUIContent& content, const GUIStyle& style);
    // True on the mouse-up that completes a click inside the button.
    static bool Button(const Rect& position, const GUIContent& content);
    static bool Button(const Rect& position, const GUIContent& content, const GUIStyle& style);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content);
    static bool Toggle(const Rect& position, bool value, const GUIContent& content, const GUIStyle& style);
    // maxLength < 0: no limit (in code points).
    static std::string TextField(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextField(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
    static std::string TextArea(const Rect& position, const std::string& text, int maxLength = -1);
    static std::string TextArea(const Rect& position, const std::string& text, int maxLength, const GUIStyle& style);
    static void DrawTexture(const Rect& position, const Ref<Object>& image);

    // Content between Begin and End is placed at viewRect inside position, moved by the scroll
    // position and cut to position. The wheel scrolls while the mouse is over it.
    static Vector2 BeginScrollView(const Rect& position, Vector2 scrollPosition, const Rect& viewRect,
                                   bool alwaysShowHorizontal = false, bool alwaysShowVertical = false);
    static void EndScrollView();
    static void BeginGroup(const Rect& position);
    static void EndGroup();

    // Draws the window frame and title, then calls func(id) with coordinates inside the window.
    // Returns the rect (windows are not dragged here).
    static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& text);
    static Rect Window(int id, const Rect& clientRect, const WindowFunction& func, const GUIContent& text,
                       const GUIStyle& style);
    // The window is drawn above the others.
    static void FocusWindow(int id);
    static void UnfocusWindow();

    static void SetNextControlName(const std::string& name);
    // Gives keyboard focus to the control of that name (from its next appearance on).
    static void FocusControl(const std::string& name);
    // Empty when the focused control has no name.
    static std::string GetNameOfFocusedControl();

    // --- The recorded frame ---
    static const std::vector<GuiDrawCommand>& DrawCommands();
    // The commands in painting order: outside windows by depth (deeper first), then windows,
    // the focused one last; the order of calls is kept among equals.
    static std::vector<GuiDrawCommand> SortedDrawCommands();
    // Texts of the Text commands, in call order (a test helper).
    static std::vector<std::string> DrawnTexts();

    // Engine use: runs the frame's event passes before the final OnGUI (Repaint) pass.
    static void RunEventPasses();
    // Sets up the state for one event; the pass calls it, and so can code that drives OnGUI itself.
    static void BeginEvent(Event* event);
    static void Reset();
};

}  // namespace engine
