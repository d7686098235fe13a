/*
 * Plays sounds by id from a JSON table of categories and items, and recycles the objects that play
 * them. A play request loads the default table if needed, finds the item, enforces its instance
 * limit, takes an object from the pool and starts it. Tick advances the live sounds once a frame,
 * and ReturnToPool takes ended ones back. Music and ambience each keep one current track on top of
 * this. The state shared by these steps sits in one KitState, which a reset of the runtime
 * replaces with a fresh one.
 */
#include "kits/audio/AudioController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/PooledVector.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace kits::audio {

using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Categories own their items; the items map only indexes them by id, so the two must be replaced
// or cleared together. A sound's object is listed in active while in use and in pool afterwards,
// and its pooled_ flag tells which applies. The music and ambience refs may outlast their sound,
// so readers check that flag as well.
struct KitState {
    std::vector<std::unique_ptr<AudioCategory>> categories;
    std::unordered_map<std::string, AudioItem*> items;
    float globalVolume = 1;
    float musicCrossFadeTime = 0;
    float defaultFadeOut = 0;
    bool loaded = false;
    bool triedDefault = false;
    std::vector<Ref<AudioObject>> active;
    std::vector<Ref<AudioObject>> pool;
    Ref<AudioObject> music, ambience;
};

// A function-local static is built on first use, so it is ready even for code that runs during
// static initialisation.
KitState& K() {
    static KitState k;
    return k;
}

// Lookups call this, so the table loads on first need. The attempt is recorded before loading: a
// missing or broken table is then reported once instead of at each lookup. A table loaded
// explicitly beforehand also suppresses the default one.
void EnsureLoaded() {
    KitState& k = K();
    if (k.loaded || k.triedDefault) return;
    k.triedDefault = true;
    const std::string path = AudioController::DefaultConfigPath();
    std::string error;
    if (!engine::File::Exists(path)) Debug::LogWarning("AudioController: no audio table at " + path);
    else if (!AudioController::LoadConfig(path, &error)) Debug::LogError("AudioController: " + error);
}

// Returns a copy because stopping a sound can lead to ReturnToPool, which erases from the active
// list; looping over that list directly would then use invalid iterators. Destroyed and pooled
// objects are left out.
std::vector<Ref<AudioObject>> Live() {
    std::vector<Ref<AudioObject>> out;
    for (const auto& r : K().active)
        if (r && !r->pooled_()) out.push_back(r);
    return out;
}

// The result says whether a live sound had the id, not whether the action changed anything.
template <class F>
bool ForId(const std::string& id, F&& f) {
    bool any = false;
    for (const auto& r : Live())
        if (r->audioID() == id) {
            f(*r);
            any = true;
        }
    return any;
}

// Reaches sounds in subcategories too: if Steps has the parent Effects, acting on Effects also
// affects sounds of Steps, but not the other way round.
template <class F>
void ForCategory(const std::string& name, F&& f) {
    AudioCategory* cat = AudioController::GetCategory(name);
    if (!cat) {
        Debug::LogWarning("AudioController: no audio category " + name);
        return;
    }
    for (const auto& r : Live())
        if (r->category() && r->category()->IsWithin(cat)) f(*r);
}

// Pooled objects can have been destroyed meanwhile, so empty refs are popped and skipped until a
// living one turns up. A new object is built only when none is left.
Ref<AudioObject> Acquire() {
    KitState& k = K();
    while (!k.pool.empty()) {
        Ref<AudioObject> r = k.pool.back();
        k.pool.pop_back();
        if (r) {
            // Without this, Live would skip the sound and ReturnToPool would ignore it when it
            // ends.
            r->set_pooled_(false);
            return r;
        }
    }
    Ref<GameObject> go = GameObject::Create("AudioObject");
    go->AddComponent<engine::AudioSource>()->set_playOnAwake(false);
    return go->AddComponent<AudioObject>();
}

// The world origin stands in when there is no listener.
Vector3 ListenerPosition() {
    Ref<engine::AudioListener> l = engine::AudioListener::current();
    return l ? l->transform()->position() : Vector3::zero;
}

