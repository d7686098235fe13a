#pragma once
// Two non-player humanoids that handle props. HumanoidPropAnimController shows one of the prop
// variants it wears and takes a held prop from the game manager's pool, hanging it on its hand
// slot and showing and hiding it on named animation events; its prop AI drives it.
// HumanoidPairedPropAnimController has two attached objects that appear together on an animation
// event and throws a projectile through its paired-prop AI on another; it registers the named
// states of its base before its own. Both build their own state tables.
#include <array>
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "game/characters/girl/HumanoidNpcAnimController.h"

namespace game {

class AttachmentSlots;
class PairedPropNpcAI;
class PropNpcAI;

class HumanoidPropAnimController : public HumanoidNpcAnimController {
    ENGINE_COMPONENT(HumanoidPropAnimController, HumanoidNpcAnimController)
public:
    static constexpr int kPropStateCount = 13;
    static const std::array<const char*, kPropStateCount>& PropStateNames();
    // The curve events: the event state's, the spawn and the hide.
    static constexpr const char* kSignalEvent = "PropSignal";
    static constexpr const char* kSpawnEvent = "PropSpawn";
    static constexpr const char* kHideEvent = "PropHide";
    static constexpr engine::AnimatorParameterId kDirectionParameter{"Direction"};
    // The bools the prop states lower on entry (Prop[0], [1], [3], [4], [5], [6]).
    static constexpr engine::AnimatorParameterId kSignalRequestParameter{"AskPropSignal"};
    static constexpr engine::AnimatorParameterId kSpawnRequestParameter{"AskPropSpawn"};
    static constexpr engine::AnimatorParameterId kHideRequestParameter{"AskPropHide"};
    static constexpr engine::AnimatorParameterId kStowRequestParameter{"AskPropStow"};
    static constexpr engine::AnimatorParameterId kActARequestParameter{"AskPropActA"};
    static constexpr engine::AnimatorParameterId kActBRequestParameter{"AskPropActB"};
    // The hand slot the held prop hangs on.
    static constexpr int kHandSlot = 2;

    class PropState; class StateBaseHash0; class StateBaseHash1; class StateBaseHash18;
    class StateProp0; class StateProp1; class StateProp3; class StateProp4; class StateProp5; class StateProp6;

    HumanoidPropAnimController();
    void Reflect(Reflector& r) override;
    void Start() override;
    void BuildStates() override;
    void PushLocomotion() override;

    void SpawnHeldProp();
    void HideHeldProp();
    int GetPropStateHash(int i) const { return PropStateHashes[size_t(i)]; }
    Ref<GameObject> get_HeldProp() const { return HeldProp; }

    std::array<int, kPropStateCount> PropStateHashes{};
    std::vector<Ref<GameObject>> PropVariants;
    int SelectedPropVariant = 1;
    Ref<GameObject> HiddenAtStart;
    Ref<GameObject> HeldPropPrefab;
    Ref<PropNpcAI> PropAi;
    Ref<GameObject> HeldProp;
};

class HumanoidPairedPropAnimController : public HumanoidNpcAnimController {
    ENGINE_COMPONENT(HumanoidPairedPropAnimController, HumanoidNpcAnimController)
public:
    static constexpr int kPairedStateCount = 18;
    static const std::array<const char*, kPairedStateCount>& PairedStateNames();
    static int PairedPropHash(int index);
    // The show and throw events, then four more of its clips.
    static constexpr const char* kShowEvent = "PairShow";
    static constexpr const char* kThrowEvent = "PairThrow";
    static const std::array<const char*, 6>& CurveEventNames();
    static constexpr engine::AnimatorParameterId kDirectionParameter{"Direction"};
    // The landing's weight, back to 0 when the landing ends.
    static constexpr engine::AnimatorParameterId kLandWeightParameter{"LandWeight"};
    // The bools its states lower on entry.
    static constexpr engine::AnimatorParameterId kReadyRequestParameter{"AskPairReady"};
    static constexpr engine::AnimatorParameterId kStartRequestParameter{"AskPairStart"};
    static constexpr engine::AnimatorParameterId kShowRequestParameter{"AskPairShow"};
    static constexpr engine::AnimatorParameterId kRevealRequestParameter{"AskPairReveal"};
    static constexpr engine::AnimatorParameterId kAskRequestParameter{"AskPairAsk"};
    static constexpr engine::AnimatorParameterId kEndRequestParameter{"AskPairEnd"};
    static constexpr engine::AnimatorParameterId kUpperRequestParameter{"AskPairUpper"};
    static constexpr engine::AnimatorParameterId kThrowRequestParameter{"AskPairThrow"};
    static constexpr int kHandSlot = 2;

    class PairedPropState; class StateBaseHash0; class StatePairedPropHash1; class StateBaseHash6;
    class StatePairedPropHash2; class StatePairedPropHash3; class StatePairedPropHash10;
    class StatePairedPropHash16; class StatePairedPropHash12; class StatePairedPropHash4;
    class StatePairedPropHash6; class StatePairedPropHash17; class StatePairedPropHash8;
    class StatePairedPropHash13;

    HumanoidPairedPropAnimController() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Start() override;
    void BuildStates() override;
    void Update() override;
    void PushLocomotion() override;
    bool UsesFootIK() override;
    // Its AI whenever it has no input source.
    void EnsureInputSource();

    // Switches each paired object that exists.
    void ShowPairedObjects(bool show);
    // The show event's action.
    void ShowPairedObjectsNow() { ShowPairedObjects(true); }
    // Aims from the hand slot, ProjectileForwardOffset ahead; nothing without the AI or the slot.
    void ThrowProjectile();
    bool get_Flag() const { return PairedObjectsShown; }
    void set_Flag(bool v) { PairedObjectsShown = v; }

    Ref<Transform> PairedObjectA;
    Ref<Transform> PairedObjectB;
    float ProjectileForwardOffset = 0.75f;
    Ref<PairedPropNpcAI> PairedPropAi;
    Ref<game::AttachmentSlots> AttachmentSlots;
    bool PairedObjectsShown = false;
};

}  // namespace game
