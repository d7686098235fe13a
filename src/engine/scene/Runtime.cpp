/*
 * Keeps the state that drives a frame: scenes, per-message lists of enabled components, pending
 * starts, coroutines, timed calls and deferred destruction. A component passes through Awaken,
 * SetEnabledState and a queued start before it joins the lists that RunList walks, while
 * StepCoroutines, RunInvokes and FlushDestroys work through queues of their own. Handlers run in
 * the middle of these steps and may destroy, disable or create objects, so flags are set before a
 * handler is called, loops go over copies or indexes, and Ref handles are tested again afterwards.
 * Removal from the shared lists has two steps for the same reason: entries are nulled or marked
 * first and erased when no pass is walking them.
 */
#include "engine/scene/Runtime.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/ObjectLists.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
struct StaticHook {
    int priority;
    // Shared, so a pass holds a hook it calls with a count rather than a copy of its function.
    std::shared_ptr<const std::function<void()>> fn;
};
// One list per FramePhase, kept sorted by priority. The array is a function-local static, so it is
// constructed on first use and a registration made during another file's static initialisation
// finds it ready.
std::vector<StaticHook>* staticHooks() {
    static std::vector<StaticHook> hooks[int(FramePhase::Count)];
    return hooks;
}
// Indexed by ListId, so the order must match that enum. The last entry combines several message
// bits, and a component that handles any one of them qualifies for that list.
constexpr uint64_t kListMessage[Runtime::kListCount] = {kMsgFixedUpdate, kMsgUpdate, kMsgLateUpdate, kMsgOnGUI,
                                                        Runtime::kBroadcastMask};

// Pre-order: a parent comes before its children. DestroyGameObject relies on this when it walks
// the result backwards to release children first.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transformPtr_()->children_()) CollectSubtree(child->owner_(), out);
}
}  // namespace

// The scene's list holds objects at every depth, so the roots are found by testing each one for a
// parent. The cost grows with the whole scene.
std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (GameObject* go : objects)
        if (!go->transformPtr_()->parentPtr_()) roots.push_back(go);
    return roots;
}

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::Runtime() {
    // This scene is kept apart from scenes_, so Scenes() does not list it and UnloadScene, which
    // looks its argument up there, ignores it.
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name = "DontDestroyOnLoad";
    dontDestroy_->handle = -1;
}

// Does not return null: with no active scene, as at start-up or after the last one was unloaded,
// it creates an empty one.
Scene* Runtime::ActiveScene() {
    if (!activeScene_) activeScene_ = CreateScene("Untitled");
    return activeScene_;
}

