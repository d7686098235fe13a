/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle and writes the pivot's
 * place into the object's Transform. Reads that depend on the placement pass through Sync, which
 * compares the Transform and the parent with what was last applied and calls Apply when the
 * rectangle must be computed again. Setters run Sync, change their fields, then Apply. When size
 * or pivot changes, Apply raises a version number, syncs the child rectangles and notifies the
 * object's behaviours. The utility functions at the end convert between screen points and the
 * plane of such a rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {
// Exact on purpose of detecting writes: Sync compares the stored copy of its own last write with
// the Transform, so even a tiny difference counts as a move.
bool Same(const Vector2& a, const Vector2& b) { return a.x == b.x && a.y == b.y; }

// Null passes through, so callers can hand in the parent of a root object unchecked.
RectTransform* RectOf(const Transform* t) { return t ? ui_detail::RectOf(t->owner_()) : nullptr; }

// Tells the object's enabled UI behaviours; they may edit the object, so they are taken first.
template <class F>
void NotifyBehaviours(GameObject* go, F&& f) {
    std::vector<Ref<UIBehaviour>> targets;
    for (Component* c : go->components_())
        if (auto* u = ui_detail::As<UIBehaviour>(c, ui_detail::kUIBehaviour)) targets.emplace_back(u);
    // A target destroyed by an earlier callback gives null here, and one disabled by an earlier
    // callback is skipped, because both tests run just before each call.
    for (auto& t : targets)
        if (UIBehaviour* u = t.get())
            if (u->IsActive()) Runtime::Guarded(u, [&] { f(*u); });
}
}  // namespace

Ref<RectTransform> UIBehaviour::rectTransform() const { return RectTransform::Of(gameObject()); }

void RectTransform::Reflect(Reflector& r) {
    Component::Reflect(r);
    r.Field("m_AnchorMin", anchorMin_);
    r.Field("m_AnchorMax", anchorMax_);
    r.Field("m_AnchoredPosition", anchoredPosition_);
    r.Field("m_SizeDelta", sizeDelta_);
    r.Field("m_Pivot", pivot_);
}

Ref<RectTransform> RectTransform::Of(const Ref<GameObject>& go) {
    GameObject* g = go.get();
    if (!g) return {};
    if (RectTransform* r = RectOf(g->transformPtr_())) return Ref<RectTransform>(r);
    return g->AddComponent<RectTransform>();
}

// Places the object from its fields. If a read came earlier, Sync has already done the first Apply
// and this one only recomputes.
void RectTransform::Awake() { Apply(); }

// Raising the shared counter defeats the early return in every other Sync, so children of this
// rectangle notice that it is gone.
void RectTransform::OnDestroy() { ++rectChanges_; }

// Asks the hierarchy directly, whereas ParentRect uses the reference cached by the last Sync or
// Apply.
Ref<RectTransform> RectTransform::parentRect() const {
    return Ref<RectTransform>(RectOf(owner_()->transformPtr_()->parentPtr_()));
}

// Callers must have refreshed appliedParentRect_ first. rect() syncs the parent in turn, so the
// answer is current up the whole chain of rectangles.
Rect RectTransform::ParentRect() const {
    RectTransform* p = appliedParentRect_.get();
    return p ? p->rect() : Rect();
}

