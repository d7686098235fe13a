/*
 * Keeps the transform tree and turns local poses into world poses and back. The local position,
 * rotation and scale are the stored truth; the world values are caches with one dirty bit each,
 * refilled on demand by the Refresh methods, which pull from the parent and so recurse upwards.
 * Setters write a local value and call MarkChanged, which pushes the dirty state down through the
 * children. World-space setters and movement methods first convert into the parent's space.
 * Hierarchy changes go through Reparent, which keeps parent_ and childList_ in step.
 */
#include "engine/object/Transform.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"

namespace engine {

void Transform::Reflect(Reflector& r) {
    Component::Reflect(r);
    // Registers the PoseField wrappers, not the raw values, so that a load or copy through
    // reflection also drops the cached world poses. Registering localPosition_ directly would
    // leave position() returning the old value.
    r.Field("m_LocalPosition", positionField_);
    r.Field("m_LocalRotation", rotationField_);
    r.Field("m_LocalScale", scaleField_);
}

// Visits the whole subtree even where the caches are already out of date, because each descendant
// must be counted and reported as well. Changing a transform with three descendants raises the
// counter by 4. Its own bits are set before the listener runs, so a listener that reads the world
// pose gets the new one.
void Transform::MarkChanged() {
    ++changeCounter_;
    hasChanged_ = true;
    worldDirty_ = kDirtyWorld;
    if (changeTag_ && changeListener_) changeListener_(*this);
    for (Transform* c : childList_) c->MarkChanged();
}

// When several pose fields are loaded in a row, the first one clears the subtree and the next
// return at once, unless a world value was read in between.
void Transform::DropWorld() {
    // A part is only worked out after the parent's part it needs, so a transform whose whole pose
    // is out of date has nothing below it that is not.
    if (worldDirty_ == kDirtyWorld) return;
    worldDirty_ = kDirtyWorld;
    for (Transform* c : childList_) c->DropWorld();
}

void Transform::SetParent(const Ref<Transform>& p, bool worldPositionStays) {
    Transform* newParent = p.get();
    // A reference that is set but yields null means a destroyed parent and throws; an unset one is
    // valid and makes this transform a root.
    if (p.IsSet() && !newParent) throw MissingReferenceException("SetParent: the new parent has been destroyed");
    if (newParent == parent_) return;
    if (owner_()->destroying_() || (newParent && newParent->owner_()->destroying_())) {
        Debug::LogError("Cannot set the parent of '" + owner_()->name() + "': it or its new parent is being destroyed.");
        return;
    }
    // The walk starts at the new parent itself, so parenting a transform to itself is caught too.
    // A loop would make root() and the recursion in MarkChanged run without end.
    for (Transform* t = newParent; t; t = t->parent_)
        if (t == this) {
            Debug::LogError("Cannot set the parent of '" + owner_()->name() + "' to one of its own children.");
            return;
        }
    Reparent(newParent, worldPositionStays);
}

void Transform::AttachBuilt_(Transform* newParent) {
    if (newParent != parent_) Reparent(newParent, false);
}

// Does the relinking without any checks; callers must have ruled out loops and an unchanged
// parent. The transform becomes the last child of its new parent.
void Transform::Reparent(Transform* newParent, bool worldPositionStays) {
    Vector3 worldPos;
    Quaternion worldRot;
    Vector3 worldScale;
    // Must be read before parent_ changes, since the getters work through the current parent.
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotation();
        worldScale = lossyScale();
    }
    if (parent_) std::erase(parent_->childList_, this);
    parent_ = newParent;
    GameObject* go = owner_();
    Runtime& rt = Runtime::Get();
    if (newParent) {
        newParent->childList_.push_back(this);
        Scene* s = newParent->owner_()->scene();
        // Children follow their parent's scene. Detaching to the root leaves the object in the
        // scene it is in.
        if (s && s != go->scene()) rt.MoveToScene(go, s);
    }
    if (worldPositionStays) {
        set_position(worldPos);
        set_rotation(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one;
        // Where the parent's scale is 0 no local scale can restore the world one, so the world
        // value is kept as it is. World 6 under a parent of 2 gives 3; under 0 it gives 6.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale_ = Vector3(div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z));
    }
    // Needed in both cases: localScale_ was written directly above, and without worldPositionStays
    // nothing has yet marked the pose as changed.
    MarkChanged();
    rt.RefreshActive(go);
}

Ref<Transform> Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return Ref<Transform>(const_cast<Transform*>(t));
}

