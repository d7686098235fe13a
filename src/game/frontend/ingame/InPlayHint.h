#pragma once
// A hint label of the in-game interface shown only in play: while the game runs (not on the title
// or under a menu) and a player's controller is there. Each time it comes into view, or the
// player's controller changes while it shows, its text is taken again from its key with the
// prompt tokens replaced by that controller's keys, so it never shows a token unreplaced.
// With `withoutController` it shows in play while no player's controller is there instead: the
// hint that says how to join, for a player who came in with the mouse alone.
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

    bool withoutController = false;

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(bool show);

    bool shown_ = true;
    const InputController* controller_ = nullptr;
};

// A button of the in-game interface for the pointer: shown only in play, its click pauses the game,
// which opens the pause menu, as the pause key does. So a player with the mouse alone reaches the
// pause menu, and its Resume brings them back. Its widgets (the object's and its children's) are
// shown and hidden with it.
class InPlayMenuButton : public MonoBehaviour {
    ENGINE_COMPONENT(InPlayMenuButton, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // The click: pauses play (nothing outside play).
    void Open();
    bool get_Shown() const { return shown_; }

protected:
    void Start() override;
    void Update() override;

private:
    void Apply(bool show);
    bool shown_ = true;
};

}  // namespace game
