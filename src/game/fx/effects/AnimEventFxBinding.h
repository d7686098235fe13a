#pragma once
// One effect that an animation starts and stops: each side (start, stop) matches either the
// text of an animation event or an animator state change, a filter may skip some matches, and a
// start spawns the preset at an attach point, under it or on the surface below it and calls an
// optional method. A stop fades what the binding has live within a short time.
#include <string>
#include <vector>

#include "engine/animation/AnimationEvent.h"
#include "engine/math/Vector.h"
#include "engine/object/Delegate.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/fx/FxPreset.h"
#include "game/presentation/audio/SoundAssets.h"

namespace game {

class FxInstance;
class SurfaceFxSpawner;
struct AnimStateChangeEventArgs;

// A state change as the bindings read it: First is the state the side's state names, Second
// the other end; Completed once the change has finished.
struct AnimStateChange {
    int First = 0;
    int Second = 0;
    bool Completed = false;

    // Kinds 0 to 3 of the animation relay; any other kind is a NotImplementedException.
    static AnimStateChange FromRelayArgs(const AnimStateChangeEventArgs& args);
};

class AnimEventFxBinding {
public:
    enum Trigger { None = 0, AnimationEvent = 1, ExitBegins = 2, EnterBegins = 3, ExitCompleted = 4, EnterCompleted = 5 };
    enum Filter { Always = 0, SkipEveryNth = 1, OnlyEveryNth = 2, SkipChance = 3 };
    enum Spawn { World = 0, Attached = 1, Surface = 2 };
    // How long a stop lets live effects fade at most.
    static constexpr float kStopFade = 0.15f;
    // In a list of other states: any state.
    static constexpr const char* kAnyState = "*";
    // As the callback method: none.
    static constexpr const char* kNoMethod = "(none)";

    void Reflect(Reflector& r);

    // Validates the settings and makes the hashes and the callback; throws on a bad setting or
    // a callback method that the target does not offer by name.
    void Init(SurfaceFxSpawner* owner);
    void Shutdown();
    bool IsReady() const { return owner_ != nullptr; }

    void OnAnimationEventStart(const engine::AnimationEvent& e) { OnEventText(e.stringParameter, true); }
    void OnAnimationEventStop(const engine::AnimationEvent& e) { OnEventText(e.stringParameter, false); }
    void OnEventText(const std::string& text, bool startSide);
    void OnStateChangeStart(const AnimStateChange& change);
    void OnStateChangeStop(const AnimStateChange& change);
    // Spawns the effect and calls the callback, as a matching start does.
    void FireWithCallback();
    void Stop();
    void PruneDead();

    const std::string& get_Name() const { return Name; }
    const std::vector<Ref<FxInstance>>& get_LiveInstances() const { return live_; }

    // The pose that the attach transform with the offset gives in world space: the offset in
    // the transform's parent-relative frame, without its own scale.
    static void AttachPose(const Ref<Transform>& t, const Vector3& offset, const Quaternion& q, Vector3& position,
                           Quaternion& rotation);

    std::string Name;
    int StartTrigger = None;
    std::string StartEventName;
    std::string StartState;
    std::vector<std::string> StartOtherStates;
    int StartFilter = Always;
    float StartFilterValue = 0.0f;
    int StopTrigger = None;
    std::string StopEventName;
    std::string StopState;
    std::vector<std::string> StopOtherStates;
    int StopFilter = Always;
    float StopFilterValue = 0.0f;
    Ref<Transform> Attach;
    Vector3 PositionOffset;
    Vector3 RotationOffset;
    int SpawnMode = World;
    Ref<FxPreset> Preset;
    Ref<NamedSlotTable> SurfaceTable;
    Ref<Object> CallbackTarget;
    std::string CallbackMethod;

private:
    struct Side {
        int trigger = None;
        int stateHash = 0;
        std::vector<int> otherHashes;
        int filter = Always;
        float filterValue = 0.0f;
        int counter = 0;  // kept across Shutdown and a later Init
    };
    static void ValidateFilter(int mode, float value, const std::string& what);
    static bool Matches(const Side& side, const AnimStateChange& change);
    static bool Passes(Side& side);
    void Fire();

    SurfaceFxSpawner* owner_ = nullptr;
    Side start_, stop_;
    std::vector<Ref<FxInstance>> live_;
    Delegate<void()> callback_;
};

}  // namespace game
