#pragma once
// MenuScreenToggle shows or hides one menu screen on request, playing a sound when it shows it;
// a request that matches the screen's state does nothing.
#include <string>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuScreenBase;

class MenuScreenToggle : public MonoBehaviour {
    ENGINE_COMPONENT(MenuScreenToggle, MonoBehaviour)
public:
    static constexpr const char* kDefaultShowSound = "ui_screen_show";

    void Reflect(Reflector& r) override;
    void SetVisible(bool show);

    Ref<MenuScreenBase> screen;
    std::string showSound = kDefaultShowSound;

protected:
    // The screen must be assigned.
    void Awake() override;
};

}  // namespace game
