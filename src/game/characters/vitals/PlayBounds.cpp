#include "game/characters/vitals/PlayBounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/characters/interaction/InteractableSensor.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PlayState.h"
#include "game/core/DebugLog.h"
#include "game/state/SaveGameManager.h"

namespace game {

namespace {

// The level floor is looked for again after this many frames (zones load and unload).
constexpr int kFloorRefreshFrames = 60;

struct FloorCache {
    int frame = -1;  // none yet
    float floor = 0.0f;
};
FloorCache& floorCache() {
    static FloorCache cache;
    return cache;
}

// A collider on a body moves (by physics, or by its own code: a lift, a character, a creature),
// and may itself have fallen out of the level: only the fixed ground makes the level's floor.
bool Moves(const Collider& collider) { return bool(collider.attachedRigidbody()); }

}  // namespace

void PlayBounds::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("holdPlane", holdPlane);
    r.Field("fallMargin", fallMargin);
}

void PlayBounds::set_PlaneDepth(float depth) {
    planeDepth_ = depth;
    hasPlane_ = true;
}

float PlayBounds::LevelFloor() {
    FloorCache& cache = floorCache();
    const int frame = Time::frameCount();
    if (cache.frame >= 0 && frame >= cache.frame && frame - cache.frame < kFloorRefreshFrames) return cache.floor;
    float lowest = std::numeric_limits<float>::infinity();
    for (const Ref<Collider>& collider : Object::FindObjectsOfType<Collider>()) {
        if (!collider || !collider->enabled() || collider->isTrigger() || Moves(*collider)) continue;
        lowest = std::min(lowest, collider->bounds().min().y);
    }
    cache.frame = frame;
    cache.floor = std::isfinite(lowest) ? lowest : 0.0f;
    return cache.floor;
}

float PlayBounds::FallLimit() const { return LevelFloor() - fallMargin; }

void PlayBounds::Start() {
    motor_ = GetComponent<CharacterMotor>();
    sensor_ = GetComponent<InteractableSensor>();
    lastPosition_ = transform()->position();
    if (!hasPlane_) set_PlaneDepth(lastPosition_.z);
}

void PlayBounds::FixedUpdate() {
    KeepOnPlane();
    CheckFall();
}

void PlayBounds::KeepOnPlane() {
    Vector3 position = transform()->position();
    // Placed elsewhere at once: the place given is the plane from now on.
    if (std::fabs(position.x - lastPosition_.x) > kPlacementDistance ||
        std::fabs(position.z - lastPosition_.z) > kPlacementDistance)
        planeDepth_ = position.z;
    // Only what the motor moves is held: a character carried, attached, thrown or moved by a
    // state of its own (a swing round a post) goes where that takes it, and keeps that depth.
    // Working a level object (a post it swings round, a crate it pushes), the object decides.
    const bool levelMoves = sensor_ && sensor_->HasActiveBehaviour();
    const bool motorMoves = motor_ && motor_->isActiveAndEnabled() && !motor_->get_MovementLocked() && !levelMoves;
    if (holdPlane && motorMoves && position.z != planeDepth_) {
        position.z = planeDepth_;
        motor_->SetPosition(position);
    } else if (!holdPlane || !motorMoves) {
        planeDepth_ = position.z;
    }
    lastPosition_ = position;
}

void PlayBounds::CheckFall() {
    GameManager* game = GameManager::get_ExistingInstance();
    const bool playing = game != nullptr && game->get_State() == PlayState::Playing;
    if (!playing) {
        restartAsked_ = false;
        return;
    }
    if (restartAsked_ || transform()->position().y >= FallLimit()) return;
    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    if (!saves) return;
    restartAsked_ = true;
    DebugLog::Log(gameObject()->name() + " fell out of the level: the pair goes back to the checkpoint");
    saves->RestartFromCheckpoint();
}

}  // namespace game