void RectTransform::Sync() const {
    // Apply reads the parent's rectangle, which can make the parent apply itself and push back
    // into this child. Without this return the child would start over with half its state written.
    if (applying_) return;
    if (!applied_) {
        Apply();
        return;
    }
    // Nothing anywhere moved or resized since this one last looked: nothing to take in.
    if (seenTransforms_ == Transform::changeCount_() && seenRects_ == rectChanges_) return;
    const Transform* t = owner_()->transformPtr_();
    Transform* parent = t->parentPtr_();
    const bool parentChanged = appliedParent_.get() != parent || (parent && !appliedParent_.IsAlive());
    // Under an unchanged parent the cached reference saves a component lookup.
    RectTransform* prt = parentChanged ? RectOf(parent) : appliedParentRect_.get();
    if (!parentChanged && appliedParentRect_.IsSet() && !prt) prt = RectOf(parent);  // the parent's went away
    // The parent goes first so that its version below is current. Its Apply may already have
    // placed this object again, so the local position must be read only after this call.
    if (prt) prt->Sync();
    const uint64_t parentVersion = prt ? prt->rectVersion_ : 0;
    const Vector3 lp = t->localPosition();
    const Vector2 local(lp.x, lp.y);
    const bool moved = !Same(local, appliedLocal_);
    auto* self = const_cast<RectTransform*>(this);
    if (!parentChanged && prt == appliedParentRect_.get() && parentVersion == appliedParentVersion_) {
        // Only the Transform moved: that is a new anchored position under the same parent.
        if (moved) {
            // The reference point is still valid here, as neither the parent's rectangle nor the
            // fields changed. With a reference of (50, 0), a Transform moved to (70, 10) gives an
            // anchored position of (20, 10).
            self->anchoredPosition_ = local - appliedReference_;
            appliedLocal_ = local;
        }
        seenTransforms_ = Transform::changeCount_();
        seenRects_ = rectChanges_;
        return;
    }
    if (parentChanged) {
        // ParentRect reads this reference, so it must name the new parent before the conversion
        // below.
        appliedParentRect_ = Ref<RectTransform>(prt);
        // If the local position did not change along with the parent, the fields are kept and
        // Apply places the object by them under the new parent.
        if (moved) {
            // Re-parented keeping the world position: the anchored position follows it.
            const Rect pr = ParentRect();
            const Vector2 norm = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
            self->anchoredPosition_ = local - (pr.min() + pr.size() * norm);
        }
    } else if (moved) {
        // The move is measured from the old reference, the one in force when the position was last
        // written; Apply then adds the new reference.
        self->anchoredPosition_ = local - appliedReference_;
    }
    appliedParentRect_ = Ref<RectTransform>(prt);
    Apply();
    // Taken after Apply, so that its own changes do not count as news at the next read. Setters
    // call Apply without this step, so the read after a setter makes the full comparison once.
    seenTransforms_ = Transform::changeCount_();
    seenRects_ = rectChanges_;
    // Sent last, when the fields, the Transform and the counters agree, since a callback may read
    // or change this rectangle.
    if (parentChanged) NotifyBehaviours(owner_(), [](UIBehaviour& u) { u.OnTransformParentChanged(); });
}

void RectTransform::Apply() const {
    Transform* t = owner_()->transformPtr_();
    Transform* parent = t->parentPtr_();
    // Must precede ParentRect, which uses the cached reference. An unset reference also leads to a
    // new lookup.
    if (!applied_ || appliedParent_.get() != parent || !appliedParentRect_.IsAlive())
        appliedParentRect_ = Ref<RectTransform>(RectOf(parent));
    applying_ = true;
    const Rect pr = ParentRect();
    const Vector2 norm = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    // The point between the anchors, weighted by the pivot. With anchors 0 and 1, pivot 0.25 and a
    // parent spanning -100 to 100, it lies at -100 + 200 * 0.25 = -50.
    const Vector2 reference = pr.min() + pr.size() * norm;
    // Anchors 0.25 and 0.75 in a parent 400 wide with a size delta of 20 give 200 + 20 = 220. With
    // joined anchors the size delta is the whole size.
    const Vector2 size = (anchorMax_ - anchorMin_) * pr.size() + sizeDelta_;
    const Vector2 local = reference + anchoredPosition_;
    const Vector3 lp = t->localPosition();
    // Skipped when nothing differs, so that an Apply without effect leaves the Transform
    // untouched.
    if (lp.x != local.x || lp.y != local.y) t->set_localPosition(Vector3(local.x, local.y, lp.z));
    appliedLocal_ = local;
    appliedReference_ = reference;
    appliedParent_ = Ref<Transform>(parent);
    RectTransform* prt = appliedParentRect_.get();
    appliedParentVersion_ = prt ? prt->rectVersion_ : 0;
    // The origin is the pivot: size 100 by 40 with pivot (0.5, 0) gives x -50, y 0.
    const Rect next(-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y);
    // The first Apply counts as a change even if the result equals the initial rect_.
    const bool changed = !applied_ || !(next == rect_);
    applied_ = true;
    rect_ = next;
    // Cleared, with rect_ already stored, before the children are reached, because their Sync
    // reads this rectangle back.
    applying_ = false;
    // A pure move ends here. Children are placed relative to this Transform and follow without
    // being recomputed.
    if (!changed) return;
    ++rectVersion_;
    ++rectChanges_;
    // Children placed against this rectangle move with it.
    if (!t->children_().empty()) {
        // References are collected first because a child's Sync can run callbacks that re-parent
        // or destroy siblings.
        std::vector<Ref<RectTransform>> kids;
        // Children never applied are left out; they place themselves when they wake or are first
        // read.
        for (Transform* k : t->children_())
            if (RectTransform* child = RectOf(k); child && child->applied_) kids.emplace_back(child);
        for (auto& k : kids)
            if (RectTransform* child = k.get()) child->Sync();
    }
    // Comes after the children, so callbacks find them already placed.
    NotifyBehaviours(owner_(), [](UIBehaviour& u) { u.OnRectTransformDimensionsChange(); });
}

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchoredPosition_;
}

