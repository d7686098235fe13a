#include "engine/scene/Runtime.h"

#include <algorithm>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {
std::vector<std::function<void()>>* staticHooks() {
    static std::vector<std::function<void()>> hooks[int(FramePhase::Count)];
    return hooks;
}
constexpr uint64_t kListMessage[Runtime::kListCount] = {kMsgFixedUpdate, kMsgUpdate, kMsgLateUpdate, kMsgOnGUI,
                                                        Runtime::kBroadcastMask};

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transformPtr_()->children_()) CollectSubtree(child->owner_(), out);
}
}  // namespace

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
    dontDestroy_ = std::make_unique<Scene>();
    dontDestroy_->name = "DontDestroyOnLoad";
    dontDestroy_->handle = -1;
}

Scene* Runtime::ActiveScene() {
    if (!activeScene_) activeScene_ = CreateScene("Untitled");
    return activeScene_;
}

Scene* Runtime::CreateScene(const std::string& name, int buildIndex) {
    auto s = std::make_unique<Scene>();
    s->name = name;
    s->buildIndex = buildIndex;
    s->handle = nextSceneHandle_++;
    scenes_.push_back(std::move(s));
    return scenes_.back().get();
}

void Runtime::AddObject(GameObject* go, Scene* scene) {
    go->scene_ = scene;
    scene->objects.push_back(go);
}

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
        std::vector<Ref<GameObject>> roots;
        for (GameObject* g : scene->GetRootGameObjects()) roots.emplace_back(g);
        std::vector<GameObject*> taken = std::move(scene->objects);
        scene->objects.clear();
        for (GameObject* g : taken) g->scene_ = nullptr;
        for (auto& r : roots)
            if (GameObject* g = r.get()) DestroyGameObject(g);
    }
}

void Runtime::UnloadScene(Scene* scene) {
    DestroySceneObjects(scene);
    if (activeScene_ == scene) activeScene_ = nullptr;
    std::erase_if(scenes_, [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; });
    if (!activeScene_ && !scenes_.empty()) activeScene_ = scenes_.front().get();
}

void Runtime::LogFault(Component* c, const std::exception& e) {
    Debug::LogException(e, c ? Ref<Object>(c) : Ref<Object>());
}

// ---- lifecycle -------------------------------------------------------------------------

void Runtime::Awaken(Component* c) {
    if (c->awoken) return;
    c->awoken = true;
    if (c->GetType().messageMask & kMsgAwake) Guarded(c, [c] { c->Awake(); });
}

void Runtime::OnComponentAdded(Component* c) {
    if (!c->gameObject_->activeInHierarchy_) return;
    Awaken(c);
    if (ObjectRegistry::Get(c->slot_(), c->generation_())) RefreshComponent(c);
}

void Runtime::RefreshComponent(Component* c) {
    bool desired = c->awoken && c->enabledFlag_ && c->gameObject_->activeInHierarchy_;
    if (desired != c->enabledState) SetEnabledState(c, desired);
}

void Runtime::SetEnabledState(Component* c, bool on) {
    uint64_t mask = c->GetType().messageMask;
    c->enabledState = on;
    if (on) {
        JoinList(c, kBroadcast);
        // A component joins the per-message lists once it has started, so the passes need
        // no per-item check.
        if (c->started) Join(c);
        else if (!c->startQueued) {
            c->startQueued = true;
            startQueue_.emplace_back(c);
        }
        if (mask & kMsgOnEnable) Guarded(c, [c] { c->OnEnable(); });
    } else {
        Leave(c);
        if (mask & kMsgOnDisable) Guarded(c, [c] { c->OnDisable(); });
    }
}

void Runtime::Join(Component* c) {
    for (int l = 0; l < kBroadcast; ++l) JoinList(c, ListId(l));
}

void Runtime::JoinList(Component* c, ListId l) {
    if (!(c->GetType().messageMask & kListMessage[l]) || c->listIndex[l] >= 0) return;
    c->listIndex[l] = int(lists_[l].size());
    lists_[l].push_back(c);
}

