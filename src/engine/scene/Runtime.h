#pragma once
// The engine's bookkeeping behind the frame: scenes, the per-message lists of enabled
// behaviours, pending starts, coroutines, invokes and deferred destruction. Engine code
// only; the game talks to GameObject, Component and Player.
#include <any>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class GameObject;
class Transform;

// Phases of the frame where other engine parts plug in (physics, input, animation, ...).
enum class FramePhase {
    FixedStep,       // after FixedUpdate, once per fixed step: the physics step
    FixedMessages,   // after the physics step: trigger and collision messages
    Input,           // input sampling, before the fixed steps
    PreUpdate,       // after the fixed steps, before Update: audio clock, movies, service answers
    Animation,       // after Update and coroutines: animators
    SceneActivation, // after LateUpdate: asynchronous scene loads finish
    GUI,             // the immediate-mode GUI pass
    Render,          // rendering (when a window is open)
    EndOfFrame,      // after end-of-frame coroutines and destruction
    Reset,           // the player is torn down: drop engine state
    Count
};

// Where each of the engine's hooks runs within its phase: lower first, equal priorities in
// order of registration. One table, so that no order depends on which file the linker
// happened to initialise first (docs/ENGINE.md lists it).
enum HookPriority : int {
    // FixedStep: animation that moves bodies goes before the step that reads them.
    kHookAnimationPhysics = 100,  // legacy Animation with animatePhysics
    kHookAnimatorPhysics = 110,   // Animator in AnimatePhysics mode
    kHookCharacterMotors = 150,   // the game's character motors: after the animators, before the step
    kHookPhysicsStep = 200,
    // FixedMessages
    kHookPhysicsMessages = 100,
    // Input
    kHookWorkerLog = 50,      // log entries written on other threads join the log
    kHookInputDevices = 100,  // Input: keys, axes, touches
    kHookGuiInput = 110,      // GUI events and held keys
    // PreUpdate
    kHookAudioClock = 100,     // sources advance on the virtual clock
    kHookMovies = 110,         // full-screen movie playback
    kHookSocialAnswers = 120,  // achievement service callbacks
    kHookMainThreadWork = 130, // work handed over by other threads (HTTP answers)
    // Animation
    kHookAudioKit = 50,        // the audio kit's fades and completions (kits)
    kHookAnimators = 100,
    kHookAnimation = 110,      // legacy Animation
    kHookParticles = 200,
    // SceneActivation
    kHookTrails = 100,
    kHookSceneLoads = 200,
    kHookUnusedAssets = 300,   // Resources::UnloadUnusedAssets sweeps
    // GUI
    kHookGuiEvents = 100,
    // Render
    kHookGuiEventEnd = 100,    // no current GUI event outside the pass
    kHookCameras = 200,
    kHookGizmos = 300,
    // EndOfFrame
    kHookAudioOutput = 100,
    // Reset: pending work is finished first, then state is dropped.
    kHookResetSceneLoads = 100,
    kHookResetGui = 200,
    kHookResetInput = 210,
    kHookResetAudio = 300,
    kHookResetServices = 310,  // achievements, movies
    kHookResetPhysics = 400,
    kHookResetRender = 500,    // cameras, lighting, gizmos, render textures
    kHookResetAssets = 600,    // resources and prefab templates, project settings
    // Hooks registered without a priority (game and kit code): after the engine's.
    kHookDefault = 1000,
};

class Runtime {
public:
    // Per-message lists a component joins while enabled: the frame's passes (once started), and
    // the list of those that override a message sent to everything (joined when enabled).
    enum ListId { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kOnGUI = 3, kBroadcast = 4, kListCount = 5 };
    static constexpr uint64_t kBroadcastMask = kMsgOnApplicationQuit | kMsgOnApplicationPause |
                                               kMsgOnApplicationFocus | kMsgOnDrawGizmos | kMsgOnDrawGizmosSelected |
                                               kMsgOnLevelWasLoaded | kMsgOnRenderObject;

    static Runtime& Get();

    // Scenes.
    Scene* ActiveScene();
    void SetActiveScene(Scene* s) { activeScene_ = s; }
    Scene* CreateScene(const std::string& name, int buildIndex = -1);
    Scene* DontDestroyScene() { return dontDestroy_.get(); }
    const std::vector<std::unique_ptr<Scene>>& Scenes() const { return scenes_; }
    void MoveToScene(GameObject* root, Scene* scene);
    // Destroys every object of the scene now and forgets the scene.
    void UnloadScene(Scene* scene);
    // Destroys every object of the scene now; the scene stays.
    void DestroySceneObjects(Scene* scene);

    // Lifecycle.
    void AddObject(GameObject* go, Scene* scene);
    void OnComponentAdded(Component* c);
    void RefreshActive(GameObject* go);  // after SetActive or reparenting
    void RefreshComponent(Component* c);  // after enabled changed
    void DestroyNow(Object* obj);
    // DestroyImmediate: an object whose destruction is under way is not destroyed again.
    void DestroyImmediate(Object* obj);
    void ScheduleDestroy(Object* obj, float delay);
    void RunPendingStarts();
    void RunList(ListId list);
    void FlushDestroys();
    // Sends a message of kBroadcastMask to the enabled components that override it.
    void DeliverToAll(uint64_t messageBit, const std::function<void(Component*)>& call);
    // Sends a message to the enabled components of one object that override it. Handlers may
    // destroy or switch off anything: each target is checked again just before its call.
    template <class F>
    static void DeliverOnObject(const GameObject* go, uint64_t messageBit, F&& call);

