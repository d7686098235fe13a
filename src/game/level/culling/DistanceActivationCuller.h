#pragma once
// Distance activation culling: levels are long side-view scenes, so what lies far from the
// camera's view is switched off and switched back on as the characters approach.
//
// A culler scans a set of transforms once per girl object (a respawn or a level change makes a
// new one) and sorts the interesting ones into three lists, each with a radius: whole objects
// (switched on and off), physics bodies (made kinematic when far, dynamic when near) and
// non-player characters (their behaviours, AI and renderers enabled or disabled). Every frame it
// passes over a quarter of the whole objects and over all bodies and characters, measuring in
// the x-y plane from the centre of the camera's view rectangle at the girl's depth.
//
// The scan sorts by component kind (the markers of core/CullingMarkers.h, particle systems, legacy animations,
// the motor and the AI), or, with the scan-mode console variable at 1 or more, by type names.
// Objects below a DistanceCullingGroup are culled with their group, never on their own;
// a CullingExclusionMarker keeps its object and everything below it out of every culler.
//
// Game code may destroy or switch off anything, the culler included, from the OnEnable and
// OnDisable messages a pass sends: every list entry is checked again before it is touched, a
// pass stops once the culler is gone, and a pass asked for from inside another is skipped.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/ai/BaseAI.h"
#include "game/core/Prelude.h"
#include "game/level/UtilityComponents.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/CullingMarkers.h"

namespace game {

// One non-player character: its transform, seven behaviour slots, its renderers and its AI.
// Empty slots are skipped. E is the controller: switching off disables it only when the AI may
// stop with it (no AI, or the AI in state 5); otherwise the AI is disabled and the controller
// keeps running, and switching on enables that AI again.
struct CullingEntry {
    Ref<Transform> transform;
    Ref<Behaviour> a;  // Animator
    Ref<Behaviour> b;  // CharacterMotor
    Ref<Behaviour> c;  // VelocityTracker
    Ref<Behaviour> d;  // LookAtController
    Ref<Behaviour> e;  // BasicAnimation (the character controller)
    Ref<Behaviour> f;  // AudioSource
    Ref<Behaviour> g;  // Animation
    std::vector<Ref<Renderer>> renderers;  // empty when the options leave them alone
    Ref<BaseAI> ai;
    // The AI was disabled by a switch-off (and not by anything else since).
    bool aiDisabledByCuller = false;
};

class DistanceActivationCuller : public MonoBehaviour {
    ENGINE_COMPONENT(DistanceActivationCuller, MonoBehaviour)
public:
    static constexpr const char* kScanModeVariable = "cull_scan_mode";
    static constexpr const char* kRangeVariable = "cull_range";
    // Layer A holds objects culled whole; on layer B a renderer counts as a marker (by name).
    static constexpr const char* kLayerA = "CulledScenery";
    static constexpr const char* kLayerB = "CulledBackdrop";
    // Names never culled whole (N1..N4), and the name that is (N5, by-name mode).
    static constexpr const char* kVetoNames[4] = {"Main Camera", "GameRoot", "Sky", "Backdrop"};
    static constexpr const char* kCulledName = "Culled";
    // The by-name mode's kinds: 1 (on layer B), 2..6 (whole objects), 7 (bodies).
    static constexpr const char* kNamedKinds[7] = {"MeshRenderer",    "ParticleSystem", "Animation",
                                                   "ParticleEmitter", "LineRenderer",   "TrailRenderer",
                                                   "DistanceCullingBodyMarker"};
    static constexpr float kViewDepth = 1.0f;
    static constexpr int kNpcFreeState = 5;

    void Reflect(Reflector& r) override;

    // The transforms the scan looks at: every loaded hierarchy here, subclasses their own.
    virtual std::vector<Ref<Transform>> CollectObjects();
    // Appends t and, depth first, what lies below it, leaving out (with their subtrees) objects
    // not active in their zone, those another subtree culler owns and excluded ones.
    void CollectHierarchy(const Ref<Transform>& t, std::vector<Ref<Transform>>& list);

