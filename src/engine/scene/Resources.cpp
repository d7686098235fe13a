#include "engine/scene/Resources.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

struct LoaderEntry {
    std::string extension;
    AssetLoader load;
    const TypeInfo* produces = nullptr;
};

std::vector<LoaderEntry>& loaders() {
    static std::vector<LoaderEntry> list;
    return list;
}

// Loaded assets by file path; several files may share an asset path (Door.json, Door.prefab.json).
std::map<std::string, Ref<Object>>& cache() {
    static std::map<std::string, Ref<Object>> c;
    return c;
}

struct TemplateInfo {
    bool activeSelf = true;
};
// Prefab templates live in a scene of their own that is never listed as loaded.
struct TemplateStore {
    std::unique_ptr<Scene> scene;
    std::unordered_map<const GameObject*, TemplateInfo> roots;
    Scene* Get() {
        if (!scene) {
            scene = std::make_unique<Scene>();
            scene->name = "Prefabs";
            scene->handle = -2;
            scene->isLoaded = false;
        }
        return scene.get();
    }
};
TemplateStore& templates() {
    static TemplateStore s;
    return s;
}

void ReleaseTemplate(GameObject* root) {
    templates().roots.erase(root);
    Object::DestroyImmediate(Ref<Object>(root));
}

void ReleaseAsset(Object* o) {
    if (auto* go = dynamic_cast<GameObject*>(o)) ReleaseTemplate(go);
    else Object::DestroyImmediate(Ref<Object>(o));
}

std::string Lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

Ref<Object> LoadTextAsset(const AssetSource& src) {
    Bytes bytes = File::ReadAllBytes(src.filePath);
    auto asset = Object::CreateObject<TextAsset>();
    asset->Set_(File::ReadAllText(src.filePath), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return asset;
}

Ref<Object> LoadPrefab(const AssetSource& src) {
    return Prefabs::LoadTemplate(File::ReadAllText(src.filePath), src.assetPath + ".prefab.json");
}

const bool builtInLoaders = [] {
    for (const char* ext : {"txt", "json", "xml", "srt", "bytes", "csv", "html", "htm", "yaml"})
        Resources::RegisterLoader(ext, LoadTextAsset, &TextAsset::StaticType());
    Resources::RegisterLoader("prefab.json", LoadPrefab, &GameObject::StaticType());
    // Assets belong to the run: the player's teardown frees them.
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetAssets, [] {
        std::vector<GameObject*> roots;
        for (auto& [go, info] : templates().roots) roots.push_back(const_cast<GameObject*>(go));
        for (GameObject* go : roots) ReleaseTemplate(go);
        templates().roots.clear();
        cache().clear();
    });
    return true;
}();

// The registered extension of a file name, longest match first ("Door.prefab.json" -> "prefab.json").
// Of several loaders of one extension, the first whose kind fits `type`.
const LoaderEntry* LoaderFor(const std::string& fileName, std::string* base, const TypeInfo* type = nullptr) {
    const LoaderEntry* best = nullptr;
    std::string lower = Lower(fileName);
    for (const auto& l : loaders()) {
        if (type && l.produces && !l.produces->IsA(*type) && !type->IsA(*l.produces)) continue;
        const std::string suffix = "." + l.extension;
        if (lower.size() > suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            (!best || l.extension.size() > best->extension.size()))
            best = &l;
    }
    if (best && base) *base = fileName.substr(0, fileName.size() - best->extension.size() - 1);
    return best;
}

bool Fits(const LoaderEntry& l, const TypeInfo* type) {
    if (!type || !l.produces) return true;
    return l.produces->IsA(*type) || type->IsA(*l.produces);
}

// Loads (or finds in the cache) the asset of one file. Throws what the loader throws.
Ref<Object> LoadFile(const std::string& file, const std::string& assetPath, const LoaderEntry& loader) {
    auto& c = cache();
    // One file may be read by several kinds' loaders (two kits' "font.json"): each kind is cached apart.
    const std::string key = loader.produces ? file + "#" + loader.produces->fullName : file;
    if (auto it = c.find(key); it != c.end()) {
        if (it->second) return it->second;
        c.erase(it);
    }
    AssetSource src{file, assetPath, Path::GetFileName(assetPath)};
    Ref<Object> asset = loader.load(src);
    if (!asset) return asset;
    if (asset->name().empty() || dynamic_cast<TextAsset*>(asset.get())) asset->set_name(src.name);
    c[key] = asset;
    return asset;
}