// The new scene does not become the active one. Scenes are held by unique_ptr, so the returned
// pointer stays valid when scenes_ grows, until the scene is unloaded or the runtime is reset.
Scene* Runtime::CreateScene(const std::string& name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->buildIndex = buildIndex;
    s->handle = nextSceneHandle_++;
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

void Runtime::AddObject(GameObject* go, Scene* scene) {
    // The searches go through the scenes as loaded, the DontDestroyOnLoad one last.
    const uint64_t rank = scene == dontDestroy_.get() ? UINT64_MAX : uint64_t(std::max(scene->handle, 0));
    ObjectLists::Join(go, scene, rank);
    scene->objects.push_back(go);
}

// Moves the whole subtree, since each object is listed in its scene individually and not through
// its root. Objects already in the target scene are skipped, which avoids listing them twice.
void Runtime::MoveToScene(GameObject* root, Scene* scene) {
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    for (GameObject* go : subtree) {
        if (go->scene_ == scene) continue;
        if (go->scene_) std::erase(go->scene_->objects, go);
        AddObject(go, scene);
    }
}

void Runtime::DestroySceneObjects(Scene* scene) {
    // Take the whole list at once: erasing objects one by one would make unloading quadratic.
    // Objects that OnDestroy handlers create in the scene are taken by the next round.
    for (int round = 0; round < 8 && !scene->objects.empty(); ++round) {
        // The roots must be gathered before the list is moved out, because GetRootGameObjects
        // reads that list. They are held as Refs since destroying one root may run a handler that
        // destroys another.
        std::vector<Ref<GameObject>> roots;
        for (GameObject* g : scene->GetRootGameObjects()) roots.emplace_back(g);
        std::vector<GameObject*> taken = std::move(scene->objects);
        scene->objects.clear();
        // With scene_ null, DestroyGameObject skips its search through the scene's list for each
        // object.
        for (GameObject* g : taken) g->scene_ = nullptr;
        ObjectLists::Changed();
        for (auto& r : roots)
            if (GameObject* g = r.get(); g && !g->destroying) DestroyGameObject(g);
    }
}

// The pointer is compared with the known scenes before it is dereferenced, so a scene that is
// already gone is not touched.
void Runtime::UnloadScene(Scene* scene) {
    // Handlers of the dying objects may unload this scene again, or one already gone.
    auto known = std::find_if(scenes_.begin(), scenes_.end(),
                              [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (known == scenes_.end() || !scene->isLoaded) return;
    // Cleared before any handler runs: a nested call for the same scene then returns at the check
    // above and does not free the scene under this one.
    scene->isLoaded = false;
    DestroySceneObjects(scene);
    if (activeScene_ == scene) activeScene_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    ObjectLists::Changed();
    // The oldest remaining scene takes over. If none remains, activeScene_ stays null and
    // ActiveScene() creates one on demand.
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

// A null component leaves set false, and the fault is then logged without an object. Hooks, which
// belong to no component, are run this way.
Runtime::FaultSubject::FaultSubject(const Component* c) {
    if (c == nullptr) return;
    slot = c->slot_();
    generation = c->generation_();
    set = true;
}

void Runtime::LogFault(const FaultSubject& subject, const std::exception& e) {
    Object* o = subject.set ? ObjectRegistry::Get(subject.slot, subject.generation) : nullptr;
    Debug::LogException(e, o ? Ref<Object>(o) : Ref<Object>());
}

void Runtime::LogFault(Component* c, const std::exception& e) {
    Debug::LogException(e, c ? Ref<Object>(c) : Ref<Object>());
}

// ---- lifecycle -------------------------------------------------------------------------

void Runtime::Awaken(Component* c) {
    // Awake is delivered once in a component's life. The flag is set before the call, so a handler
    // that toggles its own object does not wake it again, and an Awake that throws still counts as
    // done.
    if (c->awoken) return;
    c->awoken = true;
    if (c->GetType().messageMask & kMsgAwake) Guarded(c, [c] { c->Awake(); });
}

// On an inactive object nothing happens yet; RefreshActive wakes the component when the object is
// switched on. Awake runs even if the component is disabled, since only RefreshComponent looks at
// enabledFlag_.
void Runtime::OnComponentAdded(Component* c) {
    const GameObject* go = c->gameObject_;
    if (!go->activeInHierarchy_ || go->destroying) return;  // a dying object's new parts never wake
    Ref<Component> ref(c);
    Awaken(c);
    // Awake may have destroyed the component, so the Ref is tested before the pointer is used
    // again.
    if (ref) RefreshComponent(c);
}

// Compares the state the component should have with the one last applied, so repeated calls cause
// no second OnEnable or OnDisable. Before Awake the wanted state is always off.
void Runtime::RefreshComponent(Component* c) {
    if (c->destroying) return;  // its destruction switches it off, once
    bool desired = c->awoken && c->enabledFlag_ && c->gameObject_->activeInHierarchy_;
    if (desired != c->enabledState) SetEnabledState(c, desired);
}

void Runtime::SetEnabledState(Component* c, bool on) {
    uint64_t mask = c->GetType().messageMask;
    // Recorded before the handlers run, so a handler that changes the enabled flag is compared
    // with the new state and its nested call undoes exactly this one.
    c->enabledState = on;
    if (on) {
        // Messages sent to everything do not wait for Start, so this list is joined at once.
        JoinList(c, kBroadcast);
        // A component joins the per-message lists once it has started, so the passes need
        // no per-item check.
        if (c->started) Join(c);
        else if (!c->startQueued) {
            // Switching off leaves the queue entry in place. The flag keeps a component that goes
            // on, off and on again before its start from being queued twice.
            c->startQueued = true;
            startQueue_.emplace_back(c);
        }
        if (mask & kMsgOnEnable) Guarded(c, [c] { c->OnEnable(); });
    } else {
        // Out of the lists before OnDisable is called, so no pass or broadcast begun from that
        // handler reaches the component.
        Leave(c);
        if (mask & kMsgOnDisable) Guarded(c, [c] { c->OnDisable(); });
    }
}

void Runtime::Join(Component* c) {
    for (int l = 0; l < kBroadcast; ++l) JoinList(c, ListId(l));
}

// Does nothing if the component lacks the message or is already listed, so callers may join
// repeatedly. That matters when Start switches its own component off and on: the nested call has
// joined it before RunPendingStarts does.
void Runtime::JoinList(Component* c, ListId l) {
    if (!(c->GetType().messageMask & kListMessage[l]) || c->listIndex[l] >= 0) return;
    c->listIndex[l] = int(lists_[l].size());
    lists_[l].push_back(c);
}

// Nulls the slots instead of erasing them, because erasing would shift entries under a running
// pass and make the stored indexes of later components wrong.
void Runtime::Leave(Component* c) {
    for (int l = 0; l < kListCount; ++l) {
        int i = c->listIndex[l];
        if (i < 0) continue;
        lists_[l][size_t(i)] = nullptr;
        listDirty_[l] = true;
        c->listIndex[l] = -1;
    }
}

// Closes the holes in place and keeps the order. With A, null, C, the entry C moves from slot 2 to
// slot 1, its listIndex becomes 1 and the list shrinks to two. Must not run while a pass is
// walking the list.
void Runtime::Compact(ListId l) {
    auto& list = lists_[l];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->listIndex[l] = int(w);
        list[w++] = list[r];
    }
    list.resize(w);
    listDirty_[l] = false;
}

void Runtime::RefreshActive(GameObject* go) {
    if (go->destroying) return;  // its destruction switches it off, once
    Transform* parent = go->transform_->parent_;
    // A child whose own activeSelf_ is false computes false here even under an active parent. That
    // equals its old value, so the walk stops there and leaves its subtree alone.
    bool active = go->activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
    if (active == go->activeInHierarchy_) return;
    // Set before the components are refreshed, since RefreshComponent reads this flag to decide
    // their state, and so do the recursive calls for the children.
    go->activeInHierarchy_ = active;
    ObjectLists::Changed();
    Ref<GameObject> self(go);
    // Handlers may destroy, switch or re-parent anything: work on copies, and stop once the
    // object is gone or a handler's own SetActive has already walked it the other way.
    auto walkOver = [&] { return !self || go->activeInHierarchy_ != active; };
    std::vector<Ref<Component>> comps(go->components_list.begin(), go->components_list.end());
    for (auto& ref : comps) {
        if (walkOver()) return;
        Component* c = ref.get();
        if (!c) continue;
        // Components added while the object was inactive have not been woken yet; Awaken passes
        // over those that have.
        if (active) {
            Awaken(c);
            if (!ref || walkOver()) continue;
        }
        // Awake and OnEnable run back to back for each component, so the second component wakes
        // after the first has been enabled.
        RefreshComponent(c);
        // Switching an object off ends its coroutines, even those of components that were already
        // disabled. Disabling just the component does not, and pending invokes survive both.
        if (!active && ref)
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) StopCoroutines(mb, nullptr);
    }
    if (walkOver()) return;
    // Copied after the component handlers have run, so children they added or removed are taken
    // into account.
    std::vector<Ref<Transform>> kids(go->transform_->childList_.begin(), go->transform_->childList_.end());
    for (auto& k : kids) {
        if (walkOver()) return;
        // A child moved elsewhere meanwhile was refreshed by its SetParent.
        if (Transform* t = k.get(); t && t->parent_ == go->transform_) RefreshActive(t->gameObject_);
    }
}

void Runtime::RunPendingStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        // The queue is swapped out because Start may enable further components. Those land in the
        // fresh queue and are started by the next round of the outer loop, within the same call.
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks: a component found disabled loses its entry here, and
            // SetEnabledState must be able to queue it again later.
            c->startQueued = false;
            if (!c->enabledState || c->started) continue;
            // Set before the call so that Start runs once even if it throws or toggles the
            // component.
            c->started = true;
            if (c->GetType().messageMask & kMsgStart) Guarded(c, [c] { c->Start(); });
            // If Start disabled the component it is not joined now; because started is set,
            // SetEnabledState joins it when it is enabled again.
            if (ref && c->enabledState) Join(c);
        }
    }
}