Vector3 RectTransform::anchoredPosition3D() const {
    const Vector2 p = anchoredPosition();
    return Vector3(p.x, p.y, owner_()->transformPtr_()->localPosition().z);
}

void RectTransform::set_anchoredPosition3D(const Vector3& v) {
    set_anchoredPosition(Vector2(v.x, v.y));
    // The local position is read after the x and y were applied, so writing z back keeps them and
    // Sync sees no move.
    Transform* t = owner_()->transformPtr_();
    Vector3 lp = t->localPosition();
    if (lp.z != v.z) t->set_localPosition(Vector3(lp.x, lp.y, v.z));
}

// Each setter first takes in outside changes, so that a moved Transform is not undone.
void RectTransform::set_anchorMin(const Vector2& v) {
    Sync();
    anchorMin_ = v;
    Apply();
}
// The other fields stay, so the element itself moves or stretches. With anchorMin at 0.5 in a
// parent 200 wide, going from 0.5 to 1 adds 100 to the width.
void RectTransform::set_anchorMax(const Vector2& v) {
    Sync();
    anchorMax_ = v;
    Apply();
}
void RectTransform::set_anchoredPosition(const Vector2& v) {
    Sync();
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::set_sizeDelta(const Vector2& v) {
    Sync();
    sizeDelta_ = v;
    Apply();
}
// With joined anchors the pivot point stays where it is and the rectangle shifts around it: at
// width 100, going from 0.5 to 0 moves the left edge from -50 to 0 in local space.
void RectTransform::set_pivot(const Vector2& v) {
    Sync();
    pivot_ = v;
    Apply();
}

// Anchored position 10, size delta 100 and pivot 0.5 give -40 here and 60 for offsetMax.
Vector2 RectTransform::offsetMin() const { return anchoredPosition() - sizeDelta_ * pivot_; }
Vector2 RectTransform::offsetMax() const { return anchoredPosition() + sizeDelta_ * (Vector2::one - pivot_); }

// Moves the lower-left corner while the upper-right stays. From offsets -40 and 60 with pivot 0.5,
// setting -20 gives offset 20, size delta 80 and anchored position 20, so offsetMax is still 60.
void RectTransform::set_offsetMin(const Vector2& v) {
    Sync();
    const Vector2 offset = v - (anchoredPosition_ - sizeDelta_ * pivot_);
    sizeDelta_ -= offset;
    anchoredPosition_ += offset * (Vector2::one - pivot_);
    Apply();
}

// The mirror case: the lower-left corner stays, so the pivot moves by only its own share of the
// growth.
void RectTransform::set_offsetMax(const Vector2& v) {
    Sync();
    const Vector2 offset = v - (anchoredPosition_ + sizeDelta_ * (Vector2::one - pivot_));
    sizeDelta_ += offset;
    anchoredPosition_ += offset * pivot_;
    Apply();
}

Rect RectTransform::rect() const {
    Sync();
    return rect_;
}

void RectTransform::GetLocalCorners(std::array<Vector3, 4>& corners) const {
    const Rect r = rect();
    corners[0] = Vector3(r.xMin(), r.yMin(), 0.0f);
    corners[1] = Vector3(r.xMin(), r.yMax(), 0.0f);
    corners[2] = Vector3(r.xMax(), r.yMax(), 0.0f);
    corners[3] = Vector3(r.xMax(), r.yMin(), 0.0f);
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    GetLocalCorners(corners);
    // Read after GetLocalCorners, whose Sync may have written a new position into the Transform.
    const Matrix4x4 m = owner_()->transformPtr_()->localToWorldMatrix();
    for (Vector3& c : corners) c = m.MultiplyPoint3x4(c);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    std::array<Vector3, 4> c;
    GetWorldCorners(c);
    return c;
}

// Both anchors of the axis join at the chosen edge, so the size delta becomes the full size; the
// other axis is untouched. Right with inset 10, size 100 and pivot 0.5 gives -10 - 50 = -60, which
// puts the right side 10 inside the parent's.
void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    const bool end = edge == Edge::Top || edge == Edge::Right;
    const float anchor = end ? 1.0f : 0.0f;
    anchorMin_[axis] = anchor;
    anchorMax_[axis] = anchor;
    sizeDelta_[axis] = size;
    anchoredPosition_[axis] = end ? -inset - size * (1.0f - pivot_[axis]) : inset + size * pivot_[axis];
    Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Sync();
    const int i = int(axis);
    // Solves Apply's size formula for the size delta: 220 wanted, parent 400 and anchors 0.25 and
    // 0.75 give 220 - 200 = 20. The index relies on Horizontal being 0 and Vertical 1.
    sizeDelta_[i] = size - ParentRect().size()[i] * (anchorMax_[i] - anchorMin_[i]);
    Apply();
}

