#pragma once
// The in-game interface's root component, registered with the game root and reached by type
// (GameRoot::GetManager). For now it holds only whether an insight video is shown (while it
// is, the character motors stand still) and whether the menus are disabled (the activation
// volume overlay shows only then).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class InGameUIManager : public MonoBehaviour {
    ENGINE_COMPONENT(InGameUIManager, MonoBehaviour)
public:
    InGameUIManager() = default;
    void Reflect(Reflector& r) override;

    bool get_IsInsightOpen() const { return insightOpen_; }
    void set_IsInsightOpen(bool open) { insightOpen_ = open; }
    bool get_MenuDisabled() const { return menuDisabled_; }
    void set_MenuDisabled(bool disabled) { menuDisabled_ = disabled; }

private:
    bool insightOpen_ = false;
    bool menuDisabled_ = false;
};

}  // namespace game