void Runtime::RunList(ListId l) {
    // The message is chosen once per pass, not once per component.
    switch (l) {
        case kFixedUpdate: RunPass<&Component::FixedUpdate>(l); break;
        case kUpdate: RunPass<&Component::Update>(l); break;
        case kLateUpdate: RunPass<&Component::LateUpdate>(l); break;
        case kOnGUI: RunPass<&Component::OnGUI>(l); break;
        default: break;
    }
}

template <void (Component::*Message)()>
void Runtime::RunPass(ListId l) {
    auto& list = lists_[l];
    const size_t n = list.size();  // components joining now wait for the next pass
    // Leaving components leave holes; the list closes them once no pass walks it. A handler may
    // make components join (the vector may move) or reset the runtime (the list empties), so
    // each step reads the list again; that is one load, against the call it guards.
    ++listDepth_[l];
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        Component* c = list[i];
        if (!c) continue;
        const FaultSubject subject(c);
        try {
            (c->*Message)();
        } catch (const std::exception& e) {
            LogFault(subject, e);
        }
    }
    --listDepth_[l];
    if (listDirty_[l] && listDepth_[l] == 0) Compact(l);
}

// Holes are skipped, so the count is right even before the list has been compacted.
size_t Runtime::CountBehaviours(ListId l) const {
    size_t n = 0;
    for (Component* c : lists_[l]) n += c != nullptr;
    return n;
}