// The shared path of the play calls. Returns an empty ref for an unknown id, an item without
// sub-items or a sound that fails to start, so callers must test the result. A parent takes
// precedence over a position; with neither, the sound is put where the listener is at this moment.
Ref<AudioObject> PlayInternal(const std::string& id, const Ref<Transform>& parent, const Vector3* position,
                              float volume, float delay, float startTime) {
    EnsureLoaded();
    AudioItem* item = AudioController::GetAudioItem(id);
    if (!item) {
        Debug::LogWarning("AudioController: no audio item with id '" + id + "'");
        return {};
    }
    if (item->subItems.empty()) {
        Debug::LogWarning("AudioController: audio item '" + id + "' has no sub-items");
        return {};
    }
    // A limit of 0 or less means no limit.
    if (item->maxInstanceCount > 0) {
        std::vector<Ref<AudioObject>> same;
        for (const auto& r : Live())
            if (r->audioItem() == item) same.push_back(r);
        // Sounds join the active list at its end, so the oldest come first here. Stops just enough
        // of them to leave room for one more: with a limit of 3 and 3 playing, i = 0 passes (0 + 3
        // <= 3) and i = 1 does not, so one is stopped and two remain beside the new one.
        for (size_t i = 0; i + size_t(item->maxInstanceCount) <= same.size(); ++i) same[i]->StopNow();
    }
    Ref<AudioObject> obj = Acquire();
    Ref<GameObject> go = obj->gameObject();
    go->set_name("AudioObject " + id);
    if (parent) {
        go->transform()->SetParent(parent, false);
        // A recycled object still has the position of its last use; zero puts it exactly on the
        // parent.
        go->transform()->set_localPosition(Vector3::zero);
    } else {
        go->transform()->set_position(position ? *position : ListenerPosition());
    }
    go->SetActive(true);
    // Listed before Begin, so that volume changes and stop calls made from then on find it.
    K().active.push_back(obj);
    obj->Begin(item, volume, delay, startTime);
    // A sound that isn't playing right after Begin goes straight back, which keeps idle objects
    // out of the active list.
    if (!obj->isPlaying()) {
        obj->DestroyToPool();
        return {};
    }
    return obj;
}

// Replaces the current music or ambience; the caller passes the slot by reference. The old track
// is stopped even if the new id can't be played, and the slot is then empty.
Ref<AudioObject> PlayTrack(Ref<AudioObject>& track, const std::string& id, const Ref<Transform>& parent,
                           float volume, float delay, float startTime) {
    const float fade = K().musicCrossFadeTime;
    // Must be read before Stop, which can end the old track. The new track fades in only if it
    // takes over from one that was playing; otherwise it starts at its full volume.
    const bool crossFade = track && track->isPlaying() && fade > 0;
    if (track) track->Stop(fade);
    Ref<AudioObject> next = PlayInternal(id, parent, nullptr, volume, delay, startTime);
    if (next && crossFade) next->FadeIn(fade);
    track = next;
    return next;
}

// A slot whose object is already pooled counts as stopped and gives false. The slot is emptied at
// once, so during a fade-out the track is still live but no longer the current one.
bool StopTrack(Ref<AudioObject>& track, float fadeOut) {
    if (!track || track->pooled_()) {
        track.reset();
        return false;
    }
    track->Stop(fadeOut);
    track.reset();
    return true;
}

// ---- the table ---------------------------------------------------------------------------

using Json = nlohmann::json;

// Any other number, 3 included, throws, which makes LoadConfigText reject the whole table.
AudioItemLoop ParseLoop(int v, const std::string& where) {
    switch (v) {
        case 0: case 1: case 2: case 4: case 5: return AudioItemLoop(v);
        default: throw std::runtime_error(where + ": loop mode " + std::to_string(v) + " is not 0, 1, 2, 4 or 5");
    }
}

