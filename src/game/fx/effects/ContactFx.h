#pragma once
// Effects of objects meeting surfaces: CollisionSlideFx leaves an impact where its object
// strikes a surface and keeps one slide effect per touching collider, following the contact and
// growing with the object's speed; KinematicSlideFx keeps one slide under its object while its
// rigidbody is kinematic. Both drop their effects before a checkpoint template copy is taken.
#include <utility>
#include <vector>

#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/Prelude.h"
#include "game/fx/effects/SurfaceFxSpawner.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

class FxInstance;
class VelocityTracker;

class CollisionSlideFx : public SurfaceFxSpawner, public ICheckpointCloneListener {
    ENGINE_COMPONENT(CollisionSlideFx, SurfaceFxSpawner)
public:
    struct ContactInfo {
        Ref<Collider> ThisCollider;
        Ref<Collider> OtherCollider;
        Vector3 Point;
        Vector3 Normal;

        static ContactInfo FromContact(const ContactPoint& c);
        // The mean point and the normalised mean normal; the colliders of the first contact.
        // The list must not be empty.
        static ContactInfo AverageContact(const std::vector<ContactPoint>& contacts);
    };
    using SlideList = std::vector<std::pair<Ref<Collider>, Ref<FxInstance>>>;

    CollisionSlideFx() = default;
    void Reflect(Reflector& r) override;

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override {}

    Ref<Transform> get_OwnTransform() const { return own_; }
    void set_OwnTransform(const Ref<Transform>& t) { own_ = t; }
    Ref<VelocityTracker> get_VelocityTracker() const { return tracker_; }
    void set_VelocityTracker(const Ref<VelocityTracker>& t) { tracker_ = t; }
    Ref<NamedSlotTable> get_ImpactTable() const { return ImpactTable; }
    void set_ImpactTable(const Ref<NamedSlotTable>& t) { ImpactTable = t; }
    Ref<NamedSlotTable> get_SlideTable() const { return SlideTable; }
    void set_SlideTable(const Ref<NamedSlotTable>& t) { SlideTable = t; }
    const SlideList& get_Slides() const { return slides_; }
    void set_Slides(SlideList slides) { slides_ = std::move(slides); }

    // The up hint of an effect pushed along `inward`: the own forward, or the own up when the
    // forward points along it.
    Vector3 UpHintFor(const Vector3& inward) const;

    Ref<NamedSlotTable> ImpactTable;
    Ref<NamedSlotTable> SlideTable;
    float MaxSpeed = 1.0f;

    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void PruneSlides();
    SlideList::iterator Find(const Ref<Collider>& collider);

    Ref<Transform> own_;
    Ref<VelocityTracker> tracker_;
    SlideList slides_;
};

class KinematicSlideFx : public SurfaceFxSpawner, public ICheckpointCloneListener {
    ENGINE_COMPONENT(KinematicSlideFx, SurfaceFxSpawner)
public:
    KinematicSlideFx() = default;
    void Reflect(Reflector& r) override;

    void OnBeforeTemplateCopy() override;
    void OnAfterTemplateCopy() override;
    const Ref<FxInstance>& get_Slide() const { return slide_; }

    Ref<NamedSlotTable> SurfaceTable;
    float MaxSpeed = 1.0f;

protected:
    void Awake() override { InitOnce(); }
    void OnEnable() override;
    void OnDisable() override { DestroySlide(); }
    void Update() override;

private:
    // ArgumentNullException without a table.
    void InitOnce();
    void SpawnSlide();
    void DestroySlide();

    Ref<Transform> probe_;
    Ref<Rigidbody> body_;
    Ref<VelocityTracker> tracker_;
    bool wasKinematic_ = false;
    Ref<FxInstance> slide_;
    bool initialised_ = false;
};

}  // namespace game
