/*
 * Producers feed samples into one shared state, a fold in Update turns their running means into
 * the published wind, and each manager drives its sounds, particles, cloths and controller pulses
 * from the published numbers. Calls within a frame have an order: AddWindSample goes first,
 * because UpdateSmoothedStrength divides by the count it has just raised. Register ties a manager
 * to a zone and fills its layers and drivers, either from Start or from a later Update. Effects
 * run before the fold, so the manager that folds shows its new samples one frame later, while
 * managers updating after it already see them.
 */
#include "game/level/wind/WindManager.h"

#include <cmath>

#include <algorithm>
#include <string>

#include "engine/math/Mathf.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"
#include "game/core/GameRoot.h"
#include "game/state/OptionSettings.h"
#include "game/input/InputService.h"
#include "game/level/wind/ParticleEmissionDriver.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"
#include "game/triggers/ObjectEnvironmentTriggers.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {

struct WindState {
    float value = 0.0f;
    float pendingMean = 0.0f;
    int sampleCount = 0;
    float smoothedStrength = 0.0f;
    float pendingSmoothedMean = 0.0f;
    std::vector<std::string> soundIds{std::begin(WindManager::kDefaultSoundIds), std::end(WindManager::kDefaultSoundIds)};
};

// Feedback only above this strength, no more often than this, and a pulse only when one side
// would feel it.
constexpr float kFeedbackStrength = 0.5f;
constexpr float kFeedbackInterval = 0.1f;
constexpr float kFeedbackPulseFloor = 0.2f;
constexpr float kFeedbackPulseLength = 0.1f;
// The cloth push reaches the whole cloth.
constexpr float kClothPushRadius = 1000.0f;

// The state is built on first use, so a caller in another static initialiser cannot reach it
// before it exists.
WindState& State() {
    static WindState state;
    return state;
}

// The wind belongs to one run of the player: the next starts calm.
const bool resetHookInstalled = [] {
    // The whole struct is replaced, so sound ids set during a run also return to the defaults.
    Runtime::AddStaticHook(FramePhase::Reset, [] { State() = WindState(); });
    return true;
}();

}  // namespace

void WindManager::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("affectedObjects", affectedObjects);
    r.Field("feedbackCurve", feedbackCurve);
    r.Field("soundBandRange", soundBandRange);
    r.Field("maxTiltAngle", maxTiltAngle);
    r.Field("tiltCurve", tiltCurve);
    r.Field("weights", weights);
    r.Field("particleSystems", particleSystems);
}

void WindManager::SetMaxParticles(int n) {
    const int cap = n < 0 ? 0 : n;
    for (const Ref<ParticleSystem>& system : particleSystems)
        if (system.IsSet() && system) system->set_maxParticles(cap);
    for (const Ref<ParticleEmissionDriver>& entry : particleEntries)
        if (entry && entry->particleSystem) entry->particleSystem->set_maxParticles(cap);
}

const std::vector<std::string>& WindManager::get_SoundIds() { return State().soundIds; }

// Only the next StartSoundLayers reads the new ids; layers already playing stay as they are.
void WindManager::set_SoundIds(std::vector<std::string> ids) { State().soundIds = std::move(ids); }

void WindManager::AddParticleEntry(const Ref<ParticleEmissionDriver>& driver) { particleEntries.push_back(driver); }

float WindManager::get_GlobalWindScalar() { return State().value; }

// The pending mean is written too, because with samples already counted this frame the fold would
// otherwise bring their old mean back. The count stays, so later samples in the frame average
// against this value.
void WindManager::SetWind(float value) { State().value = State().pendingMean = value; }

void WindManager::AddWindSample(float value) {
    WindState& s = State();
    // The running mean needs no list of samples: 0.2 and then 0.6 give (0 * 0 + 0.2) / 1 = 0.2,
    // then (0.2 * 1 + 0.6) / 2 = 0.4. With a count of 0 the old mean is multiplied away.
    s.pendingMean = (s.pendingMean * float(s.sampleCount) + value) / float(s.sampleCount + 1);
    ++s.sampleCount;
}

float WindManager::UpdateSmoothedStrength(float x) {
    WindState& s = State();
    // Called before any sample of the frame: nothing to average with.
    if (s.sampleCount <= 0) return s.pendingSmoothedMean;
    const float c = Mathf::Clamp01(std::fabs(x));
    // The current sample is already in the count, so the earlier ones weigh count - 1. With two
    // samples, a mean of 0.2 and x = -0.6, the result is (0.2 * 1 + 0.6) / 2 = 0.4. One call per
    // AddWindSample keeps the weights right.
    s.pendingSmoothedMean = (s.pendingSmoothedMean * float(s.sampleCount - 1) + c) / float(s.sampleCount);
    return s.pendingSmoothedMean;
}

