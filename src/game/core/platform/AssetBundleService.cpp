/*
 * Keeps a table of downloadable bundles and works through at most one pending request, either a
 * download or an unload. Request checks the id and fills the pending slot; Update then steps that
 * request once per call until it says it has finished. A download puts its bytes into the map of
 * loaded bundles, and an unload takes them out again; both then report through their callback. The
 * variants at the end differ in whether they read the table and in how they answer the platform
 * operations.
 */
#include "game/core/platform/AssetBundleService.h"

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Http.h"
#include "engine/io/JSONObject.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "game/core/platform/PlatformPaths.h"

namespace game {

namespace {

// Log lines of the service write nothing; download errors go to the engine's error log.
void Log(const std::string& /*line*/) {}

// One shared static object, so that FindRecord can return a reference even when nothing matches.
// Request recognises it by its id of 0.
const AssetBundleRecord& EmptyRecord() {
    static const AssetBundleRecord empty;
    return empty;
}

void Report(const AssetBundleCallback& callback, bool ok) {
    if (callback) callback(ok);
}

}  // namespace

void LoadedAssetBundle::Unload(bool /*unloadAllLoadedObjects*/) {
    // Nothing is made from the bytes yet, so both forms drop only the bytes.
    bytes_.clear();
    // clear() alone keeps the vector's capacity; this asks for the memory itself to be given back.
    bytes_.shrink_to_fit();
    unloaded_ = true;
}

std::string AssetBundleService::DefaultTablePath() { return PlatformPaths::GetStorageFolder(); }

std::string AssetBundleService::DefaultLocationPrefix() { return PlatformPaths::GetStorageLocationPrefix(); }

AssetBundleService::AssetBundleService() : AssetBundleService(DefaultTablePath(), DefaultLocationPrefix()) {}

AssetBundleService::AssetBundleService(const std::string& tablePath, const std::string& locationPrefix)
    : tablePath_(tablePath), locationPrefix_(locationPrefix) {}

AssetBundleService::~AssetBundleService() = default;

// Called from the variants' constructors, not from the base constructor, where the virtual call
// would still reach the base LoadTable.
void AssetBundleService::ReadTable() { LoadTable(tablePath_); }

void AssetBundleService::LoadTable(const std::string& path) {
    std::string text;
    try {
        text = File::ReadAllText(path);
    } catch (const std::exception& e) {
        Log(std::string("asset bundle table unreadable: ") + e.what());
    }
    // Cleared before the early returns, so an unreadable, empty or malformed file leaves an empty
    // table and not the previous one.
    records_.clear();
    if (text.empty()) return;
    std::unique_ptr<JSONObject> root;
    if (!JSONObject::TryParse(text, root) || !root) return;
    // Sized up front so that record i always belongs to entry i of the file; an entry that throws
    // keeps its slot and does not shift the later ones.
    records_.resize(root->list.size());
    for (size_t i = 0; i < root->list.size(); ++i) {
        try {
            AssetBundleRecord::ReadJson(records_[i], *root->list[i]);
        } catch (const std::exception& e) {
            AssetBundleRecord& record = records_[i];
            Debug::LogError("asset bundle table " + path + ": entry " + std::to_string(i) + " (id " +
                            std::to_string(record.id) + ", file '" + record.name + "'): " + e.what());
        }
    }
}

void AssetBundleService::Update() {
    PlatformService::Update();
    if (!pending_) return;
    // The request is held outside pending_ while it steps, so that a callback that makes a new
    // request replaces it without destroying the running step.
    std::unique_ptr<AssetBundleRequest> running = std::move(pending_);
    const bool finished = running->Step(*this);
    // An unfinished request goes back only if the slot is still empty. During a callback the slot
    // is empty too, so a Request made there is kept and starts with the next Update.
    if (!finished && !pending_) pending_ = std::move(running);
}

const AssetBundleRecord& AssetBundleService::GetRecord(int index) const {
    if (index < 0 || index >= get_RecordCount())
        throw IndexOutOfRangeException("asset bundle record " + std::to_string(index));
    return records_[static_cast<size_t>(index)];
}

// The map key is the id as unsigned, so -1 is looked up as 4294967295. Storing, finding and taking
// use the same cast and therefore agree.
bool AssetBundleService::IsLoaded(int id) const { return loaded_.count(static_cast<uint32_t>(id)) != 0; }

LoadedAssetBundle* AssetBundleService::GetLoaded(int id) const {
    const auto it = loaded_.find(static_cast<uint32_t>(id));
    return it == loaded_.end() ? nullptr : it->second.get();
}

// Searches in table order, so the first of several entries with the same id wins. Negative ids
// never match, even if the table holds one.
const AssetBundleRecord& AssetBundleService::FindRecord(int id) const {
    if (id < 0) return EmptyRecord();
    for (const AssetBundleRecord& record : records_)
        if (record.id == id) return record;
    return EmptyRecord();
}

bool AssetBundleService::Request(int id, bool load, AssetBundleCallback callback) {
    if (!load) {
        // The id is not checked here; an unload of something that is not loaded is accepted and
        // reports false when it runs.
        pending_ = std::make_unique<AssetBundleUnload>(id, std::move(callback));
        return true;
    }
    const AssetBundleRecord& record = FindRecord(id);
    // A refusal returns before pending_ is touched, so a request already running goes on, and the
    // refused callback is not called.
    if (record.id == 0) return false;
    std::string url = locationPrefix_;
    // Exactly one separator is ensured: "data" and "data/" both give "data/x.bin" for the name
    // "x.bin". An empty prefix leaves the bare name.
    if (!url.empty() && url.back() != '/') url += '/';
    url += record.name;
    // The size limit is passed on now, so a later set_MaxBundleBytes affects only requests made
    // after it.
    pending_ = std::make_unique<AssetBundleDownload>(url, id, std::move(callback), record.values, maxBundleBytes_);
    return true;
}

void AssetBundleService::StoreLoaded(int id, std::unique_ptr<LoadedAssetBundle> bundle) {
    // A bundle already stored under the id is destroyed here, which invalidates pointers that
    // GetLoaded returned for it.
    loaded_[static_cast<uint32_t>(id)] = std::move(bundle);
}

// Moves ownership to the caller and erases the entry, so the id counts as not loaded from here on.
std::unique_ptr<LoadedAssetBundle> AssetBundleService::TakeLoaded(int id) {
    const auto it = loaded_.find(static_cast<uint32_t>(id));
    if (it == loaded_.end()) return nullptr;
    std::unique_ptr<LoadedAssetBundle> bundle = std::move(it->second);
    loaded_.erase(it);
    return bundle;
}

AssetBundleDownload::AssetBundleDownload(std::string url, int id, AssetBundleCallback callback,
                                         std::vector<std::string> names, uint64_t maxBytes)
    : url_(std::move(url)), id_(id), callback_(std::move(callback)), names_(std::move(names)), maxBytes_(maxBytes) {}

AssetBundleDownload::~AssetBundleDownload() = default;

// The first step only creates the web request; later steps poll it. If creating it throws, the
// request ends in that first step with a false callback.
bool AssetBundleDownload::Step(AssetBundleService& service) {
    if (!request_) {
        try {
            engine::HttpRequestData data;
            data.url = url_;
            data.maxBytes = maxBytes_;
            request_ = std::make_unique<WWW>(std::move(data));
        } catch (const std::exception& e) {
            Debug::LogError(std::string("asset bundle download failed to start: ") + e.what());
            Report(callback_, false);
            return true;
        }
        return false;
    }
    // Reading the result before the transfer has ended would see neither data nor error.
    if (!request_->isDone()) return false;
    const std::string error = request_->error();
    if (!error.empty()) {
        Debug::LogError("asset bundle download failed: " + url_ + ": " + error);
        Report(callback_, false);
        return true;
    }
    // Stored before the callback runs, so the callback can already fetch the bundle with
    // GetLoaded.
    service.StoreLoaded(id_, std::make_unique<LoadedAssetBundle>(id_, request_->bytes(), names_));
    Report(callback_, true);
    return true;
}

AssetBundleUnload::AssetBundleUnload(int id, AssetBundleCallback callback) : id_(id), callback_(std::move(callback)) {}

bool AssetBundleUnload::Step(AssetBundleService& service) {
    // The post-increment makes the first call see 0 and wait; the second sees 1 and does the work.
    if (step_++ == 0) return false;  // one frame passes first
    std::unique_ptr<LoadedAssetBundle> bundle = service.TakeLoaded(id_);
    if (!bundle) {
        Report(callback_, false);  // nothing was loaded under the id
        return true;
    }
    bundle->Unload(true);
    Report(callback_, true);
    return true;
}

// ReadTable is not called, so the record list stays empty and each load request is refused.
AssetBundleServiceStub::AssetBundleServiceStub() = default;

bool AssetBundleServiceStub::PlatformQueryA() {
    Log("asset bundle query A");
    return false;
}
bool AssetBundleServiceStub::PlatformQueryB() {
    Log("asset bundle query B");
    return false;
}
void AssetBundleServiceStub::PlatformOperationA(int, int, PlatformCallbackA callback) {
    Log("asset bundle operation A");
    // The callback runs before this method returns, so callers must be ready for an immediate
    // answer.
    if (callback) callback(false);
}
void AssetBundleServiceStub::PlatformOperationB(int, int, PlatformCallbackB callback) {
    Log("asset bundle operation B");
    if (callback) callback(false);
}

AssetBundleServiceVariantA::AssetBundleServiceVariantA() { ReadTable(); }
AssetBundleServiceVariantA::AssetBundleServiceVariantA(const std::string& tablePath, const std::string& locationPrefix)
    : AssetBundleService(tablePath, locationPrefix) {
    ReadTable();
}
bool AssetBundleServiceVariantA::PlatformQueryA() { return false; }
bool AssetBundleServiceVariantA::PlatformQueryB() { return false; }
void AssetBundleServiceVariantA::PlatformOperationA(int, int, PlatformCallbackA callback) {
    if (callback) callback(false);
}
void AssetBundleServiceVariantA::PlatformOperationB(int, int, PlatformCallbackB callback) {
    if (callback) callback(false);
}

// The table is read as in variant A, so downloads and unloads work; only the four platform
// operations throw.
AssetBundleServiceVariantB::AssetBundleServiceVariantB() { ReadTable(); }
bool AssetBundleServiceVariantB::PlatformQueryA() { throw NotImplementedException(); }
bool AssetBundleServiceVariantB::PlatformQueryB() { throw NotImplementedException(); }
void AssetBundleServiceVariantB::PlatformOperationA(int, int, PlatformCallbackA) { throw NotImplementedException(); }
void AssetBundleServiceVariantB::PlatformOperationB(int, int, PlatformCallbackB) { throw NotImplementedException(); }

}  // namespace game
