/*
 * Plays named clips through AnimationStates, which are built on first need and hold time, weight
 * and fade. Play, CrossFade, Blend and Stop only change those states; the hierarchy is written by
 * Apply, reached from Step or Sample. The frame hooks call StepAll, which steps the enabled
 * components: fades first, then time and events, then the weighted pose. Events are sent last,
 * when the pose is in place and the states are no longer being walked, because a receiver may
 * change or destroy anything.
 */
#include "engine/animation/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/EnabledList.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

// Built on first call, so it is ready even if another file's static initialiser gets here first.
animation::EnabledList<Animation>& Enabled() {
    static animation::EnabledList<Animation> list;
    return list;
}

// Runs once during static initialisation. The two hooks share one list, and StepAll's physics flag
// picks which components each of them steps, so a component moves by frame time or by fixed time,
// not both.
const bool kHooksInstalled = [] {
    Runtime::AddStaticHook(FramePhase::Animation, kHookAnimation, [] { Animation::StepAll(false, Time::deltaTime()); });
    Runtime::AddStaticHook(FramePhase::FixedStep, kHookAnimationPhysics,
                           [] { Animation::StepAll(true, Time::fixedDeltaTime()); });
    return true;
}();

bool Loops(WrapMode m) { return m == WrapMode::Loop || m == WrapMode::PingPong; }

}  // namespace

float AnimationState::length() const {
    AnimationClip* c = clip_.get();
    return c ? c->length() : 0.0f;
}

// Leaves the list here as well as in OnDisable, so the list holds no pointer to a component that
// is gone.
Animation::~Animation() { Enabled().Remove(registryIndex_); }

void Animation::Reflect(Reflector& r) {
    Behaviour::Reflect(r);
    r.Field("m_Animation", clip_);
    r.Field("m_Animations", clips_);
    r.Field("m_WrapMode", wrapMode_);
    r.Field("m_PlayAutomatically", playAutomatically_);
    r.Field("m_AnimatePhysics", animatePhysics_);
}

void Animation::OnEnable() {
    (void)kHooksInstalled;
    Enabled().Add(this, registryIndex_);
}
void Animation::OnDisable() { Enabled().Remove(registryIndex_); }

void Animation::Start() {
    if (playAutomatically_ && clip_.IsAlive()) Play();
}

void Animation::OnObjectDestroy() {
    // The states belong to this component.
    for (auto& s : states_)
        if (AnimationState* st = s.get()) ObjectRegistry::Release(st);
    states_.clear();
}

void Animation::StepAll(bool physics, float deltaTime) {
    Enabled().ForEach([](Animation* a) -> int& { return a->registryIndex_; },
                      [&](Animation* a) {
                          if (a->animatePhysics_ == physics && a->enabledState_())
                              Runtime::Guarded(a, [&] { a->Step(deltaTime); });
                      });
}

// ---- clips and states ------------------------------------------------------------------

Ref<AnimationState> Animation::MakeState(const Ref<AnimationClip>& clip, const std::string& name) const {
    Ref<AnimationState> s = Object::CreateObject<AnimationState>();
    s->clip_ = clip;
    s->set_name(name);
    return s;
}

// Runs once, from const getters too, hence the mutable members. Names are unique: of two clips
// with the same name the first keeps the state. The default clip comes last and adds a state only
// if clips_ did not already bring its name.
void Animation::EnsureStates() const {
    if (statesBuilt_) return;
    statesBuilt_ = true;
    auto add = [&](const Ref<AnimationClip>& c) {
        AnimationClip* clip = c.get();
        if (!clip) return;
        for (auto& s : states_)
            if (s && s->name() == clip->name()) return;
        states_.push_back(MakeState(c, clip->name()));
    };
    for (const auto& c : clips_) add(c);
    add(clip_);
}

void Animation::set_clip(const Ref<AnimationClip>& c) {
    clip_ = c;
    // Before the states are built nothing is needed here, as EnsureStates will pick up clip_
    // itself.
    if (statesBuilt_ && c.IsAlive() && !get_Item(c->name())) states_.push_back(MakeState(c, c->name()));
}

void Animation::set_wrapMode(WrapMode m) { wrapMode_ = m; }

void Animation::AddClip(const Ref<AnimationClip>& clip, const std::string& newName) {
    if (!clip.IsAlive()) throw ArgumentNullException("Animation.AddClip: clip is null");
    // Must come before the clip joins clips_, or the first build would also give it a state under
    // its own name beside newName.
    EnsureStates();
    clips_.push_back(clip);
    for (auto& s : states_)
        if (s && s->name() == newName) {
            s->clip_ = clip;
            // A known name takes the new clip but keeps its time, weight and layer. The targets
            // were resolved for the old clip's curves, so they are dropped and found again in
            // Apply.
            s->targets_.clear();
            s->resolved_ = false;
            return;
        }
    states_.push_back(MakeState(clip, newName));
}

// Takes away the state only. The clip stays in clips_, but the states are built just once, so the
// name does not come back.
void Animation::RemoveClip(const std::string& name) {
    EnsureStates();
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i] && states_[i]->name() == name) {
            ObjectRegistry::Release(states_[i].get());
            states_.erase(states_.begin() + long(i));
            return;
        }
}

