/*
 * Moves a scroll view's content so that it rests on a page, using page positions cached by the
 * layout group. Each layout pass rebuilds that cache; LateUpdate then finds the nearest page, runs
 * one step for the current state and reports a page change. Dragging leads to Coasting, then
 * Animating, then Idle, while a scroll request enters Animating directly. Page positions rise
 * along the child list, whereas the content's horizontal coordinate has the opposite sign, so
 * values are converted between the two before they are compared or applied.
 */
#include "game/ui/widgets/SnappingScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/core/Easing.h"

namespace game {

// ---- SnapPageItem --------------------------------------------------------------------------

void SnapPageItem::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("scrollView", scrollView);
    r.Field("isCurrent", isCurrent);
}

void SnapPageItem::Awake() {
    scrollView = GetComponentInParent<SnappingScrollRect>();
    if (!scrollView)
        throw InvalidOperationException("SnapPageItem '" + gameObject()->name() + "' has no SnappingScrollRect above it");
}

void SnapPageItem::OnClicked() {
    // isCurrent is set by the view's page notifications, so a click on the page in view starts no
    // scroll.
    if (isCurrent) return;
    scrollView->ScrollToPage(transform()->GetSiblingIndex(), scrollView->scrollDuration);
}

void SnapPageItem::OnPointerClick(PointerEventData&) {
    // The release that ends a drag is no click on a page.
    if (scrollView && scrollView->State() == ScrollState::Dragging) return;
    OnClicked();
}

void SnapPageItem::OnPointerDown(PointerEventData&) { OnPressed(); }

// ---- SnappingLayoutGroup -------------------------------------------------------------------

void SnappingLayoutGroup::Reflect(Reflector& r) {
    HorizontalOrVerticalLayoutGroup::Reflect(r);
    r.Field("orientation", orientation);
    r.Field("onLayoutChanged", onLayoutChanged);
}

void SnappingLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, vertical());
}

void SnappingLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, vertical()); }

void SnappingLayoutGroup::SetLayoutHorizontal() {
    SetChildrenAlongAxis(0, vertical());
    // Pages are rebuilt after the children are placed and before the event, so listeners read
    // positions from this pass.
    RebuildPages();
    onLayoutChanged.Invoke();
}

void SnappingLayoutGroup::SetLayoutVertical() {
    SetChildrenAlongAxis(1, vertical());
    RebuildPages();
    onLayoutChanged.Invoke();
}

float SnappingLayoutGroup::PagePosition(const Ref<RectTransform>& child) const {
    const Vector3 local = child->transform()->localPosition();
    // Children further down have a lower y, so it is negated: y of -200 gives position 200,
    // keeping the list ascending for the binary search in NearestPage.
    return vertical() ? -local.y : local.x;
}

void SnappingLayoutGroup::RebuildPages() {
    // Both lists are filled in pairs, so one index serves page and position alike. Children
    // without a SnapPageItem take no index.
    pages.clear();
    pagePositions.clear();
    for (const Ref<RectTransform>& child : rectChildren()) {
        if (!child) continue;
        Ref<SnapPageItem> page = child->gameObject()->GetComponent<SnapPageItem>();
        if (!page) continue;
        pages.push_back(page);
        pagePositions.push_back(PagePosition(child));
    }
}

int SnappingLayoutGroup::NearestPage(float position) const {
    if (pagePositions.empty()) return 0;
    // Finds the last page at or before the position, then compares it with its successor. With
    // pages at 0, 100 and 200, position 130 starts at index 1 and stays (30 against 70), 170 moves
    // on to 2, and 150 is a tie that stays at 1.
    const auto it = std::lower_bound(pagePositions.begin(), pagePositions.end(), position);
    int i = 0;
    if (it != pagePositions.end() && *it == position) {
        i = int(it - pagePositions.begin());
    } else {
        const int k = int(it - pagePositions.begin());
        i = k == 0 ? 0 : k - 1;
    }
    if (i + 1 < int(pagePositions.size()) &&
        std::fabs(pagePositions[i] - position) > std::fabs(pagePositions[i + 1] - position))
        ++i;
    return i;
}

int SnappingLayoutGroup::NearestPageToOwnPosition() const { return NearestPage(-rectTransform()->anchoredPosition().x); }

void SnappingLayoutGroup::MoveLastToFront() {
    if (pages.empty()) return;
    pages.back()->transform()->SetAsFirstSibling();
    RebuildPages();
}

void SnappingLayoutGroup::MoveFirstToBack() {
    if (pages.empty()) return;
    pages.front()->transform()->SetAsLastSibling();
    RebuildPages();
}