void Runtime::DeliverToAll(uint64_t messageBit, const std::function<void(Component*)>& call) {
    // Only the enabled components that override one of these messages are in this list, so no
    // frame scans every object; other messages have no such list.
    if (!(messageBit & kBroadcastMask)) {
        Debug::LogError("DeliverToAll: message " + std::to_string(messageBit) + " is not sent to everything");
        return;
    }
    // Delivery goes over a copy of handles, since a handler may join or leave this list.
    // Components enabled during the delivery do not get this message, and those disabled or
    // destroyed before their turn are skipped.
    std::vector<Ref<Component>> targets;
    for (Component* c : lists_[kBroadcast])
        if (c && (c->GetType().messageMask & messageBit)) targets.emplace_back(c);
    // RunList does not walk this list, so its holes are closed here.
    if (listDirty_[kBroadcast] && listDepth_[kBroadcast] == 0) Compact(kBroadcast);
    for (auto& t : targets)
        if (Component* c = t.get(); c && c->enabledState) Guarded(c, [&] { call(c); });
}

// ---- destruction -----------------------------------------------------------------------

void Runtime::ScheduleDestroy(Object* obj, float delay) {
    if (obj->destroyPending_) return;
    if (delay > 0.0f) {
        timedDestroys_.push_back({Ref<Object>(obj), Time::time() + delay});
        return;
    }
    obj->destroyPending_ = true;
    ObjectLists::Changed();
    destroyQueue_.emplace_back(obj);
}

void Runtime::FlushDestroys() {
    // The time is read once so that the loop and the erase below agree on which entries are due.
    float now = Time::time();
    for (auto& td : timedDestroys_)
        if (td.obj && now >= td.time) ScheduleDestroy(td.obj.get(), 0.0f);
    std::erase_if(timedDestroys_, [now](const TimedDestroy& td) { return !td.obj || now >= td.time; });
    // Repeats until the queue is empty, so objects that an OnDestroy handler schedules without a
    // delay go in the same flush.
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void Runtime::DestroyImmediate(Object* obj) {
    // Tests destroying and not destroyPending_, so an object that is only queued can still be
    // destroyed at once. Its entry in the queue then holds an empty Ref and is skipped.
    if (obj->destroying) {
        Debug::LogError("Destroying object multiple times. Don't use DestroyImmediate on the same object in OnDisable or OnDestroy.");
        return;
    }
    obj->destroyPending_ = true;
    ObjectLists::Changed();
    DestroyNow(obj);
}

void Runtime::DestroyNow(Object* obj) {
    if (obj->destroying) return;  // under way already
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            // The request is refused, so the mark that ScheduleDestroy or DestroyImmediate has set
            // is taken back and the transform counts as alive again.
            c->destroyPending_ = false;
            ObjectLists::Changed();
            Debug::LogError("Can't destroy Transform component of '" + c->gameObject_->name() +
                            "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
            return;
        }
        DestroyComponent(c);
    } else {
        // Other objects get no lifecycle messages and belong to no hierarchy, so they are released
        // directly.
        obj->destroying = obj->destroyPending_ = true;
        ObjectRegistry::Release(obj);
    }
}

// Coroutines and invokes are stopped even when the component was already disabled, because both
// can outlive disabling. On false the pointer must not be used again.
bool Runtime::SwitchOff(Component* c) {
    Ref<Component> ref(c);
    if (c->enabledState) SetEnabledState(c, false);
    if (!ref) return false;
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
        StopCoroutines(mb, nullptr);
        CancelInvokes(mb, nullptr);
    }
    return true;
}

void Runtime::DeliverOnDestroy(Component* c) {
    // Once, and only to what woke: a destroy nested in another may reach it twice.
    if (c->destroyDelivered || !c->awoken) return;
    c->destroyDelivered = true;
    if (c->GetType().messageMask & kMsgOnDestroy) Guarded(c, [c] { c->OnDestroy(); });
}