Ref<AnimationState> Animation::get_Item(const std::string& name) const {
    EnsureStates();
    for (const auto& s : states_)
        if (s && s->name() == name) return s;
    return {};
}

// Returns a copy of the list, so callers can loop over it while states_ changes; references that
// have died are left out.
std::vector<Ref<AnimationState>> Animation::states() const {
    EnsureStates();
    std::vector<Ref<AnimationState>> out;
    for (const auto& s : states_)
        if (s) out.push_back(s);
    return out;
}

int Animation::GetClipCount() const { return int(states().size()); }

Ref<AnimationClip> Animation::GetClip(const std::string& name) const {
    Ref<AnimationState> s = get_Item(name);
    return s ? s->clip_ : Ref<AnimationClip>();
}

bool Animation::isPlaying() const {
    for (const auto& s : states())
        if (s->enabled_) return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name) const {
    Ref<AnimationState> s = get_Item(name);
    return s && s->enabled_;
}

// ---- playing ---------------------------------------------------------------------------

bool Animation::Play(PlayMode mode) {
    AnimationClip* c = clip_.get();
    return c && Play(c->name(), mode);
}

bool Animation::Play(const std::string& name, PlayMode mode) {
    Ref<AnimationState> target = get_Item(name);
    if (!target) return false;
    for (auto& s : states()) {
        // With StopSameLayer, states on other layers play on untouched.
        if (s == target || (mode == PlayMode::StopSameLayer && s->layer_ != target->layer_)) continue;
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->weight_ = 0.0f;
        s->fading_ = false;
    }
    // set_enabled also marks the state fresh, which lets an event at the start time fire. The time
    // is not reset here either, so a time set on a stopped state is where it starts.
    if (!target->enabled_) target->set_enabled(true);  // playing on keeps its time
    target->weight_ = 1.0f;
    target->fading_ = false;
    return true;
}

// Fades the target to full weight and the other affected states to zero, after which Step stops
// and rewinds those. A length of zero or less goes to Play, which avoids dividing by it.
void Animation::CrossFade(const std::string& name, float fadeLength, PlayMode mode) {
    if (fadeLength <= 0.0f) {
        Play(name, mode);
        return;
    }
    Ref<AnimationState> target = get_Item(name);
    if (!target) return;
    for (auto& s : states()) {
        if (s == target || (mode == PlayMode::StopSameLayer && s->layer_ != target->layer_) || !s->enabled_)
            continue;
        s->fading_ = true;
        s->fadeTarget_ = 0.0f;
        // The rate covers a full unit of weight in fadeLength, so a state at weight 0.5 with a 0.3
        // s fade is gone after 0.15 s.
        s->fadeRate_ = 1.0f / fadeLength;
        s->stopWhenFaded_ = true;
    }
    // A target already playing, perhaps while fading out, carries on from its present time and
    // weight instead of jumping.
    if (!target->enabled_) {
        target->set_enabled(true);
        target->time_ = 0.0f;
        target->weight_ = 0.0f;
    }
    target->fading_ = true;
    target->fadeTarget_ = 1.0f;
    target->fadeRate_ = 1.0f / fadeLength;
    // Cancels a stop left over from an earlier fade-out of this state.
    target->stopWhenFaded_ = false;
}

// Changes one state and leaves the others alone. Fading to 0 does not stop it: it runs on without
// weight, and its events still fire.
void Animation::Blend(const std::string& name, float targetWeight, float fadeLength) {
    Ref<AnimationState> s = get_Item(name);
    if (!s) return;
    if (!s->enabled_) {
        s->set_enabled(true);
        s->weight_ = 0.0f;
    }
    if (fadeLength <= 0.0f) {
        s->weight_ = targetWeight;
        s->fading_ = false;
        return;
    }
    s->fading_ = true;
    s->fadeTarget_ = targetWeight;
    s->fadeRate_ = 1.0f / fadeLength;
    s->stopWhenFaded_ = false;
}

void Animation::Stop() {
    for (auto& s : states()) {
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->weight_ = 0.0f;
        s->fading_ = false;
    }
}

void Animation::Stop(const std::string& name) {
    if (Ref<AnimationState> s = get_Item(name)) {
        s->enabled_ = false;
        s->time_ = 0.0f;
        s->weight_ = 0.0f;
        s->fading_ = false;
    }
}

void Animation::Rewind() {
    for (auto& s : states()) s->time_ = 0.0f;
}
void Animation::Rewind(const std::string& name) {
    if (Ref<AnimationState> s = get_Item(name)) s->time_ = 0.0f;
}

// The first setting that is not Default wins: the state's, the clip's, then the component's, with
// Once as the last resort.
WrapMode Animation::EffectiveWrap(const AnimationState& s) const {
    if (s.wrapMode_ != WrapMode::Default) return s.wrapMode_;
    if (AnimationClip* c = s.clip_.get(); c && c->wrapMode() != WrapMode::Default) return c->wrapMode();
    return wrapMode_ == WrapMode::Default ? WrapMode::Once : wrapMode_;
}

