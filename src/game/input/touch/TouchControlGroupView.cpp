/*
 * Shows, hides and places one layout's stick base, and passes masks and highlights down to the
 * buttons below it. The group forwards to three visuals and a stick, skipping those that are not
 * set, and each visual drives its own tween or, without one, its alpha. The main visual shows
 * within the call, but SetActiveState only starts a timer to hide it, which Update finishes, so a
 * new touch can still cancel the hide. The button loops run over a copy of a cached list. Show and
 * HandleTouchItems hold a Ref to themselves and test it after calls that may destroy the object.
 */
#include "game/input/touch/TouchControlGroupView.h"

#include <algorithm>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchButtonItem.h"
#include "game/input/touch/TouchInputController.h"
#include "game/input/touch/TouchStickWidget.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/UIWidget.h"

namespace game {

namespace {

// Every button below the object, inactive ones included; looked up again while none was found.
const std::vector<Ref<TouchButtonItem>>& CachedItems(const MonoBehaviour& owner, std::vector<Ref<TouchButtonItem>>& cache) {
    // Once filled, the list is not rebuilt: a button added below the owner later is missed, and a
    // destroyed one keeps its entry, so the loops test each item.
    if (cache.empty()) cache = owner.GetComponentsInChildren<TouchButtonItem>(true);
    return cache;
}

}  // namespace

// ---- TouchPanelVisual ----

void TouchPanelVisual::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("tween", tween);
    r.Field("rect", rect);
}

void TouchPanelVisual::EnsureInitialised() {
    if (initialised) return;
    // The lookups only fill gaps; a tween or rect already set by reflection is kept.
    if (!tween) tween = GetComponent<kits::widgets::UITweener>();
    if (!rect) rect = GetComponent<kits::widgets::UIWidget>();
    if (rect) rect->set_alpha(0.0f);
    isShown = false;
    initialised = true;
}

void TouchPanelVisual::Show(bool on, bool force) {
    EnsureInitialised();
    // Force replays the transition even when the state already matches.
    if (on == isShown && !force) return;
    isShown = on;
    const Ref<TouchPanelVisual> self(this);
    // Activation comes before a hide as well as a show, and nothing here deactivates the object
    // afterwards. It can run other components' code, hence the test of self.
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (!self) return;
    if (!on) {
        gameObject()->BroadcastMessage(kHideMessage, {}, SendMessageOptions::DontRequireReceiver);
        if (!self) return;
    }
    if (tween) {
        if (on) tween->PlayForward();
        else tween->PlayReverse();
    } else if (rect) {
        // A visual without a tween shows and hides at once.
        rect->set_alpha(on ? 1.0f : 0.0f);
    }
}

void TouchPanelVisual::SelectEntry(int direction) {
    // Walking a copy keeps the loop valid if a highlight leads to a change of the cached list.
    for (const Ref<TouchButtonItem>& item : std::vector<Ref<TouchButtonItem>>(Items()))
        if (item) item->SetHighlight(direction);
}

void TouchPanelVisual::SetAnchors(float x, float y) {
    EnsureInitialised();
    if (!rect) return;
    rect->leftAnchor.relative = x;
    rect->bottomAnchor.relative = y;
    rect->UpdateAnchors();
}

Vector2 TouchPanelVisual::GetAnchors() const {
    // Being const, this cannot fetch the rect: before EnsureInitialised an unset rect reads as
    // zero.
    if (!rect) return Vector2::zero;
    return {rect->leftAnchor.relative, rect->bottomAnchor.relative};
}

const std::vector<Ref<TouchButtonItem>>& TouchPanelVisual::Items() { return CachedItems(*this, items); }

// ---- TouchControlGroupView ----

void TouchControlGroupView::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("mainVisual", mainVisual);
    r.Field("secondVisual", secondVisual);
    r.Field("thirdVisual", thirdVisual);
    r.Field("stick", stick);
    r.Field("restX", restX);
    r.Field("maxX", maxX);
    r.Field("restY", restY);
    r.Field("maxY", maxY);
    r.Field("zoneWidth", zoneWidth);
    r.Field("zoneHeight", zoneHeight);
    r.Field("hideDelay", hideDelay);
}

