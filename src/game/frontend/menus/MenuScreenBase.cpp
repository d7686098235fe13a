/*
 * Shows and hides a screen by activating its object, noting the animation request first and
 * counting only shows.
 */
#include "game/frontend/menus/MenuScreenBase.h"

#include "engine/object/GameObject.h"

namespace game {

void MenuScreenBase::Show(bool animated) {
    lastAnimated_ = animated;
    ++showCount_;
    gameObject()->SetActive(true);
}

void MenuScreenBase::Hide(bool animated) {
    lastAnimated_ = animated;
    gameObject()->SetActive(false);
}

}  // namespace game
