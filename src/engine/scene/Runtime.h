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
#include "engine/scene/Scene.h"

namespace engine {

class GameObject;
class Transform;

// Phases of the frame where other engine parts plug in (physics, input, animation, ...).
enum class FramePhase {
    FixedStep,       // after FixedUpdate, once per fixed step: the physics step
    FixedMessages,   // after the physics step: trigger and collision messages
    Input,           // input sampling
    Animation,       // after Update and coroutines: animators
    SceneActivation, // after LateUpdate: asynchronous scene loads finish
    GUI,             // the immediate-mode GUI pass
    Render,          // rendering (when a window is open)
    EndOfFrame,      // after end-of-frame coroutines and destruction
    Reset,           // the player is torn down: drop engine state
    Count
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
    void ScheduleDestroy(Object* obj, float delay);
    void RunPendingStarts();
    void RunList(ListId list);
    void FlushDestroys();
    void DeliverToAll(uint64_t messageBit, const std::function<void(Component*)>& call);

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

    // Extension hooks, run in order of registration within a phase.
    void AddHook(FramePhase phase, std::function<void()> fn);
    void RunHooks(FramePhase phase);
    // Hooks that survive resets (registered at start-up by other engine parts).
    static void AddStaticHook(FramePhase phase, std::function<void()> fn);

    // Calls one message, logging what it throws; the frame goes on.
    template <class F>
    static void Guarded(Component* c, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            LogFault(c, e);
        }
    }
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
    void Awaken(Component* c);
    void Join(Component* c);
    void JoinList(Component* c, ListId l);
    void Leave(Component* c);
    void Compact(ListId l);
    void DestroyGameObject(GameObject* go);
    void DestroyComponent(Component* c, bool ownerGoing);
    void Plan(CoroutineRun& run);
    bool Step(CoroutineRun& run);
    void ReapCoroutines();

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> dontDestroy_;
    Scene* activeScene_ = nullptr;
    int nextSceneHandle_ = 1;

    std::vector<Component*> lists_[kListCount];
    bool listDirty_[kListCount] = {};
    std::vector<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;

    std::vector<std::unique_ptr<CoroutineRun>> coroutines_;
    uint64_t nextCoroutineId_ = 1;
    int coroutineDepth_ = 0;
    std::vector<InvokeEntry> invokes_;
    uint64_t nextInvokeId_ = 1;

    std::vector<std::function<void()>> hooks_[int(FramePhase::Count)];
};

}  // namespace engine