// ---- SnappingScrollRect --------------------------------------------------------------------

void SnappingScrollRect::Reflect(Reflector& r) {
    ScrollRect::Reflect(r);
    r.Field("pageLayout", pageLayout);
    r.Field("swipeSpeedFactor", swipeSpeedFactor);
    r.Field("scrollDuration", scrollDuration);
    r.Field("onPageChanged", onPageChanged);
    r.Field("onPageSettled", onPageSettled);
    r.Field("onScrollStarted", onScrollStarted);
    r.Field("wrapAround", wrapAround);
    r.Field("startPage", startPage);
    r.Method("NextPage", &SnappingScrollRect::NextPage);
    r.Method("PreviousPage", &SnappingScrollRect::PreviousPage);
    r.Method("JumpToPage", &SnappingScrollRect::JumpToPage);
}

void SnappingScrollRect::Awake() {
    ScrollRect::Awake();
    viewRect = rectTransform();
}

void SnappingScrollRect::Start() {
    ScrollRect::Start();
    // The pages are known once the content has been laid out.
    EnsureLayoutHasRebuilt();
    SnapToStartPage();
}

bool SnappingScrollRect::IsVertical() const { return pageLayout && pageLayout->orientation != 0; }

int SnappingScrollRect::PageCount() const { return pageLayout ? int(pageLayout->pages.size()) : 0; }

int SnappingScrollRect::PositionCount() const { return pageLayout ? int(pageLayout->pagePositions.size()) : 0; }

// No range check here: callers must test the index against PositionCount first, which also covers
// a missing layout.
float SnappingScrollRect::PositionAt(int index) const { return pageLayout->pagePositions[size_t(index)]; }

Ref<SnapPageItem> SnappingScrollRect::PageAt(int index) const {
    // An index out of range gives an empty reference; previousPage relies on this while it is
    // still -1.
    if (!pageLayout || index < 0 || index >= int(pageLayout->pages.size())) return {};
    return pageLayout->pages[size_t(index)];
}

float SnappingScrollRect::ContentCoordinate() const { return content()->anchoredPosition()[axis()]; }

float SnappingScrollRect::SwipeSpeed() const {
    const Rect r = viewRect ? viewRect->rect() : rectTransform()->rect();
    // With the factor at 4 and a view 500 wide this is 2000 units per second. It serves both as
    // the limit below which coasting ends and as the speed of the final glide.
    return swipeSpeedFactor * (IsVertical() ? r.height : r.width);
}

void SnappingScrollRect::StartScrollTo(float target, float duration) {
    // Leftover inertia would otherwise go on moving the content against the animation.
    set_velocity(Vector2::zero);
    state = ScrollState::Animating;
    animElapsed = 0.0f;
    animDuration = duration;
    Vector2 position = content()->anchoredPosition();
    position[axis()] = target;
    if (duration > 0.0f) {
        animStart = content()->anchoredPosition();
        animDelta = position - animStart;
        onScrollStarted.Invoke();
    } else {
        // A zero or negative duration places the content now and raises no start event. The state
        // is still Animating, so the next AnimationStep lands on the same spot and raises
        // onPageSettled.
        content()->set_anchoredPosition(position);
        animStart = position;
        animDelta = Vector2::zero;
    }
}

void SnappingScrollRect::ScrollToPage(int index, float duration) {
    // Out-of-range requests are ignored without touching the state. Stepping past an end without
    // wrap-around therefore does nothing, and a start page requested before any pages exist stays
    // in Initial and is tried again at the next update.
    if (index < 0 || index >= PositionCount()) return;
    StartScrollTo(ContentCoordinateOf(PositionAt(index)), duration);
}

void SnappingScrollRect::JumpToPage(int index) {
    startPage = index;
    state = ScrollState::Initial;
}

void SnappingScrollRect::PlaceAt(int index) {
    Vector2 position = content()->anchoredPosition();
    position[axis()] = ContentCoordinateOf(PositionAt(index));
    content()->set_anchoredPosition(position);
}

void SnappingScrollRect::NextPage() {
    const int c = currentPage;
    if (wrapAround && pageLayout && c + 1 == PageCount()) {
        // With four pages and page 3 current, the first page moves behind it: the current page
        // becomes slot 2, the content is placed there, and the scroll then runs to slot 3, which
        // holds the moved page.
        pageLayout->MoveFirstToBack();
        // Re-indexed, not moved: the page that was current stays in view in its new slot.
        if (c - 1 >= 0 && c - 1 < PositionCount()) {
            // Setting both indices together keeps NotifyPageChange from reporting the new
            // numbering as a change of page.
            currentPage = previousPage = c - 1;
            PlaceAt(c - 1);
        }
        ScrollToPage(c, scrollDuration);
        return;
    }
    ScrollToPage(c + 1, scrollDuration);
}