void Runtime::Leave(Component* c) {
    for (int l = 0; l < kListCount; ++l) {
        int i = c->listIndex[l];
        if (i < 0) continue;
        lists_[l][size_t(i)] = nullptr;
        listDirty_[l] = true;
        c->listIndex[l] = -1;
    }
}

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
    Transform* parent = go->transform_->parent_;
    bool active = go->activeSelf_ && (!parent || parent->gameObject_->activeInHierarchy_);
    if (active == go->activeInHierarchy_) return;
    go->activeInHierarchy_ = active;
    Ref<GameObject> self(go);
    // Handlers may change the object's components and children: work on copies.
    std::vector<Ref<Component>> comps(go->components_list.begin(), go->components_list.end());
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c) continue;
        if (!go->activeInHierarchy_ && active) break;  // a handler switched it off again
        if (active) Awaken(c);
        if (ref.get()) RefreshComponent(c);
        if (!active)
            if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) StopCoroutines(mb, nullptr);
    }
    if (!self) return;
    std::vector<Ref<Transform>> kids(go->transform_->childList_.begin(), go->transform_->childList_.end());
    for (auto& k : kids)
        if (Transform* t = k.get()) RefreshActive(t->gameObject_);
}

void Runtime::RunPendingStarts() {
    while (!startQueue_.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(startQueue_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued = false;
            if (!c->enabledState || c->started) continue;
            c->started = true;
            if (c->GetType().messageMask & kMsgStart) Guarded(c, [c] { c->Start(); });
            if (ref && c->enabledState) Join(c);
        }
    }
}

void Runtime::RunList(ListId l) {
    auto& list = lists_[l];
    const size_t n = list.size();  // components joining now wait for the next pass
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            switch (l) {
                case kFixedUpdate: c->FixedUpdate(); break;
                case kUpdate: c->Update(); break;
                case kLateUpdate: c->LateUpdate(); break;
                case kOnGUI: c->OnGUI(); break;
                default: break;
            }
        } catch (const std::exception& e) {
            LogFault(c, e);
        }
    }
    if (listDirty_[l]) Compact(l);
}

size_t Runtime::CountBehaviours(ListId l) const {
    size_t n = 0;
    for (Component* c : lists_[l]) n += c != nullptr;
    return n;
}

void Runtime::DeliverToAll(uint64_t messageBit, const std::function<void(Component*)>& call) {
    std::vector<Ref<Component>> targets;
    if (messageBit & kBroadcastMask) {
        // Only the enabled components that override one of these messages are in this list.
        for (Component* c : lists_[kBroadcast])
            if (c && (c->GetType().messageMask & messageBit)) targets.emplace_back(c);
        if (listDirty_[kBroadcast]) Compact(kBroadcast);
    } else {
        ObjectRegistry::ForEach([&](Object* o) {
            auto* c = dynamic_cast<Component*>(o);
            if (c && c->enabledState && (c->GetType().messageMask & messageBit)) targets.emplace_back(c);
        });
    }
    for (auto& t : targets)
        if (Component* c = t.get()) Guarded(c, [&] { call(c); });
}

// ---- destruction -----------------------------------------------------------------------

void Runtime::ScheduleDestroy(Object* obj, float delay) {
    if (obj->destroyPending_) return;
    if (delay > 0.0f) {
        timedDestroys_.push_back({Ref<Object>(obj), Time::time() + delay});
        return;
    }
    obj->destroyPending_ = true;
    destroyQueue_.emplace_back(obj);
}

