#pragma once
// The demo level's picture of a knock-down, until characters leave replacement bodies: when
// this character dies (bus event 20 from its death relay, or 34 when both die together) its
// capsule lies down along its facing and its motor holds still; once the shared health pool is
// alive again (the respawn) it stands up.
#include "engine/object/Component.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace game {

class DemoKnockdown : public MonoBehaviour {
    ENGINE_COMPONENT(DemoKnockdown, MonoBehaviour)
public:
    DemoKnockdown() = default;

    bool get_IsDown() const { return down_; }

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);
    void LieDown();
    void StandUp();

    EventSubscription events_;
    bool down_ = false;
    bool poolWasDown_ = false;
};

}  // namespace game
