#pragma once
// The legacy Animation component: named clips played, cross-faded and blended by weight,
// each through an AnimationState, and written onto the object's hierarchy every frame.
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/object/Component.h"

namespace engine {

class Animation;

enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
enum class AnimationBlendMode { Blend = 0, Additive = 1 };

// One clip's playback inside an Animation. Owned by the Animation; a Ref to it dies with it.
class AnimationState : public Object {
    ENGINE_TYPE(AnimationState, Object)
public:
    AnimationState() = default;

    const std::string& name() const override { return Object::name(); }
    Ref<AnimationClip> clip() const { return clip_; }
    bool enabled() const { return enabled_; }
    void set_enabled(bool e) { enabled_ = e; fresh_ = e; }
    float time() const { return time_; }
    void set_time(float t) { time_ = t; }
    float normalizedTime() const { float l = length(); return l > 0.0f ? time_ / l : 0.0f; }
    void set_normalizedTime(float n) { time_ = n * length(); }
    float speed() const { return speed_; }
    void set_speed(float s) { speed_ = s; }
    float normalizedSpeed() const { float l = length(); return l > 0.0f ? speed_ / l : 0.0f; }
    float weight() const { return weight_; }
    void set_weight(float w) { weight_ = w; fading_ = false; }
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m) { wrapMode_ = m; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    AnimationBlendMode blendMode() const { return blendMode_; }
    void set_blendMode(AnimationBlendMode m) { blendMode_ = m; }
    float length() const;

private:
    friend class Animation;
    Ref<AnimationClip> clip_;
    bool enabled_ = false;
    bool fresh_ = false;  // just started: an event at the start time fires
    float time_ = 0.0f;
    float speed_ = 1.0f;
    float weight_ = 0.0f;
    WrapMode wrapMode_ = WrapMode::Default;
    int layer_ = 0;
    AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
    bool fading_ = false;
    float fadeTarget_ = 0.0f;
    float fadeRate_ = 0.0f;     // weight per second
    bool stopWhenFaded_ = false;
    std::vector<animation::PropertyTarget> targets_;
    bool resolved_ = false;
};

class Animation final : public Behaviour {
    ENGINE_COMPONENT(Animation, Behaviour)
public:
    Animation() = default;
    ~Animation() override;
    void Reflect(Reflector& r) override;

    // The default clip, played by Play() and, with playAutomatically, when the object starts.
    Ref<AnimationClip> clip() const { return clip_; }
    void set_clip(const Ref<AnimationClip>& c);
    bool playAutomatically() const { return playAutomatically_; }
    void set_playAutomatically(bool p) { playAutomatically_ = p; }
    // Used by states whose clip and own wrap mode say Default.
    WrapMode wrapMode() const { return wrapMode_; }
    void set_wrapMode(WrapMode m);
    bool animatePhysics() const { return animatePhysics_; }
    void set_animatePhysics(bool a) { animatePhysics_ = a; }

    bool isPlaying() const;
    bool IsPlaying(const std::string& name) const;
    // Unset for an unknown name.
    Ref<AnimationState> operator[](const std::string& name) const { return get_Item(name); }
    Ref<AnimationState> get_Item(const std::string& name) const;
    // In the order the clips were added.
    std::vector<Ref<AnimationState>> states() const;
    int GetClipCount() const;
    Ref<AnimationClip> GetClip(const std::string& name) const;

    // False when there is no such clip.
    bool Play(PlayMode mode = PlayMode::StopSameLayer);
    bool Play(const std::string& name, PlayMode mode = PlayMode::StopSameLayer);
    void CrossFade(const std::string& name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
    void Blend(const std::string& name, float targetWeight = 1.0f, float fadeLength = 0.3f);
    // Stops and rewinds.
    void Stop();
    void Stop(const std::string& name);
    void Rewind();
    void Rewind(const std::string& name);
    // Writes the enabled states at their present times onto the hierarchy now.
    void Sample();

    void AddClip(const Ref<AnimationClip>& clip, const std::string& newName);
    void RemoveClip(const std::string& name);

    // Engine use: steps every enabled Animation.
    static void StepAll(bool physics, float deltaTime);
    void Step(float deltaTime);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnObjectDestroy() override;

private:
    void EnsureStates() const;
    Ref<AnimationState> MakeState(const Ref<AnimationClip>& clip, const std::string& name) const;
    WrapMode EffectiveWrap(const AnimationState& s) const;
    float EvalTime(const AnimationState& s) const;
    void Apply();

    Ref<AnimationClip> clip_;
    std::vector<Ref<AnimationClip>> clips_;
    WrapMode wrapMode_ = WrapMode::Default;
    bool playAutomatically_ = true;
    bool animatePhysics_ = false;

    mutable std::vector<Ref<AnimationState>> states_;
    mutable bool statesBuilt_ = false;
    int registryIndex_ = -1;
};

}  // namespace engine