void TouchControlGroupView::Awake() {
    widget = GetComponent<kits::widgets::UIWidget>();
    hideTimer = GameTimer();
}

void TouchControlGroupView::Update() {
    if (!hideTimer.HasElapsed(hideDelay)) return;
    // Stopped first, so one start gives one hide.
    hideTimer.Stop();
    if (mainVisual) mainVisual->Show(false, hideForce);
    if (stick) stick->Recentre();
}

void TouchControlGroupView::ShowStick(bool on) {
    if (stick) stick->Show(on);
}

void TouchControlGroupView::UpdateStickRadius() {
    if (stick) stick->UpdateRadius();
}

void TouchControlGroupView::SetAll(bool on, bool force) {
    UpdateStickRadius();
    SetActiveState(on, force);
    SetSecondVisual(on, force);
    // The second and third visuals start hiding here at once, while the main one waits for the
    // timer.
    SetThirdVisual(on, force);
}

void TouchControlGroupView::SetActiveState(bool on, bool force) {
    if (on) {
        if (mainVisual) mainVisual->Show(true, force);
        if (stick) stick->ClearOffset();
        hideTimer.Stop();
        return;
    }
    if (stick) stick->Recentre();
    // Kept for Update, which makes the delayed Show call.
    hideForce = force;
    hideTimer.Start();
}

void TouchControlGroupView::SetSecondVisual(bool on, bool force) {
    if (secondVisual) secondVisual->Show(on, force);
}

void TouchControlGroupView::SetThirdVisual(bool on, bool force) {
    if (thirdVisual) thirdVisual->Show(on, force);
}

void TouchControlGroupView::HideVisual() {
    if (mainVisual) mainVisual->Show(false, true);
    if (stick) stick->Recentre();
}

void TouchControlGroupView::SelectEntry(int direction) {
    // Only 6 to 9 reach the buttons unchanged: 7 stays 7, while 3 becomes 0.
    const bool arrow = direction >= 6 && direction <= 9;
    if (mainVisual) mainVisual->SelectEntry(arrow ? direction : 0);
}

void TouchControlGroupView::ApplyStoredValues() {
    if (mainVisual) mainVisual->SetAnchors(restX, restY);
}

void TouchControlGroupView::SetValuesClamped(float x, float y) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With
    // maxX 0.5, an x of 0.7 becomes 0.5 and -0.1 becomes 0.
    if (mainVisual) mainVisual->SetAnchors(std::clamp(x, 0.0f, std::max(maxX, 0.0f)), std::clamp(y, 0.0f, std::max(maxY, 0.0f)));
}

void TouchControlGroupView::AddValuesClamped(float dx, float dy) {
    if (!mainVisual) return;
    const Vector2 at = mainVisual->GetAnchors();
    SetValuesClamped(at.x + dx, at.y + dy);
}

const std::vector<Ref<TouchButtonItem>>& TouchControlGroupView::Items() { return CachedItems(*this, items); }

void TouchControlGroupView::ForEachItem(int mask) {
    for (const Ref<TouchButtonItem>& item : std::vector<Ref<TouchButtonItem>>(Items()))
        if (item) item->ApplyButtonMask(static_cast<std::uint32_t>(mask));
}

void TouchControlGroupView::HandleTouchItems(int uiMask) {
    const Ref<TouchControlGroupView> self(this);
    for (const Ref<TouchButtonItem>& item : std::vector<Ref<TouchButtonItem>>(Items())) {
        if (!item) continue;
        const bool activated = item->ApplyUiMask(static_cast<std::uint32_t>(uiMask));
        if (!self) return;
        if (!activated || !PlatformInputManager::IsTouchControllerActive()) continue;
        // This also stops a pending hide, so the base stays until a later call hides it.
        SetActiveState(true, false);
        if (stick) stick->Recentre();
    }
}

}  // namespace game
