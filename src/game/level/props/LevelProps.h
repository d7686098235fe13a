#pragma once
// Small components that give level props their behaviour: a renderer stepping through a list
// of materials, a prop that shows damage stages and breaks, a lamp that lights at dusk and
// goes out at dawn (and the girl can light), the base of the timed property animators and a
// group that applies or reverts all of them on a list of objects, and the holder of the two
// characters' controllers.
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/physics/Collider.h"
#include "engine/object/Reflection.h"
#include "engine/render/Material.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/level/CharacterSpawnListener.h"

namespace game {

class CharacterAnimBase;
class LedgeEventArgs;
class TimeOfDayClock;
class TimeOfDayEventArgs;

class MaterialCycler : public MonoBehaviour {
    ENGINE_COMPONENT(MaterialCycler, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Start() override { index = 0; }

    // The next material, stopping at the last.
    void Next();
    // Clamped into the list; both entry points do the same.
    void SetIndex(int i);
    void SetMaterialIndex(int i) { SetIndex(i); }
    // The first material of that exact name; no match changes nothing.
    void SetByName(const std::string& name);
    int get_Index() const { return index; }
    Ref<Material> get_CurrentMaterial() const;
    bool get_Locked() const { return locked; }
    // Unlocking does not apply the current material again.
    void set_Locked(bool v) { locked = v; }

    std::vector<Ref<Material>> materials;
    int index = 0;
    bool locked = false;

private:
    // An empty list leaves everything as it is.
    void Select(int i);
};

class BreakableProp : public MonoBehaviour {
    ENGINE_COMPONENT(BreakableProp, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Awake() override;
    // One damage stage more, shown by the intact object's material cycler.
    void Hit();
    // The intact object gives way to the broken one, for good.
    void Break();
    bool get_Broken() const { return broken; }

    std::string boolParameterName;
    Ref<GameObject> intactObject;
    Ref<GameObject> brokenObject;
    bool broken = false;

private:
    Ref<Animator> animator_;
    Ref<Collider> collider_;
};

// Lights at dusk and goes out at dawn over its fade (a curve-timer animation on it carries the
// fade's progress), following its zone's clock; the girl can light it.
class NightLamp : public CharacterSpawnListener {
    ENGINE_COMPONENT(NightLamp, CharacterSpawnListener)
public:
    static constexpr const char* kGirlLightBool = "LampLight";
    static constexpr const char* kFoxReactBool = "LampReact";
    static constexpr float kAfterLightDelay = 4.0f;
    // The share of a fade-out during which the light is already off.
    static constexpr float kEarlyHide = 0.05f;
    static constexpr const char* kNoZoneError = "NightLamp: no current zone";
    static constexpr const char* kNoClockError = "NightLamp: the zone has no time-of-day clock";

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnCharacterSpawned(int characterId) override;

    void OnPhase(TimeOfDayClock* clock, TimeOfDayEventArgs* args);
    void OnGirlInteraction(CharacterAnimBase* girl, LedgeEventArgs* args);
    void LightUp();
    // Called a while after lighting up; nothing happens then.
    void AfterLightUp() {}
    const GameTimer& get_FadeTimer() const { return fadeTimer; }
    bool get_FadeIn() const { return fadeIn; }

    Ref<GameObject> lightObject;
    bool interactive = false;
    bool followTimeOfDay = true;
    Ref<GameObject> extraObject;
    bool showExtra = true;
    float fadeDuration = 2.0f;
    GameTimer fadeTimer;
    bool fadeIn = true;

private:
    void SetProgress(float x);
    Ref<TimeOfDayClock> clock_;
    Ref<CharacterAnimBase> girl_;
};

// The base of the timed property animators: apply shows their own value, revert takes it back.
class PropertyAnimatorBase : public MonoBehaviour {
    ENGINE_COMPONENT(PropertyAnimatorBase, MonoBehaviour)
public:
    virtual void Apply() {}
    virtual void Revert() {}
    virtual void Prepare() {}
    virtual void Finish() {}
};

class PropertyAnimatorGroup : public MonoBehaviour {
    ENGINE_COMPONENT(PropertyAnimatorGroup, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void AddTarget(const Ref<Component>& target) { targets.push_back(target); }
    // Every animator on each live target's object.
    void ApplyAll();
    void RevertAll();

    std::vector<Ref<Component>> targets;
    bool applyEnabled = true;
    bool revertEnabled = true;
};

// A one-shot scripted step, run when the level logic activates its object: the fox is hidden,
// its AI switched off, moved to the marker, shown again and set to interact with the object;
// the girl drops this object as a candidate, and the step switches itself off.
class FoxInteractionHandoff : public MonoBehaviour {
    ENGINE_COMPONENT(FoxInteractionHandoff, MonoBehaviour)
public:
    static constexpr const char* kHandoffBool = "FoxHandoff";

    void Reflect(Reflector& r) override;
    void Start() override;
    Coroutine Run();

    Ref<GameObject> interactionObject;
    Ref<Transform> marker;
    Ref<GameObject> fox;
    Ref<GameObject> girl;
};

class CharacterControllerRefs : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterControllerRefs, MonoBehaviour)
public:
    void Start() override;
    void Resolve();

    Ref<CharacterAnimBase> foxController;
    Ref<CharacterAnimBase> girlController;
};

}  // namespace game
