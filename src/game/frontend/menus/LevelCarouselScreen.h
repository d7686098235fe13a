#pragma once
// The level carousel on a menu panel: the panel tells it which level its selection shows.
// So far it keeps that level; the carousel's pictures and insight progress come with it.
#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class LevelCarouselScreen : public MonoBehaviour {
    ENGINE_COMPONENT(LevelCarouselScreen, MonoBehaviour)
public:
    void SelectLevel(int levelIndex) {
        selectedLevel_ = levelIndex;
        ++selections_;
    }
    int get_SelectedLevel() const { return selectedLevel_; }
    int get_Selections() const { return selections_; }

private:
    int selectedLevel_ = -1;
    int selections_ = 0;
};

}  // namespace game