float WindManager::GetWindStrength() { return std::fabs(State().value * 10.0f); }

Vector3 WindManager::GetWindVector() { return Vector3::right * (State().value * 10.0f); }

bool WindManager::IsBlowingPositive() { return State().value >= 0.0f; }

float WindManager::get_SmoothedStrength() { return State().smoothedStrength; }

void WindManager::set_SmoothedStrength(float x) {
    State().smoothedStrength = State().pendingSmoothedMean = Mathf::Clamp01(std::fabs(x));
}

int WindManager::get_PendingSampleCount() { return State().sampleCount; }

float WindManager::GetWeightFor(const Ref<GameObject>& object) const {
    // Both sizes bound the loop, since the two lists can differ in length until Register evens
    // them out or after set_Weights. A listed object with weight 0 answers -0.0001, slightly below
    // the 0 of an unlisted one.
    for (size_t i = 0; i < affectedObjects.size() && i < weights.size(); ++i)
        if (affectedObjects[i].SameHandle(object)) return std::fabs(weights[i]) - 0.0001f;
    return 0.0f;
}

// An object that is not listed, or has no weight slot yet, is ignored; nothing is added.
void WindManager::SetWeight(const Ref<GameObject>& object, float weight) {
    for (size_t i = 0; i < affectedObjects.size() && i < weights.size(); ++i) {
        if (affectedObjects[i].SameHandle(object)) {
            weights[i] = weight;
            return;
        }
    }
}

void WindManager::Awake() {
    // Entries added before Awake are dropped here.
    particleEntries.clear();
    feedbackTimer = GameTimer();
    windSounds.clear();
    windSounds.reserve(3);
    ownZone_ = GetComponentInParent<ZoneTrigger>();
}

void WindManager::Start() {
    // Only a manager that starts inside a current zone is that zone's wind.
    ZoneManager* zones = GameRoot::Find<ZoneManager>();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    if (zone) Register(zone);
}

// Start calls this for whichever zone is current, while Update calls it only for the manager's own
// zone and only while that has no wind. The zone must be non-null, as it is used unchecked.
void WindManager::Register(const Ref<ZoneTrigger>& zone) {
    registered_ = true;
    zone->set_Wind(Ref<WindManager>(this));
    // Weights that match the object list in number are kept; any other number is replaced by
    // zeros, one per object.
    if (weights.size() != affectedObjects.size()) weights.assign(affectedObjects.size(), 0.0f);
    for (const Ref<ParticleEmissionDriver>& driver : GetComponentsInChildren<ParticleEmissionDriver>())
        if (driver && driver->registrationMode == ParticleEmissionDriver::kRegisteredByParent) AddParticleEntry(driver);
    StartSoundLayers();
}

void WindManager::StartSoundLayers() {
    for (const std::string& id : get_SoundIds()) {
        const Ref<kits::audio::AudioObject> sound = kits::audio::AudioController::PlayByIdAttached(id, transform());
        if (!sound) continue;  // an id the kit cannot play has no layer
        // Layers start silent, and UpdateSoundLayers raises them from the next update on.
        sound->SetVolume(0.0f);
        windSounds.push_back(sound);
    }
}

void WindManager::StopSounds() {
    // The list stays (empty): the manager keeps updating after it.
    for (const Ref<kits::audio::AudioObject>& sound : windSounds)
        if (sound) sound->StopNow();
    windSounds.clear();
}

void WindManager::DestroySounds() {
    for (const Ref<kits::audio::AudioObject>& sound : windSounds)
        if (sound) Object::DestroyImmediate(sound->gameObject());
    windSounds.clear();
}

// Layers are appended to the list, so StopSounds or DestroySounds has to come first, or the old
// layers keep playing beside the new ones and every band narrows.
void WindManager::RestartSounds() { StartSoundLayers(); }

void WindManager::OnDestroy() {
    // Layers attached below this object go with it; the others are stopped.
    for (const Ref<kits::audio::AudioObject>& sound : windSounds) {
        if (!sound) continue;
        const Ref<GameObject> go = sound->gameObject();
        if (!go->IsDestroyPending() && !go->destroying_()) sound->StopNow();
    }
    windSounds.clear();
}

// The range is split into equal bands, one per layer, and each layer rises from silent to its
// configured volume across its own band. With three layers, a range of 1 and a smoothed strength
// of 0.5, the first is full, the second is at (0.5 - 0.333) / 0.333 = half, and the third is
// silent. An id that could not be played has no slot, so the remaining bands are wider.
void WindManager::UpdateSoundLayers() {
    const size_t n = windSounds.size();
    if (n == 0) return;
    const float band = soundBandRange / float(n);
    const float smoothed = State().smoothedStrength;
    for (size_t i = 0; i < n; ++i) {
        kits::audio::AudioObject* sound = windSounds[i].get();
        if (!sound || !sound->subItem()) continue;
        const float low = band * float(i);
        const float g = std::clamp(smoothed, low, low + band);
        const float share = band > 0.0f ? (g - low) / band : 0.0f;
        sound->SetVolume(Mathf::Clamp01(share * sound->GetConfiguredVolume()));
    }
}

