/*
 * Runs a weighted spawner from two timers, both polled in Update: one for the interval between
 * picks, one for the repeats of a burst. Trigger entries and exits switch it on and off through
 * SetActive, which also pauses and resumes the interval. SpawnOne picks an entry and records the
 * burst that Update then continues; SpawnEntry skips the pick. Both end in Spawn, which places,
 * parents, lists and announces the object. Instantiating and announcing can run code that destroys
 * the spawner, so callers that go on to use members hold a reference to it and test it first.
 */
#include "game/level/props/WeightedRandomSpawner.h"

#include <algorithm>

#include "engine/io/Device.h"
#include "engine/math/Random.h"
#include "engine/object/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/motor/PhysicsLayerMasks.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/EventManager.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/level/paths/PathConstraint.h"
#include "game/level/props/SpawnedCritter.h"

namespace game {

void WeightedRandomSpawner::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("placement", placement);
    r.Field("alwaysActive", alwaysActive);
    r.Field("interval", interval);
    r.Field("alternateInterval", alternateInterval);
    r.Field("jitter", jitter);
    r.Field("maximumAlive", maximumAlive);
    r.Field("maximumTotal", maximumTotal);
    r.Field("screenMargin", screenMargin);
    r.Field("destroySpawnedOnNotify", destroySpawnedOnNotify);
    r.Field("burst", burst);
    r.Field("burstMinimum", burstMinimum);
    r.Field("burstMaximum", burstMaximum);
    r.Field("burstInterval", burstInterval);
    r.Field("entries", entries);
    r.Field("pathLink", pathLink);
}

void WeightedRandomSpawner::ResetDefaults() {
    TriggerBase::ResetDefaults();
    shape = kBox;
    trackOccupants = true;
    gizmoColor = Color(0.1f, 0.35f, 0.1f, 0.65f);
}

void WeightedRandomSpawner::Awake() {
    TriggerBase::Awake();
    spawned_.clear();
    spawnTimer_ = GameTimer();
    burstTimer_ = GameTimer();
    currentInterval_ = 0.0f;
    // Has to precede SetActive below, which may already schedule an interval.
    if (alternateInterval == 0.0f) alternateInterval = interval;
    totalWeight_ = 0.0f;
    for (const WeightedSpawnEntry& e : entries) totalWeight_ += e.weight;
    SetActive(alwaysActive);
    totalSpawned_ = 0;
    exhausted_ = false;
    pausedElapsed_ = -1.0f;
    character_ = nullptr;
}

void WeightedRandomSpawner::SetActive(bool active) {
    active_ = active;
    if (active) {
        alternate_ = false;
        // A further character entering while the interval runs does not restart it.
        if (!spawnTimer_.IsRunning()) ScheduleNext();
    } else if (spawnTimer_.IsRunning()) {
        // Only a running interval is paused: a second switch-off keeps what the first kept.
        pausedElapsed_ = spawnTimer_.get_Elapsed();
        spawnTimer_.Stop();
    }
}

void WeightedRandomSpawner::ScheduleNext() {
    // Only the elapsed time is restored and currentInterval_ stays as it was: an interval of 5
    // left after 3 seconds has 2 to go. The value -1 means nothing is stored.
    if (pausedElapsed_ > 0.0f) {
        // Coming back finishes the interval that was running when the character left.
        spawnTimer_.StartElapsed(pausedElapsed_);
        pausedElapsed_ = -1.0f;
        return;
    }
    currentInterval_ = (alternate_ ? alternateInterval : interval) + 2.0f * Random::value() * jitter - 1.0f;
    spawnTimer_.Start();
    pausedElapsed_ = -1.0f;
}

