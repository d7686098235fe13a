#pragma once
// Scrolling. A UIScrollView sits on a clipped panel and moves the panel's content: moving the
// panel's transform by d and its clip offset by -d keeps the clip region still on screen while
// the content slides. Drags (sent by UIDragScrollView on the content's touchable widgets) move
// the content along the allowed axes; on release the content keeps its momentum (decaying on
// unscaled time) and, when restricted, springs back inside the view. SpringPanel moves a
// panel that way to a target position; UICenterOnChild springs a scroll view so that one of
// its own children sits at the view's centre.
#include "engine/math/Geometry.h"
#include "engine/object/Delegate.h"
#include "kits/widgets/UIPanel.h"

namespace kits::widgets {

class UIScrollBar;

enum class ScrollMovement : int { Horizontal = 0, Vertical = 1, Unrestricted = 2 };
enum class DragEffect : int { None = 0, Momentum = 1, MomentumAndSpring = 2 };

class UIScrollView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIScrollView, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;

    ScrollMovement movement = ScrollMovement::Horizontal;
    DragEffect dragEffect = DragEffect::MomentumAndSpring;
    bool restrictWithinPanel = true;
    bool disableDragIfFits = false;
    // How much of the drag speed carries on after release (35 is a natural feel).
    float momentumAmount = 35.0f;
    // Units scrolled per wheel step, as a share of the view.
    float scrollWheelFactor = 0.25f;
    Ref<UIScrollBar> horizontalScrollBar;
    Ref<UIScrollBar> verticalScrollBar;

    engine::Delegate<void()> onDragStarted, onDragFinished, onMomentumMove, onStoppedMoving;

    Ref<UIPanel> panel() const { return GetComponent<UIPanel>(); }
    // The content's box in the panel's space.
    engine::Bounds bounds() const;
    bool isDragging() const { return pressed_ && dragged_; }
    Vector3 currentMomentum() const { return momentum_; }
    void set_currentMomentum(const Vector3& m) { momentum_ = m; }
    bool canMoveHorizontally() const { return movement != ScrollMovement::Vertical; }
    bool canMoveVertically() const { return movement != ScrollMovement::Horizontal; }
    // Whether the content is larger than the view along a movable axis.
    bool shouldMove() const;

    // What a drag area forwards from the event camera.
    void Press(bool pressed);
    void Drag(const Vector2& screenDelta);
    void Scroll(float delta);

    // Moves the content by `relative` (panel units, the panel's parent space).
    void MoveRelative(const Vector3& relative);
    // Moves it so that it lies inside the view; false when it already did.
    bool RestrictWithinBounds(bool instant);
    // Puts the content at a fraction of its scroll range on each axis (0 = left / top).
    void SetDragAmount(float x, float y, bool updateScrollbars = true);
    void ResetPosition();
    // Puts the scroll bars in line with the content.
    void UpdateScrollbars();

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnScrollBarChanged();
    bool pressed_ = false;
    bool dragged_ = false;
    bool moving_ = false;
    bool ignoreBars_ = false;
    Vector3 momentum_;
};

// Forwards presses, drags and wheel turns on its object to a scroll view (the nearest above
// when unset). Its widget takes touches.
class UIDragScrollView : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UIDragScrollView, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;
    Ref<UIScrollView> scrollView;
    void OnPress(bool pressed);
    void OnDrag(Vector2 delta);
    void OnScroll(float delta);

protected:
    void Awake() override;
};

class SpringPanel : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SpringPanel, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;
    // The panel's local position to reach.
    Vector3 target;
    // Higher is faster: each frame the distance shrinks by the factor exp(-strength * dt).
    float strength = 10.0f;
    // Runs once when the target is reached.
    engine::Delegate<void()> onFinished;

    // Finds (or adds) the spring on the panel's object and starts it toward `position`.
    static Ref<SpringPanel> Begin(const Ref<engine::GameObject>& go, const Vector3& position, float strength);

protected:
    void Update() override;
};

class UICenterOnChild : public engine::MonoBehaviour {
    ENGINE_COMPONENT(UICenterOnChild, engine::MonoBehaviour)
public:
    void Reflect(engine::Reflector& r) override;
    float springStrength = 8.0f;
    // Called with the child that is being centred.
    engine::Delegate<void(Ref<engine::GameObject>)> onCenter;
    // Given to the spring of each centring: runs when the movement ends.
    engine::Delegate<void()> onFinished;

    Ref<engine::GameObject> centeredObject() const { return centered_; }
    // Centres on the child nearest to the view's centre.
    void Recenter();
    // Springs the scroll view so that the target (a child of this object, or any transform in
    // the panel) sits at the view's centre.
    void CenterOn(const Ref<engine::Transform>& target);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Ref<UIScrollView> ScrollView() const;
    Ref<engine::GameObject> centered_;
    engine::Delegate<void()>::Handler dragHook_;
    Ref<UIScrollView> hooked_;
};

}  // namespace kits::widgets
