#pragma once
// A hint label of the in-game interface shown only in play: while the game runs (not on the title
// or under a menu) and a player's controller is there. Each time it comes into view, or the
// player's controller changes while it shows, its text is taken again from its key with the
// prompt tokens replaced by that controller's keys, so it never shows a token unreplaced.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "kits/widgets/UILabel.h"

namespace game {

class InputController;

class InPlayHint : public MonoBehaviour {
    ENGINE_COMPONENT(InPlayHint, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    bool get_Shown() const { return shown_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(bool show);

    bool shown_ = true;
    const InputController* controller_ = nullptr;
};

}  // namespace game