void Runtime::FlushDestroys() {
    float now = Time::time();
    for (auto& td : timedDestroys_)
        if (td.obj && now >= td.time) ScheduleDestroy(td.obj.get(), 0.0f);
    std::erase_if(timedDestroys_, [now](const TimedDestroy& td) { return !td.obj || now >= td.time; });
    while (!destroyQueue_.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(destroyQueue_);
        for (auto& ref : batch)
            if (Object* o = ref.get()) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* obj) {
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        DestroyGameObject(go);
    } else if (auto* c = dynamic_cast<Component*>(obj)) {
        if (dynamic_cast<Transform*>(c)) {
            c->destroyPending_ = false;
            Debug::LogError("Can't destroy Transform component of '" + c->gameObject_->name() +
                            "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
            return;
        }
        DestroyComponent(c, false);
    } else {
        ObjectRegistry::Release(obj);
    }
}

void Runtime::DestroyComponent(Component* c, bool ownerGoing) {
    c->destroyPending_ = true;
    if (c->enabledState) SetEnabledState(c, false);
    if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
        StopCoroutines(mb, nullptr);
        CancelInvokes(mb, nullptr);
    }
    if (c->awoken && (c->GetType().messageMask & kMsgOnDestroy)) Guarded(c, [c] { c->OnDestroy(); });
    if (!ownerGoing) {
        c->gameObject_->DetachComponent(c);
        ObjectRegistry::Release(c);
    }
}

void Runtime::DestroyGameObject(GameObject* go) {
    std::vector<GameObject*> subtree;
    CollectSubtree(go, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (GameObject* g : subtree) g->destroyPending_ = true;
    // Switch everything off first, then deliver OnDestroy, as the engine does.
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<Ref<Component>> comps(g->components_list.begin(), g->components_list.end());
        for (auto& cr : comps)
            if (Component* c = cr.get()) {
                c->destroyPending_ = true;
                if (c->enabledState) SetEnabledState(c, false);
                if (auto* mb = dynamic_cast<MonoBehaviour*>(c)) {
                    StopCoroutines(mb, nullptr);
                    CancelInvokes(mb, nullptr);
                }
            }
        g->activeInHierarchy_ = false;
    }
    for (auto& r : refs) {
        GameObject* g = r.get();
        if (!g) continue;
        std::vector<Ref<Component>> comps(g->components_list.begin(), g->components_list.end());
        for (auto& cr : comps)
            if (Component* c = cr.get())
                if (c->awoken && (c->GetType().messageMask & kMsgOnDestroy)) Guarded(c, [c] { c->OnDestroy(); });
    }
    if (!refs.front()) return;
    // Handlers may have added children; take the subtree again before freeing it.
    subtree.clear();
    CollectSubtree(go, subtree);
    if (Transform* p = go->transform_->parent_) std::erase(p->childList_, go->transform_);
    go->transform_->parent_ = nullptr;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* g = *it;
        if (g->scene_) std::erase(g->scene_->objects, g);
        g->scene_ = nullptr;
        std::vector<Component*> comps = g->components_list;
        g->components_list.clear();
        g->transform_ = nullptr;
        for (auto ci = comps.rbegin(); ci != comps.rend(); ++ci) {
            Component* c = *ci;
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

bool Runtime::Step(CoroutineRun& run) {
    run.running = true;
    ++coroutineDepth_;
    bool alive = false;
    try {
        alive = run.routine.MoveNext();
    } catch (const std::exception& e) {
        LogFault(run.owner.get(), e);
    }
    --coroutineDepth_;
    run.running = false;
    if (!alive || run.stopped) {
        run.stopped = true;
        return false;
    }
    return true;
}

void Runtime::Plan(CoroutineRun& run) {
    const YieldInstruction& y = run.routine.Current();
    const auto& t = Time::s();
    run.waitFrame = t.frameCount;
    run.realtime = false;
    switch (y.kind) {
        case YieldInstruction::Kind::FixedUpdate:
            run.point = ResumePoint::AfterFixedUpdate;
            run.waitFrame = int(t.fixedStepCount);
            break;
        case YieldInstruction::Kind::EndOfFrame:
            run.point = ResumePoint::EndOfFrame;
            run.waitFrame = t.frameCount - 1;
            break;
        case YieldInstruction::Kind::Seconds:
            run.point = ResumePoint::AfterUpdate;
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
}

bool Runtime::IsCoroutineRunning(uint64_t id) const {
    for (const auto& r : coroutines_)
        if (r->id == id) return !r->stopped;
    return false;
}

void Runtime::StepCoroutines(ResumePoint point) {
    const auto& t = Time::s();
    const size_t n = coroutines_.size();
    for (size_t i = 0; i < n; ++i) {
        CoroutineRun* run = coroutines_[i].get();
        if (run->stopped || run->running || run->point != point) continue;
        if (!run->owner) {
            run->stopped = true;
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
                        case YieldInstruction::Kind::Handle: ready = !IsCoroutineRunning(y.handle); break;
                        default: ready = true; break;
                    }
                    break;
            }
        } catch (const std::exception& e) {
            LogFault(run->owner.get(), e);
            run->stopped = true;
            continue;
        }
        if (ready && Step(*run)) Plan(*run);
    }
    ReapCoroutines();
}

void Runtime::ReapCoroutines() {
    if (coroutineDepth_ > 0) return;
    std::erase_if(coroutines_, [](const std::unique_ptr<CoroutineRun>& r) { return r->stopped && !r->running; });
}

void Runtime::StopCoroutine(MonoBehaviour* owner, uint64_t id) {
    for (auto& r : coroutines_)
        if (r->id == id && r->ownerPtr == owner) r->stopped = true;
    ReapCoroutines();
}

void Runtime::StopCoroutines(MonoBehaviour* owner, const std::string* name) {
    for (auto& r : coroutines_)
        if (r->ownerPtr == owner && (!name || r->name == *name)) r->stopped = true;
    ReapCoroutines();
}

// ---- invokes ---------------------------------------------------------------------------

void Runtime::AddInvoke(MonoBehaviour* owner, const std::string& method, float time, float repeat) {
    invokes_.push_back({nextInvokeId_++, Ref<MonoBehaviour>(owner), method, Time::time() + time, repeat});
}

void Runtime::CancelInvokes(const MonoBehaviour* owner, const std::string* method) {
    for (auto& e : invokes_)
        if (e.owner.get() == owner && (!method || e.method == *method)) e.cancelled = true;
}

bool Runtime::IsInvoking(const MonoBehaviour* owner, const std::string* method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.owner.get() == owner && (!method || e.method == *method)) return true;
    return false;
}

