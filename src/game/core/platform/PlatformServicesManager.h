#pragma once
// The platform services manager: owns the platform's achievements, save slot and asset bundle
// services and forwards the root's lifecycle to them. The class built depends on the platform.
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

class PlatformServicesManager : public ManagerBase {
public:
    PlatformServicesManager() = default;
};

class PlatformServicesVariantA : public PlatformServicesManager {};
class PlatformServicesVariantB : public PlatformServicesManager {};
class PlatformServicesVariantC : public PlatformServicesManager {};
// The class the platform hook builds on every platform of this system.
class PlatformMisc : public PlatformServicesManager {};

}  // namespace game