Ref<Transform> Transform::GetChild(int index) const {
    if (index < 0 || index >= int(childList_.size())) throw IndexOutOfRangeException("Transform child out of bounds");
    return Ref<Transform>(childList_[size_t(index)]);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        // Roots are ordered by their scene's object list.
        int i = 0;
        if (Scene* s = owner_()->scene())
            for (GameObject* g : s->objects) {
                // Skips non-roots without counting them: with objects [A, child of A, B], B has
                // index 1. Without a scene the result is 0.
                if (g->transformPtr_()->parent_) continue;
                if (g == owner_()) return i;
                ++i;
            }
        return 0;
    }
    auto it = std::find(parent_->childList_.begin(), parent_->childList_.end(), this);
    return int(it - parent_->childList_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->childList_;
    // Removing first makes the index count among the remaining siblings: moving a to 1 in [a, b,
    // c] gives [b, a, c]. The clamp turns the huge index from SetAsLastSibling into the end of the
    // list.
    std::erase(list, this);
    index = std::clamp(index, 0, int(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::DetachChildren() {
    // Works on a copy, since SetParent erases each child from childList_ during the loop.
    std::vector<Ref<Transform>> kids(childList_.begin(), childList_.end());
    for (auto& k : kids)
        if (Transform* t = k.get()) t->SetParent(Ref<Transform>(), true);
}

Ref<Transform> Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    size_t start = 0;
    while (cur) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Looks at direct children only and takes the first match in sibling order, with no way
        // back: for "a/b" with two children named a, only the first is searched for b.
        for (Transform* c : cur->childList_)
            if (c->owner_()->name() == part) {
                next = c;
                break;
            }
        if (!next) return {};
        if (slash == std::string::npos) return Ref<Transform>(const_cast<Transform*>(next));
        cur = next;
        start = slash + 1;
    }
    return {};
}

bool Transform::IsChildOf(const Ref<Transform>& parent) const {
    const Transform* p = parent.get();
    if (!p) return false;
    // Starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == p) return true;
    return false;
}

void Transform::set_localPosition(const Vector3& p) {
    localPosition_ = p;
    MarkChanged();
}
void Transform::set_localRotation(const Quaternion& q) {
    localRotation_ = Quaternion::Normalize(q);
    MarkChanged();
}
void Transform::set_localScale(const Vector3& s) {
    localScale_ = s;
    MarkChanged();
}

// The cached world pose is worked out with the very operations, in the same order, that an
// uncached walk up the parent chain does, so a cached value equals a fresh one to the bit.
void Transform::RefreshMatrix_() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->localToWorldMatrix() * local : local;
    worldDirty_ &= uint8_t(~kDirtyMatrix);
}

void Transform::RefreshPosition_() const {
    // Uses the parent's matrix, not this transform's own, so the own matrix can stay out of date
    // while the position is fresh.
    worldPosition_ = parent_ ? parent_->localToWorldMatrix().MultiplyPoint3x4(localPosition_) : localPosition_;
    worldDirty_ &= uint8_t(~kDirtyPosition);
}

void Transform::RefreshRotation_() const {
    worldRotation_ = parent_ ? parent_->rotation() * localRotation_ : localRotation_;
    worldDirty_ &= uint8_t(~kDirtyRotation);
}

void Transform::RefreshScale_() const {
    // Multiplies component by component and leaves out rotations between the levels, so under a
    // rotated, unevenly scaled hierarchy it is only an approximation.
    worldScale_ = parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
    worldDirty_ &= uint8_t(~kDirtyScale);
}

void Transform::set_position(const Vector3& p) {
    localPosition_ = parent_ ? parent_->worldToLocalMatrix().MultiplyPoint3x4(p) : p;
    MarkChanged();
}

void Transform::set_rotation(const Quaternion& q) {
    // The world rotation is parent * local, so the local one is inverse(parent) * q. Normalising
    // keeps rounding errors from building up over repeated turns.
    localRotation_ = Quaternion::Normalize(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
    MarkChanged();
}

// Each setter depends only on the parent, so the order does not affect the pose. The change is
// counted and reported twice.
void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    set_position(p);
    set_rotation(q);
}

void Transform::Translate(const Vector3& t, Space relativeTo) {
    // TransformDirection applies rotation but no scale, so a self-space step of 1 moves 1 world
    // unit even on a scaled object.
    set_position(position() + (relativeTo == Space::World ? t : TransformDirection(t)));
}

void Transform::Translate(const Vector3& t, const Ref<Transform>& relativeTo) {
    const Transform* r = relativeTo.get();
    set_position(position() + (r ? r->TransformDirection(t) : t));
}

void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulers);
    // Multiplying on the right turns about the transform's own axes, on the left about the
    // world's.
    if (relativeTo == Space::Self) set_localRotation(localRotation_ * q);
    else set_rotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * Quaternion::AngleAxis(angle, axis));
    } else {
        set_rotation(Quaternion::AngleAxis(angle, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
    Quaternion q = Quaternion::AngleAxis(angle, axis);
    // Turns the offset from the point, then the orientation by the same amount. A half turn about
    // the y axis through (1, 0, 0) takes (3, 0, 0) to (-1, 0, 0).
    set_position(point + q * (position() - point));
    set_rotation(q * rotation());
}

void Transform::LookAt(const Ref<Transform>& target, const Vector3& worldUp) {
    if (const Transform* t = target.get()) LookAt(t->position(), worldUp);
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
    Vector3 dir = worldPosition - position();
    // Closer than about 1e-5 units there is no usable direction, so the rotation stays as it was.
    if (dir.sqrMagnitude() < 1e-10f) return;
    set_rotation(Quaternion::LookRotation(dir, worldUp));
}

}  // namespace engine
