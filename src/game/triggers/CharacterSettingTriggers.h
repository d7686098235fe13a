#pragma once
// Volumes that hand a character's controller a setting while the character is inside:
// - CharacterStayFlagTrigger: the stay zone (its anchor becomes the controller's stay object);
// - WindScaleZoneTrigger: the wind shelter (windFactor 0, the default, shelters completely);
// - AnimatorFloatCurveTrigger: the zone float, a curve of the character's progress across it;
// - SendMessageTrigger: accumulates the character's state factor and sends step messages to a
//   receiver (the first carries 0), then one final message per lifetime.
// The height target zone (HeightTargetZoneTrigger) and the pull zone (MotorSettingTrigger) have
// their own files.
#include <string>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"
#include "game/triggers/TriggerBase.h"

namespace game {

class CharacterStayFlagTrigger : public TriggerBase {
    ENGINE_COMPONENT(CharacterStayFlagTrigger, TriggerBase)
public:
    static constexpr const char* kAnchorName = "StayAnchor";

    CharacterStayFlagTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;

    // The point the character is held toward while inside.
    Ref<Transform> anchor;

protected:
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

class WindScaleZoneTrigger : public TriggerBase {
    ENGINE_COMPONENT(WindScaleZoneTrigger, TriggerBase)
public:
    WindScaleZoneTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;

    // What is left of the wind's push inside; the controller's shelter takes it as none at all.
    float windFactor = 0.0f;

protected:
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

class AnimatorFloatCurveTrigger : public TriggerBase {
    ENGINE_COMPONENT(AnimatorFloatCurveTrigger, TriggerBase)
public:
    AnimatorFloatCurveTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void OnDisable() override;
    void OnDrawGizmos() override;

    // The zone float over the progress across the volume (0 left .. 1 right).
    AnimationCurve curve;
    float scale = 1.0f;
    float gizmoHeight = 0.4f;
    Vector3 lastGizmoPoint;

protected:
    void OnAcceptedEnter(const Ref<Collider>& other) override;
    void OnAcceptedStay(const Ref<Collider>& other) override;
    void OnAcceptedExit(const Ref<Collider>& other) override;
};

class SendMessageTrigger : public TriggerBase {
    ENGINE_COMPONENT(SendMessageTrigger, TriggerBase)
public:
    // The messages the receiver gets: the step (with the step index) and the final one.
    static constexpr const char* kStepMessage = "OnVolumeStep";
    static constexpr const char* kFinalMessage = "OnVolumeFinal";

    SendMessageTrigger() = default;
    void Reflect(Reflector& r) override;
    void ResetDefaults() override;
    void Awake() override;

    // Sets the bool on every occupant's controller, then on the parent's volume's occupants.
    void SetBoolOnOccupants(const std::string& name);

    float minFactor = 0.75f;
    float instantFactor = 1.25f;
    float stepAmount = 1.0f;
    int stepCount = 3;
    bool sendFinalMessage = true;
    bool propagateToParent = true;
    Ref<GameObject> receiver;
    std::string stepBoolName;
    std::string finalBoolName;
    float accumulated = 0.0f;
    int step = 1;
    bool done = false;

protected:
    void OnAcceptedStay(const Ref<Collider>& other) override;

private:
    void SendFinal();
    void SendStep();
};

}  // namespace game