void WindManager::BlowParticles() {
    // The option switches off the cloth push as well as the particle tilt, since both happen in
    // the loop below.
    if (!OptionSettings::WindParticles()) return;
    const float w = State().value;
    for (size_t i = 0; i < particleEntries.size(); ++i) {
        // The entry's own reactions may destroy entries: each is checked when its turn comes.
        ParticleEmissionDriver* entry = particleEntries[i].get();
        if (!entry || !ClothActivationTrigger::IsActive(entry->gameObject())) continue;
        ParticleSystem* system = entry->particleSystem.get();
        if (system && system->gameObject()->activeInHierarchy() && system->isPlaying()) {
            // The curve-weighted wind is mapped from -1..1 to 0..1 for the lerp. Calm air gives
            // 0.5 and so no tilt; a wind of 0.5 with a curve value of 1 gives 0.75, which is 35
            // degrees at a maximum of 70.
            const float angle = Mathf::Lerp(-maxTiltAngle, maxTiltAngle, (w * tiltCurve.Evaluate(w) + 1.0f) * 0.5f);
            // The tilt goes to the parent, so a system without one is not tilted.
            if (const Ref<Transform> parent = system->transform()->parent())
                parent->set_localEulerAngles(Vector3(0.0f, 0.0f, angle));
        }
        InteractiveCloth* cloth = entry->cloth.get();
        if (cloth && cloth->gameObject()->activeSelf() && cloth->gameObject()->activeInHierarchy()) {
            // This runs every frame, so the list limits the message to one per entry. Its pointers
            // are only compared, never followed.
            if (std::find(clothsReported_.begin(), clothsReported_.end(), entry) == clothsReported_.end()) {
                clothsReported_.push_back(entry);
                Debug::LogError("[frame " + std::to_string(Time::frameCount()) + "] WindManager pushes the cloth of " +
                                entry->gameObject()->name());
            }
            cloth->AddForceAtPosition(Vector3(entry->windForceMultiplier * GetWindVector().x, 0.0f, 0.0f), Vector3::zero,
                                      kClothPushRadius, ForceMode::Force);
        }
    }
}

void WindManager::SendFeedback() {
    InputService* input = InputService::Get();
    if (!input || feedbackCurve.length() == 0) return;
    const float strength = GetWindStrength();
    if (strength <= kFeedbackStrength) return;
    // The first strong frame only starts the timer, so the first pulse comes after the interval.
    // The timer is not stopped when the wind drops, so a later gust can pulse at once.
    if (!feedbackTimer.IsRunning()) feedbackTimer.Start();
    if (feedbackTimer.get_Elapsed() <= kFeedbackInterval) return;
    const float g = feedbackCurve.Evaluate(std::clamp(strength, 0.0f, 10.0f) / 10.0f);
    const bool towardPositive = GetWindVector().x > 0.0f;
    // One side gets the full curve value and the other half of it. A value of 0.3 toward +x gives
    // left 0.3 and right 0.15, which is sent because left exceeds the floor.
    const float left = towardPositive ? g : g * 0.5f;
    const float right = towardPositive ? g * 0.5f : g;
    if (left > kFeedbackPulseFloor || right > kFeedbackPulseFloor)
        input->SendFeedbackToControllers(Ref<GameObject>(), left, right, kFeedbackPulseLength);
    // The interval restarts even when the pulse was too weak to send.
    feedbackTimer.Start();
}

void WindManager::Update() {
    // A zone's own manager that started before its zone was entered (the level's first zone
    // is entered in the first physics step) takes the zone once it is current.
    if (!registered_ && ownZone_) {
        ZoneManager* zones = ZoneManager::Get();
        const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
        if (zone && zone == ownZone_ && !zone->get_Wind()) Register(zone);
    }
    UpdateSoundLayers();
    BlowParticles();
    SendFeedback();
    // The first manager to update in a frame folds; the others find nothing pending.
    WindState& s = State();
    // Without samples the published pair keeps its last values; only the pending numbers are
    // cleared.
    if (s.sampleCount > 0) {
        s.value = s.pendingMean;
        s.smoothedStrength = s.pendingSmoothedMean;
    }
    s.pendingMean = 0.0f;
    s.sampleCount = 0;
    s.pendingSmoothedMean = 0.0f;
}

}  // namespace game