std::string Normalise(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    while (!path.empty() && path.front() == '/') path.erase(0, 1);
    while (!path.empty() && path.back() == '/') path.pop_back();
    return path;
}

// Names come from content (scenes, tables); one that leaves the folder is not followed.
bool Refused(const std::string& name, const char* caller) {
    if (Resources::IsContainedName(name)) return false;
    Debug::LogError(std::string(caller) + "(\"" + name + "\"): refused: the name leaves the assets folder");
    return true;
}

Ref<Object> LoadAt(const std::string& rawPath, const TypeInfo* type) {
    if (Refused(rawPath, "Assets.Load")) return {};
    const std::string path = Normalise(rawPath);
    if (path.empty()) return {};
    const std::string full = Path::Combine(Application::dataPath(), path);
    const std::string dir = Path::GetDirectoryName(full);
    const std::string base = Path::GetFileName(full);
    // Longest extensions first, so "Door" finds Door.prefab.json before a Door.json text.
    std::vector<const LoaderEntry*> order;
    for (const auto& l : loaders()) order.push_back(&l);
    std::stable_sort(order.begin(), order.end(),
                     [](const LoaderEntry* a, const LoaderEntry* b) { return a->extension.size() > b->extension.size(); });
    std::exception_ptr firstFailure;
    for (const LoaderEntry* l : order) {
        if (!Fits(*l, type)) continue;
        const std::string file = Path::Combine(dir, base + "." + l->extension);
        if (!File::Exists(file)) continue;
        Ref<Object> asset;
        try {
            asset = LoadFile(file, path, *l);
        } catch (...) {
            // Another kind's loader of the same extension may read it; else the first error stands.
            if (!firstFailure) firstFailure = std::current_exception();
            continue;
        }
        if (asset && (!type || asset->GetType().IsA(*type))) return asset;
    }
    if (firstFailure) std::rethrow_exception(firstFailure);
    return {};
}

// Logs a broken file instead of throwing, as Resources.Load does.
Ref<Object> LoadLogged(const std::string& path, const TypeInfo* type) {
    try {
        return LoadAt(path, type);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("Resources.Load(\"") + path + "\"): " + e.what());
        return {};
    }
}

}  // namespace

void TextAsset::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("text", text_);
    r.Field("bytes", bytes_);
}

// ---- Assets ----------------------------------------------------------------------------

Ref<Object> Assets::Load(const std::string& path, const TypeInfo* type) { return LoadAt(path, type); }

size_t Assets::CachedCount() {
    size_t n = 0;
    for (auto& [file, ref] : cache()) n += bool(ref);
    return n;
}

// ---- Resources -------------------------------------------------------------------------

bool Resources::IsContainedName(const std::string& name) {
    if (name.empty()) return true;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() >= 2 && name[1] == ':') return false;  // a drive
    std::size_t start = 0;
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

Ref<Object> Resources::Load(const std::string& path) {
    if (Refused(path, "Resources.Load")) return {};
    return LoadLogged("Resources/" + path, nullptr);
}

Ref<Object> Resources::Load(const std::string& path, const TypeInfo& type) {
    if (Refused(path, "Resources.Load")) return {};
    return LoadLogged("Resources/" + path, &type);
}

std::vector<Ref<Object>> Resources::LoadAll(const std::string& folder) {
    return LoadAll(folder, Object::StaticType());
}

