#pragma once
// A level object that shows itself only near a playable character. It watches the spirit
// anchors of the girl, the fox or both: when one comes within reach it attaches, fades its
// visual in and, once fully shown, materialises (a dissolve runs on its materials and a solid
// object appears); when the anchor moves beyond the reach plus a margin it fades out and hides.
// A mover can be released to travel to a target. Every step is told through SpiritEvent.
//
// The frame: the engine's Update runs the state-information step (the animator's records, the
// deferred first Attached, anchor registration, debug markers, the two follow-up hooks), then
// OnUpdate (the layer states, the flight hook, locomotion, the attach step, the dissolve step
// UpdateFade and the mover step UpdateRelease).
#include <memory>
#include <vector>

#include "engine/object/Delegate.h"
#include "engine/render/Material.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/core/GameEventArgs.h"
#include "game/core/GameTimer.h"

namespace game {

class ConsoleVariable;
class SpiritAnchor;
class SpiritObject;
class TimedAlphaMorpher;
class TriggerBase;
struct TimedAlphaMorpherEventArgs;

// What a spirit tells its listeners.
enum class SpiritEventKind : int {
    MaterializeStarted = 0,
    Hidden = 1,
    CharacterObjectOnSpirit = 2,
    CharacterOnSpirit = 3,
    MoveForwardStarted = 4,
    MoveBackwardStarted = 5,
    MoveFinished = 6,
    ForcedAttach = 7,
    ForcedDetach = 8,
    ContentAdded = 9,
    ContentRemoved = 10,
    Attached = 11,
    FadeOutStarted = 12,
};

// A kind (a SpiritEventKind as int), and for kinds 9 and 10 the object concerned.
class SpiritEventArgs : public GameEventArgs {
public:
    SpiritEventArgs(int code, Ref<GameObject> object) : Code(code), Object(std::move(object)) {}
    int get_Kind() const { return Code; }
    int Code = 0;
    Ref<GameObject> Object;
};

using SpiritObjectHandler = Delegate<void(SpiritObject* sender, SpiritEventArgs* args)>;

class SpiritObject : public BasicAnimation {
    ENGINE_COMPONENT(SpiritObject, BasicAnimation)
public:
    // anchorCharacters: whose anchors register by themselves.
    static constexpr int kAnchorGirl = 0;
    static constexpr int kAnchorFox = 1;
    static constexpr int kAnchorBoth = 2;
    static constexpr const char* kDissolveParameter = "_Dissolve";
    static constexpr const char* kDebugSwitchName = "spirit_debug";
    static constexpr int kForcedAttachCode = int(SpiritEventKind::ForcedAttach);
    static constexpr int kForcedDetachCode = int(SpiritEventKind::ForcedDetach);
    // State-information steps from the first attach to its Attached event.
    static constexpr int kFirstAttachDelay = 2;

    SpiritObject();
    ~SpiritObject() override;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    // The state-information step, then OnUpdate.
    void Update() override;
    // The animator's records, the deferred Attached, anchor registration, the debug markers
    // and the two follow-up hooks; once per frame.
    virtual void UpdateStateInfo();
    // The spirit's frame after the state information.
    virtual void OnUpdate();
    // The mover's travel toward its target (counted; a walking spirit runs it once per start).
    virtual void UpdateRelease();
    virtual void DrawGizmos();
    void OnDrawGizmos() override { DrawGizmos(); }
    std::vector<std::string> GetDebugLines() override;
    // The reference position (the position source's or its own) plus the offset.
    virtual Vector3 get_Position() const;
    Vector3 Position() const { return get_Position(); }
    // Not held back for a release, or set free by the level.
    virtual bool get_IsFree() const { return IsFree || forceFree_; }
    // The move the spirit's steps gather in a frame.
    virtual void AddPendingMove(const Vector3& /*v*/) {}
    virtual void ClearPendingMove() {}
    // The dissolve step.
    virtual void UpdateFade();
    // A subclass's own motion, before locomotion; none here.
    virtual void UpdateFlight() {}
    // The mover reached its target: it fades out and stops.
    virtual void OnArrived();

