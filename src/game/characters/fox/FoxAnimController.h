#pragma once
// The fox's controller (character 6). So far: the shared states, its screen-edge arguments
// from the bus, its event, its place in the game manager's character slots, and standing aside
// while the girl carries it.
#include "engine/object/Delegate.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/core/GameEventArgs.h"

namespace game {

class FoxAnimController;

// What the fox's event carries: a kind (2: a curve drive completed) and an object.
class FoxEventArgs : public GameEventArgs {
public:
    FoxEventArgs(int kind, Ref<Object> object) : kind_(kind), object_(std::move(object)) {}
    int get_Kind() const { return kind_; }
    const Ref<Object>& get_Object() const { return object_; }

private:
    int kind_ = 0;
    Ref<Object> object_;
};

using FoxAnimControllerHandler = Delegate<void(FoxAnimController*, FoxEventArgs*)>;

class FoxAnimController : public AnimalAnimController {
    ENGINE_COMPONENT(FoxAnimController, AnimalAnimController)
public:
    static constexpr int kCharacterId = 6;

    FoxAnimController() = default;

    void Start() override;
    void BuildStates() override;
    void UpdateAnimation() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;

    // While its companion AI reports it carried, its motor is in active mode: the carry places
    // it and nothing pulls it down; put down, it walks again.
    void UpdateCarried();
    bool get_Carried() const { return carried_; }

    // Raised only when it has subscribers.
    void RaiseFoxEvent(int kind, const Ref<Object>& object);

    FoxAnimControllerHandler FoxEvent;

private:
    bool carried_ = false;
};

}  // namespace game
