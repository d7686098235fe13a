/*
 * Builds the platform's service objects, passes the root's lifecycle calls on to them and queues
 * the first save load. The two factories may answer null, so calls on what they create are
 * guarded. PlatformMisc adds the load request once the base start has run; the reading itself
 * happens in a later OnUpdate, when the slot service carries out its pending request.
 */
#include "game/core/platform/PlatformServicesManager.h"

#include "game/core/GameRoot.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/AssetBundleService.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/SaveSlot.h"

namespace game {

PlatformServicesManager::PlatformServicesManager() = default;
// Defined here, where the included headers complete the service types that the class header only
// forward-declares; unique_ptr needs complete types to delete them.
PlatformServicesManager::~PlatformServicesManager() = default;

PlatformServicesManager* PlatformServicesManager::Get() {
    return GameRoot::Find<PlatformServicesManager>();
}

void PlatformServicesManager::OnInitialise() {
    ManagerBase::OnInitialise();
    achievements_ = AchievementsFactory::Create();
    if (achievements_) achievements_->Init();
    saveSlots_ = std::make_unique<SaveSlotService>();
    saveSlots_->Init();
    assetBundles_ = AssetBundleServiceFactory::Create();
    if (assetBundles_) assetBundles_->Init();
}

void PlatformServicesManager::OnStart() {
    ManagerBase::OnStart();
    if (achievements_) achievements_->Start();
    if (saveSlots_) saveSlots_->Start();
    if (assetBundles_) assetBundles_->Start();
}

void PlatformServicesManager::OnShutdown() {
    ManagerBase::OnShutdown();
    if (achievements_) achievements_->Shutdown();
    if (saveSlots_) saveSlots_->Shutdown();
    if (assetBundles_) assetBundles_->Shutdown();
}

void PlatformServicesManager::OnUpdate() {
    ManagerBase::OnUpdate();
    if (achievements_) achievements_->Update();
    if (saveSlots_) saveSlots_->Update();
    if (assetBundles_) assetBundles_->Update();
}

void PlatformServicesManager::OnDrawGui() { ManagerBase::OnDrawGui(); }

void PlatformMisc::OnStart() {
    PlatformServicesManager::OnStart();
    LoadCurrentSlot();
}

bool PlatformMisc::LoadCurrentSlot() {
    PlatformServicesManager* manager = PlatformServicesManager::Get();
    SaveSlotService* service = manager != nullptr ? manager->get_SaveSlots() : nullptr;
    if (service == nullptr) return false;
    SaveSlot* slot = service->get_CurrentSlot();
    if (slot == nullptr) return false;
    // RequestLoad replaces the store at once but only queues the reading, so true means that a
    // slot was found, not that its data is loaded.
    slot->RequestLoad();
    return true;
}

}  // namespace game