void Runtime::RunInvokes() {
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
        if (invokes_[i].repeat > 0.0f) invokes_[i].time += invokes_[i].repeat;
        else invokes_[i].cancelled = true;
        const MethodEntry* m = Reflection::Methods(*mb).Find(method);
        if (!m) {
            Debug::LogError("Trying to Invoke method: " + mb->GetType().name + "." + method + " couldn't be called.");
            invokes_[i].cancelled = true;
            continue;
        }
        Guarded(mb, [&] {
            if (m->coroutine) mb->StartCoroutine(m->coroutine(mb, nullptr));
            else m->call(mb, nullptr);
        });
    }
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled; });
}

// ---- hooks and reset -------------------------------------------------------------------

void Runtime::AddHook(FramePhase phase, std::function<void()> fn) { hooks_[int(phase)].push_back(std::move(fn)); }

void Runtime::AddStaticHook(FramePhase phase, std::function<void()> fn) {
    staticHooks()[int(phase)].push_back(std::move(fn));
}

void Runtime::RunHooks(FramePhase phase) {
    for (auto& h : staticHooks()[int(phase)]) h();
    auto& list = hooks_[int(phase)];
    for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Runtime::Reset() {
    // Destroy scene objects (delivering their messages), then whatever else is left.
    std::vector<Scene*> all;
    for (auto& s : scenes_) all.push_back(s.get());
    all.push_back(dontDestroy_.get());
    for (Scene* s : all) DestroySceneObjects(s);
    FlushDestroys();
    RunHooks(FramePhase::Reset);
    std::vector<Object*> rest;
    ObjectRegistry::ForEach([&](Object* o) {
        if (!dynamic_cast<Component*>(o) && !dynamic_cast<GameObject*>(o)) rest.push_back(o);
    });
    for (Object* o : rest) ObjectRegistry::Release(o);
    scenes_.clear();
    dontDestroy_->objects.clear();
    activeScene_ = nullptr;
    for (auto& l : lists_) l.clear();
    startQueue_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    coroutines_.clear();
    invokes_.clear();
    for (auto& h : hooks_) h.clear();
}

}  // namespace engine
