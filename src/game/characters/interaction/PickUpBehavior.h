#pragma once
// Taking an object into the girl's one-item inventory (behaviour index 4). Begin starts her
// pick-up animation; while her hands-on state holds her hands engaged the object is held at the
// hold point, facing her; when the state ends, the object goes into the inventory and hangs on
// her first attachment slot. Level scripts also give her an object directly (TakeItem) and make
// her drop what she holds (DropItem).
#include "engine/animation/AnimatorParameterId.h"
#include "engine/object/Transform.h"
#include "game/characters/interaction/PlayerBehavior.h"

namespace game {

class GirlAnimController;

class PickUpBehavior : public GrabbingBehavior {
    ENGINE_COMPONENT(PickUpBehavior, GrabbingBehavior)
public:
    static constexpr engine::AnimatorParameterId kPickUpParameter{"PickUp"};
    // The push DropItem gives the item, backward from the character.
    static constexpr float kDropForce = 100.0f;

    PickUpBehavior();
    void Reflect(Reflector& r) override;

    void Awake() override;
    void Update() override;
    // Refuses without an inventory and while it holds an item.
    bool Begin(const Ref<GameObject>& target, const Ref<InteractionZone>& zone) override;
    // Stores the target (TakeItem).
    void End() override;

    bool HasItem() const;
    // Held on the held layer, the zone switched off, hung on slot 0 when both sides allow it,
    // then into the inventory. Without a target the object becomes it.
    void TakeItem(const Ref<GameObject>& object);
    // Only while an item is held: back under the zone's target, the zone on again, out of the
    // inventory (not destroyed) and thrown backward.
    void DropItem();
    bool get_Holding() const { return Holding; }

    Ref<Transform> HoldPoint;

private:
    Ref<GirlAnimController> Girl;
    bool Holding = false;
};

}  // namespace game
