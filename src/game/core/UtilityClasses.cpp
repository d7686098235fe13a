/*
 * Each operation throws NotImplementedException at once, so a call never returns normally.
 */
#include "game/core/UtilityClasses.h"

#include <limits>

#include "game/core/platform/PlatformServicesManager.h"

namespace game {

void ThrowingStub::OperationA() { throw NotImplementedException(); }
void ThrowingStub::OperationB() { throw NotImplementedException(); }
void ThrowingStub::OperationC() { throw NotImplementedException(); }

}  // namespace game
