#include "game/input/touch/TouchPlatformOnly.h"

#include "engine/io/Application.h"
#include "engine/object/GameObject.h"

namespace game {

void TouchPlatformOnly::Awake() {
    if (!Application::isMobilePlatform()) gameObject()->SetActive(false);
}

}  // namespace game