// Only the id is required: at() throws without it, while value() falls back to a default for a
// missing key and throws on a value of the wrong type. The where text leads the error messages so
// that a bad entry can be found in the table.
std::unique_ptr<AudioItem> ParseItem(const Json& j, const std::string& where) {
    if (!j.is_object()) throw std::runtime_error(where + " is not an object");
    auto item = std::make_unique<AudioItem>();
    item->id = j.at("id").get<std::string>();
    const std::string at = where + " (" + item->id + ")";
    item->volume = j.value("volume", item->volume);
    item->loop = ParseLoop(j.value("loop", 0), at);
    item->loopSequenceCount = j.value("loopSequenceCount", 0);
    item->spacing = j.value("spacing", 0.0f);
    item->randomDelay = j.value("randomDelay", 0.0f);
    item->delay = j.value("delay", 0.0f);
    item->maxInstanceCount = j.value("maxInstanceCount", 0);
    item->spatialBlend = j.value("spatialBlend", item->spatialBlend);
    item->minDistance = j.value("minDistance", item->minDistance);
    item->maxDistance = j.value("maxDistance", item->maxDistance);
    const std::string pick = j.value("pick", std::string("random"));
    if (pick == "random") item->pickMode = AudioPickMode::Random;
    else if (pick == "sequence") item->pickMode = AudioPickMode::Sequence;
    else throw std::runtime_error(at + ": pick must be \"random\" or \"sequence\"");
    if (auto subs = j.find("subItems"); subs != j.end()) {
        if (!subs->is_array()) throw std::runtime_error(at + ": subItems is not an array");
        for (const Json& s : *subs) {
            if (!s.is_object()) throw std::runtime_error(at + ": a sub-item is not an object");
            AudioSubItem sub;
            sub.clipName = s.value("clip", std::string());
            sub.volume = s.value("volume", 1.0f);
            sub.pitch = s.value("pitch", 1.0f);
            sub.randomVolume = s.value("randomVolume", 0.0f);
            sub.randomPitch = s.value("randomPitch", 0.0f);
            sub.probability = s.value("probability", 1.0f);
            sub.delay = s.value("delay", 0.0f);
            sub.length = s.value("length", 0.0f);
            // An entry without a clip is accepted only if it has a positive length of its own.
            if (sub.clipName.empty() && sub.length <= 0)
                throw std::runtime_error(at + ": a sub-item needs a clip or a length");
            item->subItems.push_back(std::move(sub));
        }
    }
    // The item lives on the heap, so this pointer stays valid when its unique_ptr moves into the
    // category.
    for (AudioSubItem& s : item->subItems) s.item = item.get();
    return item;
}

}  // namespace

// ---- AudioCategory -----------------------------------------------------------------------

void AudioCategory::set_volume(float v) {
    // Negative values become 0, but there is no upper limit, so a category can also amplify. Live
    // sounds get the change at once through ReapplyVolumes.
    volume_ = std::max(0.0f, v);
    AudioController::ReapplyVolumes();
}

void AudioCategory::set_attenuation(float a) {
    attenuation_ = std::clamp(a, 0.0f, 1.0f);
    AudioController::ReapplyVolumes();
}

// Multiplies volume and remaining attenuation up the parent chain. Volume 0.8 with attenuation
// 0.5, under a parent of volume 0.5 and no attenuation, gives 0.8 * 0.5 * 0.5 = 0.2. The walk ends
// because LoadConfigText refuses looping chains. The global volume is not part of it.
float AudioCategory::GetEffectiveVolume() const {
    float v = 1;
    for (const AudioCategory* c = this; c; c = c->parent_) v *= c->volume_ * (1 - c->attenuation_);
    return v;
}

// Leaves live sounds as they are; ResetCategories reapplies volumes once after resetting all
// categories.
void AudioCategory::ResetState() {
    volume_ = configuredVolume_;
    attenuation_ = configuredAttenuation_;
}

// A category is within itself, so sounds placed directly in the named category match too.
bool AudioCategory::IsWithin(const AudioCategory* ancestor) const {
    for (const AudioCategory* c = this; c; c = c->parent_)
        if (c == ancestor) return true;
    return false;
}

// ---- AudioController ---------------------------------------------------------------------

std::string AudioController::DefaultConfigPath() {
    return engine::Path::Combine(engine::Application::dataPath(), "Resources/audio/AudioController.json");
}

// Puts the path in front of the message; error may be null if the caller doesn't want the text.
bool AudioController::LoadConfig(const std::string& path, std::string* error) {
    if (!engine::File::Exists(path)) {
        if (error) *error = path + ": no such file";
        return false;
    }
    std::string local;
    const bool ok = LoadConfigText(engine::File::ReadAllText(path), &local);
    if (!ok && error) *error = path + ": " + local;
    return ok;
}

