#pragma once
// A scroll view that shows its content one page at a time and always comes to rest on a page.
// The content is laid out by a SnappingLayoutGroup, whose children carrying a SnapPageItem are
// the pages. A drag or flick coasts on the view's inertia until it is slow enough, then eases
// onto the nearest page (or the next one the flick was heading for); code, buttons and sliders
// step or scroll to a page. With wrap-around on, stepping past an end moves the far-end page to
// the near end, so stepping never stops. Times are unscaled: the view also runs while paused.
#include <vector>

#include "engine/object/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UnityEvent.h"
#include "game/core/Prelude.h"

namespace game {

class SnappingScrollRect;

// One page of a snapping view: told when it becomes and stops being the current page, and
// scrolls the view to itself when clicked.
class SnapPageItem : public MonoBehaviour, public IPointerClickHandler, public IPointerDownHandler {
    ENGINE_COMPONENT(SnapPageItem, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    virtual bool get_IsCurrent() const { return isCurrent; }
    virtual void set_IsCurrent(bool current) { isCurrent = current; }
    virtual void OnBecameCurrent() { isCurrent = true; }
    virtual void OnLostCurrent() { isCurrent = false; }
    virtual void OnPressed() {}
    // Unless already current, scrolls the view here (the sibling index is the page index).
    virtual void OnClicked();

    void OnPointerClick(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;

    Ref<SnappingScrollRect> scrollView;
    bool isCurrent = false;

protected:
    void Awake() override;
};

// The content's layout: lays the children out along one axis and keeps the list of pages
// with their positions, rebuilt after every layout pass and every recycling move.
class SnappingLayoutGroup : public HorizontalOrVerticalLayoutGroup {
    ENGINE_COMPONENT(SnappingLayoutGroup, HorizontalOrVerticalLayoutGroup)
public:
    void Reflect(Reflector& r) override;

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

    void RebuildPages();
    // The page whose position is nearest to a page coordinate; ties keep the lower index,
    // no pages give 0.
    int NearestPage(float position) const;
    int NearestPageToOwnPosition() const;
    void MoveLastToFront();
    void MoveFirstToBack();
    // Along the axis, signed so that positions rise along the child list.
    float PagePosition(const Ref<RectTransform>& child) const;

    int get_Orientation() const { return orientation; }
    const std::vector<Ref<SnapPageItem>>& get_Pages() const { return pages; }
    const std::vector<float>& get_PagePositions() const { return pagePositions; }
    UnityEvent<>& get_OnLayoutChanged() { return onLayoutChanged; }
    void set_OnLayoutChanged(const UnityEvent<>& e) { onLayoutChanged = e; }

    int orientation = 0;  // 0 horizontal, 1 vertical
    UnityEvent<> onLayoutChanged;
    std::vector<Ref<SnapPageItem>> pages;
    std::vector<float> pagePositions;

private:
    bool vertical() const { return orientation != 0; }
};

enum class ScrollState : int { Initial = 0, Idle = 1, Dragging = 2, Coasting = 3, Animating = 4 };

class SnappingScrollRect : public ScrollRect {
    ENGINE_COMPONENT(SnappingScrollRect, ScrollRect)
public:
    void Reflect(Reflector& r) override;

    void ScrollToPage(int index, float duration);
    void ScrollToPage(int index) { ScrollToPage(index, scrollDuration); }
    // Shows the page at the next update, without animation.
    void JumpToPage(int index);
    void SnapToStartPage() { ScrollToPage(startPage, 0.0f); }
    void NextPage();
    void PreviousPage();

    Ref<SnapPageItem> CurrentPageItem() const { return PageAt(currentPage); }
    Ref<SnapPageItem> PreviousPageItem() const { return PageAt(previousPage); }
    int PageCount() const;
    ScrollState State() const { return state; }
    int CurrentPage() const { return currentPage; }
    bool IsVertical() const;
    float get_ScrollDuration() const { return scrollDuration; }

    UnityEvent<int>& get_OnPageChanged() { return onPageChanged; }
    void set_OnPageChanged(const UnityEvent<int>& e) { onPageChanged = e; }
    UnityEvent<Ref<SnapPageItem>>& get_OnPageSettled() { return onPageSettled; }
    void set_OnPageSettled(const UnityEvent<Ref<SnapPageItem>>& e) { onPageSettled = e; }
    UnityEvent<>& get_OnScrollStarted() { return onScrollStarted; }
    void set_OnScrollStarted(const UnityEvent<>& e) { onScrollStarted = e; }

    void OnBeginDrag(PointerEventData& eventData) override;
    void OnEndDrag(PointerEventData& eventData) override;

    Ref<SnappingLayoutGroup> pageLayout;
    float swipeSpeedFactor = 4.0f;  // view sizes per second
    float scrollDuration = 0.2f;
    UnityEvent<int> onPageChanged;
    UnityEvent<Ref<SnapPageItem>> onPageSettled;
    UnityEvent<> onScrollStarted;
    bool wrapAround = false;
    Ref<RectTransform> viewRect;
    Vector2 animStart;
    Vector2 animDelta;
    float animElapsed = 0.0f;
    ScrollState state = ScrollState::Initial;
    int currentPage = 0;
    int previousPage = -1;
    int startPage = 0;
    float animDuration = 0.0f;
    Vector2 dragStartPosition;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    int axis() const { return IsVertical() ? 1 : 0; }
    float ContentCoordinate() const;
    float PageCoordinateOf(float contentCoordinate) const { return IsVertical() ? contentCoordinate : -contentCoordinate; }
    float ContentCoordinateOf(float pagePosition) const { return IsVertical() ? pagePosition : -pagePosition; }
    float SwipeSpeed() const;
    int PositionCount() const;
    float PositionAt(int index) const;
    Ref<SnapPageItem> PageAt(int index) const;
    void StartScrollTo(float target, float duration);
    // Moves the content at once, without a scroll, to show the page position at `index`.
    void PlaceAt(int index);
    void ReleaseStep();
    void AnimationStep();
    void NotifyPageChange();
};

}  // namespace game
