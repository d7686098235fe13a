#pragma once
// Small scene-level pieces: a remembered world pose that the console can put back, debris that
// freezes into static scenery once it has come to rest, and a base component that builds
// something once on its first frame (with two hierarchy routines).
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// The object's world pose as it was at start, for the console to restore by index.
class PoseSnapshot : public MonoBehaviour {
    ENGINE_COMPONENT(PoseSnapshot, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    int get_Index() const { return index; }
    // Puts the object back to the captured world rotation, then position.
    void Restore();

    Quaternion rotation = Quaternion(0.0f, 0.0f, 0.0f, 0.0f);
    Vector3 position;
    int index = -1;

protected:
    void Start() override { Capture(); }

private:
    void Capture();
};

// A group of loose pieces that, after `delay` and once no piece moves faster than the rest
// threshold (on the squared speed), gives up its joints and rigid bodies and switches its
// colliders off for good.
class DebrisSettler : public MonoBehaviour {
    ENGINE_COMPONENT(DebrisSettler, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    bool get_Settled() const { return settled; }

    float restThreshold = 0.1f;
    float delay = 0.1f;
    bool settled = false;

protected:
    void Start() override { timer_.Start(); }
    void Update() override;

private:
    GameTimer timer_;
    std::vector<Ref<Rigidbody>> bodies_;
};

// Runs OnBuild once, on its first frame update. OnPrepare is for subclasses' own use.
class DeferredBuildBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(DeferredBuildBehaviour, MonoBehaviour)
public:
    virtual void OnPrepare() {}
    virtual void OnBuild() {}
    bool get_Built() const { return built_; }

    // Poses target like source, level by level, where both have children; leaves keep their
    // own pose. A child's fault is logged and the other children go on. Null objects throw.
    static void CopyHierarchyPose(const Ref<GameObject>& source, const Ref<GameObject>& target);
    // Appends every loaded transform without a parent.
    static void CollectRootTransforms(std::vector<Ref<Transform>>& list);

protected:
    void Update() override;

private:
    bool built_ = false;
};

}  // namespace game
