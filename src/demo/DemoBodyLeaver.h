#pragma once
// The demo level's bodies: when a knock-down hit kills this character (bus event 20 from its
// own object, with a record whose FlagB is set, a hard fall for one), its animator goes to
// the recover state, and once the character is in it the death relay is asked for a body at
// rest: the character leaves a physics body behind until the level starts it again. (Asked
// from here, not by the recover clip, since a long fall ends in that state too.)
#include <string>

#include "engine/object/Component.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class DemoBodyLeaver : public MonoBehaviour {
    ENGINE_COMPONENT(DemoBodyLeaver, MonoBehaviour)
public:
    DemoBodyLeaver() = default;
    void Reflect(Reflector& r) override;

    // The animator state that leaves the body (the controller's recover state, hash #23).
    std::string recoverState = "Recover";

private:
    void Start() override;
    void OnDestroy() override;
    void Update() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    EventSubscription events_;
    // A knock-down death whose body is still to come.
    bool bodyPending_ = false;
};

}  // namespace game
