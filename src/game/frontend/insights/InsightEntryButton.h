#pragma once
// The insight entry of a menu: activating it downloads or plays its video. So far the
// activation is counted; the download and the playback come with the insight menus.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class InsightEntryButton : public MonoBehaviour {
    ENGINE_COMPONENT(InsightEntryButton, MonoBehaviour)
public:
    void OnClick() { ++clicks_; }
    int get_Clicks() const { return clicks_; }

private:
    int clicks_ = 0;
};

}  // namespace game