std::vector<Ref<Object>> Resources::LoadAll(const std::string& folder, const TypeInfo& type) {
    std::vector<Ref<Object>> out;
    if (Refused(folder, "Resources.LoadAll")) return out;
    const std::string rel = Normalise(folder);
    const std::string root = Path::Combine(Application::dataPath(), "Resources");
    const std::string dir = rel.empty() ? root : Path::Combine(root, rel);
    if (!Directory::Exists(dir)) return out;
    for (const std::string& file : Directory::GetFiles(dir, "*", true)) {
        std::string base;
        const LoaderEntry* l = LoaderFor(Path::GetFileName(file), &base, &type);
        if (!l || !Fits(*l, &type)) continue;
        std::string sub = Normalise(Path::GetDirectoryName(file).substr(root.size()));
        std::string assetPath = "Resources/" + (sub.empty() ? "" : sub + "/") + base;
        try {
            Ref<Object> asset = LoadFile(file, assetPath, *l);
            if (asset && asset->GetType().IsA(type)) out.push_back(asset);
        } catch (const std::exception& e) {
            Debug::LogError("Resources.LoadAll(\"" + folder + "\"): " + e.what());
        }
    }
    return out;
}

void Resources::UnloadAsset(const Ref<Object>& asset) {
    Object* o = asset.get();
    if (!o) return;
    if (dynamic_cast<Component*>(o) || (dynamic_cast<GameObject*>(o) && !Prefabs::IsTemplateRoot(static_cast<GameObject*>(o)))) {
        Debug::LogError("UnloadAsset may only be used on individual assets and can not be used on GameObject's / Components");
        return;
    }
    for (auto it = cache().begin(); it != cache().end();)
        it = it->second.get() == o ? cache().erase(it) : std::next(it);
    ReleaseAsset(o);
}

namespace {
// An asset is freed only when nothing holds it. Every live Ref counts as a hold (a field of any
// object, a C++ variable, a static); the holds that come from the cache itself and from the
// serialised fields of the cached assets (a prefab template's components included) are the
// assets' own. An asset held from outside is kept, and so is every asset its fields reach;
// the rest go, together with cycles among them. A prefab counts as held when any object of its
// template is. Returns whether anything was freed.
bool SweepOnce() {
    std::vector<Object*> assets;
    std::vector<std::vector<Object*>> members;           // per asset: itself and its template's objects
    std::unordered_map<const Object*, size_t> memberOf;  // object -> asset index
    std::unordered_map<const Object*, uint32_t> ownHolds;
    auto addMember = [&](Object* o, size_t index) {
        members[index].push_back(o);
        memberOf.emplace(o, index);
    };
    for (auto& [file, ref] : cache()) {
        Object* o = ref.get();
        if (!o) continue;
        ++ownHolds[o];  // the cache's Ref
        if (memberOf.count(o)) continue;
        const size_t index = assets.size();
        assets.push_back(o);
        members.emplace_back();
        addMember(o, index);
        if (auto* go = dynamic_cast<GameObject*>(o); go && Prefabs::IsTemplateRoot(go)) {
            std::vector<const Transform*> stack{go->transformPtr_()};
            while (!stack.empty()) {
                const Transform* t = stack.back();
                stack.pop_back();
                if (t->owner_() != go) addMember(t->owner_(), index);
                for (Component* c : t->owner_()->components_()) addMember(c, index);
                for (Transform* k : t->children_()) stack.push_back(k);
            }
        }
    }
    std::vector<std::vector<size_t>> reaches(assets.size());
    for (size_t i = 0; i < assets.size(); ++i) {
        SaveContext ctx;
        ctx.refToJson = [&](const Object* o) -> Json {
            if (auto it = memberOf.find(o); it != memberOf.end()) {
                ++ownHolds[o];
                if (it->second != i) reaches[i].push_back(it->second);
            }
            return nullptr;
        };
        for (Object* m : members[i]) (void)Reflection::Save(*m, ctx);
    }
    // Counted after the walk, which makes no Refs of its own.
    std::vector<bool> kept(assets.size(), false);
    std::vector<size_t> work;
    for (size_t i = 0; i < assets.size(); ++i) {
        bool held = int(assets[i]->hideFlags()) & int(HideFlags::DontUnloadUnusedAsset);
        for (Object* m : members[i]) held = held || ObjectRegistry::HoldCount(m) > ownHolds[m];
        if (held) {
            kept[i] = true;
            work.push_back(i);
        }
    }
    while (!work.empty()) {
        const size_t i = work.back();
        work.pop_back();
        for (size_t j : reaches[i])
            if (!kept[j]) {
                kept[j] = true;
                work.push_back(j);
            }
    }
    // Refs, so that an asset gone with an earlier one (an odd loader's child object) is skipped.
    std::vector<Ref<Object>> unused;
    std::unordered_set<const Object*> going;
    for (size_t i = 0; i < assets.size(); ++i)
        if (!kept[i]) {
            unused.emplace_back(assets[i]);
            going.insert(assets[i]);
        }
    for (auto it = cache().begin(); it != cache().end();)
        it = !it->second || going.count(it->second.get()) ? cache().erase(it) : std::next(it);
    for (const Ref<Object>& r : unused)
        if (Object* o = r.get()) ReleaseAsset(o);
    return !unused.empty();
}

// Freeing an asset drops the holds of Refs inside it (non-serialised members too), which may
// leave others unheld: sweep until nothing more goes.
void SweepUnused() {
    try {
        while (SweepOnce()) {
        }
    } catch (const std::exception& e) {
        // A field that cannot be walked leaves the rest loaded rather than freeing a held asset.
        Debug::LogException(e);
    }
}

struct PendingSweep {
    AsyncOperationPtr op;
    int frame;
};
std::vector<PendingSweep>& sweeps() {
    static std::vector<PendingSweep> s;
    return s;
}
const bool sweepHook = [] {
    Runtime::AddStaticHook(FramePhase::SceneActivation, kHookUnusedAssets, [] {
        auto& list = sweeps();
        if (list.empty()) return;
        const int now = Time::s().frameCount;
        bool due = std::any_of(list.begin(), list.end(), [now](const PendingSweep& p) { return p.frame < now; });
        if (!due) return;
        SweepUnused();
        for (auto& p : list)
            if (p.frame < now) p.op->Finish_();
        std::erase_if(list, [now](const PendingSweep& p) { return p.frame < now; });
    });
    Runtime::AddStaticHook(FramePhase::Reset, kHookResetAssets, [] { sweeps().clear(); });
    return true;
}();
}  // namespace

