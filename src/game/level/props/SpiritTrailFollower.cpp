/*
 * Records where a target has been and eases this object toward a point further back on that
 * recorded path. Each frame Update finds the target and its anchor, adds a sample when the timer
 * is due, asks AttachTest for leave to move, then looks for the pair of neighbouring samples that
 * straddles the wanted delay or distance. The trail runs from oldest to newest, and both the
 * trimming and the search depend on that order. Start has to run first, since it sets the leash
 * centre and the spirit that decides whether AttachTest is asked.
 */
#include "game/level/props/SpiritTrailFollower.h"

#include <cmath>

#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/level/spirits/SpiritAnchor.h"
#include "game/level/spirits/SpiritObject.h"

namespace game {

void SpiritTrailFollower::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("player", player);
    r.Field("explicitTarget", explicitTarget);
    r.Field("offset", offset);
    r.Field("sampleInterval", sampleInterval);
    r.Field("trailDuration", trailDuration);
    r.Field("mode", mode);
    r.Field("timeDelay", timeDelay);
    r.Field("followDistance", followDistance);
    r.Field("smoothTime", smoothTime);
    r.Field("maximumSpeed", maximumSpeed);
    r.Field("rotate", rotate);
    r.Field("attachRange", attachRange);
    r.Field("leashRadius", leashRadius);
}

void SpiritTrailFollower::Start() {
    trail.clear();
    sampleTimer.Stop();
    if (timeDelay > trailDuration) Debug::LogWarning(kDelayWarning);
    if (sampleInterval > 0.0f) sampleTimer.Start();
    startPosition = transform()->position();
    // The search begins at the parent, so a SpiritObject on this very object is not taken as its
    // spirit.
    const Ref<Transform> parent = transform()->parent();
    spirit = parent ? parent->GetComponentInParent<SpiritObject>() : Ref<SpiritObject>();
}

int SpiritTrailFollower::Capacity() const {
    // Rounds up, so a partly filled last interval still gets a sample: a duration of 1.0 at an
    // interval of 0.4 gives 2.5, hence 3.
    return sampleInterval > 0.0f ? static_cast<int>(std::ceil(trailDuration / sampleInterval)) : 0;
}

// Expects a non-null spirit, which Update checks before calling. Success has a side effect: it
// makes this spirit the anchor's current one.
bool SpiritTrailFollower::AttachTest(const Vector3& v) {
    if (v.sqrMagnitude() > attachRange * attachRange) return false;
    if (!anchor || !anchor->CanAttach()) return false;
    const Ref<SpiritObject> current = anchor->get_CurrentSpirit();
    if (current && !current.SameHandle(spirit)) {
        const Vector3 point = anchor->GetAttachPoint();
        // Another spirit keeps the anchor only while strictly nearer to the attach point; at equal
        // distance this one takes over.
        if ((point - current->get_Position()).sqrMagnitude() < (point - spirit->get_Position()).sqrMagnitude()) return false;
    }
    anchor->set_CurrentSpirit(spirit);
    return true;
}

void SpiritTrailFollower::Update() {
    if (!target) {
        if (player != 0) {
            const Ref<GameObject> character = CharacterLookup::GetCharacter(player);
            if (character) target = character->transform();
        } else {
            target = explicitTarget;
        }
    }
    if (!target) return;
    if (!anchor) anchor = target->GetComponentInChildren<SpiritAnchor>();

    const float now = Time::time();
    const Vector3 followed = target->position() + offset;
    const int capacity = Capacity();
    // Sampling comes before the attach test, so the path keeps being recorded while the follower
    // is held still.
    if (sampleTimer.HasElapsed(sampleInterval)) {
        trail.emplace_back(followed, target->rotation(), now);
        if (static_cast<int>(trail.size()) > capacity) trail.erase(trail.begin(), trail.end() - capacity);
        sampleTimer.Start();
    }
    Vector3 v = followed - transform()->position();
    v.z = 0.0f;
    const float dv = v.sqrMagnitude();
    if (spirit && !AttachTest(v)) return;

    const TrailSample* q = nullptr;
    const TrailSample* p = nullptr;
    float a = 1.0f;
    for (size_t i = 1; i < trail.size(); ++i) {
        const TrailSample& older = trail[i - 1];
        const TrailSample& newer = trail[i];
        if (mode == kTimeMode) {
            if (now - newer.time > timeDelay) continue;
            const float m = now - older.time;
            const float s = m - (now - newer.time);
            // With a delay of 0.25 and samples aged 0.30 and 0.20, this gives 0.05 / 0.10 = 0.5.
            // Samples of equal age would divide by zero, so the newer one is used.
            a = (s == 0.0f || std::isnan(s)) ? 1.0f : std::fabs(timeDelay - m) / std::fabs(s);
        } else {
            const float b = (newer.position - followed).sqrMagnitude();
            if (b > followDistance * followDistance) continue;
            const float m = (older.position - followed).magnitude();
            const float l = m - std::sqrt(b);
            a = (l == 0.0f || std::isnan(l)) ? 1.0f : std::fabs(followDistance - m) / std::fabs(l);
        }
        q = &older;
        p = &newer;
        break;
    }
    if (q == nullptr) return;
    const Vector3 goal = Vector3::Lerp(q->position, p->position, a);
    lastGoal = goal;
    if (leashRadius > 0.0f) {
        const float dx = goal.x - startPosition.x, dy = goal.y - startPosition.y;
        if (dx * dx + dy * dy > leashRadius * leashRadius) return;
    }
    // In distance mode the follower rests once it is within followDistance of the target, even if
    // the goal lies elsewhere.
    if (mode == kTimeMode || dv > followDistance * followDistance) {
        transform()->set_position(Vector3::SmoothDamp(transform()->position(), goal, velocity, smoothTime, maximumSpeed, Time::deltaTime()));
        if (rotate) transform()->set_rotation(Quaternion::Lerp(q->rotation, p->rotation, a));
    }
}

void SpiritTrailFollower::OnDrawGizmos() { SpiritAnchorMath::DrawCircle(transform()->position(), attachRange, Color::cyan); }

}  // namespace game
