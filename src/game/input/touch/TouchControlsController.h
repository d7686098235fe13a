#pragma once
// The on-screen touch controls of the phone build: one component on the root of a small widget
// hierarchy with its own UI camera. Under it lie the layout groups the player can choose from
// (TouchControlGroupView, one per TouchLayout member, named after it), each with a stick, its
// visuals and its buttons.
//
// The controller owns the shared touch input record that the buttons and the stick write and
// that the touch input controller copies into the game's input every frame; it runs the state
// objects that decide what a touch, a stick move or a button does (normal play, hidden, a modal
// UI open, the girl's targeting); it shows and hides the controls by input device, pause, level
// and zone; and it keeps a per-character button mask so that only the buttons the active
// character can use are enabled.
//
// The scene's widgets call the controller by name: the screen area (OnAreaPressed, ...), the
// sixteen button callbacks (OnPress1, ...) and the stick's (OnStickPressed, ...).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/InterfacePort.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"
#include "game/input/VirtualInputState.h"

namespace kits::widgets {
class UICamera;
}

namespace game {

class TouchControlGroupView;
class TouchControlState;

// The touch layouts of the options. A member's name is the object name of the layout group that
// implements it; the values are what the options store.
enum class TouchLayout : int {
    Standard = 0,
    Compact = 1,
    Pad = 2,
};
constexpr int kTouchLayoutCount = 3;
// The member name of a value; empty for a value that is no member.
std::string TouchLayoutName(int value);

class TouchControlsController : public MonoBehaviour, public IPlatformMessageHandler {
    ENGINE_COMPONENT(TouchControlsController, MonoBehaviour)
public:
    // Handler messages it hears besides the show-controls ones.
    static constexpr int kLayoutRequestedMessage = PlatformMessage::kTouchLayoutRequested;
    static constexpr int kStickResponseMessage = PlatformMessage::kStickResponseSet;
    // get_CurrentStateName without a state.
    static constexpr const char* kNoStateName = "(none)";

    TouchControlsController();
    ~TouchControlsController() override;
    void Reflect(Reflector& r) override;

    // ---- instance operations ----
    // Exit of the current state, then Enter of the new one (a missing one is skipped). The old
    // state lives on until the controller's next update, so that a state may change the state
    // from inside one of its own operations.
    void ChangeState(std::unique_ptr<TouchControlState> next);
    // The visibility is worked out again at the start of the next update; an inactive object is
    // activated (with its rect at alpha 0: the scene's tweens bring it back).
    void ShowControls();
    void SetVisible(bool visible, bool force);
    void SetGroupVisuals(bool main, bool second, bool third, bool force);
    void SelectLayout(int layout);
    void RefreshButtonMask(bool force);
    void ApplyUiMask();
    void RefreshVisibility();
    bool IsGirlControlAllowed() const;
    void ApplyStickResponse(int index);
    void HandleMessage(int message, int value, GameEventArgs* args);
    void Handle(int code, int value, GameEventArgs* payload) override { HandleMessage(code, value, payload); }
    std::string get_CurrentStateName() const;
    bool get_IgnoreScreenTouches() const { return ignoreScreenTouches; }
    void set_IgnoreScreenTouches(bool ignore) { ignoreScreenTouches = ignore; }

    // ---- scene callbacks ----
    // The screen area: the UI kit's last event position goes to the touch operations below.
    void OnAreaPressed();
    void OnAreaDragged();
    void OnAreaReleased();
    void OnScreenTouchBegan(Vector2 position);
    void OnScreenTouchMoved(Vector2 position);
    void OnScreenTouchEnded(Vector2 position);
    void OnGuidedTouchStart();
    void OnGuidedTouchHold();
    void OnPress1();
    void OnRelease1();
    void OnPress2();
    void OnRelease2();
    void OnPress5();
    void OnRelease5();
    void OnPress34();
    void OnRelease34();
    void OnPressLeft();
    void OnReleaseLeft();
    void OnPressRight();
    void OnReleaseRight();
    void OnPressUp();
    void OnReleaseUp();
    void OnPressDown();
    void OnReleaseDown();
    void OnPress16();
    void OnRelease16();
    void OnStickPressed();
    void OnStickReleased();
    void OnStickDragged();

