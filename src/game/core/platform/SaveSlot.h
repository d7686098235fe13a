#pragma once
// The game's one save slot: a key/value store bound to a file path. The slot decides which file
// the store uses and when it loads, saves or clears, one request per frame, and announces each
// step as a platform message (12 new store, 5 and 6 load, 8 save, 13 clear).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "game/core/Prelude.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

class AsyncSaveWriter;
class ConsoleVariable;

class SaveSlot {
public:
    enum Request : uint32_t { kIdle = 0, kSave = 1, kLoad = 3, kClear = 5 };

    SaveSlot();
    virtual ~SaveSlot();

    // Runs the pending request, then the store's own per-frame update.
    virtual void Update();
    // Each answers false and changes nothing while a request is pending.
    virtual bool RequestSave();
    // Replaces the store at once (message 12), then loads the path on the next update.
    virtual bool RequestLoad();
    virtual bool RequestClear();

    AsyncSaveWriter* get_Store() const { return store_.get(); }
    bool get_IsBusy() const { return request_ != kIdle; }
    uint32_t get_Request() const { return request_; }
    const std::string& get_Path() const { return path_; }
    void set_Path(const std::string& path) { path_ = path; }
    void ResetRequest() { request_ = kIdle; }
    void RecreateStore();

private:
    std::unique_ptr<AsyncSaveWriter> store_;
    std::string path_;
    uint32_t request_ = kIdle;
};

class ISaveSlotProvider {
public:
    virtual ~ISaveSlotProvider() = default;
    virtual SaveSlot* get_CurrentSlot() const = 0;
};

class SaveSlotService : public PlatformService, public ISaveSlotProvider {
public:
    SaveSlotService();
    ~SaveSlotService() override;
    void Init() override;
    void Update() override;
    SaveSlot* get_CurrentSlot() const override { return slot_.get(); }

private:
    std::unique_ptr<SaveSlot> slot_;
    // The store's format check, on unless a developer turns it off.
    std::unique_ptr<ConsoleVariable> formatCheck_;
};

// The start-up routines that point the slot at a file and load it.
class SaveSlotStartup {
public:
    // The current slot of the game root's services, or null.
    static SaveSlot* FindCurrentSlot();
    // Desktop: applies the bindings file (as binding data, through the input wrapper's one
    // reader), fills a missing desktop save once from the default save (mixing it only when
    // it is plain text), then loads the desktop save. False, with message 7, when the copy
    // fails; false without a message when there is no slot.
    static bool RestoreSaveFromCopy();
    // Console switch on: loads the default save file.
    static bool ReloadDefaultSave();
    static std::string BindingsScriptPath();
};

}  // namespace game
