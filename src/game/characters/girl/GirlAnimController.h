#pragma once
// The girl's controller (character 5). So far: the shared states, her screen-edge arguments
// from the bus, the flags her states set, and her place in the game manager's character slots.
#include "game/characters/girl/HumanoidAnimController.h"

namespace game {

class GirlAnimController : public HumanoidAnimController {
    ENGINE_COMPONENT(GirlAnimController, HumanoidAnimController)
public:
    static constexpr int kCharacterId = 5;

    GirlAnimController() = default;

    void Start() override;
    void BuildStates() override;
    void OnGameEvent(GameEventId id, Ref<GameObject> sender, GameEventArgs* args) override;

    // How her release states let go: 1 put down, 2 throw forward, 3 throw toward -z.
    int get_ReleaseKind() const { return releaseKind_; }
    void set_ReleaseKind(int kind) { releaseKind_ = kind; }
    // Blocks her wind turn.
    bool get_ScriptFlag() const { return scriptFlag_; }
    void set_ScriptFlag(bool value) { scriptFlag_ = value; }

private:
    int releaseKind_ = 0;
    bool scriptFlag_ = false;
};

// The girl guided by her own companion AI; so far the girl's controller as it is.
class GirlVariantAnimController : public GirlAnimController {
    ENGINE_COMPONENT(GirlVariantAnimController, GirlAnimController)
public:
    GirlVariantAnimController() = default;
};

}  // namespace game