void Runtime::DestroyComponent(Component* c) {
    Ref<Component> ref(c);
    // Set before the handlers run: RefreshComponent then refuses to enable the component again,
    // and a nested DestroyNow returns at once.
    c->destroying = c->destroyPending_ = true;
    ObjectLists::Changed();
    if (!SwitchOff(c)) return;
    DeliverOnDestroy(c);
    if (!ref) return;  // a handler destroyed its object, which took it along
    c->gameObject_->DetachComponent(c);
    ObjectRegistry::Release(c);
}

void Runtime::DestroyGameObject(GameObject* go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    // Kept as handles next to the raw pointers, since from the first handler call on any of these
    // objects may be gone.
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    // From here the hierarchy is dying: nothing in it is destroyed again, re-parented or woken.
    for (GameObject* g : subtree) {
        g->destroying = g->destroyPending_ = true;
        for (Component* c : g->components_list) c->destroying = c->destroyPending_ = true;
    }
    ObjectLists::Changed();
    // Switch everything off first, then deliver OnDestroy, as the engine does. Handlers may
    // destroy an ancestor, which takes this hierarchy along: every step checks again.
    auto components = [](GameObject* g) {
        // Returns a copy taken afresh for each step, so a component added by an earlier handler is
        // included in the later ones.
        return std::vector<Ref<Component>>(g->components_list.begin(), g->components_list.end());
    };
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        for (auto& cr : components(g))
            if (Component* c = cr.get()) SwitchOff(c);
        if (GameObject* still = r.get()) {
            // Cleared once the object's OnDisable handlers are done, so during those calls the
            // object still counts as active.
            still->activeInHierarchy_ = false;
            ObjectLists::Changed();
        }
    }
    for (auto& r : refs)
        if (GameObject* g = r.get())
            for (auto& cr : components(g))
                if (Component* c = cr.get()) DeliverOnDestroy(c);
    // If the root is gone, a handler destroyed an ancestor and that nested call released the whole
    // subtree. The raw pointer go must not be used in that case.
    if (!refs.front()) return;
    // Hierarchy changes are refused while it dies, so the subtree is still the one collected.
    if (Transform* p = go->transform_->parent_) std::erase(p->childList_, go->transform_);
    // Just the root has to be unlinked from a surviving parent; the links further down disappear
    // with the objects themselves.
    go->transform_->parent_ = nullptr;
    go->transform_->DropWorld();
    // Children are released before their parents, and the components of each object in reverse
    // order of their list.
    for (auto it = refs.rbegin(); it != refs.rend(); ++it) {
        GameObject* g = it->get();
        if (!g) continue;
        if (g->scene_) std::erase(g->scene_->objects, g);
        g->scene_ = nullptr;
        ObjectLists::Changed();
        // The list is copied and the object's own pointers are cleared first, so the object does
        // not refer to components that are already released.
        std::vector<Component*> comps = g->components_list;
        for (Component* c : comps) ObjectLists::Detached(c);
        g->components_list.clear();
        g->transform_ = nullptr;
        for (auto ci = comps.rbegin(); ci != comps.rend(); ++ci) {
            Component* c = *ci;
            // A component that is still enabled would leave a dangling raw pointer in the lists,
            // so it is taken out before its release.
            if (c->enabledState) Leave(c);
            ObjectRegistry::Release(c);
        }
        ObjectRegistry::Release(g);
    }
}

// ---- coroutines ------------------------------------------------------------------------

uint64_t Runtime::StartCoroutine(MonoBehaviour* owner, Coroutine routine, const std::string& name) {
    if (!routine.IsSet()) return 0;
    if (!owner->gameObject_->activeInHierarchy_) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + owner->gameObject_->name() +
                        "' is inactive!");
        return 0;
    }
    auto run = std::make_unique<CoroutineRun>();
    run->id = nextCoroutineId_++;
    run->owner = Ref<MonoBehaviour>(owner);
    run->ownerPtr = owner;
    run->name = name;
    run->routine = std::move(routine);
    CoroutineRun* r = run.get();
    coroutines_.push_back(std::move(run));
    uint64_t id = r->id;
    // The first step runs inside the call, as the engine does.
    if (Step(*r)) Plan(*r);
    return id;
}

// Runs the routine up to its next yield and returns whether it goes on. A throw leaves alive
// false, so a faulty routine is logged and ended, not retried.
bool Runtime::Step(CoroutineRun& run) {
    run.running = true;
    // While the depth is above zero ReapCoroutines does nothing, so the run stays valid even if
    // the routine stops itself or destroys its owner.
    ++coroutineDepth_;
    bool alive = false;
    try {
        alive = run.routine.MoveNext();
    } catch (const std::exception& e) {
        LogFault(run.owner.get(), e);
    }
    --coroutineDepth_;
    run.running = false;
    // stopped may have been set from inside the step; without this test a routine that stopped
    // itself would be planned again.
    if (!alive || run.stopped) {
        StopRun(run);
        return false;
    }
    return true;
}