// Builds the new table in local variables and installs it only after all checks pass. On failure
// the old table stays in force and its sounds play on.
bool AudioController::LoadConfigText(const std::string& text, std::string* error) {
    std::vector<std::unique_ptr<AudioCategory>> categories;
    std::unordered_map<std::string, AudioItem*> items;
    float crossFade = 0, defaultFade = 0;
    try {
        const Json root = Json::parse(text);
        if (!root.is_object()) throw std::runtime_error("the audio table is not a JSON object");
        crossFade = root.value("musicCrossFadeTime", 0.0f);
        defaultFade = root.value("defaultFadeOut", 0.0f);
        const Json& cats = root.at("categories");
        if (!cats.is_array()) throw std::runtime_error("categories is not an array");
        std::unordered_map<std::string, AudioCategory*> byName;
        for (size_t i = 0; i < cats.size(); ++i) {
            const Json& c = cats[i];
            const std::string where = "category " + std::to_string(i);
            if (!c.is_object()) throw std::runtime_error(where + " is not an object");
            auto cat = std::make_unique<AudioCategory>();
            cat->name_ = c.at("name").get<std::string>();
            if (byName.count(cat->name_)) throw std::runtime_error("category " + cat->name_ + " is defined twice");
            cat->parentName_ = c.value("parent", std::string());
            // Written straight to the fields, since the setters would reapply the volumes of live
            // sounds for a table not yet installed. The configured copy is what ResetState goes
            // back to.
            cat->volume_ = cat->configuredVolume_ = std::max(0.0f, c.value("volume", 1.0f));
            cat->attenuation_ = cat->configuredAttenuation_ = std::clamp(c.value("attenuation", 0.0f), 0.0f, 1.0f);
            if (auto list = c.find("items"); list != c.end()) {
                if (!list->is_array()) throw std::runtime_error(where + " (" + cat->name_ + "): items is not an array");
                for (size_t n = 0; n < list->size(); ++n) {
                    auto item = ParseItem((*list)[n], "category " + cat->name_ + " item " + std::to_string(n));
                    // Ids are checked across categories, because the lookup by id knows no
                    // category.
                    if (items.count(item->id)) throw std::runtime_error("audio id " + item->id + " is defined twice");
                    item->category = cat.get();
                    // The map keeps a plain pointer, taken before ownership moves to the category
                    // on the next line.
                    items[item->id] = item.get();
                    cat->items_.push_back(std::move(item));
                }
            }
            byName[cat->name_] = cat.get();
            categories.push_back(std::move(cat));
        }
        // Parents are linked in a second pass, so a category may be listed before its parent.
        for (auto& cat : categories) {
            if (cat->parentName_.empty()) continue;
            auto it = byName.find(cat->parentName_);
            if (it == byName.end())
                throw std::runtime_error("category " + cat->name_ + ": no parent category " + cat->parentName_);
            cat->parent_ = it->second;
        }
        // A chain without a loop visits each category at most once, so it can't be longer than
        // their number. With two categories that name each other as parent, the third step makes
        // depth 3 > 2 and the table is refused.
        for (auto& cat : categories) {
            size_t depth = 0;
            for (AudioCategory* c = cat.get(); c; c = c->parent_)
                if (++depth > categories.size())
                    throw std::runtime_error("category " + cat->name_ + ": the parent chain loops");
        }
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
    // Playing sounds point into the old table: stop them before it goes.
    for (const auto& r : Live()) r->StopNow();
    // The global volume, the object pool and the triedDefault flag carry over to the new table;
    // category volumes start from its configured values.
    KitState& k = K();
    k.categories = std::move(categories);
    k.items = std::move(items);
    k.musicCrossFadeTime = std::max(0.0f, crossFade);
    k.defaultFadeOut = std::max(0.0f, defaultFade);
    k.loaded = true;
    return true;
}

// Sounds are stopped before the table goes, because they point into it. Later lookups find nothing
// until a table is loaded explicitly. Pooled objects and the fade times are kept.
void AudioController::Clear() {
    for (const auto& r : Live()) r->StopNow();
    KitState& k = K();
    k.categories.clear();
    k.items.clear();
    k.loaded = false;
    k.triedDefault = true;  // cleared on purpose: no default load behind the caller's back
    k.globalVolume = 1;
}

Ref<AudioObject> AudioController::PlayById(const std::string& id) { return PlayInternal(id, {}, nullptr, 1, 0, 0); }
Ref<AudioObject> AudioController::PlayById(const std::string& id, float volume, float delay, float startTime) {
    return PlayInternal(id, {}, nullptr, volume, delay, startTime);
}
Ref<AudioObject> AudioController::PlayById(const std::string& id, const Vector3& worldPosition, float volume,
                                           float delay, float startTime) {
    return PlayInternal(id, {}, &worldPosition, volume, delay, startTime);
}
Ref<AudioObject> AudioController::PlayByIdAttached(const std::string& id, const Ref<Transform>& parent) {
    return PlayByIdAttached(id, parent, 1, 0, 0);
}
Ref<AudioObject> AudioController::PlayByIdAttached(const std::string& id, const Ref<Transform>& parent, float volume,
                                                   float delay, float startTime) {
    // A missing parent doesn't lose the sound: it plays unattached instead.
    if (!parent) {
        Debug::LogWarning("AudioController: PlayByIdAttached of '" + id + "' without a live parent; playing at the listener");
        return PlayInternal(id, {}, nullptr, volume, delay, startTime);
    }
    return PlayInternal(id, parent, nullptr, volume, delay, startTime);
}

// Music and ambience use separate slots, so starting one leaves the other running. Both fade over
// musicCrossFadeTime.
Ref<AudioObject> AudioController::PlayMusic(const std::string& id, float volume, float delay, float startTime) {
    return PlayTrack(K().music, id, {}, volume, delay, startTime);
}
Ref<AudioObject> AudioController::PlayMusicAt(const std::string& id, const Ref<Transform>& parent, float volume,
                                              float delay, float startTime) {
    return PlayTrack(K().music, id, parent, volume, delay, startTime);
}
bool AudioController::StopMusic(float fadeOut) { return StopTrack(K().music, fadeOut); }
Ref<AudioObject> AudioController::GetCurrentMusic() {
    Ref<AudioObject>& m = K().music;
    // The slot can still refer to an object that has ended and waits in the pool; that must not be
    // reported as music.
    return m && !m->pooled_() ? m : Ref<AudioObject>();
}
Ref<AudioObject> AudioController::PlayAmbienceSound(const std::string& id, float volume, float delay, float startTime) {
    return PlayTrack(K().ambience, id, {}, volume, delay, startTime);
}
bool AudioController::StopAmbienceSound(float fadeOut) { return StopTrack(K().ambience, fadeOut); }
Ref<AudioObject> AudioController::GetCurrentAmbienceSound() {
    Ref<AudioObject>& a = K().ambience;
    return a && !a->pooled_() ? a : Ref<AudioObject>();
}

bool AudioController::StopById(const std::string& id) { return StopById(id, K().defaultFadeOut); }
bool AudioController::StopById(const std::string& id, float fadeOut) {
    return ForId(id, [&](AudioObject& o) { o.Stop(fadeOut); });
}
bool AudioController::PauseById(const std::string& id, float fadeOut) {
    return ForId(id, [&](AudioObject& o) { o.Pause(fadeOut); });
}
bool AudioController::UnpauseById(const std::string& id, float fadeIn) {
    return ForId(id, [&](AudioObject& o) { o.Unpause(fadeIn); });
}
void AudioController::StopCategory(const std::string& category, float fadeOut) {
    ForCategory(category, [&](AudioObject& o) { o.Stop(fadeOut); });
}
void AudioController::PauseCategory(const std::string& category) {
    ForCategory(category, [](AudioObject& o) { o.Pause(); });
}
void AudioController::UnpauseCategory(const std::string& category) {
    ForCategory(category, [](AudioObject& o) { o.Unpause(); });
}
// The music and ambience slots are not cleared here, so a fading track is still reported as
// current until its object is pooled.
void AudioController::StopAll(float fadeOut) {
    for (const auto& r : Live()) r->Stop(fadeOut);
}
void AudioController::PauseAll() {
    for (const auto& r : Live()) r->Pause();
}
void AudioController::UnpauseAll() {
    for (const auto& r : Live()) r->Unpause();
}

bool AudioController::IsIdPlaying(const std::string& id) {
    for (const auto& r : Live())
        if (r->audioID() == id && r->isPlaying()) return true;
    return false;
}

std::vector<Ref<AudioObject>> AudioController::GetPlayingAudioObjects(bool includePaused) {
    std::vector<Ref<AudioObject>> out;
    for (const auto& r : Live())
        if (r->isPlaying() || (includePaused && r->IsPaused())) out.push_back(r);
    return out;
}

// Ids are compared after the playing and paused filter, so both queries agree on what counts as
// playing.
std::vector<Ref<AudioObject>> AudioController::GetPlayingAudioObjectsById(const std::string& id, bool includePaused) {
    std::vector<Ref<AudioObject>> out;
    for (const auto& r : GetPlayingAudioObjects(includePaused))
        if (r->audioID() == id) out.push_back(r);
    return out;
}

// May load the default table. The pointer belongs to the table and is good only until the next
// load or Clear.
AudioCategory* AudioController::GetCategory(const std::string& name) {
    EnsureLoaded();
    for (auto& c : K().categories)
        if (c->name() == name) return c.get();
    return nullptr;
}

namespace {
AudioCategory* NamedCategory(const std::string& name) {
    AudioCategory* c = AudioController::GetCategory(name);
    if (!c) Debug::LogWarning("AudioController: no audio category " + name);
    return c;
}
}  // namespace

void AudioController::SetCategoryVolume(const std::string& name, float volume) {
    if (AudioCategory* c = NamedCategory(name)) c->set_volume(volume);
}
float AudioController::GetCategoryVolume(const std::string& name) {
    AudioCategory* c = NamedCategory(name);
    // An unknown name reads as 0, the same as a silent category; only the logged warning tells
    // them apart.
    return c ? c->volume() : 0.0f;
}
void AudioController::SetCategoryAttenuation(const std::string& name, float attenuation) {
    if (AudioCategory* c = NamedCategory(name)) c->set_attenuation(attenuation);
}
float AudioController::GetCategoryAttenuation(const std::string& name) {
    AudioCategory* c = NamedCategory(name);
    return c ? c->attenuation() : 0.0f;
}
// Works on the table as it stands and doesn't trigger the default load.
void AudioController::ResetCategories() {
    for (auto& c : K().categories) c->ResetState();
    ReapplyVolumes();
}
// Can be set before any table is loaded, since loading doesn't touch it. Like category volumes, it
// is kept from going below 0 but has no upper limit.
void AudioController::SetGlobalVolume(float volume) {
    K().globalVolume = std::max(0.0f, volume);
    ReapplyVolumes();
}
float AudioController::GetGlobalVolume() { return K().globalVolume; }

// The pointer has the same lifetime as the table, so don't keep it across a load or Clear.
AudioItem* AudioController::GetAudioItem(const std::string& id) {
    EnsureLoaded();
    auto it = K().items.find(id);
    return it == K().items.end() ? nullptr : it->second;
}

// Counts living objects only; refs to destroyed ones stay in the list until Acquire pops them.
int AudioController::PoolSize() {
    int n = 0;
    for (const auto& r : K().pool)
        if (r) ++n;
    return n;
}

void AudioController::ReapplyVolumes() {
    for (const auto& r : Live()) r->ApplyVolume();
}

float AudioController::defaultFadeOut() { return K().defaultFadeOut; }

// Takes an ended sound out of use. A second call for the same object does nothing; otherwise it
// would be in the pool twice and could be handed to two sounds at once.
void AudioController::ReturnToPool(AudioObject* obj) {
    if (obj->pooled_()) return;
    // Set before the reset, so a nested call returns early and Live already leaves the object out.
    obj->set_pooled_(true);
    obj->ResetForPool();
    KitState& k = K();
    // Refs to destroyed objects are swept out in the same pass.
    std::erase_if(k.active, [obj](const Ref<AudioObject>& r) { return r.identity() == obj || !r; });
    Ref<GameObject> go = obj->gameObject();
    // Detached first, because an object left under its old parent would be destroyed along with
    // it. DontDestroyOnLoad then keeps it across scene changes for reuse.
    go->transform()->SetParent(Ref<Transform>(), false);
    go->SetActive(false);
    engine::Object::DontDestroyOnLoad(go);
    k.pool.emplace_back(obj);
}

void AudioController::Tick() {
    // Unscaled time keeps sounds and their fades advancing while the game's time scale is 0.
    const double dt = engine::Time::unscaledDeltaTime();
    // Completion handlers may destroy other sounds' objects. The copy comes from a pool: this
    // runs every frame.
    engine::PooledVector<Ref<AudioObject>> live;
    for (const auto& r : K().active)
        if (r && !r->pooled_()) live.items().push_back(r);
    // The ref is tested again because an earlier Tick in this loop may have destroyed the object.
    // Sounds started by a handler are not in the copy and get their first Tick next frame.
    for (const auto& r : live)
        if (AudioObject* o = r.get()) o->Tick(dt);
    // Removes objects destroyed without passing through ReturnToPool.
    std::erase_if(K().active, [](const Ref<AudioObject>& r) { return !r || r->pooled_(); });
}

namespace {
// The initialiser runs once at program start and registers both hooks, so no scene object is
// needed to drive the sounds. The reset hook also clears loaded and triedDefault, so the next
// lookup loads the default table again, even after Clear.
const bool hooksInstalled = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::Animation, engine::kHookAudioKit, [] { AudioController::Tick(); });
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { K() = KitState{}; });
    return true;
}();
}  // namespace

}  // namespace kits::audio
