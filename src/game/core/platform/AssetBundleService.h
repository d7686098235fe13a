#pragma once
// Downloadable asset bundles: a table of bundles read from a JSON file, one download at a time
// by id through the engine's web request, the loaded bundles kept by id until unloaded.
//
// Each request takes two service updates at least: the first starts it, a later one finishes
// it once the web request is done. Every request that is accepted ends in exactly one call of
// its callback (true or false), unless a newer request replaces it first.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Encoding.h"
#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"
#include "game/core/platform/KeyedStringListRecord.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace engine {
class JSONObject;
class WWW;
}  // namespace engine

namespace game {

// One table entry: the bundle's id, its file name (the record's name) and its asset names (the
// record's values).
using AssetBundleRecord = KeyedStringListRecord;

// A downloaded bundle: its bytes and the asset names the table gives for it.
class LoadedAssetBundle {
public:
    LoadedAssetBundle(int id, Bytes bytes, std::vector<std::string> names)
        : id_(id), bytes_(std::move(bytes)), names_(std::move(names)) {}
    int get_Id() const { return id_; }
    const Bytes& get_Bytes() const { return bytes_; }
    const std::vector<std::string>& GetAllAssetNames() const { return names_; }
    bool get_IsUnloaded() const { return unloaded_; }
    // Drops the bytes; with unloadAllLoadedObjects also what was made from them.
    void Unload(bool unloadAllLoadedObjects);

private:
    int id_;
    Bytes bytes_;
    std::vector<std::string> names_;
    bool unloaded_ = false;
};

class AssetBundleService;

// One running request; the service steps it once per update.
class AssetBundleRequest {
public:
    virtual ~AssetBundleRequest() = default;
    // One step; answers true when the request has finished.
    virtual bool Step(AssetBundleService& service) = 0;
};

class AssetBundleService : public PlatformService {
public:
    // Reads the table at the storage folder and downloads from the storage location.
    AssetBundleService();
    // Explicit table file and download location (a URL prefix ending in a separator or not).
    AssetBundleService(const std::string& tablePath, const std::string& locationPrefix);
    ~AssetBundleService() override;

    // Advances the pending request by one step.
    void Update() override;

    int get_RecordCount() const { return static_cast<int>(records_.size()); }
    // index in 0..count-1; anything else throws IndexOutOfRangeException.
    const AssetBundleRecord& GetRecord(int index) const;
    bool IsLoaded(int id) const;
    // The loaded bundle of an id, or null.
    LoadedAssetBundle* GetLoaded(int id) const;
    bool get_HasPending() const { return pending_ != nullptr; }

    // Replaces the pending request (an unfinished one is dropped without its callback). A load
    // for an id the table lacks, or for id 0, is refused: false, and nothing else happens.
    bool Request(int id, bool load, AssetBundleCallback callback);
    // The first record with the id; the empty record (id 0) when none has it.
    const AssetBundleRecord& FindRecord(int id) const;

    // The platform operations of the variants (nothing in the game calls them).
    virtual bool PlatformQueryA() = 0;
    virtual bool PlatformQueryB() = 0;
    virtual void PlatformOperationA(int first, int second, PlatformCallbackA callback) = 0;
    virtual void PlatformOperationB(int first, int second, PlatformCallbackB callback) = 0;

    // Used by the requests.
    void StoreLoaded(int id, std::unique_ptr<LoadedAssetBundle> bundle);
    std::unique_ptr<LoadedAssetBundle> TakeLoaded(int id);
    const std::string& get_LocationPrefix() const { return locationPrefix_; }
    // A bundle's body is held in memory: a larger answer fails its download.
    static constexpr uint64_t kMaxBundleBytes = uint64_t(256) << 20;
    uint64_t get_MaxBundleBytes() const { return maxBundleBytes_; }
    void set_MaxBundleBytes(uint64_t bytes) { maxBundleBytes_ = bytes; }

    static std::string DefaultTablePath();
    static std::string DefaultLocationPrefix();

protected:
    // The table load; a variant may read nothing. An entry that cannot be read is logged as an
    // error naming it and keeps what was read of it; the others load.
    virtual void LoadTable(const std::string& path);
    // Runs the table load after construction, so that a variant's override applies.
    void ReadTable();

private:
    std::string tablePath_;
    std::string locationPrefix_;
    std::vector<AssetBundleRecord> records_;
    std::map<uint32_t, std::unique_ptr<LoadedAssetBundle>> loaded_;
    std::unique_ptr<AssetBundleRequest> pending_;
    uint64_t maxBundleBytes_ = kMaxBundleBytes;
};

// Downloads a bundle's file and stores it under the id.
class AssetBundleDownload : public AssetBundleRequest {
public:
    AssetBundleDownload(std::string url, int id, AssetBundleCallback callback, std::vector<std::string> names,
                        uint64_t maxBytes = AssetBundleService::kMaxBundleBytes);
    ~AssetBundleDownload() override;
    bool Step(AssetBundleService& service) override;
    const std::string& get_Url() const { return url_; }

private:
    std::string url_;
    int id_;
    AssetBundleCallback callback_;
    std::vector<std::string> names_;
    uint64_t maxBytes_;
    std::unique_ptr<WWW> request_;
};

// Unloads the bundle stored under the id; false when none is.
class AssetBundleUnload : public AssetBundleRequest {
public:
    AssetBundleUnload(int id, AssetBundleCallback callback);
    bool Step(AssetBundleService& service) override;

private:
    int id_;
    AssetBundleCallback callback_;
    int step_ = 0;
};

// Built by the platform hook: no table, and every platform operation answers false.
class AssetBundleServiceStub : public AssetBundleService {
public:
    AssetBundleServiceStub();
    bool PlatformQueryA() override;
    bool PlatformQueryB() override;
    void PlatformOperationA(int, int, PlatformCallbackA callback) override;
    void PlatformOperationB(int, int, PlatformCallbackB callback) override;

protected:
    void LoadTable(const std::string&) override {}
};

// The table's variant for editors and desktop players: reads the table; operations as the stub.
class AssetBundleServiceVariantA : public AssetBundleService {
public:
    AssetBundleServiceVariantA();
    AssetBundleServiceVariantA(const std::string& tablePath, const std::string& locationPrefix);
    bool PlatformQueryA() override;
    bool PlatformQueryB() override;
    void PlatformOperationA(int, int, PlatformCallbackA callback) override;
    void PlatformOperationB(int, int, PlatformCallbackB callback) override;
};

// Platforms without the operations: each throws NotImplementedException.
class AssetBundleServiceVariantB : public AssetBundleService {
public:
    AssetBundleServiceVariantB();
    bool PlatformQueryA() override;
    bool PlatformQueryB() override;
    void PlatformOperationA(int, int, PlatformCallbackA) override;
    void PlatformOperationB(int, int, PlatformCallbackB) override;
};

class AssetBundleServiceVariantC : public AssetBundleServiceVariantB {};

}  // namespace game