void WeightedRandomSpawner::Update() {
    const Ref<WeightedRandomSpawner> self(this);
    TriggerBase::Update();
    if (!self || !active_ || exhausted_) return;
    // A burst step takes precedence over the interval: the return below leaves the spawn timer to
    // a later frame, so the two never spawn in the same Update.
    if (burst && burstTimer_.HasElapsed(burstInterval)) {
        if (static_cast<int>(spawned_.size()) < maximumAlive && burstCount_ < burstTarget_ && burstEntry_ >= 0 &&
            burstEntry_ < get_EntryCount()) {
            // A copy: the announcement may reach code that edits the entries.
            const WeightedSpawnEntry entry = entries[size_t(burstEntry_)];
            Spawn(entry);
            if (!self) return;
            ++burstCount_;
            burstTimer_.Start();
        } else {
            // Reaching the alive cap ends the burst for good rather than postponing it; the rest
            // of its repeats are dropped.
            burstTimer_.Stop();
        }
        return;
    }
    if (spawnTimer_.HasElapsed(currentInterval_)) {
        SpawnOne();
        if (!self) return;
        ScheduleNext();
        // The first object of a burst comes with the pick itself, so a burst of 3 spaced 0.5 apart
        // needs 2 * 0.5 = 1 second. A shorter interval lets the next pick overwrite the burst
        // fields before the repeats are done.
        if (currentInterval_ < burstInterval * static_cast<float>(burstTarget_ - 1))
            Debug::LogWarning("spawner interval shorter than its burst", Ref<Object>(this));
    }
}

void WeightedRandomSpawner::OnAcceptedEnter(const Ref<Collider>& collider) {
    if (alwaysActive) return;
    SetActive(true);
    // The first character in decides the facing used for off-screen placement, and stays the
    // reference until the volume is empty.
    if (!character_ && collider) character_ = collider->gameObject();
}

void WeightedRandomSpawner::OnAcceptedExit(const Ref<Collider>& /*collider*/) {
    if (alwaysActive || OccupantCount() > 0) return;
    SetActive(false);
    character_ = nullptr;
}

void WeightedRandomSpawner::OnDisable() {
    if (destroySpawnedOnNotify) DestroyAllSpawned();
    TriggerBase::OnDisable();
}

std::string WeightedRandomSpawner::GetEntryName(int index) const {
    if (index < 0 || index >= get_EntryCount() || !entries[size_t(index)].prefab) return kNoEntryName;
    return entries[size_t(index)].prefab->name();
}

// Goes straight to Spawn, without the weight pick and without starting a burst.
void WeightedRandomSpawner::SpawnEntry(int index) {
    if (index >= 0 && index < get_EntryCount()) {
        const WeightedSpawnEntry entry = entries[size_t(index)];
        Spawn(entry);
    }
}

void WeightedRandomSpawner::SpawnOne() {
    if (clearing_ || static_cast<int>(spawned_.size()) >= maximumAlive) return;
    // Summed afresh for each pick, so entries edited since Awake count with their present weights.
    totalWeight_ = 0.0f;
    for (const WeightedSpawnEntry& e : entries) totalWeight_ += e.weight;
    const float pick = Random::value() * totalWeight_;
    float sum = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
        sum += entries[i].weight;
        // Walks the running sum until it passes the pick. With weights 1 and 3 the total is 4: a
        // pick of 0.5 takes the first entry, a pick of 2 fails against 1 and takes the second
        // against 4. The strict comparison means an entry of weight 0 is not chosen.
        if (pick < sum) {
            const WeightedSpawnEntry entry = entries[i];
            // The burst is set up before Spawn, because the spawner may no longer exist once Spawn
            // returns. The count starts at 1 for the object about to be made.
            if (burst) {
                burstEntry_ = static_cast<int>(i);
                burstCount_ = 1;
                burstTarget_ = Random::Range(burstMinimum, burstMaximum + 1);
                burstTimer_.Start();
            }
            Spawn(entry);
            return;
        }
    }
}

