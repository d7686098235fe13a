#pragma once
// The rope zone: a volume on a rope that configures a humanoid's action mechanism. Its kind
// tells how she takes the rope there: 0 at the lower end (going up), 1 at the upper end (going
// down), 2 a middle section where she catches it in mid-air.
//
// An end zone hands her the grab target, the rope and its settings on entering; while she stays,
// facing it and holding the rope button (request slot 6, which the zone offers while she faces
// the target and pushes the way the rope goes), it starts the take (a one-step take for stage 0,
// the directed one for stage 1). While she is on the rope and ready, entering an end zone sends
// her off it there (an entry bool), or only marks the end as not to be passed. A middle zone
// starts the catch for a character in the air. `hideAfterStart` goes away a second after start.
#include "engine/object/Transform.h"
#include "game/core/GameTimer.h"
#include "game/triggers/CharacterTrigger.h"

namespace game {

class HumanoidAnimController;
class RopeBuilder;

class HumanoidActionZone : public CharacterTrigger {
    ENGINE_COMPONENT(HumanoidActionZone, CharacterTrigger)
public:
    static constexpr int kLowerEnd = 0;
    static constexpr int kUpperEnd = 1;
    static constexpr int kMiddle = 2;
    // The request slot the zone offers the rope in.
    static constexpr int kRopeSlot = 6;
    static constexpr float kHideDelay = 1.0f;

    HumanoidActionZone() = default;
    void Reflect(Reflector& r) override;
    void Awake() override;
    void Update() override;
    // The target child, made when the zone has none (a zone built in code).
    void ResetDefaults() override;

    bool get_SwingOption() const { return animatorFlag; }
    bool IsLowerEnd() const { return actionKind == kLowerEnd; }

    Ref<Transform> actionTarget;
    // 0: a one-step take; 1: a take with a direction to finish.
    int actionStage = 0;
    int actionKind = kLowerEnd;
    // The rope the zone hangs on.
    Ref<RopeBuilder> rope;
    Ref<GameObject> hideAfterStart;
    bool noInputNeeded = false;
    // The rope may be swung.
    bool animatorFlag = true;
    bool actionOption = false;
    bool ignoreFacing = false;
    bool stayActionFlag = false;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;

private:
    Ref<HumanoidAnimController> Humanoid(const Ref<Collider>& other) const;
    // The catch from mid-air at a middle zone.
    void Engage(HumanoidAnimController& h);
    // In action and ready at an end: the way off (entry bool) or the end marked.
    void AtEndInAction(HumanoidAnimController& h, bool facing);
    const char* EndBool() const;

    GameTimer hideTimer;
};

}  // namespace game