AsyncOperationPtr Resources::UnloadUnusedAssets() {
    auto op = std::make_shared<AsyncOperation>();
    sweeps().push_back({op, Time::s().frameCount});
    return op;
}

std::vector<Ref<Object>> Resources::FindObjectsOfTypeAll(const TypeInfo& type) {
    std::vector<Ref<Object>> out;
    ObjectRegistry::ForEach([&](Object* o) {
        if (o->GetType().IsA(type) && !o->IsDestroyPending()) out.emplace_back(o);
    });
    return out;
}

void Resources::RegisterLoader(const std::string& extension, AssetLoader loader, const TypeInfo* produces) {
    std::string ext = Lower(extension);
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    auto& list = loaders();
    for (auto& l : list)
        if (l.extension == ext && l.produces == produces) {
            l.load = std::move(loader);
            l.produces = produces;
            return;
        }
    list.push_back({ext, std::move(loader), produces});
}

// ---- prefab templates ------------------------------------------------------------------

Ref<GameObject> Prefabs::LoadTemplate(const std::string& text, const std::string& file) {
    Runtime& rt = Runtime::Get();
    Scene* previous = rt.ActiveScene();
    rt.SetActiveScene(templates().Get());
    BuiltContent built;
    try {
        built = SceneFile::BuildText(text, file);
    } catch (...) {
        rt.SetActiveScene(previous);
        throw;
    }
    rt.SetActiveScene(previous);
    if (built.roots.size() != 1) {
        const size_t found = built.roots.size();
        built.Discard();
        throw FormatException(file + ": a prefab has exactly one root object (found " + std::to_string(found) + ")");
    }
    // Children take their flags now; the root stays off so nothing in a template ever wakes.
    bool rootActive = true;
    for (auto& e : built.objects) {
        if (e.object == built.roots[0]) rootActive = e.active;
        else e.object->SetActive(e.active);
    }
    GameObject* root = built.roots[0].get();
    templates().roots[root] = {rootActive};
    return built.roots[0];
}

bool Prefabs::IsTemplateRoot(const GameObject* go, bool* activeSelf) {
    auto it = templates().roots.find(go);
    if (it == templates().roots.end()) return false;
    if (activeSelf) *activeSelf = it->second.activeSelf;
    return true;
}

bool Prefabs::IsTemplateObject(const GameObject* go) { return go && templates().scene && go->scene() == templates().scene.get(); }

}  // namespace engine
