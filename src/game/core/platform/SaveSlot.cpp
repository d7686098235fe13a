#include "game/core/platform/SaveSlot.h"

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "game/core/ConsolePort.h"
#include "game/core/GameRoot.h"
#include "game/core/PlayerInputPort.h"
#include "game/core/StringUtils.h"
#include "game/core/platform/HandlerStack.h"
#include "game/core/platform/PlatformFactory.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/ConsoleVariable.h"
#include "game/core/AsyncSaveWriter.h"

namespace game {

SaveSlot::SaveSlot() : store_(SaveStoreFactory::Create()), path_(AsyncSaveWriter::DefaultSavePath()) {}
SaveSlot::~SaveSlot() = default;

void SaveSlot::Update() {
    const uint32_t request = request_;
    switch (request) {
        case kSave:
            store_->Save();
            BroadcastPlatformMessage(PlatformMessage::kSavePerformed);
            request_ = kIdle;
            break;
        case kLoad:
            BroadcastPlatformMessage(PlatformMessage::kSaveLoadBegins);
            store_->Load(path_);
            BroadcastPlatformMessage(PlatformMessage::kSaveLoadPerformed);
            request_ = kIdle;
            break;
        case kClear:
            store_->DeleteAll();
            BroadcastPlatformMessage(PlatformMessage::kSaveStoreCleared);
            request_ = kIdle;
            break;
        default: break;
    }
    store_->Update();
}

bool SaveSlot::RequestSave() {
    if (get_IsBusy()) return false;
    request_ = kSave;
    return true;
}

bool SaveSlot::RequestLoad() {
    if (get_IsBusy()) return false;
    RecreateStore();
    request_ = kLoad;
    return true;
}

bool SaveSlot::RequestClear() {
    if (get_IsBusy()) return false;
    request_ = kClear;
    return true;
}

void SaveSlot::RecreateStore() {
    store_ = SaveStoreFactory::Create();
    BroadcastPlatformMessage(PlatformMessage::kSaveStoreReplaced);
}

SaveSlotService::SaveSlotService() = default;
SaveSlotService::~SaveSlotService() = default;

void SaveSlotService::Init() {
    PlatformService::Init();
    // Declared before the first load: without the variable a console would let every file pass.
    if (GameRoot::Find<ConsolePort>() != nullptr)
        formatCheck_ = std::make_unique<ConsoleVariable>(AsyncSaveWriter::kSaveCheckVariable, 1);
    slot_ = std::make_unique<SaveSlot>();
}

void SaveSlotService::Update() {
    PlatformService::Update();
    if (slot_) slot_->Update();
}

SaveSlot* SaveSlotStartup::FindCurrentSlot() {
    PlatformServicesManager* manager = PlatformServicesManager::Get();
    SaveSlotService* service = manager != nullptr ? manager->get_SaveSlots() : nullptr;
    return service != nullptr ? service->get_CurrentSlot() : nullptr;
}

std::string SaveSlotStartup::BindingsScriptPath() {
    return PlatformPaths::get_PersistentFolder() + PlatformPaths::kSeparator + PlatformPaths::GetUserBindingsFileName();
}

namespace {

bool IsJsonObjectText(const std::string& text) {
    const std::string_view trimmed = StringUtils::Trim(text);
    return !trimmed.empty() && trimmed.front() == '{' && nlohmann::json::accept(trimmed);
}

// The bytes of a desktop save made from the default file's text, or nothing when the text is
// neither a plain save text nor one the store wrote (mixed). Mixing an already mixed file would
// turn it back into plain text, which the store then reads as garbage.
std::optional<Bytes> DesktopSaveBytes(const std::string& text) {
    const std::string key = AsyncSaveWriter::get_MixKey();
    if (IsJsonObjectText(text)) return StringUtils::ToAsciiBytes(StringUtils::MixWithKey(text, key));
    if (IsJsonObjectText(StringUtils::MixWithKey(text, key))) return StringUtils::ToAsciiBytes(text);
    return std::nullopt;
}

}  // namespace

bool SaveSlotStartup::RestoreSaveFromCopy() {
    SaveSlot* slot = FindCurrentSlot();
    if (slot == nullptr) return false;
    // The bindings file is writable by the player: it is applied as binding data, never run
    // through the console, where a "quit" or "exec" line would run.
    PlayerInputPort::Get().ApplyBindingsFile(BindingsScriptPath());
    const std::string desktopPath = AsyncSaveWriter::SaveFilePath();
    const std::string defaultPath = AsyncSaveWriter::DefaultSavePath();
    if (!File::Exists(desktopPath) && File::Exists(defaultPath)) {
        try {
            const std::string text = PlatformPaths::ReadScriptText(defaultPath);
            const std::optional<Bytes> bytes = text.empty() ? std::nullopt : DesktopSaveBytes(text);
            if (!bytes) {
                BroadcastPlatformMessage(PlatformMessage::kDesktopRestoreFailed);
                return false;
            }
            File::WriteAllBytesAtomic(desktopPath, *bytes);
        } catch (const std::exception&) {
            BroadcastPlatformMessage(PlatformMessage::kDesktopRestoreFailed);
            return false;
        }
    }
    slot->set_Path(desktopPath);
    slot->RequestLoad();
    return true;
}

bool SaveSlotStartup::ReloadDefaultSave() {
    SaveSlot* slot = FindCurrentSlot();
    if (slot == nullptr) return false;
    slot->set_Path(AsyncSaveWriter::DefaultSavePath());
    slot->RequestLoad();
    return true;
}

}  // namespace game