    // ---- class-wide ----
    static VirtualInputState& get_SharedInput();
    static void ResetSharedInput();
    // Presses the id in the shared input for the current frame; the next update releases it.
    // Ids outside 0..25 throw IndexOutOfRangeException.
    static void PressForOneFrame(int id);
    static void PressForOneFrame(InputAction action) { PressForOneFrame(ActionId(action)); }
    static void ReleaseExpiredPresses();
    static int GetPressFrame(int id);
    static void MarkActionActive();
    static void SetActionTarget(float x, float y);
    static Vector2 get_ActionTarget();
    static bool get_ActionActive();
    static void set_ActionActive(bool active);
    static bool get_ActionTargetSet();
    static void set_ActionTargetSet(bool set);
    static void ClearActionTarget();
    static int get_CurrentLayout();
    static void set_CurrentLayout(int layout);
    static int get_RequestedLayout();
    static void set_RequestedLayout(int layout);
    static int get_StickResponse();
    static void set_StickResponse(int value);
    static int get_LastStickResponse();
    static void set_LastStickResponse(int value);
    // Broadcasts message 1001 when the value is not the layout in use.
    static void RequestLayout(int value);
    static void CycleLayoutOption();
    // Broadcasts message 1002 when the value changed.
    static void SetStickResponseOption(int value);
    static void SetGirlControlsAllowed(bool allowed);
    // Parents the object under the UI camera, keeping its world position.
    static void AttachToUiCamera(const Ref<GameObject>& object);
    static Ref<kits::widgets::UICamera> get_UiCamera();

    // ---- what the states and the diagnostics read ----
    TouchControlState* get_State() const { return state.get(); }
    Ref<TouchControlGroupView> get_CurrentGroup() const { return currentGroup; }
    const std::vector<Ref<TouchControlGroupView>>& get_Groups() const { return groups; }
    VirtualInputState& get_PrivateInput() { return privateInput; }
    bool get_Visible() const { return visible; }
    bool get_StickMode() const { return stickMode; }
    void set_StickMode(bool on) { stickMode = on; }
    bool get_AlwaysUseStick() const { return alwaysUseStick; }
    int get_ButtonMask() const { return buttonMask; }
    bool get_GirlControlsAllowed() const { return girlControlsAllowed; }
    bool get_RefreshPending() const { return refreshPending; }
    // The scene's touch controls store the character mode (1 the girl, 2 the fox) and work out
    // their button mask again; without touch controls nothing happens.
    static void SetCharacterMode(int mode);
    int get_CharacterMode() const { return characterMode; }
    // The in-game UI manager, looked up on first use and kept while alive (null without one).
    InterfaceRef<InterfacePort> GetInGameUi();

    // Serialised: the default state turns the stick on at its first update (otherwise the stick
    // is a four-way pad).
    bool alwaysUseStick = true;
    bool ignoreScreenTouches = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Game events, by id (the order in which they are added and removed).
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    // The UI kit's last event position.
    static Vector2 EventPosition();

    std::vector<Ref<TouchControlGroupView>> groups;
    InterfaceRef<InterfacePort> inGameUi;
    VirtualInputState privateInput;
    Ref<TouchControlGroupView> currentGroup;
    bool girlControlsAllowed = false;
    bool stickMode = false;
    bool visible = false;
    std::unique_ptr<TouchControlState> state;
    bool refreshPending = false;
    int buttonMask = 0;

    // States replaced since the last update (one may still be running).
    std::vector<std::unique_ptr<TouchControlState>> retired_;
    EventSubscription events_;
    bool registered_ = false;
    int characterMode = 0;
};

}  // namespace game