    // Scans for the current girl once (a new girl object scans again; right after a scan every
    // whole object is off); false while there is no girl.
    bool EnsureScanned();
    // One pass against the main camera's view at the girl's depth.
    void UpdateCulling();
    // One pass against the view box.
    void CullAround(const Bounds& viewBox);
    // One step of switching everything off (a tenth of the whole objects; all bodies and characters).
    void DeactivateStep();
    static void SetEntryEnabled(CullingEntry& entry, bool on);
    // The planar reach of a view box: half its diagonal in x-y plus the margin.
    float ReachOf(const Bounds& viewBox) const;
    // The radius of m's renderers around m's position (0 without renderers or for tiny ones).
    static float MeasureRadius(const Ref<Transform>& m);
    // An entry's slot: the object's T, unless the options keep that kind out of culling.
    template <class T>
    static Ref<T> GetComponentUnlessExcluded(const Ref<GameObject>& go, const Ref<CullingOptions>& options) {
        return options && options->IsExcluded<T>() ? Ref<T>() : go->GetComponent<T>();
    }

    const std::vector<Ref<Transform>>& get_Objects() const { return objects_; }
    const std::vector<float>& get_ObjectRadii() const { return objectRadii_; }
    const std::vector<Ref<Rigidbody>>& get_Bodies() const { return bodies_; }
    const std::vector<float>& get_BodyRadii() const { return bodyRadii_; }
    const std::vector<std::shared_ptr<CullingEntry>>& get_Entries() const { return entries_; }
    const std::vector<float>& get_EntryRadii() const { return entryRadii_; }
    Ref<GameObject> get_Girl() const { return girl_; }
    bool get_Scanned() const { return scanned_; }
    int get_NextIndex() const { return nextIndex_; }

    float margin = 12.0f;
    bool verbose = false;

protected:
    void Awake() override;
    void Start() override;
    void Update() override { OnFrame(); }
    // The per-frame hook: the base culls; the volume's culler leaves it to its volume.
    virtual void OnFrame() { UpdateCulling(); }

private:
    struct PassGuard;
    enum class Outcome { None, Entry, WholeObject, Body };
    void ApplyConsoleRange();
    bool EnsureScannedInPass();
    void Scan();
    Outcome Classify(const Ref<Transform>& m, bool byName) const;
    bool HasNamedKind(const GameObject& go, int kind) const;
    std::shared_ptr<CullingEntry> MakeEntry(const Ref<Transform>& m) const;
    // Whole objects [nextIndex, nextIndex + step), on when near (never with switchOffOnly), then
    // the next start; false once the culler is gone.
    bool PassObjects(int step, const Vector3& centre, float reach, bool switchOffOnly);
    void Report(const char* change, const Ref<Object>& subject) const;

    std::vector<Ref<Transform>> objects_;
    std::vector<float> objectRadii_;
    std::vector<Ref<Rigidbody>> bodies_;
    std::vector<float> bodyRadii_;
    std::vector<std::shared_ptr<CullingEntry>> entries_;
    std::vector<float> entryRadii_;
    Ref<GameObject> girl_;
    bool scanned_ = false;
    int nextIndex_ = 0;
    std::unique_ptr<ConsoleVariable> scanModeVariable_;
    std::unique_ptr<ConsoleVariable> rangeVariable_;
    bool inPass_ = false;
    // What the scan's classification looks up once per scan.
    Ref<GameObject> fox_;
    int layerA_ = -1;
    int layerB_ = -1;
    const TypeInfo* namedKinds_[7] = {};
};

// A culler of its own object and what lies below it.
class HierarchyActivationCuller : public DistanceActivationCuller {
    ENGINE_COMPONENT(HierarchyActivationCuller, DistanceActivationCuller)
public:
    std::vector<Ref<Transform>> CollectObjects() override;
};

// The culler of an activation volume's hierarchy, driven by its volume.
class VolumeActivationCuller : public HierarchyActivationCuller {
    ENGINE_COMPONENT(VolumeActivationCuller, HierarchyActivationCuller)
protected:
    void OnFrame() override {}
};

}  // namespace game
