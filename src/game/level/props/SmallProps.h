#pragma once
// Small components of level objects: an object that follows another's transform, a two-state
// switch the characters turn on, a release of a held character, a constant rotator, the mirror
// flip of a two-sided object, a drift while the girl acts, a consumable that takes itself
// apart, and two material drivers that feed the wind into shader parameters. The components
// that listen to a character's events remove their handlers when destroyed.
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "game/characters/animation/controller/CharacterEventArgs.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterAnimBase;
class HumanoidAnimController;
class HumanoidActionEventArgs;

class TransformFollower : public MonoBehaviour {
    ENGINE_COMPONENT(TransformFollower, MonoBehaviour)
public:
    TransformFollower() = default;
    void Reflect(Reflector& r) override;

    // Follows `t` from where the object is now.
    void SetTarget(const Ref<Transform>& t);
    Ref<Transform> get_Target() const { return target; }
    Vector3 get_PositionOffset() const { return positionOffset; }
    void set_PositionOffset(const Vector3& p) { positionOffset = p; }
    Quaternion get_RotationOffset() const { return Quaternion::Euler(rotationOffset); }
    void set_RotationOffset(const Quaternion& q) { rotationOffset = q.eulerAngles(); }

    Ref<Transform> target;
    Vector3 positionOffset;
    Vector3 rotationOffset;  // Euler degrees

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeOffsets();
    Ref<Transform> own_;
};

// The shared base of the props that characters operate.
class PropBehaviour : public MonoBehaviour {
    ENGINE_COMPONENT(PropBehaviour, MonoBehaviour)
};

class InteractionSwitch : public PropBehaviour {
    ENGINE_COMPONENT(InteractionSwitch, PropBehaviour)
public:
    static constexpr const char* kOnBool = "SwitchOn";
    static constexpr const char* kOffBool = "SwitchOff";
    // The girl's interaction bools: the reach ends, the switch pose plays.
    static constexpr const char* kGirlReachBool = "InteractReach";
    static constexpr const char* kGirlSwitchBool = "InteractSwitch";
    // The interaction kind of a switch.
    static constexpr int kSwitchKind = 1;

    InteractionSwitch() = default;
    void Reflect(Reflector& r) override;

    // The fox (6) switches it with a spirit, the girl (5) by interacting with its off object.
    void Subscribe(int characterId);
    void OnGirlInteraction(CharacterAnimBase* girl, LedgeEventArgs* args);
    void OnSpiritEvent(CharacterAnimBase* sender, BehaviorEventArgs* args);
    void SwitchOn();
    void SwitchOff();
    bool IsOn() const;

    Ref<GameObject> offObject;
    Ref<GameObject> onObject;
    Ref<GameObject> animatedObject;
    Ref<InteractionSwitch> partner;

protected:
    void OnDestroy() override;

private:
    // The two objects and the animator's bools for on or off.
    void Show(bool on);
    Ref<CharacterAnimBase> girl_, fox_;
};

class CharacterHoldRelease : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterHoldRelease, MonoBehaviour)
public:
    // Lets a held character go: its held input is cleared and it steps back.
    static void Release(const Ref<GameObject>& character);
};

class ConstantRotator : public MonoBehaviour {
    ENGINE_COMPONENT(ConstantRotator, MonoBehaviour)
public:
    ConstantRotator() = default;
    void Reflect(Reflector& r) override;

    Vector3 axis = Vector3::forward;  // local space
    float speed = 0.0f;               // degrees per second

protected:
    void Update() override;
};

class SideFlipper : public MonoBehaviour {
    ENGINE_COMPONENT(SideFlipper, MonoBehaviour)
public:
    SideFlipper() = default;
    void Reflect(Reflector& r) override;

    void FlipTowardB() { Flip(true); }
    void FlipTowardA() { Flip(false); }

    Ref<BoxCollider> boxCollider;
    Ref<Transform> flippedPart;
    Ref<Transform> sideA;
    Ref<Transform> sideB;
    Ref<Transform> secondFlippedPart;

private:
    void Flip(bool towardB);
};

// Drifts toward -x at 0.1 units a second after the girl's action event of kind 0 (she went
// into her action), until one of another kind.
class ActionDrifter : public MonoBehaviour {
    ENGINE_COMPONENT(ActionDrifter, MonoBehaviour)
public:
    static constexpr float kDriftSpeed = 0.1f;

    ActionDrifter() = default;
    void OnGirlAction(HumanoidAnimController* girl, HumanoidActionEventArgs* args);

    bool drifting = false;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    Ref<HumanoidAnimController> girl_;
};

class ConsumableProp : public MonoBehaviour {
    ENGINE_COMPONENT(ConsumableProp, MonoBehaviour)
public:
    ConsumableProp() = default;
    void Reflect(Reflector& r) override;

    void Consume(const Ref<GameObject>& character);

    Ref<GameObject> partA;
    Ref<GameObject> partB;
    Ref<GameObject> interactablePart;
};

// A material float that follows the wind: |wind + 1| x factor.
class WindShaderParameter : public MonoBehaviour {
    ENGINE_COMPONENT(WindShaderParameter, MonoBehaviour)
public:
    static constexpr const char* kParameter = "_WindAmount";

    WindShaderParameter() = default;
    void Reflect(Reflector& r) override;

    float factor = 100.0f;

protected:
    void Update() override;
};

// Scrolls a material's texture offsets with the wind strength while the renderer is seen,
// writing them to the material at most 30 times a second.
class WindTextureScroller : public MonoBehaviour {
    ENGINE_COMPONENT(WindTextureScroller, MonoBehaviour)
public:
    static constexpr const char* kParameter = "_WindScroll";

    WindTextureScroller() = default;
    void Reflect(Reflector& r) override;

    float speedX = 0.02f;
    float speedY = 0.3f;
    float updateInterval = 0.033333335f;
    Ref<Renderer> renderer;
    Ref<Material> material;
    Vector4 shaderVector{0.0f, 0.0f, -1.22f, 0.0f};
    GameTimer updateTimer;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace game
