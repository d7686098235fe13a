#pragma once
// Keeps engine objects under unique names for objects that share generated assets.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class NamedObjectRegistry : public ManagerBase {
public:
    NamedObjectRegistry() = default;
};

}  // namespace game
