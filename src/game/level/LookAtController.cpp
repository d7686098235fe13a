#include "game/level/LookAtController.h"

namespace game {

void LookAtController::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("lookFlag", lookFlag);
    r.Field("lookTarget", lookTarget);
}

void LookAtController::SetLookActive(bool active) {
    if (active) {
        lookFlag = savedLookFlag_;
        return;
    }
    if (lookFlag) savedLookFlag_ = true;
    lookFlag = false;
}

}  // namespace game
