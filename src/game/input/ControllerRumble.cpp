/*
 * Runs one rumble at a time and turns it into motor strengths frame by frame. The Play methods end
 * in Begin, which overwrites the previous rumble and restarts the timer; Update then scales the
 * stored strengths by the curve and sends them to the target, while Pause and Stop send zeros
 * themselves. The settings asset, looked up on the game root, supplies the presets and the event
 * lists.
 */
#include "game/input/ControllerRumble.h"

#include "engine/math/Math.h"
#include "engine/object/GameObject.h"
#include "game/core/CharacterId.h"
#include "game/core/GameRoot.h"

namespace game {

// The order matches the preset enumerations, whose values serve as indices: with these defaults
// PlayPreset(1, 0, 2) gives 0.5 and 0.3, rising from zero over 2.0.
RumblePresets::RumblePresets()
    : strengths{{{0.2f, 0.0f}, {0.5f, 0.3f}, {1.0f, 1.0f}}},
      curves{{{AnimationCurve{Keyframe(0.0f, 0.0f), Keyframe(1.0f, 1.0f)}},
              {AnimationCurve{Keyframe(0.0f, 1.0f), Keyframe(1.0f, 1.0f)}}}},
      durations{0.5f, 1.0f, 2.0f} {}

// ---- InputSettingsAsset ----

void InputSettingsAsset::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("generalEvents", generalEvents);
    r.Field("girlEvents", girlEvents);
    r.Field("foxEvents", foxEvents);
    r.Field("presets", presets);
}

Ref<InputSettingsAsset> InputSettingsAsset::Find() {
    const Ref<GameRoot> gameRoot = GameRoot::Find<GameRoot>();
    if (!gameRoot.IsSet()) return Ref<InputSettingsAsset>();
    const Ref<GameObject> root = gameRoot->get_RootGameObject();
    if (!root.IsSet() || !root) return Ref<InputSettingsAsset>();
    return root->GetComponent<InputSettingsAsset>();
}

const RumbleEventEntry* InputSettingsAsset::FindIn(const std::vector<RumbleEventEntry>& list, int eventId) {
    // The first entry wins when an id occurs twice. The result points into the list, so it holds
    // only until the list changes.
    for (const RumbleEventEntry& entry : list)
        if (entry.eventId == eventId) return &entry;
    return nullptr;
}

const RumbleEventEntry* InputSettingsAsset::FindForCharacter(int eventId, int characterId) const {
    if (characterId == CharacterId::Fox) return FindFox(eventId);
    if (characterId == CharacterId::Girl) return FindGirl(eventId);
    return nullptr;
}

// ---- ControllerRumble ----

void ControllerRumble::Begin(float low, float high, float duration, std::optional<AnimationCurve> curve) {
    low_ = Mathf::Clamp01(low);
    high_ = Mathf::Clamp01(high);
    duration_ = duration;
    curve_ = std::move(curve);
    if (curve_ && curve_->length() == 0) curve_.reset();
    active_ = true;
    timer_.Start();
}

void ControllerRumble::Play(float low, float high, float duration) { Begin(low, high, duration, std::nullopt); }

void ControllerRumble::PlayCurve(const AnimationCurve& curve, float low, float high, float duration) {
    Begin(low, high, duration, curve);
}

void ControllerRumble::PlayPreset(int strength, int curve, int duration) {
    const Ref<InputSettingsAsset> asset = InputSettingsAsset::Find();
    if (!asset.IsSet() || !asset) return;
    const RumblePresets& presets = asset->get_Presets();
    // A bad index returns before Begin, so a rumble already running goes on.
    if (strength < 0 || strength >= static_cast<int>(presets.strengths.size()) || curve < 0 ||
        curve >= static_cast<int>(presets.curves.size()) || duration < 0 ||
        duration >= static_cast<int>(presets.durations.size()))
        return;
    const RumbleStrength& s = presets.strengths[static_cast<size_t>(strength)];
    Begin(s.low, s.high, presets.durations[static_cast<size_t>(duration)], presets.curves[static_cast<size_t>(curve)].curve);
}

void ControllerRumble::Pause() {
    if (!active_) return;
    timer_.Pause();
    pausedActive_ = true;
    active_ = false;
    // Update sends nothing while inactive, so without this the motors would keep their last
    // strength.
    Silence();
}

void ControllerRumble::Resume() {
    if (!pausedActive_) return;
    timer_.Resume();
    active_ = true;
    pausedActive_ = false;
}

void ControllerRumble::Stop() {
    active_ = false;
    // Cleared so that a later Resume does not bring the stopped rumble back.
    pausedActive_ = false;
    low_ = high_ = duration_ = 0.0f;
    curve_.reset();
    timer_.Stop();
    Silence();
}

void ControllerRumble::Update() {
    if (!active_ || target_ == nullptr) return;
    float low = 0.0f;
    float high = 0.0f;
    if (timer_.IsRunning()) {
        const float elapsed = timer_.get_Elapsed();
        // This frame still plays the curve's end (t = 1 below). From the next frame on the timer
        // is not running and zeros are sent, as active_ stays set until Pause or Stop.
        if (elapsed >= duration_) timer_.Stop();
        // A zero-length rumble leaves the motors as they are for its first frame.
        if (Mathf::Approximately(duration_, 0.0f)) return;
        // With a duration of 2.0 and 0.5 elapsed, t is 0.25; a curve value of 0.4 there turns a
        // low strength of 0.5 into 0.2.
        const float t = timer_.IsRunning() ? Mathf::Clamp01(elapsed / duration_) : 1.0f;
        const float e = curve_ ? curve_->Evaluate(t) : 1.0f;
        low = Mathf::Lerp(0.0f, low_, e);
        high = Mathf::Lerp(0.0f, high_, e);
    }
    target_->SetMotorSpeeds(low, high);
}

}  // namespace game
