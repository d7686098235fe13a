/*
 * Turns pointer, selection and submit events into the visual state of interactive controls, and
 * keeps grouped toggles exclusive. Event handlers only set or clear flags. currentSelectionState
 * ranks those flags into one state, and EvaluateAndTransitionToSelectionState passes it to
 * DoStateTransition when it differs from the state last shown. Enabled controls sit in one shared
 * list, which serves both directional navigation and a canvas update step that re-evaluates each
 * of them. Toggle and ToggleGroup call each other while values change, so a toggle stores its new
 * value before it consults the group. Handlers and listeners may destroy or disable controls
 * midway, hence the copied lists and the handles to self.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/PooledVector.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {
// The list is a function-local static, so it is built on first use and does not depend on the
// order of static initialisation between source files. OnEnable adds to it and OnDisable removes,
// so FindSelectable need not test for disabled controls.
std::vector<Ref<Selectable>>& All() {
    static std::vector<Ref<Selectable>> list;
    return list;
}

// Initialising this constant registers both hooks once, at static initialisation. The update step
// catches changes that reach no setter or handler here, for instance an override of IsInteractable
// that starts to answer differently.
const bool selectableHooks = [] {
    CanvasUpdateRegistry::AddStep(20, [] {
        PooledVector<Ref<Selectable>> all;  // a copy: handlers may change the list
        all.items().assign(All().begin(), All().end());
        // The handle is resolved at each turn because an earlier control's handler may have
        // destroyed a later one. A control that was merely disabled meanwhile is still in the
        // copy, but its evaluation stops at the IsActive test.
        for (auto& s : all)
            if (Selectable* sel = s.get()) Runtime::Guarded(sel, [sel] { sel->RefreshState_(); });
    });
    Runtime::AddStaticHook(FramePhase::Reset, [] { All().clear(); });
    return true;
}();

// Gives the point in the rectangle's local space where dir, starting at the centre, meets the
// border. Dividing by the larger component puts that axis at exactly 1 or -1. With a 100 by 40
// rectangle centred on the origin, dir (0.5, 0.25) becomes (1, 0.5) and yields (50, 10), on the
// right edge. A zero dir skips the division and yields the centre.
Vector3 PointOnRectEdge(const RectTransform* rect, Vector2 dir) {
    if (!rect) return Vector3::zero;
    if (dir.x != 0.0f || dir.y != 0.0f) dir /= std::max(std::fabs(dir.x), std::fabs(dir.y));
    const Rect r = rect->rect();
    const Vector2 p = r.center() + r.size() * (dir * 0.5f);
    return Vector3(p.x, p.y, 0.0f);
}
}  // namespace

void Navigation::Reflect(Reflector& r) {
    r.Field("m_Mode", mode);
    r.Field("m_SelectOnUp", selectOnUp);
    r.Field("m_SelectOnDown", selectOnDown);
    r.Field("m_SelectOnLeft", selectOnLeft);
    r.Field("m_SelectOnRight", selectOnRight);
}

void ColorBlock::Reflect(Reflector& r) {
    r.Field("m_NormalColor", normalColor);
    r.Field("m_HighlightedColor", highlightedColor);
    r.Field("m_PressedColor", pressedColor);
    r.Field("m_SelectedColor", selectedColor);
    r.Field("m_DisabledColor", disabledColor);
    r.Field("m_ColorMultiplier", colorMultiplier);
    r.Field("m_FadeDuration", fadeDuration);
}

void SpriteState::Reflect(Reflector& r) {
    r.Field("m_HighlightedSprite", highlightedSprite);
    r.Field("m_PressedSprite", pressedSprite);
    r.Field("m_SelectedSprite", selectedSprite);
    r.Field("m_DisabledSprite", disabledSprite);
}

void AnimationTriggers::Reflect(Reflector& r) {
    r.Field("m_NormalTrigger", normalTrigger);
    r.Field("m_HighlightedTrigger", highlightedTrigger);
    r.Field("m_PressedTrigger", pressedTrigger);
    r.Field("m_SelectedTrigger", selectedTrigger);
    r.Field("m_DisabledTrigger", disabledTrigger);
}

// ---- Selectable -------------------------------------------------------------------------

void Selectable::Reflect(Reflector& r) {
    // The base fields go first. The names passed to the reflector are separate from the C++
    // members, so renaming a member must leave the string alone.
    UIBehaviour::Reflect(r);
    r.Field("m_Navigation", navigation_);
    r.Field("m_Transition", transition_);
    r.Field("m_Colors", colors_);
    r.Field("m_SpriteState", spriteState_);
    r.Field("m_AnimationTriggers", animationTriggers_);
    r.Field("m_Interactable", interactable_);
    r.Field("m_TargetGraphic", targetGraphic_);
    r.Method("Select", &Selectable::Select);
}

// Returns a copy without dead handles, so a caller may enable, disable or destroy controls while
// walking it.
std::vector<Ref<Selectable>> Selectable::allSelectablesArray() {
    std::vector<Ref<Selectable>> out;
    for (auto& s : All())
        if (s) out.push_back(s);
    return out;
}

// Builds the whole array to count only live entries, so keep the result rather than calling this
// in a loop condition.
int Selectable::allSelectableCount() { return int(allSelectablesArray().size()); }

void Selectable::Awake() {
    rectTransform();
    // Only an unset target falls back to a graphic on the same object; one assigned beforehand is
    // kept.
    if (!targetGraphic_.IsSet()) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    // Removing its own entry before appending prevents duplicates and moves a re-enabled control
    // to the end. Dead handles are dropped on the same pass.
    std::erase_if(All(), [this](const Ref<Selectable>& s) { return !s.IsAlive() || s.get() == this; });
    All().emplace_back(this);
    // Selected while switched off (or before): show it.
    if (Ref<EventSystem> es = EventSystem::current())
        if (es->currentSelectedGameObject() == gameObject()) hasSelection_ = true;
    isPointerDown_ = false;
    // The first state is applied instantly, without a fade, and is recorded afterwards so that the
    // next update step does not apply it again.
    shown_ = false;
    DoStateTransition(currentSelectionState(), true);
    shownState_ = currentSelectionState();
    shown_ = true;
}

void Selectable::OnDisable() {
    std::erase_if(All(), [this](const Ref<Selectable>& s) { return !s.IsAlive() || s.get() == this; });
    InstantClearState();
}

void Selectable::set_transition(Transition t) {
    if (t == transition_) return;
    transition_ = t;
    // Clearing shown_ makes the evaluation apply the state even though it is unchanged, since the
    // same state now has to be displayed in a different way. The setters below do this for the
    // same reason. On an inactive control the evaluation returns early, and OnEnable applies the
    // new settings later.
    shown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::set_colors(const ColorBlock& c) {
    colors_ = c;
    shown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::set_spriteState(const SpriteState& s) {
    spriteState_ = s;
    shown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::set_targetGraphic(const Ref<Graphic>& g) {
    targetGraphic_ = g;
    shown_ = false;
    EvaluateAndTransitionToSelectionState();
}

// Changes the flag before touching the selection, so any state evaluated during the deselection
// already comes out as Disabled. The selection is left alone while the event system is in the
// middle of changing it.
void Selectable::set_interactable(bool i) {
    if (i == interactable_) return;
    interactable_ = i;
    // Losing interaction while selected lets go of the selection.
    if (!interactable_)
        if (Ref<EventSystem> es = EventSystem::current())
            if (es->currentSelectedGameObject() == gameObject() && !es->alreadySelecting())
                es->SetSelectedGameObject(Ref<GameObject>());
    EvaluateAndTransitionToSelectionState();
}

Ref<Animator> Selectable::animator() const { return GetComponent<Animator>(); }

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::Evaluate(owner_()).interactable; }

// The order of the tests is the priority. A control that is selected, hovered and held shows
// Pressed; on release it shows Selected, not Highlighted, because selection is tested before
// hover. Disabled overrides them all, yet the flags survive and take effect again once interaction
// returns.
Selectable::SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (isPointerDown_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (isPointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransitionToSelectionState() {
    if (!IsActive()) return;
    const SelectionState s = currentSelectionState();
    // Without this test the update step would restart the fade or set the trigger again on every
    // pass.
    if (shown_ && s == shownState_) return;
    // The state is recorded before the virtual call, so an override of DoStateTransition that
    // leads back here finds nothing new and does not recurse.
    shownState_ = s;
    shown_ = true;
    DoStateTransition(s, false);
}

void Selectable::RefreshState_() { EvaluateAndTransitionToSelectionState(); }

// Resets the flags and removes the visual effect at once. It has its own switch because
// DoStateTransition does nothing when the object is inactive in the hierarchy, which is a normal
// situation during OnDisable. The pointer flag is not restored on enabling, so hover shows again
// only after a new enter event.
void Selectable::InstantClearState() {
    isPointerInside_ = false;
    isPointerDown_ = false;
    hasSelection_ = false;
    shown_ = false;
    switch (transition_) {
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic_.get()) g->CrossFadeColor(Color::white, 0.0f, true, true);
            break;
        case Transition::SpriteSwap:
            if (Ref<Image> img = image()) img->set_overrideSprite(Ref<Sprite>());
            break;
        case Transition::Animation:
            if (Ref<Animator> a = animator()) a->SetTrigger(animationTriggers_.normalTrigger);
            break;
        case Transition::None: break;
    }
}

// Looks up the tint, sprite and trigger for the state, then uses just the one that the transition
// mode calls for. It neither reads nor updates shownState_, which lets Button show a temporary
// state through it.
void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (!owner_()->activeInHierarchy()) return;
    Color tint;
    Ref<Sprite> sprite;
    std::string trigger;
    switch (state) {
        // The sprite stays null here, so in SpriteSwap mode returning to Normal removes the
        // override. A state whose sprite was never assigned does the same.
        case SelectionState::Normal:
            tint = colors_.normalColor;
            trigger = animationTriggers_.normalTrigger;
            break;
        case SelectionState::Highlighted:
            tint = colors_.highlightedColor;
            sprite = spriteState_.highlightedSprite;
            trigger = animationTriggers_.highlightedTrigger;
            break;
        case SelectionState::Pressed:
            tint = colors_.pressedColor;
            sprite = spriteState_.pressedSprite;
            trigger = animationTriggers_.pressedTrigger;
            break;
        case SelectionState::Selected:
            tint = colors_.selectedColor;
            sprite = spriteState_.selectedSprite;
            trigger = animationTriggers_.selectedTrigger;
            break;
        case SelectionState::Disabled:
            tint = colors_.disabledColor;
            sprite = spriteState_.disabledSprite;
            trigger = animationTriggers_.disabledTrigger;
            break;
    }
    switch (transition_) {
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic_.get())
                g->CrossFadeColor(tint * colors_.colorMultiplier, instant ? 0.0f : colors_.fadeDuration, true, true);
            break;
        case Transition::SpriteSwap:
            if (Ref<Image> img = image()) img->set_overrideSprite(sprite);
            break;
        case Transition::Animation:
            if (Ref<Animator> a = animator(); a && !trigger.empty()) a->SetTrigger(trigger);
            break;
        case Transition::None: break;
    }
}

// Takes a world-space direction and measures from the point on this control's edge facing that way
// to the centre of each candidate. The direction is turned into local space to find the edge
// point, which is then transformed back to world space.
Ref<Selectable> Selectable::FindSelectable(Vector3 dir) const {
    dir = dir.normalized();
    const Transform* t = owner_()->transformPtr_();
    const Vector3 localDir = Quaternion::Inverse(t->rotation()) * dir;
    const Ref<RectTransform> own = GetComponent<RectTransform>();
    const Vector3 pos = t->TransformPoint(PointOnRectEdge(own.get(), Vector2(localDir.x, localDir.y)));
    float maxScore = -Mathf::Infinity;
    Ref<Selectable> best;
    for (auto& s : All()) {
        Selectable* sel = s.get();
        if (!sel || sel == this) continue;
        // Mode None excludes a control as a target too, not just as a starting point for moves.
        if (!sel->IsInteractable() || sel->navigation_.mode == Navigation::Mode::None) continue;
        const Ref<RectTransform> rt = sel->GetComponent<RectTransform>();
        const Vector2 c = rt ? rt->rect().center() : Vector2::zero;
        const Vector3 toSel = sel->owner_()->transformPtr_()->TransformPoint(Vector3(c.x, c.y, 0.0f)) - pos;
        // Ahead in the direction, nearer and more in line scores higher.
        const float dot = Vector3::Dot(dir, toSel);
        // Drops candidates behind or exactly sideways. A zero offset also has a zero dot product,
        // so the division below never has a zero divisor.
        if (dot <= 0.0f) continue;
        // Equals the cosine of the angle divided by the distance. Looking right, an offset of (10,
        // 0) scores 10/100 = 0.1, while (20, 0) and (10, 10) both score 0.05. On a tie the control
        // enabled earlier wins, because the comparison is strict.
        const float score = dot / toSel.sqrMagnitude();
        if (score > maxScore) {
            maxScore = score;
            best = s;
        }
    }
    return best;
}

// Explicit mode returns the named neighbour even when it is null, with no automatic search.
// Otherwise the mode is read as bits: Automatic is 3, so it passes both the Horizontal (1) and
// Vertical (2) tests. The direction is rotated with the control, so left means its own left. The
// other three directions work alike.
Ref<Selectable> Selectable::FindSelectableOnLeft() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnLeft;
    if (int(navigation_.mode) & int(Navigation::Mode::Horizontal))
        return FindSelectable(owner_()->transformPtr_()->rotation() * Vector3::left);
    return {};
}
Ref<Selectable> Selectable::FindSelectableOnRight() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnRight;
    if (int(navigation_.mode) & int(Navigation::Mode::Horizontal))
        return FindSelectable(owner_()->transformPtr_()->rotation() * Vector3::right);
    return {};
}
Ref<Selectable> Selectable::FindSelectableOnUp() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnUp;
    if (int(navigation_.mode) & int(Navigation::Mode::Vertical))
        return FindSelectable(owner_()->transformPtr_()->rotation() * Vector3::up);
    return {};
}
Ref<Selectable> Selectable::FindSelectableOnDown() const {
    if (navigation_.mode == Navigation::Mode::Explicit) return navigation_.selectOnDown;
    if (int(navigation_.mode) & int(Navigation::Mode::Vertical))
        return FindSelectable(owner_()->transformPtr_()->rotation() * Vector3::down);
    return {};
}

// With no active target the selection stays where it is, so a move off the edge of a menu has no
// effect.
void Selectable::Navigate(AxisEventData& eventData, const Ref<Selectable>& sel) {
    if (sel && sel->IsActive()) eventData.set_selectedObject(sel->gameObject());
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir) {
        case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    // The handle must be taken before the selection call, which can run arbitrary handlers;
    // afterwards it tells whether the members may still be touched.
    const Ref<Selectable> self(this);
    if (IsInteractable() && navigation_.mode != Navigation::Mode::None)
        if (Ref<EventSystem> es = EventSystem::current()) es->SetSelectedGameObject(gameObject(), eventData);
    if (!self) return;  // a select handler destroyed it
    isPointerDown_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    isPointerDown_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    isPointerInside_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnPointerExit(PointerEventData&) {
    isPointerInside_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnSelect(BaseEventData&) {
    hasSelection_ = true;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::OnDeselect(BaseEventData&) {
    hasSelection_ = false;
    EvaluateAndTransitionToSelectionState();
}

void Selectable::Select() {
    Ref<EventSystem> es = EventSystem::current();
    // A call made from inside a selection change, such as from a select handler, is ignored rather
    // than nested.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

// ---- Button -----------------------------------------------------------------------------

void Button::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("m_OnClick", onClick_);
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick_.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::OnSubmit(BaseEventData&) {
    const Ref<Button> self(this);
    Press();
    // The click may have switched this button off, or destroyed it.
    if (!self || !IsActive() || !IsInteractable()) return;
    // Shows Pressed directly, leaving isPointerDown_ and shownState_ untouched. The update step
    // therefore sees no change and lets the pressed look stand until OnFinishSubmit, unless the
    // real state changes first.
    DoStateTransition(SelectionState::Pressed, false);
    StartCoroutine(OnFinishSubmit());
}

Coroutine Button::OnFinishSubmit() {
    // The wait uses unscaled time, so the pressed look also ends while the game is paused. The
    // state is read after the wait, to pick up whatever changed meanwhile.
    co_await WaitForSecondsRealtime(colors_.fadeDuration);
    DoStateTransition(currentSelectionState(), false);
}

// ---- Toggle -----------------------------------------------------------------------------

void Toggle::Reflect(Reflector& r) {
    Selectable::Reflect(r);
    r.Field("toggleTransition", toggleTransition_);
    r.Field("graphic", graphic_);
    r.Field("m_Group", group_);
    r.Field("onValueChanged", onValueChanged_);
    // The reflector works on isOn_ itself, so a value written this way bypasses Set: no event, no
    // group rule. OnEnable later brings the group and the check mark into line.
    r.Field("m_IsOn", isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    // Joins the group again without changing group_. If this toggle is on, joining also switches
    // the other members off.
    SetToggleGroup(group_, false);
    PlayEffect(true);
}

void Toggle::OnDisable() {
    // Passing a null group without storing it takes the toggle off the group's list but keeps
    // group_, so the next OnEnable can rejoin.
    SetToggleGroup(Ref<ToggleGroup>(), false);
    Selectable::OnDisable();
}

void Toggle::Start() { PlayEffect(true); }

void Toggle::set_group(const Ref<ToggleGroup>& g) {
    SetToggleGroup(g, true);
    PlayEffect(true);
}

void Toggle::set_graphic(const Ref<Graphic>& g) {
    graphic_ = g;
    PlayEffect(true);
}

void Toggle::SetToggleGroup(const Ref<ToggleGroup>& newGroup, bool setMemberValue) {
    if (ToggleGroup* old = group_.get()) old->UnregisterToggle(Ref<Toggle>(this));
    if (setMemberValue) group_ = newGroup;
    ToggleGroup* g = newGroup.get();
    if (g && IsActive()) g->RegisterToggle(Ref<Toggle>(this));
    if (g && isOn_ && IsActive()) g->NotifyToggleOn(Ref<Toggle>(this));
}

// The new value is stored before the group is asked, since AnyTogglesOn must see it. Say A is on
// and B is switched on: B stores true, the group calls Set(false) on A, and A finds B on and goes
// off. If instead A, the only one on, is switched off, no toggle is on, so A returns to true.
void Toggle::Set(bool value, bool sendCallback) {
    if (isOn_ == value) return;
    const bool before = isOn_;
    isOn_ = value;
    const Ref<Toggle> self(this);
    ToggleGroup* g = group_.get();
    if (g && g->isActiveAndEnabled() && IsActive()) {
        // In a group, switching on turns the others off; the last one on stays on unless the
        // group allows switching everything off.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(self, sendCallback);
            if (!self) return;  // another toggle's listener destroyed this one
        }
    }
    // Catches a refused switch-off, where the value is back to what it was, so neither the effect
    // nor the event runs.
    if (isOn_ == before) return;
    PlayEffect(toggleTransition_ == ToggleTransition::None);
    if (sendCallback) onValueChanged_.Invoke(isOn_);
}

void Toggle::PlayEffect(bool instant) {
    Graphic* g = graphic_.get();
    if (!g) return;
    g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::InternalToggle() {
    // Only user input is gated here; code calling set_isOn can change a toggle that is not
    // interactable.
    if (!IsActive() || !IsInteractable()) return;
    set_isOn(!isOn_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    InternalToggle();
}

void Toggle::OnSubmit(BaseEventData&) { InternalToggle(); }

// ---- ToggleGroup ------------------------------------------------------------------------

void ToggleGroup::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_AllowSwitchOff", allowSwitchOff_);
}

void ToggleGroup::RegisterToggle(const Ref<Toggle>& toggle) {
    for (auto& t : toggles_)
        if (t == toggle) return;
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t.IsAlive(); });
    toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(const Ref<Toggle>& toggle) {
    std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t.IsAlive() || t == toggle; });
}

void ToggleGroup::NotifyToggleOn(const Ref<Toggle>& toggle, bool sendCallback) {
    if (!toggle) return;
    // Walks a copy because listeners may register or unregister toggles, which would invalidate
    // iterators into the member list.
    for (auto& t : std::vector(toggles_)) {
        Toggle* other = t.get();
        if (!other || t == toggle) continue;
        if (sendCallback) other->set_isOn(false);
        else other->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

std::vector<Ref<Toggle>> ToggleGroup::ActiveToggles() const {
    std::vector<Ref<Toggle>> out;
    for (auto& t : toggles_)
        if (t && t->isOn()) out.push_back(t);
    return out;
}

Ref<Toggle> ToggleGroup::GetFirstActiveToggle() const {
    for (auto& t : toggles_)
        if (t && t->isOn()) return t;
    return {};
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff_;
    // Switch-off is allowed for the duration of the loop, otherwise the last toggle that is on
    // would turn itself back on in Set.
    allowSwitchOff_ = true;
    for (auto& t : std::vector(toggles_))
        if (Toggle* tg = t.get()) {
            if (sendCallback) tg->set_isOn(false);
            else tg->SetIsOnWithoutNotify(false);
        }
    allowSwitchOff_ = old;
}

void ToggleGroup::EnsureValidState() {
    // Pruning comes first because toggles_[0] is dereferenced below without a check.
    std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t.IsAlive(); });
    if (!allowSwitchOff_ && !AnyTogglesOn() && !toggles_.empty()) {
        toggles_[0]->set_isOn(true);
        NotifyToggleOn(toggles_[0]);
    }
    const auto on = ActiveToggles();
    // This part applies even when switch-off is allowed. The first in registration order stays:
    // with A off and B and C on, B is kept and C goes off.
    if (on.size() > 1) {
        const Ref<Toggle> first = GetFirstActiveToggle();
        for (auto& t : on)
            if (!(t == first)) t->set_isOn(false);
    }
}

}  // namespace engine
