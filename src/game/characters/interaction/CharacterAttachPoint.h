#pragma once
// Lets a four-legged creature seize another creature and carry it at a point of its body.
// While the creature's controller asks (its seize flag), the component looks among the AI area
// markers for the nearest one in front of the attach point, level with it (within
// MaxVerticalOffset) and close along x (below MaxHorizontalOffset); it parents a node seeker
// to the attach point (its motor in active mode, its look off, held in its carried pose every
// frame) or starts the seize animation for an animal, and announces the seize with bus event
// 38. The playable characters are never seized. A target whose AI is not thinking is not
// seized: the search goes on.
#include <vector>

#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "game/core/GameEventArgs.h"
#include "game/core/Prelude.h"

namespace game {

class AiAreaMarker;
class AnimalAnimController;

// An int and an object (event 38 of the attach point: 2 and the seized marker).
class IntObjectEventArgs : public GameEventArgs {
public:
    IntObjectEventArgs(int value, Ref<engine::Object> object) : Value(value), Object(std::move(object)) {}

    int Value = 0;
    Ref<engine::Object> Object;
};

class CharacterAttachPoint : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterAttachPoint, MonoBehaviour)
public:
    static constexpr int kSeizeValue = 2;
    // The creature's animator bool when it seizes an animal.
    static constexpr engine::AnimatorParameterId kSeizeParameter{"Seize"};

    CharacterAttachPoint() = default;
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;

    // The nearest fitting marker becomes Attached.
    bool FindTarget();
    void Attach();

    Ref<AiAreaMarker> get_Attached() const { return Attached; }
    const std::vector<Ref<GameObject>>& get_IgnoredObjects() const { return IgnoredObjects; }

    Ref<Transform> AttachPoint;
    float MaxHorizontalOffset = 0.1f;
    float MaxVerticalOffset = 0.4f;

private:
    // The playable characters, once the game manager knows them.
    void IgnoreCharacters();
    bool IsIgnored(const Ref<GameObject>& object) const;

    Ref<AnimalAnimController> Controller;
    std::vector<Ref<GameObject>> IgnoredObjects;
    Ref<AiAreaMarker> Attached;
};

}  // namespace game
