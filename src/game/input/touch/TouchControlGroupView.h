#pragma once
// One touch layout on screen, and the visuals it is made of. They draw nothing themselves: they
// drive the widget kit's widgets (alpha, relative anchors) and tweens.
//
// TouchPanelVisual: a part of a layout that fades in and out with the tween on its object and
// whose place is its widget's left and bottom anchors (relative to the screen).
// TouchControlGroupView: one layout: the stick, its base (the main visual, shown while a stick
// gesture runs and hidden a moment after the finger lifts), two more visuals and the buttons.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UITweener;
class UIWidget;
}  // namespace kits::widgets

namespace game {

class TouchButtonItem;
class TouchStickWidget;

class TouchPanelVisual : public MonoBehaviour {
    ENGINE_COMPONENT(TouchPanelVisual, MonoBehaviour)
public:
    // Broadcast to the visual's object and its children as it starts to hide (receivers optional).
    static constexpr const char* kHideMessage = "OnTouchVisualHidden";

    void Reflect(Reflector& r) override;

    bool get_IsShown() const { return isShown; }
    void set_IsShown(bool shown) { isShown = shown; }
    bool get_Initialised() const { return initialised; }
    void set_Initialised(bool value) { initialised = value; }

    // Once: fetches the tween and the rect, puts the rect at alpha 0, not shown.
    void EnsureInitialised();
    // Shown: the tween plays forward; hidden: the hide message, then the tween in reverse.
    void Show(bool on, bool force);
    // Every button's highlight by the stick's direction.
    void SelectEntry(int direction);
    void SetAnchors(float x, float y);
    Vector2 GetAnchors() const;
    const std::vector<Ref<TouchButtonItem>>& Items();

    Ref<kits::widgets::UITweener> tween;
    Ref<kits::widgets::UIWidget> rect;

private:
    std::vector<Ref<TouchButtonItem>> items;
    bool isShown = false;
    bool initialised = false;
};

class TouchControlGroupView : public MonoBehaviour {
    ENGINE_COMPONENT(TouchControlGroupView, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    Ref<TouchPanelVisual> get_Visual() const { return mainVisual; }
    Ref<TouchStickWidget> get_Stick() const { return stick; }

    void ShowStick(bool on);
    void UpdateStickRadius();
    void SetAll(bool on, bool force);
    // On: the base shows, the stick's offset is zeroed and the hide timer stops. Off: the knob
    // recentres and the base hides once the timer has run hideDelay.
    void SetActiveState(bool on, bool force);
    void SetSecondVisual(bool on, bool force);
    void SetThirdVisual(bool on, bool force);
    // The base hides at once.
    void HideVisual();
    void SelectEntry(int direction);
    void ApplyStoredValues();
    void SetValuesClamped(float x, float y);
    void AddValuesClamped(float dx, float dy);
    bool get_BasePlaced() const { return basePlaced; }
    void set_BasePlaced(bool placed) { basePlaced = placed; }
    void ClearBasePlaced() { basePlaced = false; }
    bool get_TimerRunning() const { return hideTimer.IsRunning(); }
    void StopTimer() { hideTimer.Stop(); }
    // Every button's per-character mask.
    void ForEachItem(int mask);
    // Every button's UI-element mask; a button that this switches on brings the base back while
    // the touch controller is the active one.
    void HandleTouchItems(int uiMask);
    const std::vector<Ref<TouchButtonItem>>& Items();

    Ref<TouchPanelVisual> mainVisual;
    Ref<TouchPanelVisual> secondVisual;
    Ref<TouchPanelVisual> thirdVisual;
    Ref<TouchStickWidget> stick;
    float restX = 0.15f;
    float maxX = 0.5f;
    float restY = 0.25f;
    float maxY = 0.9f;
    float zoneWidth = 0.5f;
    float zoneHeight = 0.9f;
    float hideDelay = 0.5f;

protected:
    void Awake() override;
    void Update() override;

private:
    Ref<kits::widgets::UIWidget> widget;
    GameTimer hideTimer;
    bool hideForce = false;
    std::vector<Ref<TouchButtonItem>> items;
    bool basePlaced = false;
};

}  // namespace game
