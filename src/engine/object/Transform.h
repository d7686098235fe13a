#pragma once
// Position, rotation and scale of a game object, and its place in the hierarchy.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

enum class Space { World = 0, Self = 1 };

class Transform;

// A serialised part of a transform's local pose. Reflection (scene data, copies, the console,
// curves bound by field name) writes the value and then drops the owner's cached world pose.
template <class T>
struct PoseField {
    T* value;
    Transform* owner;
};

class Transform final : public Component {
    ENGINE_COMPONENT(Transform, Component)
public:
    Transform() = default;
    void Reflect(Reflector& r) override;

    // Hierarchy.
    Ref<Transform> parent() const { return Ref<Transform>(parent_); }
    Transform* parentPtr_() const { return parent_; }
    void set_parent(const Ref<Transform>& p) { SetParent(p, true); }
    void SetParent(const Ref<Transform>& p, bool worldPositionStays = true);
    // Engine use (building a file's objects, which checks its whole hierarchy for loops once):
    // SetParent(p, false) on a fresh object, without walking the new parent's ancestors.
    void AttachBuilt_(Transform* newParent);
    Ref<Transform> root() const;
    int childCount() const { return int(childList_.size()); }
    // Throws IndexOutOfRangeException (Unity: "Transform child out of bounds").
    Ref<Transform> GetChild(int index) const;
    const std::vector<Transform*>& children_() const { return childList_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(int(1u << 30)); }
    void DetachChildren();
    // A child by name, or a path of names separated by '/'.
    Ref<Transform> Find(const std::string& nameOrPath) const;
    Ref<Transform> FindChild(const std::string& name) const { return Find(name); }
    bool IsChildOf(const Ref<Transform>& parent) const;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void set_localPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void set_localRotation(const Quaternion& q);
    Vector3 localScale() const { return localScale_; }
    void set_localScale(const Vector3& s);
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void set_localEulerAngles(const Vector3& e) { set_localRotation(Quaternion::Euler(e)); }

    // World pose: cached, worked out again (from the parent's) after a change above or here.
    Vector3 position() const {
        if (worldDirty_ & kDirtyPosition) RefreshPosition_();
        return worldPosition_;
    }
    void set_position(const Vector3& p);
    Quaternion rotation() const {
        if (worldDirty_ & kDirtyRotation) RefreshRotation_();
        return worldRotation_;
    }
    void set_rotation(const Quaternion& q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void set_eulerAngles(const Vector3& e) { set_rotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const {
        if (worldDirty_ & kDirtyScale) RefreshScale_();
        return worldScale_;
    }
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Vector3 right() const { return rotation() * Vector3::right; }
    Vector3 up() const { return rotation() * Vector3::up; }
    Vector3 forward() const { return rotation() * Vector3::forward; }
    void set_right(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::right, v)); }
    void set_up(const Vector3& v) { set_rotation(Quaternion::FromToRotation(Vector3::up, v)); }
    void set_forward(const Vector3& v) { set_rotation(Quaternion::LookRotation(v)); }

    Matrix4x4 localToWorldMatrix() const {
        if (worldDirty_ & kDirtyMatrix) RefreshMatrix_();
        return worldMatrix_;
    }
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

    void Translate(const Vector3& translation, Space relativeTo = Space::Self);
    void Translate(float x, float y, float z, Space relativeTo = Space::Self) { Translate({x, y, z}, relativeTo); }
    void Translate(const Vector3& translation, const Ref<Transform>& relativeTo);
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Rotate(float x, float y, float z, Space relativeTo = Space::Self) { Rotate({x, y, z}, relativeTo); }
    void Rotate(const Vector3& axis, float angle, Space relativeTo = Space::Self);
    void RotateAround(const Vector3& point, const Vector3& axis, float angle);
    void LookAt(const Ref<Transform>& target, const Vector3& worldUp = Vector3::up);
    void LookAt(const Vector3& worldPosition, const Vector3& worldUp = Vector3::up);

    bool hasChanged() const { return hasChanged_; }
    void set_hasChanged(bool c) { hasChanged_ = c; }
    // Grows whenever any transform changes.
    static uint64_t changeCount_() { return changeCounter_; }
    // Engine use: transforms with a non-zero tag are reported to the listener (physics) when they
    // or a parent change, so it re-reads only those. The tag's meaning is the listener's.
    uint32_t changeTag_ = 0;
    static inline void (*changeListener_)(Transform&) = nullptr;
    // Engine use: the local pose was written behind the setters' back (reflection); the cached
    // world poses here and below are dropped, and nothing is reported.
    void PoseWritten_() { DropWorld(); }

private:
    friend class GameObject;
    friend class Runtime;
    void MarkChanged();
    void DropWorld();
    void Reparent(Transform* newParent, bool worldPositionStays);
    void RefreshPosition_() const;
    void RefreshRotation_() const;
    void RefreshScale_() const;
    void RefreshMatrix_() const;

    enum : uint8_t {
        kDirtyPosition = 1,
        kDirtyRotation = 2,
        kDirtyScale = 4,
        kDirtyMatrix = 8,
        kDirtyWorld = 15,
    };

    Vector3 localPosition_ = Vector3::zero;
    Quaternion localRotation_ = Quaternion::identity;
    Vector3 localScale_ = Vector3::one;
    PoseField<Vector3> positionField_{&localPosition_, this};
    PoseField<Quaternion> rotationField_{&localRotation_, this};
    PoseField<Vector3> scaleField_{&localScale_, this};
    Transform* parent_ = nullptr;
    std::vector<Transform*> childList_;
    bool hasChanged_ = true;
    // The world pose as last worked out, and which parts of it are out of date.
    mutable uint8_t worldDirty_ = kDirtyWorld;
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_;
    mutable Matrix4x4 worldMatrix_;
    static inline uint64_t changeCounter_ = 0;
};

template <class T>
struct FieldTraits<PoseField<T>> {
    static std::string Name() { return FieldTraits<T>::Name(); }
    static Json Save(const PoseField<T>& f, const SaveContext& ctx) { return FieldTraits<T>::Save(*f.value, ctx); }
    static void Load(PoseField<T>& f, const Json& j, const LoadContext& ctx) {
        FieldTraits<T>::Load(*f.value, j, ctx);
        f.owner->PoseWritten_();
    }
    static void Copy(PoseField<T>& d, const PoseField<T>& s, const CloneContext& ctx) {
        FieldTraits<T>::Copy(*d.value, *s.value, ctx);
        d.owner->PoseWritten_();
    }
};

}  // namespace engine
