#pragma once
// Controller rumble: the small player each controller owns, which drives the two motor
// strengths (low and high frequency) over a duration, shaped by an optional curve, and the
// input settings asset that says which game events rumble and holds the preset tables.
#include <array>
#include <optional>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// Receives the two motor strengths every frame a rumble is active.
class IRumbleMotor {
public:
    virtual ~IRumbleMotor() = default;
    virtual void SetMotorSpeeds(float low, float high) = 0;
};

enum class RumbleStrengthPreset : int { Light = 0, Medium = 1, Strong = 2 };
enum class RumbleCurvePreset : int { Rise = 0, Full = 1 };
enum class RumbleDurationPreset : int { Short = 0, Medium = 1, Long = 2 };

struct RumbleStrength {
    float low = 0.0f;
    float high = 0.0f;
    void Reflect(Reflector& r) {
        r.Field("low", low);
        r.Field("high", high);
    }
};

struct RumbleCurve {
    AnimationCurve curve;
    void Reflect(Reflector& r) { r.Field("curve", curve); }
};

// One entry per member of the three enumerations; authored data may replace the defaults.
struct RumblePresets {
    RumblePresets();
    std::array<RumbleStrength, 3> strengths;
    std::array<RumbleCurve, 2> curves;
    std::array<float, 3> durations{};
    void Reflect(Reflector& r) {
        r.Field("strengths", strengths);
        r.Field("curves", curves);
        r.Field("durations", durations);
    }
};

struct RumbleEventEntry {
    int eventId = 0;
    float low = 0.0f;
    float high = 0.0f;
    float duration = 0.0f;
    AnimationCurve curve;
    void Reflect(Reflector& r) {
        r.Field("eventId", eventId);
        r.Field("low", low);
        r.Field("high", high);
        r.Field("duration", duration);
        r.Field("curve", curve);
    }
};

// Authored on the game root's object; its lists are empty when made in code.
class InputSettingsAsset : public MonoBehaviour {
    ENGINE_COMPONENT(InputSettingsAsset, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The asset on the game root's object; null without a root, a root object or the asset.
    // Never creates the root.
    static Ref<InputSettingsAsset> Find();

    RumblePresets& get_Presets() { return presets; }
    const RumbleEventEntry* FindGeneral(int eventId) const { return FindIn(generalEvents, eventId); }
    const RumbleEventEntry* FindGirl(int eventId) const { return FindIn(girlEvents, eventId); }
    const RumbleEventEntry* FindFox(int eventId) const { return FindIn(foxEvents, eventId); }
    // 5 the girl's list, 6 the fox's, any other id none.
    const RumbleEventEntry* FindForCharacter(int eventId, int characterId) const;

    std::vector<RumbleEventEntry> generalEvents;
    std::vector<RumbleEventEntry> girlEvents;
    std::vector<RumbleEventEntry> foxEvents;
    RumblePresets presets;

private:
    static const RumbleEventEntry* FindIn(const std::vector<RumbleEventEntry>& list, int eventId);
};

class ControllerRumble {
public:
    ControllerRumble() = default;
    explicit ControllerRumble(IRumbleMotor* target) : target_(target) {}

    void set_Target(IRumbleMotor* target) { target_ = target; }

    // Strengths are clamped to 0..1.
    void Play(float low, float high, float duration);
    void PlayCurve(const AnimationCurve& curve, float low, float high, float duration);
    // Reads the presets of the input settings asset; nothing without the asset. Indices out of
    // range do nothing either.
    void PlayPreset(int strength, int curve, int duration);
    void Pause();
    void Resume();
    void Stop();
    // Once per frame, from the controller's update.
    void Update();

    bool get_Active() const { return active_; }
    bool get_PausedActive() const { return pausedActive_; }
    float get_Low() const { return low_; }
    float get_High() const { return high_; }
    float get_Duration() const { return duration_; }
    bool HasCurve() const { return curve_.has_value(); }
    const GameTimer& get_Timer() const { return timer_; }

private:
    void Begin(float low, float high, float duration, std::optional<AnimationCurve> curve);
    void Silence() {
        if (target_ != nullptr) target_->SetMotorSpeeds(0.0f, 0.0f);
    }

    IRumbleMotor* target_ = nullptr;
    bool active_ = false;
    bool pausedActive_ = false;
    GameTimer timer_;
    float low_ = 0.0f;
    float high_ = 0.0f;
    float duration_ = 0.0f;
    // A curve without keys counts as none (an entry authored without one rumbles flat).
    std::optional<AnimationCurve> curve_;
};

}  // namespace game
