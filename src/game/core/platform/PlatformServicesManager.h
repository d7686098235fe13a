#pragma once
// The platform services manager: owns the platform's achievements, save slot and asset bundle
// services and forwards the root's lifecycle to them, in that order. The class built depends
// on the platform (PlatformServicesFactory).
#include <memory>
#include <string>

#include "engine/object/Exception.h"
#include "game/core/ManagerBase.h"
#include "game/core/Prelude.h"

namespace game {

// An operation that a platform variant does not have.
class NotImplementedException : public Exception {
public:
    explicit NotImplementedException(const std::string& message = "The method or operation is not implemented.")
        : Exception(message) {}
    const char* TypeName() const noexcept override { return "NotImplementedException"; }
};

// The lifecycle every platform service answers; all empty here.
class PlatformService {
public:
    virtual ~PlatformService() = default;
    virtual void Init() {}
    virtual void Start() {}
    virtual void Shutdown() {}
    virtual void Update() {}
    virtual void DrawDebug() {}
};

class AchievementsBase;
class SaveSlotService;
class AssetBundleService;

class PlatformServicesManager : public ManagerBase {
public:
    PlatformServicesManager();
    ~PlatformServicesManager() override;

    // The game root's manager (any variant), or null.
    static PlatformServicesManager* Get();

    AchievementsBase* get_Achievements() const { return achievements_.get(); }
    SaveSlotService* get_SaveSlots() const { return saveSlots_.get(); }
    AssetBundleService* get_AssetBundles() const { return assetBundles_.get(); }

    // Creation and Init alternate: achievements, save slots, asset bundles.
    void OnInitialise() override;
    void OnStart() override;
    void OnShutdown() override;
    void OnUpdate() override;
    void OnDrawGui() override;

private:
    std::unique_ptr<AchievementsBase> achievements_;
    std::unique_ptr<SaveSlotService> saveSlots_;
    std::unique_ptr<AssetBundleService> assetBundles_;
};

class PlatformServicesVariantA : public PlatformServicesManager {};
class PlatformServicesVariantB : public PlatformServicesManager {};
class PlatformServicesVariantC : public PlatformServicesManager {};

// The class the platform hook builds on every platform of this system: after the services
// have started it requests the start-up load of the save slot.
class PlatformMisc : public PlatformServicesManager {
public:
    void OnStart() override;
    // False when the save slot service or its slot is missing.
    static bool LoadCurrentSlot();
};

}  // namespace game