    // Tells SpiritEvent when something listens.
    void RaiseSpiritEvent(int code, const Ref<GameObject>& object = {});
    void RaiseSpiritEvent(SpiritEventKind kind, const Ref<GameObject>& object = {}) { RaiseSpiritEvent(int(kind), object); }

    // The attach and detach transitions.
    virtual bool ShouldAttach();
    virtual void Attach();
    virtual bool ShouldDetach();
    virtual void Detach();
    virtual void Hide();
    // The first anchor in reach (strict: the attach radius; else with the release margin).
    bool FindAnchor(bool strict);

    // The level's commands.
    virtual void ForceDetach();
    virtual void ForceAttach();
    // Back to how it started (a restart at a checkpoint): the anchors are found again.
    virtual void ResetToStart();
    void set_ForceFree(bool value) { forceFree_ = value; }
    bool get_ForceFree() const { return forceFree_; }
    // Releases the mover: while the spirit is visible and has a mover and a move target, the
    // mover is shown at full opacity and travels.
    void ApplyVisibility();
    // Hidden without a fade, its visual fader stopped.
    void Deactivate();

    bool get_Visible() const { return visible; }
    void set_Visible(bool v) { visible = v; }
    bool get_Dissolved() const { return dissolved; }
    void set_Dissolved(bool v) { dissolved = v; }
    bool get_DissolvePending() const { return dissolvePending; }
    void set_DissolvePending(bool v) { dissolvePending = v; }
    Ref<SpiritAnchor> get_CurrentAnchor() const { return currentAnchor; }
    const std::vector<Ref<SpiritAnchor>>& get_Anchors() const { return anchors; }
    bool get_MoverTravelling() const { return moverTravelling; }
    const GameTimer& get_DissolveTimer() const { return dissolveTimer; }
    // Whether a playable character stands inside the blocking volume (false without one).
    bool IsBlocked() const;

    // ---- scene data ----
    // Attach to anchors at all (a walking spirit links itself instead).
    bool SeeksAnchors = true;
    int anchorCharacters = kAnchorFox;
    float AttachRadius = 3.0f;
    float releaseMargin = 0.4f;
    Vector3 positionOffset;
    Ref<GameObject> visualObject;
    Ref<GameObject> dissolveRenderer;
    std::vector<Ref<GameObject>> dissolveRenderers;
    Ref<GameObject> solidObject;
    Ref<TriggerBase> blockingVolume;
    Ref<GameObject> positionSource;
    // False: the spirit materialises only once forced free.
    bool IsFree = true;
    bool clearForceFreeOnHide = false;
    Ref<GameObject> mover;
    Ref<Transform> moveTarget;
    float moveSpeed = 1.0f;
    float arriveDistance = 0.1f;
    std::vector<Ref<Transform>> callPoints;
    float callPointRadius = 3.0f;
    std::vector<Ref<GameObject>> debugObjects;
    std::vector<Ref<SpiritAnchor>> anchors;

    // ---- run-time state ----
    int ReleaseCheckCount = 0;
    SpiritObjectHandler SpiritEvent;
    bool visible = true;
    bool dissolved = false;
    bool dissolvePending = false;
    bool moverTravelling = false;
    int attachEventDelay = -1;
    bool firstAttach = true;

protected:
    void Setup();
    void RegisterAnchors();
    void StartDissolve();
    void OnVisualFade(TimedAlphaMorpher* sender, const TimedAlphaMorpherEventArgs& args);
    void OnMoverFade(TimedAlphaMorpher* sender, const TimedAlphaMorpherEventArgs& args);
    void AddVisualFadeHandler();
    void RemoveVisualFadeHandler();
    Ref<TimedAlphaMorpher> get_VisualFader() const { return visualFader; }

    Ref<TimedAlphaMorpher> visualFader;
    Ref<TimedAlphaMorpher> moverFader;
    Ref<SpiritAnchor> currentAnchor;
    std::vector<Ref<Material>> dissolveMaterials;
    std::unique_ptr<ConsoleVariable> debugSwitch;
    GameTimer dissolveTimer;

private:
    void DebugObjectsStep();
    bool forceFree_ = false;
};

}  // namespace game
