#pragma once
// Streaming of single zone scenes: a job loads one scene additively and holds its activation
// until the listener activates it; the queue keeps one job per zone, reports each job once
// when it is ready and forgets it. The game's own level flow loads whole levels instead.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "game/core/Callbacks.h"
#include "game/core/Prelude.h"

namespace game {


enum class SceneLoadMode : int { ByName = 0, ByBuildIndex = 1 };

class SceneLoadJob {
public:
    // Where scenes loaded by name are found.
    static constexpr const char* kScenePathPrefix = "scenes/";
    // The progress at which a held load is ready.
    static constexpr float kReadyProgress = 0.9f;

    SceneLoadJob(const SceneLoadJobHandler& listener, std::string sceneName, int zoneId, int buildIndex,
                 SceneLoadMode mode);

    // Starts the held additive load; a scene the engine does not know leaves the job without
    // a load (logged), never ready.
    void Start();
    float get_Progress() const { return operation ? operation->progress() : 0.0f; }
    bool get_IsReady() const { return operation && operation->progress() >= kReadyProgress; }
    // Raises Ready when ready; answers whether it was.
    bool NotifyIfReady();
    bool get_IsDone() const { return operation && operation->isDone(); }
    // Lets the held load activate its scene.
    void Activate();

    const std::string& get_SceneName() const { return sceneName; }
    void set_SceneName(std::string name) { sceneName = std::move(name); }
    int get_BuildIndex() const { return buildIndex; }
    int get_ZoneId() const { return zoneId; }

    std::string sceneName;
    int zoneId = -1;
    int buildIndex = -1;
    AsyncOperationPtr operation;
    SceneLoadJobHandler Ready;
    SceneLoadMode mode = SceneLoadMode::ByName;
};

class SceneLoadQueue {
public:
    SceneLoadQueue() = default;

    // False for a zone already queued, a zone the zone table lacks (by name) or another mode.
    bool RequestLoad(int zoneId, const SceneLoadJobHandler& listener, int buildIndex, SceneLoadMode mode);
    // Reports and drops the jobs that became ready; once a frame.
    void Update();
    int get_Count() const { return static_cast<int>(jobs.size()); }
    int GetZoneIdAt(int position) const;
    float GetProgressAt(int position) const;
    // The load goes on; nothing activates it.
    void RemoveJob(int zoneId) { jobs.erase(zoneId); }

    std::map<int, std::unique_ptr<SceneLoadJob>> jobs;
    std::vector<int> readyIds;

private:
    const SceneLoadJob* JobAt(int position) const;
};

}  // namespace game
