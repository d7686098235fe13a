/*
 * Loads zone scenes additively in the background with activation held back, and hands each job to
 * its listener once the load is far enough along. RequestLoad builds a job, starts it and files it
 * under its zone id. Update then polls the queued jobs, lets the ready ones call their listeners
 * and destroys those. A listener therefore has to call Activate, or copy the operation, during its
 * callback.
 */
#include "game/state/SceneLoadJob.h"

#include <iterator>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Debug.h"
#include "engine/scene/SceneManager.h"
#include "game/state/ZoneManager.h"

namespace game {

SceneLoadJob::SceneLoadJob(const SceneLoadJobHandler& listener, std::string sceneName, int zoneId, int buildIndex,
                           SceneLoadMode mode)
    : sceneName(std::move(sceneName)), zoneId(zoneId), buildIndex(buildIndex), mode(mode) {
    Ready += listener;
}

void SceneLoadJob::Start() {
    if (mode == SceneLoadMode::ByBuildIndex) {
        // With 5 levels the valid indices are 0 to 4; an index outside the range leaves operation
        // null, so get_IsReady stays false.
        if (buildIndex < 0 || buildIndex >= Application::levelCount()) {
            Debug::Log("Scene load: no scene of build index " + std::to_string(buildIndex));
            return;
        }
        operation = Application::LoadLevelAdditiveAsync(buildIndex);
    } else if (mode == SceneLoadMode::ByName) {
        // Directory and extension are dropped before the prefix goes on: "zones/Cave.scene"
        // becomes "scenes/Cave".
        const std::string path = std::string(kScenePathPrefix) + Path::GetFileNameWithoutExtension(sceneName);
        if (BuildSettings::IndexOf(path) < 0) {
            Debug::Log("Scene load: no scene " + path);
            return;
        }
        operation = Application::LoadLevelAdditiveAsync(path);
    } else {
        return;
    }
    if (operation) operation->set_allowSceneActivation(false);
}

bool SceneLoadJob::NotifyIfReady() {
    if (!get_IsReady()) return false;
    if (Ready) Ready(*this);
    return true;
}

void SceneLoadJob::Activate() {
    if (operation) operation->set_allowSceneActivation(true);
}

bool SceneLoadQueue::RequestLoad(int zoneId, const SceneLoadJobHandler& listener, int buildIndex, SceneLoadMode mode) {
    // A job whose Start found no scene is in the map too, so its zone is refused here until
    // RemoveJob is called.
    if (jobs.count(zoneId)) return false;
    std::string sceneName;
    int jobZone = zoneId;
    if (mode == SceneLoadMode::ByName) {
        ZoneManager* zones = ZoneManager::Get();
        const RecordTable::RecordPtr record = zones ? zones->get_ZoneTable().FindById(zoneId) : nullptr;
        if (!record) {
            Debug::Log("Scene load: the zone table has no zone " + std::to_string(zoneId));
            return false;
        }
        const auto* zone = dynamic_cast<const ZoneRecord*>(record.get());
        if (!zone) return false;
        sceneName = zone->Name;
        jobZone = zone->Id;
    } else if (mode != SceneLoadMode::ByBuildIndex) {
        return false;
    }
    auto job = std::make_unique<SceneLoadJob>(listener, sceneName, jobZone, buildIndex, mode);
    // Start reports nothing back, so true from this method means the job is queued, not that a
    // load is running.
    job->Start();
    jobs[zoneId] = std::move(job);
    return true;
}

void SceneLoadQueue::Update() {
    readyIds.clear();
    for (auto& entry : jobs)
        if (entry.second->NotifyIfReady()) readyIds.push_back(entry.second->get_ZoneId());
    // Erasing waits until the loop is over, because erasing an entry inside it would invalidate
    // the iterator the loop stands on.
    for (int id : readyIds) jobs.erase(id);
}

const SceneLoadJob* SceneLoadQueue::JobAt(int position) const {
    if (position < 0 || position >= get_Count()) return nullptr;
    // Positions follow ascending zone id: with zones 3, 7 and 12 queued, position 1 is zone 7.
    // They shift as jobs come and go.
    return std::next(jobs.begin(), position)->second.get();
}

int SceneLoadQueue::GetZoneIdAt(int position) const {
    const SceneLoadJob* job = JobAt(position);
    return job ? job->get_ZoneId() : -1;
}

float SceneLoadQueue::GetProgressAt(int position) const {
    const SceneLoadJob* job = JobAt(position);
    return job ? job->get_Progress() : 0.0f;
}

}  // namespace game