void SnappingScrollRect::PreviousPage() {
    const int c = currentPage;
    if (wrapAround && pageLayout && c <= 0) {
        // Mirror of NextPage: from page 0 the last page moves in front, the current one becomes
        // slot 1, and the scroll runs back to slot 0.
        pageLayout->MoveLastToFront();
        if (c + 1 < PositionCount()) {
            currentPage = previousPage = c + 1;
            PlaceAt(c + 1);
        }
        ScrollToPage(c, scrollDuration);
        return;
    }
    ScrollToPage(c - 1, scrollDuration);
}

void SnappingScrollRect::OnBeginDrag(PointerEventData& eventData) {
    ScrollRect::OnBeginDrag(eventData);
    // Dragging has no step in LateUpdate, so grabbing the view also stops a running animation.
    state = ScrollState::Dragging;
    dragStartPosition = eventData.position;
}

void SnappingScrollRect::OnEndDrag(PointerEventData& eventData) {
    ScrollRect::OnEndDrag(eventData);
    // A slow drag still snaps in the direction it was pulled.
    if (velocity().sqrMagnitude() <= 0.01f)
        set_velocity((eventData.position - dragStartPosition).normalized() * SwipeSpeed());
    state = ScrollState::Coasting;
}

void SnappingScrollRect::LateUpdate() {
    // Held so that destruction of this view by a listener can be noticed before members are used
    // again.
    const Ref<SnappingScrollRect> self(this);
    ScrollRect::LateUpdate();
    if (!self || !content() || !pageLayout) return;  // a value-changed listener may destroy the view
    // Derived afresh from the content's place each frame, so during a scroll it passes through the
    // pages in between.
    currentPage = pageLayout->NearestPage(PageCoordinateOf(ContentCoordinate()));
    switch (state) {
        case ScrollState::Initial: ScrollToPage(startPage, 0.0f); break;
        case ScrollState::Idle:
        case ScrollState::Dragging: break;
        case ScrollState::Coasting: ReleaseStep(); break;
        case ScrollState::Animating: AnimationStep(); break;
    }
    if (!self) return;
    NotifyPageChange();
}

void SnappingScrollRect::ReleaseStep() {
    const float v = velocity()[axis()];
    const float speed = SwipeSpeed();
    // Still fast: the view's inertia carries the content on and slows it.
    if (std::fabs(v) > speed) return;
    if (PositionCount() == 0) return;
    const float p = PageCoordinateOf(ContentCoordinate());
    currentPage = pageLayout->NearestPage(p);
    int target = currentPage;
    float d = ContentCoordinateOf(PositionAt(target)) - ContentCoordinate();
    const float signV = Mathf::Sign(v);
    if (Mathf::Sign(d) != signV) {
        // The nearest page lies behind the motion: go on to the neighbour ahead.
        const int ahead = target + (IsVertical() ? 1 : -1) * int(signV);
        if (ahead >= 0 && ahead < PositionCount()) {
            target = ahead;
            d = ContentCoordinateOf(PositionAt(target)) - ContentCoordinate();
        }
    }
    // Duration is distance over speed: 300 units at 2000 per second take 0.15 seconds. At an end
    // with no page ahead, d still opposes the motion, so the duration is negative and
    // StartScrollTo places the content at once.
    StartScrollTo(ContentCoordinateOf(PositionAt(target)), d / (signV * speed));
}

void SnappingScrollRect::AnimationStep() {
    animElapsed += Time::unscaledDeltaTime();
    if (animElapsed < animDuration) {
        content()->set_anchoredPosition(animStart + animDelta * Easing::QuadInOut(animElapsed, animDuration));
        return;
    }
    // The exact target is set at the end, so the resting place does not depend on the last frame's
    // time.
    content()->set_anchoredPosition(animStart + animDelta);
    set_velocity(Vector2::zero);
    state = ScrollState::Idle;
    onPageSettled.Invoke(CurrentPageItem());
}

void SnappingScrollRect::NotifyPageChange() {
    if (previousPage == currentPage) return;
    const Ref<SnapPageItem> now = CurrentPageItem();
    const Ref<SnapPageItem> before = PreviousPageItem();
    if (now) now->OnBecameCurrent();
    if (before) before->OnLostCurrent();
    const int old = previousPage;
    // Updated before the event, so listeners already find both indices equal.
    previousPage = currentPage;
    // The first notification after start-up is no change of page.
    if (old != -1) onPageChanged.Invoke(currentPage);
}

}  // namespace game