// Marks the run and leaves freeing it to ReapCoroutines, because a pass or a step may still hold a
// pointer to it.
void Runtime::StopRun(CoroutineRun& run) {
    run.stopped = true;
    coroutinesUntidy_ = true;
}

void Runtime::ListRun(CoroutineRun& run) {
    const int p = int(run.point);
    const uint8_t bit = uint8_t(1u << p);
    if (run.listed & ~bit) coroutinesUntidy_ = true;  // the entry it leaves is now stale
    if (run.listed & bit) return;  // still listed there, in its place
    run.listed |= bit;
    // Inserting now could move the list a pass is walking, so the run waits in joining_ until the
    // depth is back to zero.
    if (coroutineDepth_ > 0) {
        joining_[p].push_back(&run);
        return;
    }
    auto& list = waiting_[p];
    // Ids rise in start order, so sorting by id keeps the resume order. Into 3, 7, 9 the run 8
    // goes before 9.
    const auto at = std::upper_bound(list.begin(), list.end(), run.id,
                                     [](uint64_t id, const CoroutineRun* r) { return id < r->id; });
    list.insert(at, &run);
}

// Turns the value just yielded into a resume point and a wait. The frame count taken here keeps a
// run from resuming after Update in the frame in which it yielded.
void Runtime::Plan(CoroutineRun& run) {
    const YieldInstruction& y = run.routine.Current();
    const auto& t = Time::s();
    run.waitFrame = t.frameCount;
    run.realtime = false;
    switch (y.kind) {
        case YieldInstruction::Kind::FixedUpdate:
            run.point = ResumePoint::AfterFixedUpdate;
            // For this resume point waitFrame holds a count of fixed steps, not of frames, and
            // StepCoroutines compares it with the same counter.
            run.waitFrame = int(t.fixedStepCount);
            break;
        case YieldInstruction::Kind::EndOfFrame:
            run.point = ResumePoint::EndOfFrame;
            // One less than the current frame, so the run can resume at the end of this one:
            // planned in frame 10 it stores 9, and 10 > 9 holds.
            run.waitFrame = t.frameCount - 1;
            break;
        case YieldInstruction::Kind::Seconds:
            run.point = ResumePoint::AfterUpdate;
            // Both conditions must hold: at time 4.0 in frame 100, a wait of 0.5 ends in the first
            // frame after 100 whose time has reached 4.5.
            run.deadline = t.time + y.seconds;
            break;
        case YieldInstruction::Kind::SecondsRealtime:
            run.point = ResumePoint::AfterUpdate;
            run.realtime = true;
            run.deadline = t.realtime + y.seconds;
            break;
        default:
            run.point = ResumePoint::AfterUpdate;
            break;
    }
    ListRun(run);
}

// A binary search, valid because runs are appended with rising ids and erasing keeps their order.
Runtime::CoroutineRun* Runtime::FindRun(uint64_t id) const {
    const auto it = std::lower_bound(coroutines_.begin(), coroutines_.end(), id,
                                     [](const std::unique_ptr<CoroutineRun>& r, uint64_t v) { return r->id < v; });
    return it != coroutines_.end() && (*it)->id == id ? it->get() : nullptr;
}

bool Runtime::IsCoroutineRunning(uint64_t id) const {
    const CoroutineRun* r = FindRun(id);
    return r && !r->stopped;
}

