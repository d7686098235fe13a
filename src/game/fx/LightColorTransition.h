#pragma once
// The light a humanoid carries: the objects it holds in its hand slots (the light and its second
// half, the override object and its companion, an extra object; spawned at start when the
// character has hand slots), the lit and put-out states and their clips, the scripted override
// and, in the alternate mode (a developer setting, on by default), the fade of lights and
// materials after the override begins; the throw of a projectile along the aim direction. Every
// change is told on the bus as WorldNotice (kinds 0 thrown, 2 lit, 3 put out, 4 override on,
// 5 override off), and what the thrown prop reports as PropReport is relayed as WorldNotice.
// Event 47 (the body left behind) takes the five held objects away. Before a throw the player
// aims (CarriedLightAim.cpp): by the held mouse button and the vertical axis, by the on-screen
// aim control, or by winding a stick up behind the character and flicking it forward; the aim
// drives the humanoid's light parameters (LightHold, LightHoldUp, LightThrowRequest,
// LightStickRest and the float LightAimElevation).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/EventSubscription.h"
#include "game/core/GameEventId.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/fx/CarriedLightAim.h"

namespace engine {
class Animation;
class Renderer;
}  // namespace engine

namespace game {

class ConsoleVariable;
class GameEventArgs;
class HumanoidAnimController;
class IPlayableCharacter;
class ThrownProjectile;
class WindBlownProp;

class LightColorTransition : public MonoBehaviour {
    ENGINE_COMPONENT(LightColorTransition, MonoBehaviour)
public:
    static constexpr const char* kAltModeSetting = "light_alt_mode";
    static constexpr const char* kLitClip = "LightOn";
    static constexpr const char* kOutClip = "LightOff";
    // The second colour of the fading materials (the main colour is _Color).
    static constexpr const char* kGlowColour = "_TintColor";
    // The aim's own two parameters (the pose bools are the humanoid's light bools).
    static constexpr engine::AnimatorParameterId kStickNeutralParameter{"LightStickRest"};
    static constexpr engine::AnimatorParameterId kAimElevationParameter{"LightAimElevation"};

    // How the player aims, by the kind of controller that drives the character.
    enum class AimMethod { Stick, Mouse, Touch };

    LightColorTransition();
    ~LightColorTransition() override;
    void Reflect(Reflector& r) override;

    // The thrown prop, or none (no prefab, or a projectile that is no wind-blown prop).
    Ref<WindBlownProp> ThrowLight();

    bool get_AutoOff() const { return AutoOff; }
    void set_AutoOff(bool value) { AutoOff = value; }
    bool get_KeepLit() const { return KeepLit; }
    void set_KeepLit(bool value) { KeepLit = value; }

    // SetLit(false), then the put-out clip.
    void Extinguish();
    void SetLit(bool lit);
    bool get_IsLit() const { return lit_; }
    void set_IsLit(bool value) { lit_ = value; }
    // The lit or put-out clip on the light objects' clip players.
    void PlayClip(bool lit);
    bool get_PlayingOnClip() const { return playingOnClip_; }
    void SetOverride(bool on);
    bool get_IsOverridden() const { return overridden; }
    void set_IsOverridden(bool value) { overridden = value; }
    // In the alternate mode, the extra object shown.
    void ShowExtra();
    bool get_AltMode() const { return altMode_; }
    float get_FadeDuration() const { return fadeDuration_; }
    const GameTimer& get_FadeTimer() const { return fadeTimer_; }
    Ref<GameObject> get_ThrownObject() const { return thrownObject_; }
    Ref<GameObject> get_OverrideObject() const { return overrideObject_; }
    Ref<GameObject> get_OverrideCompanion() const { return companion_; }
    Ref<GameObject> get_LightObject() const { return lightObject; }
    Ref<GameObject> get_SecondLightObject() const { return secondLight_; }
    Ref<GameObject> get_ExtraObject() const { return extraObject; }
    // The relay's registrations on the bus: one while any light that has thrown lives.
    int get_RelayCount() const;