    // Coroutines and invokes.
    uint64_t StartCoroutine(MonoBehaviour* owner, Coroutine routine, const std::string& name = {});
    void StopCoroutine(MonoBehaviour* owner, uint64_t id);
    void StopCoroutines(MonoBehaviour* owner, const std::string* name);
    bool IsCoroutineRunning(uint64_t id) const;
    enum class ResumePoint { AfterUpdate, AfterFixedUpdate, EndOfFrame };
    void StepCoroutines(ResumePoint point);
    void AddInvoke(MonoBehaviour* owner, const std::string& method, float time, float repeat);
    void CancelInvokes(const MonoBehaviour* owner, const std::string* method);
    bool IsInvoking(const MonoBehaviour* owner, const std::string* method) const;
    void RunInvokes();

    // Hooks of the current run, after the static hooks of their phase in registration order.
    void AddHook(FramePhase phase, std::function<void()> fn);
    // Runs a phase's hooks; one that throws is logged and the rest still run.
    void RunHooks(FramePhase phase);
    // Hooks that survive resets, registered at start-up by other engine parts, ordered by
    // priority (HookPriority). Without one a hook runs after the engine's of its phase.
    static void AddStaticHook(FramePhase phase, int priority, std::function<void()> fn);
    static void AddStaticHook(FramePhase phase, std::function<void()> fn) {
        AddStaticHook(phase, kHookDefault, std::move(fn));
    }

    // Calls one message, logging what it throws; the frame goes on.
    template <class F>
    static void Guarded(Component* c, F&& f) {
        const FaultSubject subject(c);
        try {
            f();
        } catch (const std::exception& e) {
            LogFault(subject, e);
        }
    }
    // Who a fault is logged against: the component's handle, taken before the call, since the
    // call may have destroyed it (the log then names no object).
    struct FaultSubject {
        explicit FaultSubject(const Component* c);
        uint32_t slot = 0;
        uint32_t generation = 0;
        bool set = false;
    };
    static void LogFault(const FaultSubject& subject, const std::exception& e);
    // For a component known to be alive.
    static void LogFault(Component* c, const std::exception& e);

    // Tears everything down (the player is closing).
    void Reset();
    size_t CountBehaviours(ListId l) const;

private:
    Runtime();
    struct CoroutineRun {
        uint64_t id;
        Ref<MonoBehaviour> owner;
        MonoBehaviour* ownerPtr;
        std::string name;
        Coroutine routine;
        ResumePoint point = ResumePoint::AfterUpdate;
        int waitFrame = 0;       // resume on a frame after this one
        float deadline = 0;      // for timed waits
        bool realtime = false;
        bool stopped = false;
        bool running = false;
        uint8_t listed = 0;  // a bit per resume point whose list holds this run (perhaps stale)
    };
    struct InvokeEntry {
        uint64_t id;
        Ref<MonoBehaviour> owner;
        std::string method;
        float time;
        float repeat;  // < 0: once
        bool cancelled = false;
    };
    struct TimedDestroy {
        Ref<Object> obj;
        float time;
    };

    void SetEnabledState(Component* c, bool on);
    // OnDisable, then coroutines and invokes stop; false when a handler destroyed it.
    bool SwitchOff(Component* c);
    void DeliverOnDestroy(Component* c);
    void Awaken(Component* c);
    void Join(Component* c);
    void JoinList(Component* c, ListId l);
    void Leave(Component* c);
    void Compact(ListId l);
    template <void (Component::*Message)()>
    void RunPass(ListId l);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c);
    void Plan(CoroutineRun& run);
    bool Step(CoroutineRun& run);
    void StopRun(CoroutineRun& run);
    // Puts a run on the list of its resume point (later, while a pass is walking the lists).
    void ListRun(CoroutineRun& run);
    void ReapCoroutines();
    CoroutineRun* FindRun(uint64_t id) const;

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    int listDepth_[kListCount] = {};  // passes walking the list; holes close when none is
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    static constexpr int kResumePoints = 3;
    std::vector<std::unique_ptr<CoroutineRun>> coroutines_;  // owner, in start (id) order
    // The runs waiting at each resume point, in start order, so a pass walks only its own. A run
    // that moved on stays listed (skipped) until the lists are tidied; runs planned while a pass
    // walks the lists join them after it.
    std::vector<CoroutineRun*> waiting_[kResumePoints];
    std::vector<CoroutineRun*> joining_[kResumePoints];
    bool coroutinesUntidy_ = false;  // a run stopped or moved since the last tidy
    uint64_t nextCoroutineId_ = 1;
    int coroutineDepth_ = 0;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextInvokeId_ = 1;

    std::vector<std::function<void()>> hooks_[int(FramePhase::Count)];
};

template <class F>
void Runtime::DeliverOnObject(const GameObject* go, uint64_t messageBit, F&& call) {
    if (!go) return;
    PooledVector<Ref<Component>> targets;
    for (Component* c : go->components_())
        if (c->enabledState_() && (c->GetType().messageMask & messageBit)) targets.items().emplace_back(c);
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->enabledState_()) Guarded(c, [&] { call(c); });
}

}  // namespace engine
