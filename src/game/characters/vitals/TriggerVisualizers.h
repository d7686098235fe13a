#pragma once
// Small helpers of level set-up and menus.
//
// TriggerBoxVisualizer and VolumeBoxVisualizer make a box trigger visible: a cube without a
// collider that covers the object's BoxCollider exactly; the trigger visualizer shows green
// while its watched help trigger is ready and red otherwise, the volume visualizer is red.
// An object without a BoxCollider is a set-up fault (null reference, after the cube is built).
//
// SubtreeActivationCuller is a distance culler of its own subtree (nested subtree cullers,
// excluded objects and objects inactive in the zone are left out, with what lies below them).
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"
#include "game/level/culling/DistanceActivationCuller.h"

namespace game {

class CompanionHelpTrigger;

class BoxCoverVisualizer : public MonoBehaviour {
    ENGINE_COMPONENT(BoxCoverVisualizer, MonoBehaviour)
public:
    static constexpr const char* kShaderName = "Unlit/Color";
    static constexpr const char* kColorProperty = "_Color";

    Ref<GameObject> cube;

protected:
    // Cube, no collider, this object's pose, then (through `colour`) its material, then the
    // parenting and the collider's size and centre.
    void BuildCube(const char* name, bool ownMaterial, const Color& colour);
    void OnDestroy() override;
};

class TriggerBoxVisualizer : public BoxCoverVisualizer {
    ENGINE_COMPONENT(TriggerBoxVisualizer, BoxCoverVisualizer)
public:
    static constexpr const char* kCubeName = "Trigger Box";

    void Reflect(Reflector& r) override;
    Ref<CompanionHelpTrigger> get_WatchedTrigger() const { return watchedTrigger; }
    void set_WatchedTrigger(const Ref<CompanionHelpTrigger>& t) { watchedTrigger = t; }

    Ref<CompanionHelpTrigger> watchedTrigger;
    Color activeColor;
    Color inactiveColor;

protected:
    void Start() override;
    void Update() override;
};

class VolumeBoxVisualizer : public BoxCoverVisualizer {
    ENGINE_COMPONENT(VolumeBoxVisualizer, BoxCoverVisualizer)
public:
    static constexpr const char* kCubeName = "Volume Box";

protected:
    void Start() override;
};

class SubtreeActivationCuller : public HierarchyActivationCuller {
    ENGINE_COMPONENT(SubtreeActivationCuller, HierarchyActivationCuller)
public:
    // This object's subtree, pre-order, parent before children.
    std::vector<Ref<Transform>> CollectTransforms() { return CollectObjects(); }
};

}  // namespace game