void Runtime::StepCoroutines(ResumePoint point) {
    const auto& t = Time::s();
    // Predicates and bodies may stop coroutines or destroy their owners: the stopped ones are
    // reaped after the pass, so every run seen here stays valid until then. Runs planned meanwhile
    // join the lists after the pass, so this one does not move.
    const auto& list = waiting_[int(point)];
    // Fixed before the loop, and a run planned again for the same point keeps its place, so each
    // entry is looked at once per pass.
    const size_t n = list.size();
    ++coroutineDepth_;
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        CoroutineRun* run = list[i];
        // Skips stale entries too: a run that has moved to another resume point may stay listed
        // here until the next tidy.
        if (run->stopped || run->running || run->point != point) continue;
        // The owner was destroyed, so the routine ends without another step.
        if (!run->owner) {
            StopRun(*run);
            continue;
        }
        const YieldInstruction& y = run->routine.Current();
        bool ready = false;
        try {
            switch (point) {
                case ResumePoint::AfterFixedUpdate: ready = t.fixedStepCount > run->waitFrame; break;
                case ResumePoint::EndOfFrame: ready = t.frameCount > run->waitFrame; break;
                case ResumePoint::AfterUpdate:
                    if (t.frameCount <= run->waitFrame) break;
                    switch (y.kind) {
                        case YieldInstruction::Kind::Seconds: ready = t.time >= run->deadline; break;
                        case YieldInstruction::Kind::SecondsRealtime: ready = t.realtime >= run->deadline; break;
                        case YieldInstruction::Kind::Until: ready = !y.predicate || y.predicate(); break;
                        case YieldInstruction::Kind::While: ready = !y.predicate || !y.predicate(); break;
                        // An id that is unknown, finished or 0 counts as not running, so such a
                        // wait ends on the next frame.
                        case YieldInstruction::Kind::Handle: ready = !IsCoroutineRunning(y.handle); break;
                        default: ready = true; break;
                    }
                    break;
            }
        } catch (const std::exception& e) {
            LogFault(run->owner.get(), e);
            StopRun(*run);
            continue;
        }
        // The predicate above is user code and may have stopped this run or destroyed its owner,
        // so both are tested again before stepping.
        if (ready && !run->stopped && run->owner && Step(*run)) Plan(*run);
    }
    --coroutineDepth_;
    ReapCoroutines();
}

// Brings the lists in order once no step or pass is under way: it merges the runs that were held
// back, then drops stale entries, then frees the stopped runs.
void Runtime::ReapCoroutines() {
    if (coroutineDepth_ > 0) return;
    const auto byId = [](const CoroutineRun* a, const CoroutineRun* b) { return a->id < b->id; };
    for (int p = 0; p < kResumePoints; ++p) {
        auto& joining = joining_[p];
        if (joining.empty()) continue;
        auto& list = waiting_[p];
        std::sort(joining.begin(), joining.end(), byId);
        const auto mid = list.insert(list.end(), joining.begin(), joining.end());
        // Both halves are sorted by id, so a merge restores start order: 2, 5 with 3, 9 becomes 2,
        // 3, 5, 9.
        std::inplace_merge(list.begin(), mid, list.end(), byId);
        joining.clear();
    }
    if (!coroutinesUntidy_) return;
    coroutinesUntidy_ = false;
    const auto freed = [](const CoroutineRun* r) { return r->stopped && !r->running; };
    for (int p = 0; p < kResumePoints; ++p)
        std::erase_if(waiting_[p], [&, p](CoroutineRun* r) {
            if (freed(r)) return true;
            if (int(r->point) == p) return false;
            // The bit must go together with the entry; otherwise ListRun would take the run as
            // still listed here and it would not resume at this point again.
            r->listed &= uint8_t(~(1u << p));  // it moved on
            return true;
        });
    // Comes after the waiting lists are cleared of these runs, since those hold raw pointers to
    // what is freed here.
    std::erase_if(coroutines_, [&](const std::unique_ptr<CoroutineRun>& r) {
        if (r->stopped && r->running) coroutinesUntidy_ = true;  // reaped once its step returns
        return freed(r.get());
    });
}

void Runtime::StopCoroutine(MonoBehaviour* owner, uint64_t id) {
    // An id that belongs to another owner is ignored.
    if (CoroutineRun* r = FindRun(id); r && r->ownerPtr == owner) StopRun(*r);
    ReapCoroutines();
}

// A null name stops every coroutine of the owner. Called from inside a step, this just marks them
// and the freeing follows later.
void Runtime::StopCoroutines(MonoBehaviour* owner, const std::string* name) {
    for (auto& r : coroutines_)
        if (r->ownerPtr == owner && (!name || r->name == *name)) StopRun(*r);
    ReapCoroutines();
}

// ---- invokes ---------------------------------------------------------------------------

void Runtime::AddInvoke(MonoBehaviour* owner, const std::string& method, float time, float repeat) {
    // The first call is due at the current time plus the delay, and RunInvokes makes it when it
    // next runs at or after that moment.
    invokes_.push_back({nextInvokeId_++, Ref<MonoBehaviour>(owner), method, Time::time() + time, repeat});
}

void Runtime::CancelInvokes(const MonoBehaviour* owner, const std::string* method) {
    // Entries are marked and not erased, because this may be called from a method that RunInvokes
    // is calling by index. A null method matches all of the owner's entries.
    for (auto& e : invokes_)
        if (e.owner.get() == owner && (!method || e.method == *method)) e.cancelled = true;
}