// Maps the running time into the clip without changing it. For a 2 s clip at time 2.5, Loop gives
// 0.5, PingPong 1.5 and the other modes 2.
float Animation::EvalTime(const AnimationState& s) const {
    float len = s.length();
    if (len <= 0.0f) return 0.0f;
    switch (EffectiveWrap(s)) {
        case WrapMode::Loop: return Mathf::Repeat(s.time_, len);
        case WrapMode::PingPong: return Mathf::PingPong(s.time_, len);
        default: return Mathf::Clamp(s.time_, 0.0f, len);
    }
}

void Animation::Sample() { Apply(); }

void Animation::Apply() {
    Transform* root = owner_()->transformPtr_();
    struct Accum {
        // Points into a state's targets_, which is not resized again during this pass once its
        // entries are in use.
        const animation::PropertyTarget* target;
        float sum, weight;
    };
    std::vector<Accum> acc;
    for (auto& ref : states()) {
        AnimationState& s = *ref;
        AnimationClip* clip = s.clip_.get();
        if (!s.enabled_ || s.weight_ <= 0.0f || !clip) continue;
        const auto& curves = clip->curves();
        // Bindings are looked up on first use and again when the curve count changes, since
        // targets_ must match curves by index. One that found nothing is skipped until then.
        if (!s.resolved_ || s.targets_.size() != curves.size()) {
            s.targets_.assign(curves.size(), {});
            for (size_t i = 0; i < curves.size(); ++i) s.targets_[i].Resolve(root, curves[i]);
            s.resolved_ = true;
        }
        float t = EvalTime(s);
        for (size_t i = 0; i < curves.size(); ++i) {
            const auto& target = s.targets_[i];
            if (!target.Valid()) continue;
            float v = curves[i].curve.Evaluate(t);
            // Curves from different clips that drive the same channel share one entry, which is
            // what blends them.
            auto it = std::find_if(acc.begin(), acc.end(), [&](const Accum& a) { return a.target->Key() == target.Key(); });
            if (it == acc.end()) acc.push_back({&target, v * s.weight_, s.weight_});
            else {
                it->sum += v * s.weight_;
                it->weight += s.weight_;
            }
        }
    }
    // Weights above 1 in total are normalised; below 1 the rest keeps the present value.
    for (const auto& a : acc) {
        // Values 2 and 4 at weight 1 each give 6 / 2 = 3. A lone value 4 at weight 0.25 over a
        // present 2 gives 2 * 0.75 + 1 = 2.5.
        float v = a.weight >= 1.0f ? a.sum / a.weight : a.target->Read() * (1.0f - a.weight) + a.sum;
        a.target->Write(v);
    }
}

void Animation::Step(float deltaTime) {
    // Holds copies, so the events outlive their clip if a receiver destroys it.
    std::vector<AnimationEvent> fire;
    for (auto& ref : states()) {
        AnimationState& s = *ref;
        if (!s.enabled_) continue;
        if (s.fading_) {
            float step = s.fadeRate_ * deltaTime;
            s.weight_ = Mathf::MoveTowards(s.weight_, s.fadeTarget_, step);
            // MoveTowards lands exactly on its target, so comparing floats for equality works
            // here.
            if (s.weight_ == s.fadeTarget_) {
                s.fading_ = false;
                if (s.stopWhenFaded_ && s.fadeTarget_ <= 0.0f) {
                    s.enabled_ = false;
                    s.time_ = 0.0f;
                    // A state that has just faded out neither advances nor fires events in this
                    // step.
                    continue;
                }
            }
        }
        float from = s.time_;
        s.time_ += deltaTime * s.speed_;
        float len = s.length();
        WrapMode wrap = EffectiveWrap(s);
        // ClampForever does not end: its time keeps growing while EvalTime holds the last frame.
        bool ends = !Loops(wrap) && wrap != WrapMode::ClampForever && s.time_ >= len;
        if (AnimationClip* clip = s.clip_.get())
            for (const auto& e : clip->events()) {
                // An ending clip is counted only up to its length, not to the overshoot. The count
                // can exceed one, and the event is then sent that many times.
                int n = animation::CountCrossings(from, ends ? len : s.time_, e.time, Loops(wrap), len, s.fresh_);
                for (int k = 0; k < n; ++k) fire.push_back(e);
            }
        s.fresh_ = false;
        if (ends) {
            // Once and Clamp show the last frame, then stop and rewind.
            s.time_ = len;
            // Apply skips disabled states, so the last frame must be written before the state is
            // switched off. The Apply after the loop no longer includes it.
            Apply();
            s.enabled_ = false;
            s.time_ = 0.0f;
        }
    }
    Apply();
    // Receivers may destroy this component or its object: stop with it.
    Ref<Animation> self(this);
    Ref<GameObject> go(owner_());
    for (const auto& e : fire) {
        if (!self) return;
        if (GameObject* g = go.get()) animation::SendEvent(*g, e);
    }
}

}  // namespace engine
