/*
 * Runs one effect binding from validated settings to spawned and stopped instances. Init checks
 * the serialised fields and compiles them into two sides, start and stop, plus a callback; the
 * event handlers do nothing until it has succeeded. An incoming event text or state change is
 * first matched against a side, then put through that side's filter, and only then fires or stops.
 * Fired instances collect in a live list, which Stop fades and empties and PruneDead thins out.
 * Shutdown undoes Init.
 */
#include "game/fx/effects/AnimEventFxBinding.h"

#include "engine/animation/Animator.h"
#include "engine/math/Random.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "game/characters/animation/AnimStateBase.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/DebugLog.h"
#include "game/fx/effects/FxInstance.h"
#include "game/fx/effects/SurfaceFxSpawner.h"

namespace game {

AnimStateChange AnimStateChange::FromRelayArgs(const AnimStateChangeEventArgs& args) {
    // The relay names the state entered first for kinds 0 and 1 and the state left first for
    // kinds 2 and 3, so First is always its state hash: the entered state, then the left one.
    switch (args.Kind) {
        case 0: return {args.StateHash, args.OtherStateHash, false};
        case 1: return {args.StateHash, args.OtherStateHash, true};
        case 2: return {args.StateHash, args.OtherStateHash, false};
        case 3: return {args.StateHash, args.OtherStateHash, true};
        default: throw NotImplementedException("animation state change kind " + std::to_string(args.Kind));
    }
}

void AnimEventFxBinding::Reflect(Reflector& r) {
    r.Field("Name", Name);
    r.Field("StartTrigger", StartTrigger);
    r.Field("StartEventName", StartEventName);
    r.Field("StartState", StartState);
    r.Field("StartOtherStates", StartOtherStates);
    r.Field("StartFilter", StartFilter);
    r.Field("StartFilterValue", StartFilterValue);
    r.Field("StopTrigger", StopTrigger);
    r.Field("StopEventName", StopEventName);
    r.Field("StopState", StopState);
    r.Field("StopOtherStates", StopOtherStates);
    r.Field("StopFilter", StopFilter);
    r.Field("StopFilterValue", StopFilterValue);
    r.Field("Attach", Attach);
    r.Field("PositionOffset", PositionOffset);
    r.Field("RotationOffset", RotationOffset);
    r.Field("SpawnMode", SpawnMode);
    r.Field("Preset", Preset);
    r.Field("SurfaceTable", SurfaceTable);
    r.Field("CallbackTarget", CallbackTarget);
    r.Field("CallbackMethod", CallbackMethod);
}

void AnimEventFxBinding::ValidateFilter(int mode, float value, const std::string& what) {
    if (mode < Always || mode > SkipChance) throw NotImplementedException(what + " filter mode " + std::to_string(mode));
    // Passes truncates the value to a whole count, so anything below 1 would become a count of
    // zero; 2.9 counts as 2.
    if ((mode == SkipEveryNth || mode == OnlyEveryNth) && value < 1.0f)
        throw ArgumentOutOfRangeException(what + " filter value " + std::to_string(value) + " (at least 1)");
    if (mode == SkipChance && (value < 0.0f || value > 1.0f))
        throw ArgumentOutOfRangeException(what + " filter value " + std::to_string(value) + " (a chance, 0 to 1)");
}

// All checks come before the first member is written, so a throw leaves the binding as it was, and
// not ready if it never had an owner. Fire relies on these checks when it uses Attach, Preset and
// SurfaceTable without testing them.
void AnimEventFxBinding::Init(SurfaceFxSpawner* owner) {
    const std::string of = " of effect binding \"" + Name + "\"";
    ValidateFilter(StartFilter, StartFilterValue, "start" + of + ":");
    ValidateFilter(StopFilter, StopFilterValue, "stop" + of + ":");
    if (!Attach) throw ArgumentNullException("attach transform" + of + " is missing");
    if (SpawnMode < World || SpawnMode > Surface) throw NotImplementedException("spawn mode " + std::to_string(SpawnMode) + of);
    if (SpawnMode != Surface && !Preset) throw ArgumentNullException("preset" + of + " is missing");
    if (SpawnMode == Surface && !SurfaceTable) throw ArgumentNullException("surface table" + of + " is missing");
    // The callback is found among the target's methods callable by name, and nowhere else.
    Delegate<void()> callback;
    if (CallbackTarget && !CallbackMethod.empty() && CallbackMethod != kNoMethod) {
        const MethodEntry* method = Reflection::Methods(*CallbackTarget).Find(CallbackMethod, MethodTable::Hash(CallbackMethod));
        // The handler passes no argument array, so only a method without parameters is accepted.
        // Looking it up here makes a wrong name fail at Init instead of at the first effect.
        if (!method || method->argCount != 0)
            throw ArgumentException(CallbackTarget->name() + " has no method " + CallbackMethod + " to call" + of);
        const Ref<Object> target = CallbackTarget;
        const std::string name = CallbackMethod;
        // Captures the target and the name rather than the entry found above, and looks the method
        // up again on each call. A target that has gone by then turns the call into nothing.
        callback = Delegate<void()>::Handler([target, name] {
            if (!target) return;
            if (const MethodEntry* m = Reflection::Methods(*target).Find(name, MethodTable::Hash(name))) m->call(target.get(), nullptr);
        });
    }
    owner_ = owner;
    start_.trigger = StartTrigger;
    start_.stateHash = Animator::StringToHash(StartState);
    start_.otherHashes.clear();
    for (const std::string& s : StartOtherStates) start_.otherHashes.push_back(Animator::StringToHash(s));
    start_.filter = StartFilter;
    start_.filterValue = StartFilterValue;
    stop_.trigger = StopTrigger;
    stop_.stateHash = Animator::StringToHash(StopState);
    stop_.otherHashes.clear();
    for (const std::string& s : StopOtherStates) stop_.otherHashes.push_back(Animator::StringToHash(s));
    stop_.filter = StopFilter;
    stop_.filterValue = StopFilterValue;
    // Forgets earlier instances without stopping them; call Shutdown or Stop before a repeated
    // Init if they should fade.
    live_.clear();
    callback_ = callback;
}

// Stops what is live, then drops the owner, after which the event handlers and FireWithCallback
// return at once. The serialised settings stay, so Init can set the binding up again.
void AnimEventFxBinding::Shutdown() {
    callback_.Clear();
    Stop();
    live_.clear();
    start_.otherHashes.clear();
    start_.stateHash = 0;
    stop_.otherHashes.clear();
    stop_.stateHash = 0;
    owner_ = nullptr;
}

// A state trigger needs both ends of the change to fit: the side's own state at one end and a
// listed state at the other. Enter triggers look for their own state in First, exit triggers in
// Second. An empty list of other states matches nothing; accepting any state takes the wildcard
// entry. The None and AnimationEvent triggers never match a state change.
bool AnimEventFxBinding::Matches(const Side& side, const AnimStateChange& change) {
    const auto inOthers = [&](int hash) {
        static const int wildcard = Animator::StringToHash(kAnyState);
        for (int h : side.otherHashes)
            if (h == wildcard || h == hash) return true;
        return false;
    };
    switch (side.trigger) {
        case ExitBegins: return !change.Completed && change.Second == side.stateHash && inOthers(change.First);
        case EnterBegins: return !change.Completed && change.First == side.stateHash && inOthers(change.Second);
        case ExitCompleted: return change.Completed && change.Second == side.stateHash && inOthers(change.First);
        case EnterCompleted: return change.Completed && change.First == side.stateHash && inOthers(change.Second);
        default: return false;
    }
}

// Advances the side's counter, so it must be called once per real match and after the matching
// test; the callers put it last in their conditions for that reason. With a count of 3 the counter
// runs 1, 2, 0: OnlyEveryNth passes the 3rd and 6th match, SkipEveryNth passes the 1st, 2nd, 4th
// and 5th. With a count of 1, OnlyEveryNth passes every match and SkipEveryNth none.
bool AnimEventFxBinding::Passes(Side& side) {
    switch (side.filter) {
        case SkipEveryNth:
        case OnlyEveryNth: {
            const int n = static_cast<int>(side.filterValue);
            side.counter = n > 0 ? (side.counter + 1) % n : 0;
            return (side.counter == 0) == (side.filter == OnlyEveryNth);
        }
        // The value is the chance of being skipped: 0.25 lets about three matches in four through.
        case SkipChance: return !(Random::value() < side.filterValue);
        default: return true;
    }
}

void AnimEventFxBinding::OnEventText(const std::string& text, bool startSide) {
    if (!owner_) return;
    if (startSide) {
        if (StartTrigger == AnimationEvent && text == StartEventName && Passes(start_)) FireWithCallback();
    } else if (StopTrigger == AnimationEvent && text == StopEventName && Passes(stop_)) {
        Stop();
    }
}

void AnimEventFxBinding::OnStateChangeStart(const AnimStateChange& change) {
    if (owner_ && Matches(start_, change) && Passes(start_)) FireWithCallback();
}

void AnimEventFxBinding::OnStateChangeStop(const AnimStateChange& change) {
    if (owner_ && Matches(stop_, change) && Passes(stop_)) Stop();
}

void AnimEventFxBinding::FireWithCallback() {
    if (!owner_) return;
    Fire();
    // Runs even when Fire spawned nothing, but not when Fire throws.
    callback_();
}

// Walks from the transform up to the root, applying each parent's scale, rotation and position in
// turn. For an unrotated transform at its parent's origin with offset (0, 0, 1), and a root parent
// at (10, 0, 0) with scale 2, the position is (10, 0, 2), whatever the transform's own scale.
void AnimEventFxBinding::AttachPose(const Ref<Transform>& t, const Vector3& offset, const Quaternion& q,
                                    Vector3& position, Quaternion& rotation) {
    position = t->localRotation() * offset + t->localPosition();
    rotation = t->localRotation() * q;
    for (Ref<Transform> p = t->parent(); p; p = p->parent()) {
        position = p->localPosition() + p->localRotation() * Vector3::Scale(p->localScale(), position);
        rotation = p->localRotation() * rotation;
    }
}

void AnimEventFxBinding::Fire() {
    const Quaternion q = Quaternion::Euler(RotationOffset.x, RotationOffset.y, RotationOffset.z);
    Vector3 pos;
    Quaternion rot;
    AttachPose(Attach, PositionOffset, q, pos, rot);
    Ref<FxInstance> instance;
    // World and Attached start from the same pose and differ in the parent, so only an attached
    // effect is placed under the attach transform. Surface uses the pose as a probe: its forward
    // axis gives the direction, so RotationOffset aims it.
    switch (SpawnMode) {
        case World: instance = Preset->Spawn(EffectSpawnRoot(), pos, rot); break;
        case Attached: instance = Preset->Spawn(Attach, pos, rot); break;
        case Surface:
            instance = owner_->SpawnOnSurface(SurfaceTable, pos, rot * Vector3::forward, rot * Vector3::up);
            break;
        default: throw NotImplementedException("spawn mode " + std::to_string(SpawnMode));
    }
    if (instance) live_.push_back(instance);
    else DebugLog::Log(owner_->gameObject()->name() + ": effect binding " + Name + " spawned nothing");
}

// The list is emptied although the effects may still be fading, so a second Stop does not reach
// them again. Entries can already be null when an instance ended by itself.
void AnimEventFxBinding::Stop() {
    for (const Ref<FxInstance>& fx : live_)
        if (fx) fx->Stop(kStopFade);
    live_.clear();
}

// Removes entries whose instance has gone; Fire only appends, so they would otherwise stay until
// the next Stop. Going backwards keeps the indices still to be visited valid after an erase.
void AnimEventFxBinding::PruneDead() {
    for (size_t i = live_.size(); i-- > 0;)
        if (!live_[i]) live_.erase(live_.begin() + std::ptrdiff_t(i));
}

}  // namespace game