    // ---- aiming ----
    AimMethod get_AimMethod() const;
    // The object's forward turned by BaseAngle about its right axis; the default throw is its
    // negation.
    Vector3 BaseDirection() const;
    // The direction from the hand to a touch target. With the facing test a target behind the
    // character by less than 120 degrees gives a throw straight up or down (the target moved over
    // the hand), one further behind none (false).
    bool TouchDirection(Vector3& target, Vector3& dir, bool facingTest);
    Vector3 get_AimDirection() const { return aimDirection; }
    Vector3 get_MouseAim() const { return mouseAim_; }
    Vector3 get_TouchTarget() const { return touchTarget_; }
    Vector3 get_WindUpPoint() const { return windUpPoint_; }
    Vector3 get_FlickPoint() const { return flickPoint_; }
    const StickHistory& get_StickHistory() const { return history_; }
    const std::vector<AimSector>& get_AimSectors() const { return debugSectors_; }

    // Thrown in the normal mode; its launch speed serves every throw.
    Ref<ThrownProjectile> StandardProjectile;
    Ref<ThrownProjectile> AlternateProjectile;
    Ref<GameObject> OverridePrefab;
    Ref<GameObject> OverrideCompanionPrefab;
    // Held: spawned twice, the light object and its second half.
    Ref<GameObject> LightPrefab;
    Ref<GameObject> ExtraPrefab;
    // The launch point; this object without one.
    Ref<Transform> Hand;
    AnimationCurve FadeCurve;
    float GlowAlphaScale = 0.4f;
    float ThrownAlphaScale = 0.9f;
    Color ThrownColourFrom = Color(1, 1, 1, 1);
    Color ThrownColourTo = Color(1, 1, 1, 1);
    float MaxFlareBrightness = 0.1f;
    float MaxLightIntensity = 1.0f;

    // Aiming: seconds between stick samples and how many are kept (0.75 s at the default rate).
    float SampleInterval = 1.0f / 60.0f;
    int HistoryLength = 45;
    // Degrees the forward turns about the right axis to point where the stick winds up.
    float BaseAngle = 200.0f;
    // The wind-up sector's and the mouse aim's opening; the wider catch sector's.
    float AimArc = 120.0f;
    float WindUpArc = 220.0f;
    float InnerRadius = 0.333f;
    float OuterRadius = 1.0f;
    float FlickArc = 180.0f;
    float FlickInnerRadius = 0.666f;
    float FlickOuterRadius = 1.0f;
    // Weights of the origin in the throw's start and of the flick point in its end.
    float WindUpWeight = 0.0f;
    float FlickWeight = 1.0f;
    float MouseAimSmoothing = 0.1f;

    // Thrown when there is no StandardProjectile (at the prop's own throw speed).
    Ref<GameObject> lightPrefab;
    // The launch point of scenes that name it so; Hand comes first.
    Ref<Transform> throwPoint;
    // Read by the throw: its x and y, normalised.
    Vector3 aimDirection{1.0f, 1.0f, 0.0f};
    // Given to the prop when there is no current zone to copy it from.
    bool useAltPrefab = false;
    bool AutoOff = false;
    bool KeepLit = false;
    Ref<GameObject> lightObject;
    bool overridden = false;
    Ref<GameObject> extraObject;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    // Writes the aim elevation while the humanoid holds the light up.
    void LateUpdate() override;
    void OnDestroy() override;

private:
    static void RelayPropReport(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void OnBodyLeft(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void Tell(int kind);
    void Fade();
    Ref<GameObject> Spawn(const Ref<GameObject>& prefab);
    IPlayableCharacter* InputSource() const;
    bool IsAimAllowed() const;
    Vector3 SampleStick() const;
    void SampleStickHistory();
    void Aim();
    void AimByMouse();
    void AimByTouch();
    void AimByStick();
    void GateAimParameters(bool aiming, bool throwing);

    std::unique_ptr<ConsoleVariable> altSetting_;
    Ref<GameObject> overrideObject_, companion_, secondLight_, thrownObject_;
    Ref<engine::Animation> clipPlayer_, secondClipPlayer_;
    Ref<engine::Renderer> overrideRenderer_, companionRenderer_, lightRenderer_, secondRenderer_;
    GameTimer fadeTimer_;
    float fadeDuration_ = 0.0f;
    bool altMode_ = false;
    bool lit_ = true;
    bool playingOnClip_ = false;
    EventSubscription events_;
    // This light counts among the relay's users.
    bool relayHeld_ = false;

    Ref<Transform> self_;
    Ref<HumanoidAnimController> anim_;
    StickHistory history_;
    GameTimer sampleTimer_;
    Vector3 mouseAim_, touchTarget_, windUpPoint_, flickPoint_, debugLineFrom_, debugLineTo_;
    std::vector<AimSector> debugSectors_;
};

}  // namespace game