bool Runtime::IsInvoking(const MonoBehaviour* owner, const std::string* method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner.get() == owner && (!method || e.method == *method)) return true;
    return false;
}

void Runtime::RunInvokes() {
    // Entries added during the calls lie beyond this count and wait for the next run.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        // The list may grow during a call; index, don't hold a reference.
        if (invokes_[i].cancelled) continue;
        MonoBehaviour* mb = invokes_[i].owner.get();
        if (!mb) {
            invokes_[i].cancelled = true;
            continue;
        }
        if (Time::time() < invokes_[i].time) continue;
        std::string method = invokes_[i].method;
        // Rescheduled or cancelled before the call, so the method sees its own up-to-date state
        // and may cancel itself. The next time counts from the due time, not from now: due at 1.0
        // with a repeat of 0.5 and run at 2.2, it is called once and is due again at 1.5, which
        // the next run picks up. A repeat of zero or less means once.
        if (invokes_[i].repeat > 0.0f) invokes_[i].time += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        const MethodEntry* m = Reflection::Methods(*mb).Find(method);
        if (!m) {
            Debug::LogError("Trying to Invoke method: " + mb->GetType().name + "." + method + " couldn't be called.");
            invokes_[i].cancelled = true;
            continue;
        }
        Guarded(mb, [&] {
            // A method that is a coroutine is started as one, so it follows the coroutine rules,
            // including the refusal on an inactive object.
            if (m->coroutine) mb->StartCoroutine(m->coroutine(mb, nullptr));
            else m->call(mb, nullptr);
        });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- hooks and reset -------------------------------------------------------------------

void Runtime::AddHook(FramePhase phase, std::function<void()> fn) { hooks_[int(phase)].push_back(std::move(fn)); }

void Runtime::AddStaticHook(FramePhase phase, int priority, std::function<void()> fn) {
    auto& list = staticHooks()[int(phase)];
    // upper_bound puts the new hook after those of equal priority, which keeps registration order:
    // a second 100 added to 100, 200 lands between them.
    auto at = std::upper_bound(list.begin(), list.end(), priority,
                               [](int p, const StaticHook& h) { return p < h.priority; });
    list.insert(at, {priority, std::make_shared<const std::function<void()>>(std::move(fn))});
}

void Runtime::RunHooks(FramePhase phase) {
    // Indexes and holds: a hook may add another, moving the list.
    auto& statics = staticHooks()[int(phase)];
    for (size_t i = 0; i < statics.size(); ++i) {
        const std::shared_ptr<const std::function<void()>> fn = statics[i].fn;
        Guarded(nullptr, *fn);
    }
    // The hooks of the current run follow all static ones, whatever their priority. One that is
    // added to this phase meanwhile still runs in the same call.
    auto& list = hooks_[int(phase)];
    for (size_t i = 0; i < list.size(); ++i) {
        // Copied because the hook may add another and move the vector, which would destroy the
        // function while it is running.
        std::function<void()> fn = list[i];
        Guarded(nullptr, fn);
    }
}

void Runtime::Reset() {
    // Destroy scene objects (delivering their messages), then whatever else is left.
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    // The DontDestroyOnLoad scene goes last, so its objects still exist while the handlers of the
    // other scenes run.
    all.push_back(dontDestroy_.get());
    for (Scene* s : all) DestroySceneObjects(s);
    FlushDestroys();
    // Runs after the scene objects have had their OnDestroy and before the remaining objects are
    // released, so the hooks can still use those.
    RunHooks(FramePhase::Reset);
    // Collected first and released afterwards, so the registry does not change while ForEach walks
    // it.
    std::vector<Object*> rest;
    ObjectRegistry::ForEach([&](Object* o) {
        if (!dynamic_cast<Component*>(o) && !dynamic_cast<GameObject*>(o)) rest.push_back(o);
    });
    for (Object* o : rest) ObjectRegistry::Release(o);
    scenes_.clear();
    dontDestroy_->objects.clear();
    ObjectLists::Changed();
    ObjectLists::Reset();
    activeScene_ = nullptr;
    // The id and scene handle counters are not set back, so an id kept from before the reset does
    // not match a coroutine started later.
    for (auto& l : lists_) l.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    // The waiting and joining lists hold raw pointers into coroutines_, so they are emptied before
    // the runs are freed.
    for (auto& l : waiting_) l.clear();
    for (auto& l : joining_) l.clear();
    coroutinesUntidy_ = false;
    coroutines_.clear();
    invokes_.clear();
    // Hooks of this run are dropped here, while those from AddStaticHook stay registered for the
    // next one.
    for (auto& h : hooks_) h.clear();
}

}  // namespace engine
