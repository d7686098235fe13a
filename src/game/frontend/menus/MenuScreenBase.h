#pragma once
// A menu screen: shown and hidden as a whole. So far the switch itself; the canvas-group
// transition of an animated change comes with the menus (an animated request is remembered).
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuScreenBase : public MonoBehaviour {
    ENGINE_COMPONENT(MenuScreenBase, MonoBehaviour)
public:
    virtual void Show(bool animated);
    virtual void Hide(bool animated);
    bool get_LastAnimated() const { return lastAnimated_; }
    int get_ShowCount() const { return showCount_; }

private:
    bool lastAnimated_ = false;
    int showCount_ = 0;
};

}  // namespace game
