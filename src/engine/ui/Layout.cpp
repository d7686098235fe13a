/*
 * Works out the sizes and places of UI objects and applies them when their layout goes stale. A
 * change marks the topmost object of its chain of layout groups, and a step registered with
 * CanvasUpdateRegistry later takes the queued roots, outer ones first, and rebuilds each. A
 * rebuild walks the tree four times: widths are calculated from the children up and applied from
 * the parents down, then the same is done for heights. Groups gather their children and totals in
 * the calculating walks and read them back in the placing walks, so the order of the walks
 * matters. The queue, the deferred groups and the enabled groups are shared state, and a flag in
 * the registry tells all parts that a rebuild is running.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/object/PooledVector.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {

// The lists hold Refs whose objects may be destroyed while they wait, so readers test get() before
// use.
struct LayoutState {
    std::vector<Ref<RectTransform>> queue;
    std::vector<Ref<LayoutGroup>> deferred;  // groups dirtied while a rebuild ran
    std::vector<Ref<LayoutGroup>> groups;    // enabled groups, watched for child changes
    long long rebuilds = 0;
};
// A function-local static is built on first use, so it does not depend on the order in which
// static objects of different files are initialised.
LayoutState& L() {
    static LayoutState s;
    return s;
}

using ui_detail::IsEnabled;

// A null transform gives false, so callers can pass a parent without testing it first.
bool HasEnabled(const Transform* t, uint32_t cap) {
    if (!t) return false;
    for (Component* c : t->owner_()->components_())
        if (ui_detail::Has(c, cap) && IsEnabled(c)) return true;
    return false;
}

RectTransform* RectOf(const Transform* t) { return t ? ui_detail::RectOf(t->owner_()) : nullptr; }

// The enabled layout parts of an object, taken before any runs (they may edit the object).
template <class I, class Cast, class F>
void ForEachEnabled(const Transform* t, uint32_t cap, Cast cast, F&& f) {
    // The first eight matching parts are kept on the stack and the rest spill into the vector:
    // with ten, refs holds eight and more holds two. Running refs before more keeps the component
    // order.
    std::array<Ref<Component>, 8> refs;
    std::vector<Ref<Component>> more;
    size_t n = 0;
    for (Component* c : t->owner_()->components_())
        if (ui_detail::Has(c, cap) && IsEnabled(c)) {
            if (n < refs.size()) refs[n++] = Ref<Component>(c);
            else more.emplace_back(c);
        }
    auto run = [&](const Ref<Component>& ref) {
        Component* c = ref.get();
        if (!c) return;  // destroyed by an earlier one
        I* i = cast(c);
        Runtime::Guarded(c, [&] { f(*i, c); });
    };
    for (size_t i = 0; i < n; ++i) run(refs[i]);
    for (auto& r : more) run(r);
}

// Children first: a parent's sizes come from its children's.
template <class F>
void PerformLayoutCalculation(const Transform* t, F&& action) {
    // Returning here leaves out the whole subtree, not just this object.
    if (!t || !RectOf(t) || !t->owner_()->activeInHierarchy()) return;
    // An object without an enabled layout part also ends the walk, so layout elements further down
    // the branch are not calculated from this root.
    if (!HasEnabled(t, ui_detail::kLayoutElement | ui_detail::kLayoutGroup)) return;
    // The children are copied as Refs because the action may reparent or destroy some of them
    // while the loop runs; those destroyed are skipped by the get() test.
    std::vector<Ref<Transform>> kids(t->children_().begin(), t->children_().end());
    for (auto& k : kids)
        if (Transform* c = k.get()) PerformLayoutCalculation(c, action);
    ForEachEnabled<ILayoutElement>(t, ui_detail::kLayoutElement, ui_detail::AsLayoutElement,
                                   [&](ILayoutElement& e, Component*) { action(e); });
}

// Parents first: children are placed inside their parent's final rectangle. Self controllers
// of an object run before its group, which then lays out in the size they chose.
template <class F>
void PerformLayoutControl(const Transform* t, F&& action) {
    // The tests match those of the calculating walk, except that here an enabled controller is
    // what keeps the walk going down.
    if (!t || !RectOf(t) || !t->owner_()->activeInHierarchy()) return;
    if (!HasEnabled(t, ui_detail::kLayoutController)) return;
    ForEachEnabled<ILayoutController>(t, ui_detail::kLayoutSelfController, ui_detail::AsLayoutController,
                                      [&](ILayoutController& c, Component*) { action(c); });
    ForEachEnabled<ILayoutController>(t, ui_detail::kLayoutController, ui_detail::AsLayoutController,
                                      [&](ILayoutController& c, Component* comp) {
                                          // A part that is a self controller has had its turn in
                                          // the loop above, and without this test it would run
                                          // twice in one walk.
                                          if (!ui_detail::Has(comp, ui_detail::kLayoutSelfController)) action(c);
                                      });
    // The list is taken after the object's own controllers ran, so it reflects any change they
    // made to the children.
    std::vector<Ref<Transform>> kids(t->children_().begin(), t->children_().end());
    for (auto& k : kids)
        if (Transform* c = k.get()) PerformLayoutControl(c, action);
}

// Widths must be applied before heights are calculated, since a height can depend on the final
// width: a grid with a flexible column count reads its rectangle's width to find how many rows it
// needs.
void Rebuild(const Transform* root) {
    // Counts one per root rebuilt, forced rebuilds included, not one per walk.
    ++L().rebuilds;
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputHorizontal(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutHorizontal(); });
    PerformLayoutCalculation(root, [](ILayoutElement& e) { e.CalculateLayoutInputVertical(); });
    PerformLayoutControl(root, [](ILayoutController& c) { c.SetLayoutVertical(); });
}

// Counts the transform itself, so a top object has depth 1, its child 2, and null 0.
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parentPtr_()) ++d;
    return d;
}

// Runs once per registry step: finds groups with changed children, rebuilds the queued roots, then
// requeues the groups that were dirtied meanwhile.
void RebuildDirty() {
    LayoutState& s = L();
    // Groups whose children changed since the last pass.
    PooledVector<Ref<LayoutGroup>> groups;  // a copy: handlers may change the list
    groups.items().assign(s.groups.begin(), s.groups.end());
    // ChildrenChanged_ stores the new state as it reports a change, so the same change is not
    // reported again on the next pass. No rebuild is running yet in this step, so SetDirty puts
    // the roots into the queue that is taken just below.
    for (auto& g : groups)
        if (LayoutGroup* lg = g.get())
            if (lg->IsActive() && lg->ChildrenChanged_()) lg->SetDirty();
    std::vector<Ref<RectTransform>> roots;
    // The swap empties the shared queue before any work starts, so these roots are not found there
    // again on the next pass.
    roots.swap(s.queue);
    if (roots.empty()) return;
    std::vector<std::pair<int, Ref<RectTransform>>> ordered;
    // Roots destroyed since they were marked are dropped here. The depth is taken once, before any
    // rebuild can move objects.
    for (auto& r : roots)
        if (RectTransform* rt = r.get()) ordered.emplace_back(Depth(rt->owner_()->transformPtr_()), r);
    // Outer roots go first because they can resize the objects that hold inner ones. Depths 3, 2,
    // 3 run as 2, 3, 3, and the stable sort keeps the order of marking among equals.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // While the flag is up, MarkLayoutForRebuild does nothing, LayoutGroup::SetDirty defers, and
    // size changes made by the rebuild do not dirty the groups and fitters they reach.
    CanvasUpdateRegistry::SetRebuildingLayout_(true);
    try {
        // The Ref is tested again because rebuilding an earlier root may have destroyed this one.
        for (auto& [depth, r] : ordered)
            if (RectTransform* rt = r.get()) Rebuild(rt->owner_()->transformPtr_());
    } catch (...) {
        // The flag must come down on this path too, or every later call to MarkLayoutForRebuild
        // would return without queuing anything.
        CanvasUpdateRegistry::SetRebuildingLayout_(false);
        throw;
    }
    CanvasUpdateRegistry::SetRebuildingLayout_(false);
    // What was dirtied during the rebuild waits for the next pass.
    std::vector<Ref<LayoutGroup>> later;
    // This must follow the lowering of the flag: with it up, SetDirty would put the groups
    // straight back into the deferred list instead of queuing their roots. Groups that are no
    // longer active are dropped by SetDirty.
    later.swap(s.deferred);
    for (auto& g : later)
        if (LayoutGroup* lg = g.get()) lg->SetDirty();
}

// The initialiser runs during static initialisation, which registers the rebuild step and the
// reset hook without any call from elsewhere.
const bool layoutHooks = [] {
    CanvasUpdateRegistry::AddStep(40, RebuildDirty);
    Runtime::AddStaticHook(FramePhase::Reset, [] {
        // A reset throws away the queued, deferred and watched groups but carries the rebuild
        // count over, so rebuildCount() does not fall back to zero.
        const long long count = L().rebuilds;
        L() = LayoutState();
        L().rebuilds = count;
    });
    return true;
}();

}  // namespace

// ---- RectOffset fields --------------------------------------------------------------------

Json FieldTraits<RectOffset>::Save(const RectOffset& v, const SaveContext&) {
    // Written as an object with named sides; Load accepts this form and also an array of four
    // numbers.
    return Json{{"left", v.left}, {"right", v.right}, {"top", v.top}, {"bottom", v.bottom}};
}

void FieldTraits<RectOffset>::Load(RectOffset& v, const Json& j, const LoadContext&) {
    // Fractions are rounded to the nearest whole number, with halves going away from zero: 2.5
    // becomes 3 and -2.5 becomes -3.
    auto num = [&](const Json& e) {
        if (!e.is_number()) detail::ThrowFieldMismatch("RectOffset", j);
        return int(std::lround(e.get<double>()));
    };
    if (j.is_array() && j.size() == 4) {
        v = RectOffset{num(j[0]), num(j[1]), num(j[2]), num(j[3])};
    } else if (j.is_object()) {
        // The sides are collected in a local value and assigned at the end, so v changes only
        // after every key was recognised. A side that is not named keeps the default of
        // RectOffset.
        RectOffset o;
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "left") o.left = num(it.value());
            else if (it.key() == "right") o.right = num(it.value());
            else if (it.key() == "top") o.top = num(it.value());
            else if (it.key() == "bottom") o.bottom = num(it.value());
            else detail::ThrowFieldMismatch("RectOffset (left, right, top, bottom)", j);
        }
        v = o;
    } else {
        detail::ThrowFieldMismatch("RectOffset", j);
    }
}

// ---- LayoutUtility ----------------------------------------------------------------------

float LayoutUtility::GetLayoutProperty(const Ref<RectTransform>& rect, float (*property)(const ILayoutElement&),
                                       float defaultValue) {
    // The answer comes from the highest priority that has an opinion, and parts of equal priority
    // give the larger value. With 200 at priority 0 and 50 and 80 at priority 1 the result is 80.
    // If no part answers, the default is returned, but a null rect gives 0 whatever the default
    // is.
    const RectTransform* r = rect.get();
    if (!r) return 0.0f;
    float value = defaultValue;
    int maxPriority = std::numeric_limits<int>::min();
    for (Component* c : r->owner_()->components_()) {
        const ui_detail::UiClass& k = ui_detail::ClassOf(c);
        if (!(k.caps & ui_detail::kLayoutElement)) continue;
        // Being enabled is asked only of parts that are behaviours; any other part counts until
        // its destruction is pending.
        if (c->IsDestroyPending() || ((k.caps & ui_detail::kBehaviour) && !static_cast<Behaviour*>(c)->isActiveAndEnabled()))
            continue;
        // An interface that is a second base lies at a different address than the Component, so
        // the class record's byte offset is added to reach it. The capability test above must come
        // first, as the offset has a meaning only for classes with that interface.
        auto* e = reinterpret_cast<ILayoutElement*>(reinterpret_cast<char*>(c) + k.layoutElement);
        // A part that ignores layout withholds only its own sizes here; other parts of the same
        // object still count.
        if (k.caps & ui_detail::kLayoutIgnorer)
            if (reinterpret_cast<ILayoutIgnorer*>(reinterpret_cast<char*>(c) + k.layoutIgnorer)->ignoreLayout()) continue;
        const int priority = e->layoutPriority();
        if (priority < maxPriority) continue;
        const float prop = property(*e);
        // Skipping before maxPriority is raised lets a part of lower priority answer for a
        // property on which this one is silent.
        if (prop < 0.0f) continue;  // no opinion
        if (priority > maxPriority) {
            value = prop;
            maxPriority = priority;
        } else if (prop > value) {
            value = prop;
        }
    }
    return value;
}

void LayoutUtility::GetSizes(const Ref<RectTransform>& rect, int axis, float& min, float& preferred, float& flexible) {
    // The outputs are cleared first, so a null rect reports three zeros.
    min = preferred = flexible = 0.0f;
    const RectTransform* r = rect.get();
    if (!r) return;
    // Each of the three values follows the priority rule of GetLayoutProperty on its own.
    struct Pick {
        float value = 0.0f;
        int priority = std::numeric_limits<int>::min();
        void Offer(int p, float v) {
            // Refusing a negative value without recording its priority keeps the three picks
            // independent. A part at priority 1 that sets just a minimum of 40 wins that pick,
            // while the preferred size can still come from a part at priority 0.
            if (p < priority || v < 0.0f) return;
            if (p > priority) {
                value = v;
                priority = p;
            } else if (v > value) {
                value = v;
            }
        }
    } pickMin, pickPreferred, pickFlexible;
    // One walk over the components serves all three values, where the separate getters would need
    // a walk for each; the filters must stay the same as in GetLayoutProperty so that both ways
    // agree.
    for (Component* c : r->owner_()->components_()) {
        const ui_detail::UiClass& k = ui_detail::ClassOf(c);
        if (!(k.caps & ui_detail::kLayoutElement)) continue;
        if (c->IsDestroyPending() || ((k.caps & ui_detail::kBehaviour) && !static_cast<Behaviour*>(c)->isActiveAndEnabled()))
            continue;
        auto* e = reinterpret_cast<ILayoutElement*>(reinterpret_cast<char*>(c) + k.layoutElement);
        if (k.caps & ui_detail::kLayoutIgnorer)
            if (reinterpret_cast<ILayoutIgnorer*>(reinterpret_cast<char*>(c) + k.layoutIgnorer)->ignoreLayout()) continue;
        const int p = e->layoutPriority();
        pickMin.Offer(p, axis == 0 ? e->minWidth() : e->minHeight());
        pickPreferred.Offer(p, axis == 0 ? e->preferredWidth() : e->preferredHeight());
        pickFlexible.Offer(p, axis == 0 ? e->flexibleWidth() : e->flexibleHeight());
    }
    min = pickMin.value;
    // The preferred size is raised to the minimum, as in GetPreferredWidth: a minimum of 120 with
    // a preferred size of 100 reports 120 for both.
    preferred = std::max(pickMin.value, pickPreferred.value);
    flexible = pickFlexible.value;
}

float LayoutUtility::GetMinWidth(const Ref<RectTransform>& r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f);
}
float LayoutUtility::GetMinHeight(const Ref<RectTransform>& r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}
float LayoutUtility::GetPreferredWidth(const Ref<RectTransform>& r) {
    // Minimum and preferred size are picked separately and may come from different parts, so the
    // preferred one can be the smaller until max corrects it.
    return std::max(GetMinWidth(r), GetLayoutProperty(r, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f));
}
float LayoutUtility::GetPreferredHeight(const Ref<RectTransform>& r) {
    return std::max(GetMinHeight(r),
                    GetLayoutProperty(r, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f));
}
float LayoutUtility::GetFlexibleWidth(const Ref<RectTransform>& r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f);
}
float LayoutUtility::GetFlexibleHeight(const Ref<RectTransform>& r) {
    return GetLayoutProperty(r, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}
float LayoutUtility::GetMinSize(const Ref<RectTransform>& r, int axis) { return axis == 0 ? GetMinWidth(r) : GetMinHeight(r); }
float LayoutUtility::GetPreferredSize(const Ref<RectTransform>& r, int axis) {
    return axis == 0 ? GetPreferredWidth(r) : GetPreferredHeight(r);
}
float LayoutUtility::GetFlexibleSize(const Ref<RectTransform>& r, int axis) {
    return axis == 0 ? GetFlexibleWidth(r) : GetFlexibleHeight(r);
}

// ---- LayoutRebuilder ----------------------------------------------------------------------

void LayoutRebuilder::MarkLayoutForRebuild(const Ref<RectTransform>& rect) {
    RectTransform* r = rect.get();
    // Marks made during a rebuild are dropped here, which is why LayoutGroup::SetDirty keeps its
    // own deferred list.
    if (!r || CanvasUpdateRegistry::IsRebuildingLayout()) return;
    const Transform* root = r->owner_()->transformPtr_();
    // Climbs while each parent has a rectangle and an enabled group, so the root is the top of an
    // unbroken chain. With group A holding a plain object P, which holds group C, a change in a
    // child of C marks C: P breaks the chain and A is not reached.
    for (const Transform* p = root->parentPtr_(); p && RectOf(p) && HasEnabled(p, ui_detail::kLayoutGroup); p = p->parentPtr_())
        root = p;
    // With no group above and no enabled controller on the object itself, a rebuild would have
    // nothing to place, so nothing is queued.
    if (root == r->owner_()->transformPtr_() && !HasEnabled(root, ui_detail::kLayoutController)) return;
    RectTransform* rootRect = RectOf(root);
    // Many children of one group tend to mark the same root, and this test keeps it in the queue
    // once.
    for (auto& q : L().queue)
        if (q.get() == rootRect) return;
    L().queue.emplace_back(rootRect);
}

// Rebuilds from the given object at once, without climbing to the groups above it. The queue is
// left alone, so a root already waiting there is still rebuilt later.
void LayoutRebuilder::ForceRebuildLayoutImmediate(const Ref<RectTransform>& layoutRoot) {
    RectTransform* r = layoutRoot.get();
    if (!r) return;
    // The earlier state of the flag is restored instead of cleared, because this may be called
    // from inside a running rebuild, which still needs the flag up after the call returns.
    const bool was = CanvasUpdateRegistry::IsRebuildingLayout();
    CanvasUpdateRegistry::SetRebuildingLayout_(true);
    try {
        Rebuild(r->owner_()->transformPtr_());
    } catch (...) {
        CanvasUpdateRegistry::SetRebuildingLayout_(was);
        throw;
    }
    CanvasUpdateRegistry::SetRebuildingLayout_(was);
}

long long LayoutRebuilder::rebuildCount() { return L().rebuilds; }
// Counts queued roots; groups deferred by a running rebuild are not included until they are marked
// again.
size_t LayoutRebuilder::pendingCount() { return L().queue.size(); }

// ---- LayoutGroup --------------------------------------------------------------------------

void LayoutGroup::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_Padding", padding_);
    r.Field("m_ChildAlignment", childAlignment_);
}

void LayoutGroup::set_padding(const RectOffset& p) {
    // An equal padding returns early, so setting the same value repeatedly causes no rebuild.
    if (p.left == padding_.left && p.right == padding_.right && p.top == padding_.top && p.bottom == padding_.bottom)
        return;
    padding_ = p;
    SetDirty();
}

void LayoutGroup::set_childAlignment(TextAnchor a) { SetProperty(childAlignment_, a); }

void LayoutGroup::OnEnable() {
    rectTransform();
    // Removes dead entries along with any earlier entry for this group, so that enabling it again
    // does not list it twice.
    std::erase_if(L().groups, [this](const Ref<LayoutGroup>& g) { return !g.IsAlive() || g.get() == this; });
    L().groups.emplace_back(this);
    // Called for its side effect: it records the present children, so the next pass does not
    // report them as a change. The layout is marked in any case by the next line.
    ChildrenChanged_();
    SetDirty();
}

void LayoutGroup::OnDisable() {
    std::erase_if(L().groups, [this](const Ref<LayoutGroup>& g) { return !g.IsAlive() || g.get() == this; });
    // A disabled group lets go of its children; the next horizontal calculation gathers them
    // again.
    rectChildren_.clear();
    // The parent's layout loses (or changes) this element; its own children keep their places.
    if (Ref<RectTransform> rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutGroup::OnRectTransformDimensionsChange() {
    // Sizes set by a running rebuild are part of it; a root resized from outside lays out again.
    if (!CanvasUpdateRegistry::IsRebuildingLayout() && isRootLayoutGroup()) SetDirty();
}

bool LayoutGroup::isRootLayoutGroup() const {
    const Transform* p = owner_()->transformPtr_()->parentPtr_();
    // Asks only the direct parent, in line with the climb in MarkLayoutForRebuild: if that parent
    // has no enabled group, the climb ends at this object.
    return !p || !HasEnabled(p, ui_detail::kLayoutGroup);
}

void LayoutGroup::SetDirty() {
    if (!IsActive()) return;
    if (CanvasUpdateRegistry::IsRebuildingLayout()) {
        // A group may be dirtied many times in one rebuild but is deferred once.
        for (auto& g : L().deferred)
            if (g.get() == this) return;
        L().deferred.emplace_back(this);
        return;
    }
    LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

// Compares the children with those last seen, by identity, order and own active flag, so adding,
// removing, reordering and toggling a child all count. Swapping children A and B gives true once,
// and the next call gives false.
bool LayoutGroup::ChildrenChanged_() {
    const auto& kids = owner_()->transformPtr_()->children_();
    bool changed = kids.size() != childSignature_.size();
    if (!changed)
        for (size_t i = 0; i < kids.size(); ++i)
            if (childSignature_[i].first != kids[i] || childSignature_[i].second != kids[i]->owner_()->activeSelf()) {
                changed = true;
                break;
            }
    if (changed) {
        childSignature_.clear();
        for (Transform* k : kids) childSignature_.emplace_back(k, k->owner_()->activeSelf());
    }
    return changed;
}

// Gathers the children that take part in the layout. The later walks of the rebuild reuse this
// list, so derived groups must call this before they calculate anything from it.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    for (Transform* k : owner_()->transformPtr_()->children_()) {
        RectTransform* r = RectOf(k);
        if (!r || !k->owner_()->activeInHierarchy() || r->IsDestroyPending()) continue;
        bool ignored = false;
        // One enabled part that ignores layout is enough to leave the child out; a disabled one
        // has no say.
        for (Component* c : k->owner_()->components_())
            if (ILayoutIgnorer* ig = ui_detail::AsLayoutIgnorer(c); ig && IsEnabled(c) && ig->ignoreLayout()) ignored = true;
        if (!ignored) rectChildren_.emplace_back(r);
    }
}

// Keeps the totals per axis, 0 for horizontal and 1 for vertical; the placing walk of the same
// axis reads them back.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    totalMinSize_[axis] = totalMin;
    totalPreferredSize_[axis] = totalPreferred;
    totalFlexibleSize_[axis] = totalFlexible;
}

// Reads the alignment as a cell of a three by three table stored row by row and returns 0, 0.5 or
// 1 along the axis. Value 5 is column 2 and row 1, which gives 1 horizontally and 0.5 vertically.
float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    const int a = int(childAlignment_);
    return axis == 0 ? float(a % 3) * 0.5f : float(a / 3) * 0.5f;
}

// Finds where the content begins, measured from the left or top edge. With width 200, paddings 10
// and 20, content 100 and alignment 0.5, the surplus is 70 and the start is 10 + 35 = 45. Content
// that is too large makes the surplus negative, so a centred block sticks out on both sides.
float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float required = requiredSpaceWithoutPadding + float(axis == 0 ? HorizontalPadding(padding_) : VerticalPadding(padding_));
    const float available = RectTransform::Of(gameObject())->rect().size()[axis];
    const float surplus = available - required;
    return float(axis == 0 ? padding_.left : padding_.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(const Ref<RectTransform>& rect, int axis, float pos) const {
    SetChildAlongAxisWithScale(rect, axis, pos, 1.0f);
}
void LayoutGroup::SetChildAlongAxis(const Ref<RectTransform>& rect, int axis, float pos, float size) const {
    SetChildAlongAxisWithScale(rect, axis, pos, size, 1.0f);
}

void LayoutGroup::SetChildAlongAxisWithScale(const Ref<RectTransform>& rect, int axis, float pos,
                                             float scaleFactor) const {
    RectTransform* r = rect.get();
    if (!r) return;
    // Both anchors are put on the parent's top left corner, so that anchoredPosition is measured
    // from there and sizeDelta equals the child's size. This has to precede the reading of
    // sizeDelta below.
    if (!(r->anchorMin() == Vector2::up)) r->set_anchorMin(Vector2::up);
    if (!(r->anchorMax() == Vector2::up)) r->set_anchorMax(Vector2::up);
    Vector2 p = r->anchoredPosition();
    const float size = r->sizeDelta()[axis];
    // Positions count rightwards and downwards, while the local y axis points up, hence the minus
    // signs. For pos 10, size 40, pivot 0.25 and scale 1, x becomes 10 + 10 = 20 and y becomes -10
    // - 30 = -40.
    p[axis] = axis == 0 ? pos + size * r->pivot()[axis] * scaleFactor : -pos - size * (1.0f - r->pivot()[axis]) * scaleFactor;
    r->set_anchoredPosition(p);
}

void LayoutGroup::SetChildAlongAxisWithScale(const Ref<RectTransform>& rect, int axis, float pos, float size,
                                             float scaleFactor) const {
    RectTransform* r = rect.get();
    if (!r) return;
    if (!(r->anchorMin() == Vector2::up)) r->set_anchorMin(Vector2::up);
    if (!(r->anchorMax() == Vector2::up)) r->set_anchorMax(Vector2::up);
    Vector2 sd = r->sizeDelta();
    // The size is written only when it differs, which spares an unchanged child a needless resize.
    if (sd[axis] != size) {
        sd[axis] = size;
        r->set_sizeDelta(sd);
    }
    Vector2 p = r->anchoredPosition();
    p[axis] = axis == 0 ? pos + size * r->pivot()[axis] * scaleFactor : -pos - size * (1.0f - r->pivot()[axis]) * scaleFactor;
    r->set_anchoredPosition(p);
}

// ---- HorizontalOrVerticalLayoutGroup ---------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("m_Spacing", spacing_);
    r.Field("m_ChildForceExpandWidth", childForceExpandWidth_);
    r.Field("m_ChildForceExpandHeight", childForceExpandHeight_);
    r.Field("m_ChildControlWidth", childControlWidth_);
    r.Field("m_ChildControlHeight", childControlHeight_);
    r.Field("m_ChildScaleWidth", childScaleWidth_);
    r.Field("m_ChildScaleHeight", childScaleHeight_);
    r.Field("m_ReverseArrangement", reverseArrangement_);
}

void HorizontalOrVerticalLayoutGroup::GetChildSizes(const Ref<RectTransform>& child, int axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled reports its current size as both minimum and preferred,
    // so the group reserves that space and does not shrink it.
    if (!controlSize) {
        min = child->sizeDelta()[axis];
        preferred = min;
        flexible = 0.0f;
    } else {
        LayoutUtility::GetSizes(child, axis, min, preferred, flexible);
    }
    // Forced expansion gives a child a share of at least 1 in the spare space; a child that asks
    // for 3 keeps 3.
    if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const float combinedPadding = float(axis == 0 ? HorizontalPadding(padding_) : VerticalPadding(padding_));
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    float totalMin = combinedPadding, totalPreferred = combinedPadding, totalFlexible = 0.0f;
    // True when the axis is not the one the children are stacked on: a vertical group on axis 0,
    // or a horizontal group on axis 1.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    for (const auto& child : rectChildren_) {
        if (!child) continue;
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        if (useScale) {
            const float s = child->transform()->localScale()[axis];
            min *= s;
            preferred *= s;
            flexible *= s;
        }
        if (alongOtherAxis) {
            // Across the stacking direction the children lie side by side, so the largest one
            // decides and nothing is summed.
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            // Each child adds one spacing and the extra one is removed after the loop. Padding 20,
            // minimums 50 and 30 and spacing 5 give 20 + 55 + 35 - 5 = 105.
            totalMin += min + spacing_;
            totalPreferred += preferred + spacing_;
            totalFlexible += flexible;
        }
    }
    if (!alongOtherAxis && !rectChildren_.empty()) {
        totalMin -= spacing_;
        totalPreferred -= spacing_;
    }
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

// Uses the totals stored by CalcAlongAxis for the same axis, so that calculation must have run
// first with the same children and settings.
void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const float size = RectTransform::Of(gameObject())->rect().size()[axis];
    const bool controlSize = axis == 0 ? childControlWidth_ : childControlHeight_;
    const bool useScale = axis == 0 ? childScaleWidth_ : childScaleHeight_;
    const bool forceExpand = axis == 0 ? childForceExpandWidth_ : childForceExpandHeight_;
    const float alignment = GetAlignmentOnAxis(axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const int count = int(rectChildren_.size());
    const float paddingOnAxis = float(axis == 0 ? HorizontalPadding(padding_) : VerticalPadding(padding_));
    // Reversing changes just the order of placement: with three children, step 0 takes index 2.
    auto at = [&](int i) -> const Ref<RectTransform>& { return rectChildren_[size_t(reverseArrangement_ ? count - 1 - i : i)]; };
    if (alongOtherAxis) {
        const float innerSize = size - paddingOnAxis;
        for (int i = 0; i < count; ++i) {
            const Ref<RectTransform>& child = at(i);
            if (!child) continue;
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
            const float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
            // The child fills the inner space within its limits. With an inner size of 180,
            // minimum 50 and preferred 100 it gets 100; if it is flexible it gets 180. An inner
            // size of 30 still gives the minimum of 50.
            const float required = Mathf::Clamp(innerSize, min, flexible > 0.0f ? size : preferred);
            const float start = GetStartOffset(axis, required * scale);
            if (controlSize) {
                SetChildAlongAxisWithScale(child, axis, start, required, scale);
            } else {
                // An uncontrolled child keeps its size and is aligned within its cell: a child of
                // 100 in a cell of 180 with alignment 0.5 is moved by 40.
                const float offsetInCell = (required - child->sizeDelta()[axis]) * alignment;
                SetChildAlongAxisWithScale(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }
    float pos = float(axis == 0 ? padding_.left : padding_.top);
    float itemFlexibleMultiplier = 0.0f;
    const float surplus = size - GetTotalPreferredSize(axis);
    if (surplus > 0.0f) {
        // With nothing flexible the children are aligned as one block. The preferred total already
        // includes the padding, which is taken off here because GetStartOffset adds it again.
        // Otherwise the surplus is divided by flexible share: size 300, preferred 200 and shares 1
        // and 3 give 25 per share, so the children gain 25 and 75.
        if (GetTotalFlexibleSize(axis) == 0.0f) pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - paddingOnAxis);
        else if (GetTotalFlexibleSize(axis) > 0.0f) itemFlexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
    }
    // Between the two totals every child grows by the same fraction: size 150 with minimum 100 and
    // preferred 200 gives 0.5, half way for each. The test for inequality avoids a division by
    // zero.
    float minMaxLerp = 0.0f;
    if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
        minMaxLerp = Mathf::Clamp01((size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)));
    for (int i = 0; i < count; ++i) {
        const Ref<RectTransform>& child = at(i);
        if (!child) continue;
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, forceExpand, min, preferred, flexible);
        const float scale = useScale ? child->transform()->localScale()[axis] : 1.0f;
        float childSize = Mathf::Lerp(min, preferred, minMaxLerp) + flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxisWithScale(child, axis, pos, childSize, scale);
        } else {
            const float offsetInCell = (childSize - child->sizeDelta()[axis]) * alignment;
            SetChildAlongAxisWithScale(child, axis, pos + offsetInCell, scale);
        }
        // Advances by the scaled size, matching the totals, in which the sizes were scaled too but
        // the spacing was not.
        pos += childSize * scale + spacing_;
    }
}

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
    // The base call refills rectChildren_, which CalcAlongAxis reads; in the opposite order the
    // totals would describe the children of the previous rebuild.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, false); }
void HorizontalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, false); }
void HorizontalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, false); }

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
    // Gathers the children first, as in the horizontal group; the vertical calculation then uses
    // the same list.
    LayoutGroup::CalculateLayoutInputHorizontal();
    CalcAlongAxis(0, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() { CalcAlongAxis(1, true); }
void VerticalLayoutGroup::SetLayoutHorizontal() { SetChildrenAlongAxis(0, true); }
void VerticalLayoutGroup::SetLayoutVertical() { SetChildrenAlongAxis(1, true); }

// ---- GridLayoutGroup ----------------------------------------------------------------------

void GridLayoutGroup::Reflect(Reflector& r) {
    LayoutGroup::Reflect(r);
    r.Field("m_StartCorner", startCorner_);
    r.Field("m_StartAxis", startAxis_);
    r.Field("m_CellSize", cellSize_);
    r.Field("m_Spacing", spacing_);
    r.Field("m_Constraint", constraint_);
    r.Field("m_ConstraintCount", constraintCount_);
}

void GridLayoutGroup::set_cellSize(const Vector2& s) {
    if (s.x == cellSize_.x && s.y == cellSize_.y) return;
    cellSize_ = s;
    SetDirty();
}
void GridLayoutGroup::set_spacing(const Vector2& s) {
    if (s.x == spacing_.x && s.y == spacing_.y) return;
    spacing_ = s;
    SetDirty();
}

namespace {
// Division rounded up, with a small amount taken off so that a float quotient just above a whole
// number does not add a line: 7 by 3 gives 3, and 6 by 3 gives 2.
int CeilCount(int count, int per) { return int(std::ceil(float(count) / float(per) - 0.001f)); }
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    LayoutGroup::CalculateLayoutInputHorizontal();
    const int n = int(rectChildren_.size());
    int minColumns = 0, preferredColumns = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = constraintCount_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilCount(n, constraintCount_);
    } else {
        // Without a constraint one column is the least, and the preferred shape is close to a
        // square: 10 children have a root of about 3.16 and so prefer 4 columns.
        minColumns = 1;
        preferredColumns = int(std::ceil(std::sqrt(float(n))));
    }
    const float pad = float(HorizontalPadding(padding_));
    // Each column counts one spacing and the last is taken off: padding 20, cell 100, spacing 10
    // and 3 columns give 20 + 330 - 10 = 340. The flexible size of -1 means no opinion to
    // LayoutUtility.
    SetLayoutInputForAxis(pad + (cellSize_.x + spacing_.x) * float(minColumns) - spacing_.x,
                          pad + (cellSize_.x + spacing_.x) * float(preferredColumns) - spacing_.x, -1.0f, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    const int n = int(rectChildren_.size());
    int minRows = 0;
    if (constraint_ == Constraint::FixedColumnCount) {
        minRows = CeilCount(n, constraintCount_);
    } else if (constraint_ == Constraint::FixedRowCount) {
        minRows = constraintCount_;
    } else {
        // This is the width applied by the horizontal walk. For width 340, padding 20, cell 100
        // and spacing 10 it fits 330 / 110 = 3 columns, so 10 children need 4 rows; the 0.001
        // keeps an exact fit from being rounded down.
        const float width = RectTransform::Of(gameObject())->rect().width;
        const int cellCountX = std::max(
            1, int(std::floor((width - float(HorizontalPadding(padding_)) + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x))));
        minRows = int(std::ceil(float(n) / float(cellCountX)));
    }
    const float space = float(VerticalPadding(padding_)) + (cellSize_.y + spacing_.y) * float(minRows) - spacing_.y;
    SetLayoutInputForAxis(space, space, -1.0f, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
    const int n = int(rectChildren_.size());
    if (axis == 0) {
        // Sizes only on the horizontal pass; positions need both sizes.
        for (auto& c : rectChildren_)
            if (RectTransform* r = c.get()) {
                if (!(r->anchorMin() == Vector2::up)) r->set_anchorMin(Vector2::up);
                if (!(r->anchorMax() == Vector2::up)) r->set_anchorMax(Vector2::up);
                // Both dimensions are set in one go, so the vertical walk finds the cells at their
                // full size.
                if (r->sizeDelta().x != cellSize_.x || r->sizeDelta().y != cellSize_.y) r->set_sizeDelta(cellSize_);
            }
        return;
    }
    const Rect own = RectTransform::Of(gameObject())->rect();
    int cellCountX = 1, cellCountY = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cellCountX = constraintCount_;
        // Whole-number division rounded up: 7 children in 3 columns take 2 + 1 = 3 rows. When the
        // children fit into one row the count stays at 1.
        if (n > cellCountX) cellCountY = n / cellCountX + (n % cellCountX > 0 ? 1 : 0);
    } else if (constraint_ == Constraint::FixedRowCount) {
        cellCountY = constraintCount_;
        if (n > cellCountY) cellCountX = n / cellCountY + (n % cellCountY > 0 ? 1 : 0);
    } else {
        // A step of zero or less cannot be divided by, so the number of columns is then taken as
        // unlimited; the clamp further down brings it back to what the children need.
        cellCountX = cellSize_.x + spacing_.x <= 0.0f
                         ? std::numeric_limits<int>::max()
                         : std::max(1, int(std::floor((own.width - float(HorizontalPadding(padding_)) + spacing_.x + 0.001f) /
                                                      (cellSize_.x + spacing_.x))));
        cellCountY = cellSize_.y + spacing_.y <= 0.0f
                         ? std::numeric_limits<int>::max()
                         : std::max(1, int(std::floor((own.height - float(VerticalPadding(padding_)) + spacing_.y + 0.001f) /
                                                      (cellSize_.y + spacing_.y))));
    }
    // Must come before the clamps below, as std::clamp requires an upper bound that is not less
    // than the lower bound of 1.
    if (n == 0) return;
    // The corner's number holds two flags: the remainder picks the right side and the quotient the
    // bottom, so 3 is the bottom right and 0 the top left.
    const int cornerX = int(startCorner_) % 2;
    const int cornerY = int(startCorner_) / 2;
    int cellsPerMainAxis, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        cellsPerMainAxis = cellCountX;
        // Only the cells in use count towards the block to be aligned: with room for 5 columns but
        // 3 children, the block is 3 wide and is centred as such.
        actualX = std::clamp(cellCountX, 1, n);
        actualY = std::clamp(cellCountY, 1, int(std::ceil(float(n) / float(cellsPerMainAxis))));
    } else {
        cellsPerMainAxis = cellCountY;
        actualY = std::clamp(cellCountY, 1, n);
        actualX = std::clamp(cellCountX, 1, int(std::ceil(float(n) / float(cellsPerMainAxis))));
    }
    const Vector2 required(float(actualX) * cellSize_.x + float(actualX - 1) * spacing_.x,
                           float(actualY) * cellSize_.y + float(actualY - 1) * spacing_.y);
    const Vector2 start(GetStartOffset(0, required.x), GetStartOffset(1, required.y));
    for (int i = 0; i < n; ++i) {
        int x, y;
        if (startAxis_ == Axis::Horizontal) {
            // Cells are filled along the start axis first: with 3 per row, child 4 lands in column
            // 1 of row 1.
            x = i % cellsPerMainAxis;
            y = i / cellsPerMainAxis;
        } else {
            x = i / cellsPerMainAxis;
            y = i % cellsPerMainAxis;
        }
        // Mirrors the index within the used cells, so with 3 columns the first child goes to
        // column 2. Using actualX and not cellCountX keeps the block inside the space that was
        // measured for alignment.
        if (cornerX == 1) x = actualX - 1 - x;
        if (cornerY == 1) y = actualY - 1 - y;
        SetChildAlongAxis(rectChildren_[size_t(i)], 0, start.x + (cellSize_.x + spacing_.x) * float(x), cellSize_.x);
        SetChildAlongAxis(rectChildren_[size_t(i)], 1, start.y + (cellSize_.y + spacing_.y) * float(y), cellSize_.y);
    }
}

// ---- LayoutElement, ContentSizeFitter -----------------------------------------------------

void LayoutElement::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_IgnoreLayout", ignoreLayout_);
    r.Field("m_MinWidth", minWidth_);
    r.Field("m_MinHeight", minHeight_);
    r.Field("m_PreferredWidth", preferredWidth_);
    r.Field("m_PreferredHeight", preferredHeight_);
    r.Field("m_FlexibleWidth", flexibleWidth_);
    r.Field("m_FlexibleHeight", flexibleHeight_);
    r.Field("m_LayoutPriority", layoutPriority_);
}

void LayoutElement::SetDirty() {
    // Switched off, the element leaves its parent's layout: the parent's root is marked then.
    Ref<RectTransform> rt = IsActive() ? rectTransform() : GetComponent<RectTransform>();
    if (rt) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void ContentSizeFitter::Reflect(Reflector& r) {
    UIBehaviour::Reflect(r);
    r.Field("m_HorizontalFit", horizontalFit_);
    r.Field("m_VerticalFit", verticalFit_);
}

void ContentSizeFitter::set_horizontalFit(FitMode m) {
    if (m == horizontalFit_) return;
    horizontalFit_ = m;
    SetDirty();
}
void ContentSizeFitter::set_verticalFit(FitMode m) {
    if (m == verticalFit_) return;
    verticalFit_ = m;
    SetDirty();
}

void ContentSizeFitter::OnRectTransformDimensionsChange() {
    // Resizes made by a rebuild, including those from HandleSelfFittingAlongAxis, must not mark
    // the layout again.
    if (!CanvasUpdateRegistry::IsRebuildingLayout()) SetDirty();
}

void ContentSizeFitter::SetDirty() {
    // An existing rectangle is marked even when the fitter is switched off, so that a group above
    // it can lay out again without the fitter's influence.
    if (Ref<RectTransform> rt = GetComponent<RectTransform>()) LayoutRebuilder::MarkLayoutForRebuild(rt);
    else if (IsActive()) LayoutRebuilder::MarkLayoutForRebuild(rectTransform());
}

void ContentSizeFitter::HandleSelfFittingAlongAxis(int axis) {
    const FitMode fit = axis == 0 ? horizontalFit_ : verticalFit_;
    // An unconstrained axis keeps the size it has, and the other axis is still fitted in its own
    // walk.
    if (fit == FitMode::Unconstrained) return;
    Ref<RectTransform> rt = rectTransform();
    // The size comes from the layout elements on the same object, such as its group, whose totals
    // for this axis were calculated in the walk just before.
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rt, axis) : LayoutUtility::GetPreferredSize(rt, axis);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis(axis), size);
}

}  // namespace engine
