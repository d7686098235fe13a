/*
 * Restores remembered poses, strips settled debris of its physics, and runs a one-time build with
 * hierarchy helpers beside it. The debris and build components work from their frame update and
 * use a flag to do their work once. The pose copy recurses through two hierarchies, pairing
 * children by index.
 */
#include "game/core/PoseSnapshot.h"

#include <exception>
#include <string>

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/DebugLog.h"

namespace game {

// --- PoseSnapshot ---

void PoseSnapshot::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("rotation", rotation);
    r.Field("position", position);
    r.Field("index", index);
    r.Method("Restore", &PoseSnapshot::Restore);
}

void PoseSnapshot::Capture() {
    rotation = transform()->rotation();
    position = transform()->position();
}

void PoseSnapshot::Restore() {
    DebugLog::Log("PoseSnapshot: restoring " + std::to_string(index));
    transform()->set_rotation(rotation);
    transform()->set_position(position);
}

// --- DebrisSettler ---

void DebrisSettler::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("restThreshold", restThreshold);
    r.Field("delay", delay);
    r.Field("settled", settled);
}

void DebrisSettler::Update() {
    if (timer_.IsRunningAndNotElapsed(delay)) return;
    gameObject()->GetComponentsInChildren<Rigidbody>(false, bodies_);
    // The threshold is compared with squared speed, so 0.1 means about 0.32 units per second. One
    // faster piece puts off the whole group, and a group without bodies passes at once.
    for (const Ref<Rigidbody>& body : bodies_)
        if (body && body->velocity().sqrMagnitude() > restThreshold) return;  // still moving
    // Updates go on after settling; this keeps the teardown from running again.
    if (settled) return;
    // Joints first: a body cannot go while a joint still holds it.
    for (const Ref<Joint>& joint : GetComponentsInChildren<Joint>(false)) Object::Destroy(joint);
    for (const Ref<Rigidbody>& body : bodies_) Object::Destroy(body);
    for (const Ref<Collider>& collider : GetComponentsInChildren<Collider>(false))
        if (collider) collider->set_enabled(false);
    bodies_.clear();
    settled = true;
}

// --- DeferredBuildBehaviour ---

void DeferredBuildBehaviour::Update() {
    if (built_) return;
    // OnBuild may destroy this component, so the reference is tested before the flag is written.
    // If OnBuild throws, the flag stays false.
    const Ref<DeferredBuildBehaviour> self(this);
    OnBuild();
    if (self) built_ = true;
}

void DeferredBuildBehaviour::CopyHierarchyPose(const Ref<GameObject>& source, const Ref<GameObject>& target) {
    const Ref<Transform> from = source->transform();
    const Ref<Transform> to = target->transform();
    // This comes before the pose is set, so a pair with a leaf on either side is left untouched
    // and the recursion ends there.
    if (from->childCount() == 0 || to->childCount() == 0) return;
    // The parent is posed before its children because moving it carries them along; their own
    // world poses are then set on top.
    to->set_position(from->position());
    to->set_rotation(from->rotation());
    if (from->childCount() != to->childCount())
        DebugLog::Log("CopyHierarchyPose: " + source->name() + " has " + std::to_string(from->childCount()) +
                      " children, " + target->name() + " has " + std::to_string(to->childCount()));
    for (int i = 0; i < from->childCount(); ++i) {
        // With 5 source and 3 target children, indices 3 and 4 have no partner and are skipped.
        if (i >= to->childCount()) continue;
        const Ref<Transform> a = from->GetChild(i);
        const Ref<Transform> b = to->GetChild(i);
        if (!a || !b) continue;
        try {
            CopyHierarchyPose(a->gameObject(), b->gameObject());
        } catch (const std::exception& e) {
            DebugLog::Log(std::string("CopyHierarchyPose: ") + e.what());
        }
    }
}

void DeferredBuildBehaviour::CollectRootTransforms(std::vector<Ref<Transform>>& list) {
    for (const Ref<Transform>& t : Object::FindObjectsOfType<Transform>())
        if (!t->parent()) list.push_back(t);
}

}  // namespace game
