/*
 * Turns level requests into scene changes. Calls on Application put a request in one shared queue,
 * and the SceneActivation hook later drains it: plain loads in full, asynchronous ones a step at a
 * time. SceneManager's loads skip the queue and run inside the call. Both routes end in
 * ActivateScene, which builds the new scene while the old ones still exist, and unloads those only
 * once the build has succeeded. Level numbers are positions in the list read from build.json,
 * which is cached until the data folder changes or a Reset.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// Frames of simulated loading work before an asynchronous load reaches 0.9.
constexpr int kLoadSteps = 3;

struct BuildCache {
    std::string forDir;
    bool read = false;
    std::vector<BuildSettings::Entry> scenes;
};
// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
BuildCache& buildCache() {
    static BuildCache c;
    return c;
}

// The path without its scene file suffix.
std::string WithoutSceneSuffix(std::string path) {
    // The longer suffix comes first because it also ends in ".json": "Cave.scene.json" gives
    // "Cave", where the other order would give "Cave.scene". The break limits the cut to one
    // suffix.
    for (const char* suffix : {".scene.json", ".json"}) {
        std::string s = suffix;
        // The strict comparison leaves a path that is nothing but the suffix as it is, so the
        // result is never cut to empty.
        if (path.size() > s.size() && path.compare(path.size() - s.size(), s.size(), s) == 0) {
            path.resize(path.size() - s.size());
            break;
        }
    }
    return path;
}

std::string SceneNameOf(const std::string& path) { return WithoutSceneSuffix(Path::GetFileName(path)); }

// A queued load. Plain loads use just the index and the additive flag; the other fields carry an
// asynchronous load from one call of ProcessLoads to the next.
struct LoadRequest {
    int index = -1;
    bool additive = false;
    AsyncOperationPtr op;  // null for LoadLevel / LoadLevelAdditive
    int requestFrame = 0;
    int steps = 0;
    uint64_t order = 0;
    // Parsed at the first step and kept until activation, so a broken file fails early and the
    // last step only has to build.
    Json doc;
    bool parsed = false;
};

struct LoadState {
    std::vector<LoadRequest> requests;
    uint64_t nextOrder = 1;
    // Changed by non-additive loads and by Reset only; -1 means no such load has succeeded in this
    // run.
    int loadedLevel = -1;
    std::string loadedLevelName;
};
LoadState& state() {
    static LoadState s;
    return s;
}

// Builds the scene (`build()` reads it into the new scene) and swaps it in. Errors are logged
// (and kept in `error` when given); nothing changes.
template <class Build>
bool ActivateScene(Build&& build, const std::string& path, const std::string& name, int index, bool additive,
                   std::string* error = nullptr) {
    Runtime& rt = Runtime::Get();
    Scene* previous = rt.Scenes().empty() ? nullptr : rt.ActiveScene();
    Scene* scene = rt.CreateScene(name, index);
    scene->path = path;
    // SceneFile builds into the active scene, so the new one must be active before build() runs.
    rt.SetActiveScene(scene);
    BuiltContent built;
    try {
        built = build();
    } catch (const std::exception& e) {
        // Drops the new scene and makes the previous one active again; the old scenes have not
        // been touched at this point.
        rt.UnloadScene(scene);
        if (previous) rt.SetActiveScene(previous);
        Debug::LogError(e.what());
        if (error) *error = e.what();
        return false;
    }
    if (!additive) {
        // The pointers are gathered first because UnloadScene changes the list this loop walks.
        std::vector<Scene*> old;
        for (auto& s : rt.Scenes())
            if (s.get() != scene) old.push_back(s.get());
        for (Scene* s : old) rt.UnloadScene(s);
        // The old scenes' OnDestroy handlers may have unloaded this one too.
        if (std::none_of(rt.Scenes().begin(), rt.Scenes().end(),
                         [scene](const std::unique_ptr<Scene>& s) { return s.get() == scene; }))
            return false;
        rt.SetActiveScene(scene);
        // Level number, name and load time are set before Activate, so Awake and OnEnable already
        // read the new values.
        state().loadedLevel = index;
        state().loadedLevelName = name;
        Time::s().levelLoadTime = Time::time();
    } else if (previous) {
        // An additive load gives the active role back before Activate, so Awake and OnEnable run
        // with the previous scene active. With no previous scene the new one stays active.
        rt.SetActiveScene(previous);
    }
    built.Activate();
    if (!additive) rt.DeliverToAll(kMsgOnLevelWasLoaded, [index](Component* c) { c->OnLevelWasLoaded(index); });
    return true;
}

// Needs an index already checked against the list; a read or parse error is thrown to the caller.
Json ReadScene(int index) {
    const auto& e = BuildSettings::Scenes()[size_t(index)];
    return SceneFile::ReadFile(Path::Combine(Application::dataPath(), e.path), e.path);
}

bool LoadIndexNow(int index, bool additive) {
    const auto& scenes = BuildSettings::Scenes();
    // Checked here as well as in Request, because SceneManager::LoadLevelNow arrives without
    // passing through it.
    if (index < 0 || index >= int(scenes.size())) {
        Debug::LogError("Level " + std::to_string(index) + " couldn't be loaded because it has not been added to the build settings.");
        return false;
    }
    // Built from the text in one pass, with no document tree (a load at once needs none); the
    // whole text is parsed before anything is built, so a broken file changes nothing.
    const auto& e = scenes[size_t(index)];
    std::string text;
    try {
        text = File::ReadAllText(Path::Combine(Application::dataPath(), e.path));
    } catch (const std::exception& ex) {
        Debug::LogError(e.path + ": can't read the file: " + ex.what());
        return false;
    }
    return ActivateScene([&] { return SceneFile::BuildText(text, e.path); }, e.path, e.name, index, additive);
}

int ResolveName(const std::string& name) {
    int index = BuildSettings::IndexOf(name);
    if (index < 0)
        Debug::LogError("Level '" + name + "' (-1) couldn't be loaded because it has not been added to the build settings.");
    return index;
}

// Only queues the load, so the caller's scene keeps running until the next activation point.
// Returns null for a plain load; an asynchronous one gets its operation even for a bad index,
// already failed.
AsyncOperationPtr Request(int index, bool additive, bool async) {
    AsyncOperationPtr op = async ? std::make_shared<AsyncOperation>() : nullptr;
    if (index < 0 || index >= int(BuildSettings::Scenes().size())) {
        const std::string error =
            "Level " + std::to_string(index) + " couldn't be loaded because it has not been added to the build settings.";
        // For a name that was not found, ResolveName has logged the error and passed -1, so a
        // negative index is not logged again.
        if (index >= 0) Debug::LogError(error);
        if (op) op->Fail_(error);
        return op;
    }
    LoadRequest r;
    r.index = index;
    r.additive = additive;
    r.op = op;
    r.requestFrame = Time::s().frameCount;
    r.order = state().nextOrder++;
    state().requests.push_back(std::move(r));
    return op;
}

// One scene-activation point: plain loads at once, then one step of the asynchronous load
// at the head of the queue (higher priority first, then in order of request).
void ProcessLoads() {
    auto& reqs = state().requests;
    if (reqs.empty()) return;
    // Plain requests are moved out before any of them runs: loading calls Awake and other
    // handlers, which may queue new requests and so change the vector. Those wait for the next
    // call.
    std::vector<LoadRequest> sync;
    for (auto it = reqs.begin(); it != reqs.end();) {
        if (!it->op) {
            sync.push_back(std::move(*it));
            it = reqs.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& r : sync) LoadIndexNow(r.index, r.additive);
    if (reqs.empty()) return;
    // The head is chosen afresh on each call, so a later request with priority 5 overtakes a
    // half-loaded one with priority 0, which keeps its steps and resumes afterwards.
    auto head = std::min_element(reqs.begin(), reqs.end(), [](const LoadRequest& a, const LoadRequest& b) {
        if (a.op->priority() != b.op->priority()) return a.op->priority() > b.op->priority();
        return a.order < b.order;
    });
    LoadRequest& r = *head;
    // With one call per frame, a request made in frame 10 shows 0.3 in frame 11, 0.6 in 12 and 0.9
    // in 13, where it also activates if allowed.
    if (Time::s().frameCount <= r.requestFrame) return;  // loading starts on the frame after the request
    if (r.steps < kLoadSteps) {
        if (!r.parsed) {
            r.parsed = true;
            try {
                r.doc = ReadScene(r.index);
            } catch (const std::exception& e) {
                Debug::LogError(e.what());
                r.op->Fail_(e.what());
                reqs.erase(head);
                return;
            }
        }
        ++r.steps;
        // Exactly 0.9 at the last step: readers compare against 0.9, and 0.9 * 3 / 3 rounds below it.
        r.op->SetProgress_(r.steps >= kLoadSteps ? 0.9f : 0.9f * float(r.steps) / float(kLoadSteps));
    }
    // A load whose activation is held back stays in the queue at 0.9. While it is the head, no
    // other asynchronous load advances; plain loads still run.
    if (r.steps < kLoadSteps || !r.op->allowSceneActivation()) return;
    // Taken out of the queue before activation, since r refers into the vector and handlers run by
    // ActivateScene may add requests and move its elements.
    LoadRequest done = std::move(r);
    reqs.erase(head);
    const auto& e = BuildSettings::Scenes()[size_t(done.index)];
    std::string error;
    // False with an empty error means the scene was built but then unloaded by an OnDestroy
    // handler; that counts as finished, not failed.
    if (!ActivateScene([&] { return SceneFile::Build(done.doc, e.path); }, e.path, e.name, done.index, done.additive,
                       &error) &&
        !error.empty())
        done.op->Fail_(error);
    else
        done.op->Finish_();
}

// Initialising this constant registers the hooks at program start; its value is not used.
const bool sceneHooks = [] {
    Runtime::AddStaticHook(FramePhase::SceneActivation, kHookSceneLoads, ProcessLoads);
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetSceneLoads, [] {
        // Pending operations are finished, not just dropped, so code still holding one is not left
        // with an operation that nothing will advance.
        for (auto& r : state().requests)
            if (r.op) r.op->Finish_();
        state().requests.clear();
        state().loadedLevel = -1;
        state().loadedLevelName.clear();
        buildCache().read = false;  // a new run reads the build settings again
    });
    return true;
}();

}  // namespace

// ---- build settings --------------------------------------------------------------------

const std::vector<BuildSettings::Entry>& BuildSettings::Scenes() {
    BuildCache& c = buildCache();
    const std::string dir = Application::dataPath();
    if (c.read && c.forDir == dir) return c.scenes;
    // Marked as read before the file is opened, so a missing or broken build.json gives an empty
    // list and is not read, or logged, on every call.
    c.read = true;
    c.forDir = dir;
    c.scenes.clear();
    const std::string path = Path::Combine(dir, "build.json");
    if (!File::Exists(path)) return c.scenes;
    try {
        Json doc = SceneFile::ReadFile(path, "build.json");
        auto list = doc.is_object() ? doc.find("scenes") : doc.end();
        if (list == doc.end() || !list->is_array()) throw FormatException("build.json: expected {\"scenes\": [paths]}");
        for (const auto& s : *list) {
            if (!s.is_string()) throw FormatException("build.json: field 'scenes': " + s.dump() + " is not a path");
            c.scenes.push_back({s.get<std::string>(), SceneNameOf(s.get<std::string>())});
        }
    } catch (const std::exception& e) {
        // All or nothing: level numbers are positions in this list, so one bad entry empties it.
        c.scenes.clear();
        Debug::LogError(e.what());
    }
    return c.scenes;
}

// For "levels/Cave.scene.json" the names "Cave", "levels/Cave" and the full path all match, case
// included. If two entries share a name, the first wins.
int BuildSettings::IndexOf(const std::string& nameOrPath) {
    const auto& scenes = Scenes();
    for (size_t i = 0; i < scenes.size(); ++i)
        if (scenes[i].name == nameOrPath || scenes[i].path == nameOrPath || WithoutSceneSuffix(scenes[i].path) == nameOrPath)
            return int(i);
    return -1;
}

// ---- SceneManager ----------------------------------------------------------------------

bool SceneManager::LoadLevelNow(int index, bool additive) { return LoadIndexNow(index, additive); }

// Loads at once from a path used as given, not joined to the data folder. The scene keeps only the
// file name as its path, and a non-additive load makes buildIndex the loaded level.
bool SceneManager::LoadSceneFile(const std::string& path, bool additive, int buildIndex) {
    const std::string file = Path::GetFileName(path);
    std::string text;
    try {
        text = File::ReadAllText(path);
    } catch (const std::exception& e) {
        Debug::LogError(file + ": can't read the file: " + e.what());
        return false;
    }
    return ActivateScene([&] { return SceneFile::BuildText(text, file); }, file, SceneNameOf(path), buildIndex, additive);
}

// The same level can be loaded additively more than once; this gives the first in the runtime's
// list.
Scene* SceneManager::FindLoaded(int index) {
    for (auto& s : Runtime::Get().Scenes())
        if (s->buildIndex == index) return s.get();
    return nullptr;
}

Scene* SceneManager::FindLoaded(const std::string& name) {
    for (auto& s : Runtime::Get().Scenes())
        if (s->name == name) return s.get();
    return nullptr;
}

// ---- Application -----------------------------------------------------------------------

void Application::LoadLevel(int index) { Request(index, false, false); }
void Application::LoadLevel(const std::string& name) { Request(ResolveName(name), false, false); }
void Application::LoadLevelAdditive(int index) { Request(index, true, false); }
void Application::LoadLevelAdditive(const std::string& name) { Request(ResolveName(name), true, false); }
AsyncOperationPtr Application::LoadLevelAsync(int index) { return Request(index, false, true); }
AsyncOperationPtr Application::LoadLevelAsync(const std::string& name) { return Request(ResolveName(name), false, true); }
AsyncOperationPtr Application::LoadLevelAdditiveAsync(int index) { return Request(index, true, true); }
AsyncOperationPtr Application::LoadLevelAdditiveAsync(const std::string& name) {
    return Request(ResolveName(name), true, true);
}

// Unloads during the call, unlike LoadLevel, and leaves loadedLevel as it was.
bool Application::UnloadLevel(int index) {
    Scene* s = SceneManager::FindLoaded(index);
    if (!s) return false;
    Runtime::Get().UnloadScene(s);
    return true;
}
bool Application::UnloadLevel(const std::string& name) {
    Scene* s = SceneManager::FindLoaded(name);
    if (!s) return false;
    Runtime::Get().UnloadScene(s);
    return true;
}

int Application::loadedLevel() { return state().loadedLevel; }
std::string Application::loadedLevelName() { return state().loadedLevelName; }
int Application::levelCount() { return int(BuildSettings::Scenes().size()); }
// Requests leave the queue before they activate, so Awake in the last pending scene already sees
// false.
bool Application::isLoadingLevel() { return !state().requests.empty(); }

}  // namespace engine