void RectTransform::ForceUpdateRectTransforms() { Sync(); }

// ---- screen points ----------------------------------------------------------------------

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const Ref<RectTransform>& rect,
                                                              const Vector2& screenPoint, const Ref<Camera>& cam,
                                                              Vector3& worldPoint) {
    const RectTransform* r = rect.get();
    if (!r) return false;
    const Transform* t = r->owner_()->transformPtr_();
    // Without a camera the ray starts at the screen point itself and runs along +z.
    Vector3 origin(screenPoint.x, screenPoint.y, 0.0f);
    Vector3 dir = Vector3::forward;
    const Camera* c = cam.get();
    if (c) {
        const Ray ray = c->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
        origin = ray.origin();
        dir = ray.direction();
    }
    const Vector3 normal = t->rotation() * Vector3::back;
    const float denom = Vector3::Dot(normal, dir);
    // The ray runs along the plane, so there is no single hit and the division below would blow
    // up.
    if (std::fabs(denom) < 1e-6f) return false;
    const float dist = Vector3::Dot(normal, t->position() - origin) / denom;
    // Without a camera a negative distance is accepted, since the element may lie at a z below the
    // ray's start.
    if (c && dist < 0.0f) return false;  // behind the camera
    worldPoint = origin + dir * dist;
    return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const Ref<RectTransform>& rect,
                                                              const Vector2& screenPoint, const Ref<Camera>& cam,
                                                              Vector2& localPoint) {
    Vector3 world;
    if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, cam, world)) return false;
    // A null rectangle has already returned false above. The result is relative to the pivot, in
    // the same space as rect().
    const Vector3 local = rect->transform()->InverseTransformPoint(world);
    localPoint = Vector2(local.x, local.y);
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const Ref<RectTransform>& rect, const Vector2& screenPoint,
                                                        const Ref<Camera>& cam) {
    const RectTransform* r = rect.get();
    if (!r) return false;
    // The rectangle as it shows on the screen is a convex quad: the point must be on the inner
    // side of all four edges (closed, so a point on a shared edge hits both neighbours).
    std::array<Vector3, 4> corners;
    r->GetWorldCorners(corners);
    if (cam.get())
        for (const Vector3& c : corners)
            if (cam->WorldToScreenPoint(c).z < 0.0f) return false;  // behind the camera
    Vector2 q[4];
    for (int i = 0; i < 4; ++i) q[i] = WorldToScreenPoint(cam, corners[size_t(i)]);
    // The first non-zero cross product fixes the expected side, so either winding works, as when
    // the element is mirrored or seen from the back.
    float sign = 0.0f;
    for (int i = 0; i < 4; ++i) {
        const Vector2 a = q[i], b = q[(i + 1) % 4];
        const float cross = (b.x - a.x) * (screenPoint.y - a.y) - (b.y - a.y) * (screenPoint.x - a.x);
        if (cross == 0.0f) continue;
        if (sign == 0.0f) sign = cross;
        else if ((cross > 0.0f) != (sign > 0.0f)) return false;
    }
    // A rectangle of no area holds nothing.
    const float area = (q[2].x - q[0].x) * (q[3].y - q[1].y) - (q[2].y - q[0].y) * (q[3].x - q[1].x);
    // The value is twice the signed area, from the two diagonals. Without this test a quad shrunk
    // to one point would give only zero cross products and accept every point.
    return area != 0.0f;
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Ref<Camera>& cam, const Vector3& worldPoint) {
    if (const Camera* c = cam.get()) {
        const Vector3 s = c->WorldToScreenPoint(worldPoint);
        return Vector2(s.x, s.y);
    }
    return Vector2(worldPoint.x, worldPoint.y);
}

Rect RectTransformUtility::PixelAdjustRect(const Ref<RectTransform>& rect, const Ref<Camera>& cam) {
    if (!rect) return Rect();
    std::array<Vector3, 4> corners;
    rect->GetWorldCorners(corners);
    // Starting from infinities lets the first corner set both limits. For a rotated element the
    // box is larger than the element.
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& c : corners) {
        const Vector2 s = WorldToScreenPoint(cam, c);
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

}  // namespace engine
