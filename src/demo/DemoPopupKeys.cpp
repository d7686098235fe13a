#include "demo/DemoPopupKeys.h"

#include "game/core/GameManager.h"
#include "game/input/InputWrapper.h"

namespace game {

void DemoPopupKeys::Update() {
    // Through the wrapper, so that typing into the developer console asks nothing.
    if (!InputWrapper::GetKeyDown(kTitleKey, false) || !GameManager::get_HasInstance()) return;
    GameManager::get_ExistingInstance()->OpenMainMenuState();
}

}  // namespace game