bool WeightedRandomSpawner::PlaceOffScreen(const WeightedSpawnEntry& entry, Vector3& position) const {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return true;
    // Without a character, or without an animation on it, the right edge is used.
    bool side = true;
    if (character_)
        if (const Ref<BasicAnimation> animation = character_->GetComponent<BasicAnimation>())
            side = animation->IsFacingRight();
    const Ref<Camera> camera = avatars->ActiveCamera();
    if (!camera) return true;
    // The depth is the camera's distance to the z = 0 plane when it looks along z: a camera at z =
    // -20 gives 20. The point is the top corner of the screen on the chosen side.
    const Vector3 screen(side ? static_cast<float>(Screen::width()) : 0.0f, static_cast<float>(Screen::height()),
                         -camera->transform()->position().z);
    const Vector3 w = camera->ScreenToWorldPoint(screen);
    // The margin pushes outward on either side: with a margin of 3, an edge at x = 12 becomes 15
    // on the right, and one at -12 becomes -15 on the left.
    Vector3 p(side ? w.x + screenMargin : w.x - screenMargin, w.y, w.z);
    // Only the depth comes from the path; x and y stay at the screen corner.
    if (pathLink && pathLink->get_Path()) p.z = pathLink->get_Path()->EvaluateSegmentAtX(p).z;
    position = p;
    if (entry.snapToGround) {
        RaycastHit hit;
        // A hit places the object one unit above the ground; a miss keeps the height of the
        // screen's top edge.
        if (Physics::Raycast(p, Vector3::down, hit, kGroundProbeLength, PhysicsLayerMasks::get_DefaultCollisionMask()))
            position = hit.point + Vector3::up;
    }
    return true;
}

void WeightedRandomSpawner::Spawn(const WeightedSpawnEntry& entry) {
    if (!entry.prefab) return;
    Vector3 position;
    Quaternion rotation = Quaternion::identity;
    if (placement == 0) {
        const Ref<Transform> at = entry.spawnPoint ? entry.spawnPoint : transform();
        position = at->position();
        rotation = at->rotation();
    } else {
        PlaceOffScreen(entry, position);
    }
    // Nothing here needs a game root: a spawner spawns without one too.
    const Ref<WeightedRandomSpawner> self(this);
    const Ref<GameObject> made = Object::Instantiate(entry.prefab, position, rotation).As<GameObject>();
    // The new object's own start-up code may have destroyed it or this spawner, so both are tested
    // before any member is touched.
    if (!made || !self) return;
    made->transform()->SetParent(transform());
    made->set_hideFlags(HideFlags::DontSaveInEditor);
    // Counts objects made, not those still alive: with a cap of 10 the tenth spawn switches the
    // interval even if earlier ones are gone.
    if (++spawnCounter_ == maximumAlive) alternate_ = true;
    // Inactive children are searched too, and only the first constraint that accepts a path link
    // receives it.
    for (const Ref<PathConstraint>& constraint : made->GetComponentsInChildren<PathConstraint>(true))
        if (constraint && constraint->AcceptsPathLink()) {
            constraint->set_PathLink(pathLink);
            break;
        }
    spawned_.push_back(made);
    // The total is counted only when a limit is set. With a limit of 3 the third spawn sets
    // exhausted_, after which Update starts no more picks or burst repeats.
    if (maximumTotal > 0 && ++totalSpawned_ >= maximumTotal) exhausted_ = true;
    lastSpawned_ = made;
    // Comes last: the object is already listed, so a listener can remove it again, and no member
    // is used after the announcement.
    OnSpawned(made);
}

void WeightedRandomSpawner::OnSpawned(const Ref<GameObject>& spawned) {
    // The arguments live on this stack frame, so a listener must not keep the pointer after its
    // call.
    SpawnEventArgs args(spawned, Ref<Component>(this), {}, 0.0f);
    EventManager::Raise(GameEventId::ObjectSpawned, gameObject(), &args);
}

void WeightedRandomSpawner::RemoveSpawned(const Ref<GameObject>& object) {
    spawned_.erase(std::remove_if(spawned_.begin(), spawned_.end(), [&](const Ref<GameObject>& o) { return o.SameHandle(object); }),
                   spawned_.end());
}

void WeightedRandomSpawner::DestroyAllSpawned() {
    // Copied first: destroying may reach game code that removes itself from the list.
    const std::vector<Ref<GameObject>> spawned = std::move(spawned_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    spawned_.clear();
    // Makes SpawnOne do nothing if code reached from the loop below asks for a replacement at
    // once; forgetting the spawner covers the requests that come later.
    clearing_ = true;
    for (const Ref<GameObject>& o : spawned) {
        if (!o) continue;
        // Their going away comes at the end of the frame: they must not ask this spawner for
        // replacements then.
        for (const Ref<SpawnedCritter>& critter : o->GetComponentsInChildren<SpawnedCritter>(true))
            if (critter) critter->ForgetSpawner();
        Object::Destroy(o);
    }
    clearing_ = false;
}

}  // namespace game
