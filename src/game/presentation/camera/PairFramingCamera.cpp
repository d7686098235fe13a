/*
 * Computes once per frame where a camera stands and looks so that the girl, the fox and any extra
 * targets stay in view. Update runs a fixed chain: the frame centre from the targets' bounds and
 * the target points, the distance those bounds need, edge holds, smoothing, path limits, offset
 * blending, placement and finally edge detection. The sides found by edge detection take effect in
 * the next Update, so holds lag by a frame. Three offset sets carry the motion: the target set is
 * where framing wants to be, the held set is what a hold froze, and the current set is what gets
 * applied. Zero in the focus point or the distance means "not set yet" and makes the next Update
 * snap instead of glide.
 */
#include "game/presentation/camera/PairFramingCamera.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/io/Device.h"
#include "engine/object/Layers.h"
#include "engine/object/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/render/Gizmos.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/TransformExtensions.h"
#include "game/core/DebugLog.h"
#include "game/core/SetupFault.h"
#include "game/fx/UniqueObjectId.h"
#include "game/level/paths/BezierPath.h"
#include "game/level/paths/BezierPathLink.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/state/CheckpointRestoreClone.h"

namespace game {

namespace {

// The largest finite float: bounds start at plus and minus this value, so the first target
// compared replaces them.
constexpr float kBig = 3.4028235e38f;
// BlendOffsets turns elapsed seconds into a fraction with a factor of 0.5, the inverse of this
// length; the two have to change together.
constexpr float kBlendSeconds = 2.0f;

Ref<GameManager> Manager() {
    return GameRoot::Find<GameManager>();
}

// Two empty references do not count as the same, so a missing character never matches a cache that
// is still empty.
bool Same(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a && b && a == b; }

// The girl-only point filters: the two states of hers, and the two others or the shared states.
bool InGirlState(const GirlAnimController* g) { return g != nullptr && g->IsInStateGirl27Or28(); }
bool InGirlOrSharedState(const GirlAnimController* g) { return g != nullptr && g->IsInStateGirl24Or25OrShared5Or6(); }

// Entries 1 to 6 (the six offsets) or 1 to 7 (with the query point) of a set.
constexpr int kOffsetEntries = 6;
constexpr int kOffsetAndQueryEntries = 7;

}  // namespace

// The order of the entries matters: 0 to 5 are the pose offsets, 6 the query point and 7 the frame
// centre, and CopyFrom selects by a leading count. An index outside 0 to 6 yields the frame
// centre.
Vector3& FramingOffsets::operator[](int i) {
    switch (i) {
        case 0: return positionA;
        case 1: return rotationA;
        case 2: return lookA;
        case 3: return positionB;
        case 4: return rotationB;
        case 5: return lookB;
        case 6: return queryPoint;
        default: return frameCentre;
    }
}

// Copies the leading entries only. A count of 6 leaves the query point and the frame centre alone,
// and 7 leaves just the frame centre; a count above kCount is cut short.
void FramingOffsets::CopyFrom(const FramingOffsets& other, int count) {
    for (int i = 0; i < count && i < kCount; ++i) (*this)[i] = other[i];
}

PairFramingCamera::PairFramingCamera() = default;

void PairFramingCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("minFrameWidth", minFrameWidth);
    r.Field("maxFrameWidth", maxFrameWidth);
    r.Field("holdMargin", holdMargin);
    r.Field("releaseMargin", releaseMargin);
    r.Field("targetPointsDisabled", targetPointsDisabled);
    r.Field("distanceFactor", distanceFactor);
    r.Field("nearLimitPath", nearLimitPath);
    // The ids are listed beside the paths because FindPath looks a path up by its id when one is
    // known, not by the old reference.
    r.Field("nearLimitPathId", nearLimitPathId);
    r.Field("floorPath", floorPath);
    r.Field("floorPathId", floorPathId);
    r.Field("clampLookToFloor", clampLookToFloor);
    r.Field("FramingEnabled", framingEnabled_);
    r.Field("computeOnly", computeOnly_);
    r.Field("distanceSmoothing", distanceSmoothing);
    r.Field("positionSmoothing", positionSmoothing);
    r.Field("useNearPathHeight", useNearPathHeight);
    r.Field("horizontalEdgeLock", horizontalEdgeLock);
    r.Field("verticalEdgeLock", verticalEdgeLock);
    r.Field("fitWidth", fitWidth);
    r.Field("fitHeight", fitHeight);
    r.Field("frameGirl", frameGirl);
    r.Field("frameFox", frameFox);
    r.Field("fixedDistance", fixedDistance);
    r.Field("useGirlZoneQueryPoint", useGirlZoneQueryPoint);
    r.Field("includeFlaggedZones", includeFlaggedZones);
    r.Field("rawPush", rawPush);
    r.Field("noVerticalPush", noVerticalPush);
    r.Field("holdDuration", holdDuration);
}

// ---- lifecycle ----

void PairFramingCamera::Start() {
    focus_ = transform()->position();
    // Until the first frame the computed pose is where the camera was placed.
    cameraPosition_ = lookPoint_ = focus_;
    cameraRotation_ = transform()->rotation();
    // The ids let a restore find the paths again once the level has been rebuilt.
    for (auto [path, id] : {std::pair{&nearLimitPath, &nearLimitPathId}, std::pair{&floorPath, &floorPathId}}) {
        if (!*path) continue;
        if (const Ref<UniqueObjectId> unique = (*path)->GetComponent<UniqueObjectId>()) {
            // The id is ensured before it is read, so a path that had none yet gets one here. A
            // path without the id component keeps whatever id the field already held.
            unique->EnsureId();
            *id = unique->get_Id();
        }
    }
    if (const Ref<Camera> camera = GetComponent<Camera>()) baseFieldOfView_ = camera->fieldOfView();
    if (const Ref<DepthOfFieldEffect> dof = GetComponent<DepthOfFieldEffect>()) {
        // The same readings a shot takes from a placed camera's depth of field.
        baseFocusDistance_ = DepthOfFieldEffect::ScaleUp(dof->smoothness);
        baseDofValueA_ = dof->focalSize;
        baseDofValueB_ = dof->focalZDistance;
    }
}

void PairFramingCamera::OnEnable() {
    // The handler carries its own reference and tests it before use, so an event that arrives when
    // the component is gone does nothing.
    events_.SubscribeAll(GameEventHandler::Handler([self = Ref<PairFramingCamera>(this)](GameEventId id, Ref<GameObject> sender,
                                                                                         GameEventArgs* args) {
        if (self) self->OnGameEvent(id, sender, args);
    }));
}

void PairFramingCamera::OnDisable() {
    events_.Unsubscribe();
}

// Between Update and this call focus_ is the previous frame's point and lastPlacementPoint_ the
// new one, which is the difference HasMovedMoreThan measures. After ResetState both are zero, so
// focus_ stays zero, and the snap stays due, until Update has placed the camera again.
void PairFramingCamera::LateUpdate() { focus_ = lastPlacementPoint_; }

// The zones' push is class-wide: until the new level's zones start, it would still hold where
// the last level's characters were heading.
void PairFramingCamera::OnLevelWasLoaded(int) { CameraZone::ClearSharedPush(); }

// Puts the framing back to "not set yet": the next Update that finds both characters snaps to them
// rather than travelling from the old place. The extra targets and the frameGirl and frameFox
// flags are kept.
void PairFramingCamera::ResetState() {
    targetOffsets_ = heldOffsets_ = currentOffsets_ = FramingOffsets();
    focus_ = lastPlacementPoint_ = Vector3::zero;
    distance_ = 0.0f;
    horizontalHoldTimer_.Stop();
    verticalHoldTimer_.Stop();
    blendTimer_.Stop();
    nearLimitPath = FindPath(nearLimitPath, nearLimitPathId, kNearPathTag);
    floorPath = FindPath(floorPath, floorPathId, kFloorPathTag);
    horizontalEdgeLock = verticalEdgeLock = true;
    activeSides_ = otherSides_ = EdgeSides();
}

// With an id the path is looked up by that id and the current reference is ignored; without one
// the current reference is kept if it is still alive. Whatever comes out empty falls back to the
// tag, and the result may still be empty, which Update takes as no limit.
Ref<BezierPathLink> PairFramingCamera::FindPath(const Ref<BezierPathLink>& current, const std::string& id,
                                                const char* tag) const {
    Ref<BezierPathLink> link;
    if (id.empty()) {
        // A path without an id cannot be found again; while it lives it stays.
        link = current;
    } else {
        if (const Ref<GameObject> found = CheckpointRestoreClone::FindById(id)) link = found->GetComponent<BezierPathLink>();
        else DebugLog::Log("Framing camera: no limit path " + id);
    }
    // A level that defines no such tag has no such path.
    if (!link.IsSet() || !link) link = Ref<BezierPathLink>();
    if (!link && Tags::IsDefined(tag)) link = TransformExtensions::FindComponentWithTag<BezierPathLink>(tag);
    return link;
}

void PairFramingCamera::ResetIfEnabled() {
    const Ref<GameManager> manager = Manager();
    if (!manager) return;
    const auto characters = manager->GetCharacters();
    // One character known to the manager is enough for a reset. framingEnabled_ plays no part in
    // the decision.
    if (characters[0].IsSet() || characters[1].IsSet()) ResetState();
}

// ---- targets ----

void PairFramingCamera::AddTarget(const Ref<GameObject>& target) {
    if (!target) return;
    const Ref<GameManager> manager = Manager();
    // The two characters are switched by flags and get their own entries in ComputeFrameCentre;
    // other objects join the extra list. The list does not filter duplicates: an object added
    // twice has two entries, and RemoveTarget takes away one per call.
    if (manager && Same(target, manager->GetCharacter(CharacterId::Girl))) frameGirl = true;
    else if (manager && Same(target, manager->GetCharacter(CharacterId::Fox))) frameFox = true;
    else extraTargets_.push_back({target, target->GetComponent<Collider>(), target->GetComponent<CameraZone>(), target->transform()});
}

void PairFramingCamera::RemoveTarget(const Ref<GameObject>& target) {
    // Tests that the handle is set rather than that the object is alive, and the search below
    // compares handles too, so an entry can be removed after its object has gone.
    if (!target.IsSet()) return;
    const Ref<GameManager> manager = Manager();
    if (manager && Same(target, manager->GetCharacter(CharacterId::Girl))) frameGirl = false;
    else if (manager && Same(target, manager->GetCharacter(CharacterId::Fox))) frameFox = false;
    else {
        const auto it = std::find_if(extraTargets_.begin(), extraTargets_.end(),
                                     [&](const FramingTarget& t) { return t.object.SameHandle(target); });
        if (it != extraTargets_.end()) extraTargets_.erase(it);
    }
}

std::vector<Ref<GameObject>> PairFramingCamera::get_ExtraTargets() const {
    std::vector<Ref<GameObject>> objects;
    for (const FramingTarget& t : extraTargets_)
        if (t.object) objects.push_back(t.object);
    return objects;
}

bool PairFramingCamera::HasExtraTarget(const Ref<GameObject>& target) const {
    // Looks at the extra list alone; whether the girl or the fox is framed is told by frameGirl
    // and frameFox.
    return std::any_of(extraTargets_.begin(), extraTargets_.end(),
                       [&](const FramingTarget& t) { return t.object && t.object.SameHandle(target); });
}

// Compares with the cached girl, so the answer is false for everyone until CacheCharacters has
// succeeded.
bool PairFramingCamera::IsGirl(const Ref<GameObject>& character) const { return Same(character, girlObject_); }

// ---- the frame ----

bool PairFramingCamera::CacheCharacters() {
    // While both cached objects live, their components are not fetched again, so a zone or
    // collider replaced on a living character goes unnoticed. Once either object is gone,
    // everything is looked up anew.
    if (girlObject_ && foxObject_) return true;
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> girl = manager ? manager->GetCharacter(CharacterId::Girl) : Ref<GameObject>();
    const Ref<GameObject> fox = manager ? manager->GetCharacter(CharacterId::Fox) : Ref<GameObject>();
    if (!girl || !fox) {
        DebugLog::Log(girl ? "Framing camera: no fox" : "Framing camera: no girl");
        return false;
    }
    girlObject_ = girl;
    foxObject_ = fox;
    girlController_ = girl->GetComponent<CharacterAnimBase>();
    foxController_ = fox->GetComponent<CharacterAnimBase>();
    girlZone_ = girl->GetComponent<CameraZone>();
    foxZone_ = fox->GetComponent<CameraZone>();
    girlCollider_ = girl->transform()->GetComponent<Collider>();
    foxCollider_ = fox->transform()->GetComponent<Collider>();
    const bool complete = girlController_ && foxController_ && girlZone_ && foxZone_ && girlCollider_ && foxCollider_;
    if (!complete) SetupFault::Report(*this, "Framing camera: a character lacks its controller, camera zone or collider");
    // A zone added this frame has no window until its start centres it on the character: framed
    // now, the camera would swing to the world's origin for a frame.
    if (!complete || !girlZone_->started_() || !foxZone_->started_()) {
        // Asked again next frame, when the character may be complete.
        girlObject_ = foxObject_ = Ref<GameObject>();
        return false;
    }
    return true;
}

void PairFramingCamera::Update() {
    if (!framingEnabled_) return;
    const Ref<GameManager> manager = Manager();
    if (!manager) return;
    const Ref<GameObject> active = manager->GetActiveCharacter();
    if (!active) return;
    const Ref<GameObject> other = manager->GetOtherCharacter();
    // Has to come before the frame is computed: the zones, colliders and controllers used below
    // are the ones cached here. On failure the camera stays where it is for this frame.
    if (!CacheCharacters()) return;

    const Vector3 centre = ComputeFrameCentre(active, other);
    targetOffsets_.frameCentre = centre;
    // Must follow ComputeFrameCentre, which fills the bounds, the target point width and the
    // forced flag this reads. It also sets maximumDistance_, so it is called even when
    // fixedDistance replaces its result.
    float required = RequiredDistance();
    if (fixedDistance) required = maximumDistance_;
    // A zero focus marks a fresh start. The focus and all three centres jump to the computed
    // centre, otherwise the camera would glide in from the world's origin.
    if (focus_ == Vector3::zero) focus_ = targetOffsets_.frameCentre = heldOffsets_.frameCentre = currentOffsets_.frameCentre = centre;
    if (distance_ == 0.0f) distance_ = required;

    const float dt = Time::deltaTime();
    // When a hold has lasted holdDuration it ends and the blend back to the target offsets begins.
    auto timerStep = [&](GameTimer& hold) {
        if (hold.IsRunning() && hold.get_Elapsed() >= holdDuration) {
            hold.Stop();
            blendTimer_.Start();
        }
    };
    if (horizontalEdgeLock) {
        const EdgeSides& a = activeSides_;
        const EdgeSides& o = otherSides_;
        // With one character at the right edge and the other at the left, any sideways move would
        // push one of them out, so the camera holds.
        if ((a.right && o.left) || (a.left && o.right)) HoldHorizontally();
        // The centre wants to go left while exactly one character is at the right edge, and
        // following it would lose that character. For example, with focus x 5, centre x 4 and only
        // the active one at the right, the camera holds; with both at the right it may move. The
        // next branch mirrors this.
        if (centre.x < focus_.x && a.right != o.right) HoldHorizontally();
        else if (centre.x > focus_.x && a.left != o.left) HoldHorizontally();
    } else {
        activeSides_.right = activeSides_.left = otherSides_.right = otherSides_.left = false;
    }
    // Stepped outside the lock test, so a hold already running still runs out after the edge lock
    // has been switched off.
    timerStep(horizontalHoldTimer_);
    if (verticalEdgeLock) {
        const EdgeSides& a = activeSides_;
        const EdgeSides& o = otherSides_;
        if ((a.top && o.bottom) || (a.bottom && o.top)) HoldVertically();
        if (centre.y < focus_.y && a.top != o.top) HoldVertically();
        else if (centre.y > focus_.y && a.bottom != o.bottom) HoldVertically();
    } else {
        activeSides_.top = activeSides_.bottom = otherSides_.top = otherSides_.bottom = false;
    }
    timerStep(verticalHoldTimer_);

    // On a held axis Hold has just made the current centre equal to the focus, so this step does
    // not move along it. Otherwise it covers a fraction of the gap: focus 10, centre 20, dt 0.02
    // and smoothing 5 give 10 + 10 * 0.1 = 11.
    Vector3 p = Vector3::Lerp(focus_, currentOffsets_.frameCentre, dt * positionSmoothing);
    float distance = Mathf::Lerp(distance_, required, dt * distanceSmoothing);
    // A fixed distance also switches off the smoothing of the position: the camera sits on the
    // computed centre at once, holds included.
    if (fixedDistance) {
        p = centre;
        distance = required;
    }
    lastFrameCentre_ = centre;
    lastMaximumDistance_ = maximumDistance_;

    // The camera stands back from the focus along negative z, so a greater distance means a
    // smaller z.
    Vector3 q(p.x, p.y, p.z - distance);
    float lookHeight = p.y;
    if (nearLimitPath && nearLimitPath->get_Path()) {
        // The path is read at the camera's x and can only push the camera further back: with q.z
        // at -10, a limit of -12 moves it to -12, while a limit of -8 changes nothing.
        const Vector3 limit = nearLimitPath->get_Path()->EvaluateAtX(false, q.x);
        if (limit.z < q.z) q.z = limit.z;
        if (useNearPathHeight) q.y = limit.y;
    }
    // Comes after the near path because that one may replace the height; the floor then still has
    // the last word and can only raise it.
    if (floorPath && floorPath->get_Path()) {
        const Vector3 floor = floorPath->get_Path()->EvaluateAtX(false, q.x);
        q.y = std::max(q.y, floor.y);
        if (clampLookToFloor) lookHeight = std::max(lookHeight, floor.y);
    }
    // The characters are too far apart in height for the normal maximum distance. The position for
    // this frame is already computed, so this hold shapes the offsets that BlendOffsets makes next
    // and the movement of the following frame.
    if (verticalFitDistance > maximumDistance_) HoldVertically();
    // Must run before the offsets are read below, as Place and the two points use the current set.
    BlendOffsets();

    const FramingOffsets& c = currentOffsets_;
    lookPoint_ = Vector3(p.x, lookHeight, p.z) + c.lookA + c.lookB;
    cameraPosition_ = q + c.positionA + c.positionB;
    Place(cameraPosition_, lookPoint_);
    DetectScreenEdges(active, other);
    // Stored without the look offsets. As this becomes the next frame's focus, including them
    // would add them again frame after frame.
    lastPlacementPoint_ = Vector3(p.x, lookHeight, p.z);
    distance_ = distance;
}

// Applies the pose to the transform, shake included; cameraPosition_ and lookPoint_ themselves
// stay free of shake. In compute-only mode the transform serves only to work out the rotation and
// is put back afterwards.
void PairFramingCamera::Place(const Vector3& position, const Vector3& look) {
    const Ref<Transform> t = transform();
    const Vector3 savedPosition = t->position();
    const Quaternion savedRotation = t->rotation();
    const FramingOffsets& c = currentOffsets_;
    t->set_position(position + shakePositionOffset_);
    // The look offsets count a second time in the aim, on top of the stored look point.
    t->LookAt(look + shakeLookOffset_ + c.lookA + c.lookB, Vector3::up);
    // The extra rotation is applied in the camera's own axes and after LookAt, which would
    // otherwise overwrite it.
    t->Rotate(c.rotationA + c.rotationB, Space::Self);
    if (computeOnly_) {
        cameraRotation_ = t->localRotation();
        t->set_position(savedPosition);
        t->set_rotation(savedRotation);
    } else {
        cameraRotation_ = t->rotation();
    }
}

Vector3 PairFramingCamera::ComputeFrameCentre(const Ref<GameObject>& active, const Ref<GameObject>& other) {
    framedTargets_.clear();
    // The entry is refilled only when its object has gone, for instance after the characters were
    // rebuilt. It carries a zone and no collider, so AddBox treats the character as the zone's
    // point.
    if (!girlEntry_.object) {
        girlEntry_.object = girlObject_;
        girlEntry_.zone = girlZone_;
    }
    if (!foxEntry_.object) {
        foxEntry_.object = foxObject_;
        foxEntry_.zone = foxZone_;
    }
    auto addCharacter = [&](const Ref<GameObject>& character) {
        if (!character) return;
        if (Same(character, girlObject_) && frameGirl) framedTargets_.push_back(girlEntry_);
        else if (Same(character, foxObject_) && frameFox) framedTargets_.push_back(foxEntry_);
    };
    addCharacter(active);
    addCharacter(other);
    // Walks backwards so that erasing a dead entry does not shift the ones still to be visited.
    for (std::size_t i = extraTargets_.size(); i-- > 0;) {
        if (extraTargets_[i].object) framedTargets_.push_back(extraTargets_[i]);
        else extraTargets_.erase(extraTargets_.begin() + std::ptrdiff_t(i));
    }

    innerMinX_ = outerMinX_ = innerMinY_ = outerMinY_ = kBig;
    innerMaxX_ = outerMaxX_ = innerMaxY_ = outerMaxY_ = -kBig;
    for (const FramingTarget& target : framedTargets_) AddBox(target);
    const float activeZ = active ? active->transform()->position().z : 0.0f;
    const float otherZ = other ? other->transform()->position().z : 0.0f;
    // The inner bounds give x and y, the mean depth of the two characters gives z, whether they
    // are framed or not. With no target framed the starting extremes cancel out and x and y become
    // 0.
    boxCentre_ = Vector3((innerMinX_ + innerMaxX_) * 0.5f, (innerMinY_ + innerMaxY_) * 0.5f, (activeZ + otherZ) * 0.5f);

    targetOffsets_.queryPoint = useGirlZoneQueryPoint && girlZone_ ? girlZone_->get_Offset() : boxCentre_;
    // Zero means no query point yet, so the first one is taken at once instead of being blended
    // in.
    if (currentOffsets_.queryPoint == Vector3::zero) currentOffsets_.queryPoint = targetOffsets_.queryPoint;
    const Ref<CharacterAnimBase> controller = Same(active, girlObject_) ? girlController_ : foxController_;
    // Asks at the current query point, not the target one, so during a hold the attraction stays
    // at the held spot.
    attractedPoint_ = Attract(currentOffsets_.queryPoint, controller);
    // The centre lies halfway between the box and the attracted point, so even a full pull goes
    // only half the way: box x 10 and attracted x 14 give 12.
    return (boxCentre_ + attractedPoint_) * 0.5f;
}

void PairFramingCamera::AddBox(const FramingTarget& target) {
    if (target.zone) {
        const Vector3 p = target.zone->GetOffset();
        // An excluded zone widens the outer bounds, which set the distance, but not the inner
        // ones, which set the centre. With the girl at x 0 and an excluded fox at x 10, the centre
        // stays at 0 while the extent is 10.
        const bool excluded = target.zone->ExcludeFromCentre && !includeFlaggedZones;
        if (p.x < outerMinX_) { outerMinX_ = p.x; minXOwner_ = target.object; }
        if (p.x < innerMinX_ && !excluded) innerMinX_ = p.x;
        if (p.x > outerMaxX_) { outerMaxX_ = p.x; maxXOwner_ = target.object; }
        if (p.x > innerMaxX_ && !excluded) innerMaxX_ = p.x;
        if (p.y < outerMinY_) { outerMinY_ = p.y; minYOwner_ = target.object; }
        if (p.y < innerMinY_ && !excluded) innerMinY_ = p.y;
        if (p.y > outerMaxY_) { outerMaxY_ = p.y; maxYOwner_ = target.object; }
        if (p.y > innerMaxY_ && !excluded) innerMaxY_ = p.y;
        return;
    }
    Vector3 lo, hi;
    // A target without a zone counts with its collider's whole box, or with its bare position if
    // it has no collider; with neither it is left out.
    if (target.collider) {
        const Bounds b = target.collider->bounds();
        lo = b.min();
        hi = b.max();
    } else if (target.transform) {
        lo = hi = target.transform->position();
    } else {
        return;
    }
    if (lo.x < innerMinX_) { innerMinX_ = outerMinX_ = lo.x; minXOwner_ = target.object; }
    if (hi.x > innerMaxX_) { innerMaxX_ = outerMaxX_ = hi.x; maxXOwner_ = target.object; }
    if (lo.y < innerMinY_) { innerMinY_ = outerMinY_ = lo.y; minYOwner_ = target.object; }
    if (hi.y > innerMaxY_) { innerMaxY_ = outerMaxY_ = hi.y; maxYOwner_ = target.object; }
}

// Returns the query point pulled towards the target points in reach, or unchanged if there are
// none. The side results matter as much: the width and the forced flag go to RequiredDistance, the
// edge suppression to DetectScreenEdges.
Vector3 PairFramingCamera::Attract(const Vector3& q, const Ref<CharacterAnimBase>& c) {
    TargetPointRegistry* registry = GameRoot::Find<TargetPointRegistry>();
    if (registry == nullptr) return q;
    collectedPoints_.clear();
    targetPointWeight_ = targetPointWidth_ = 0.0f;
    girlPointForced_ = edgesSuppressed_ = false;
    if (targetPointsDisabled) return q;
    if (!registry->CollectAt(collectedPoints_, q.x, q.y, q.z)) return q;
    float x = q.x, y = q.y;
    const bool girl = c && girlController_ && c == girlController_;
    const bool fox = c && foxController_ && c == foxController_;
    // A copy: a filter may reach game code that takes a point away.
    const std::vector<Ref<RegisteredTargetPoint>> points = collectedPoints_;
    // The points act one after another, each starting from the last result, so their order counts.
    // From x 0, two points at x 10 with weight 0.5 lead to 5 and then to 7.5.
    for (const Ref<RegisteredTargetPoint>& o : points) {
        if (!o) continue;
        // Without a controller none of the state filters apply, neither these nor the girl's and
        // the fox's below.
        if (c) {
            if (o->RequireStateA && !c->IsInStateH7OrH8()) continue;
            if (o->RequireNotStateA && c->IsInStateH7OrH8()) continue;
            if (o->RequireBlocked && !c->IsInteractionBlocked()) continue;
            if (o->RequireNotBlocked && c->IsInteractionBlocked()) continue;
            if (o->RequireH17WithFlag && !(c->IsInStateH17() && c->get_PointFilterFlag())) continue;
            if (o->RequireH17WithoutFlag && !(c->IsInStateH17() && !c->get_PointFilterFlag())) continue;
        }
        if (girl) {
            // The cast gives null for another kind of controller, and the two state helpers answer
            // false for null, so such a point is skipped.
            const GirlAnimController* g = dynamic_cast<const GirlAnimController*>(c.get());
            if (o->GirlOnlyStrict) {
                if (!InGirlOrSharedState(g)) continue;
                girlPointForced_ = true;
            }
            if (o->GirlOnlyOther) {
                if (!InGirlState(g)) continue;
                girlPointForced_ = true;
            }
        } else if (fox && o->GirlOnlyStrict) {
            continue;
        }
        const float w = o->GetWeight(q);
        const float t = Mathf::Clamp(w, 0.0f, 1.0f);
        // Compares the unclamped weight while the pull uses the clamped one: a weight of 1.5 pulls
        // like 1 but still beats 1 here. The strongest point alone decides whether the screen
        // edges are ignored.
        if (w > targetPointWeight_) {
            targetPointWeight_ = w;
            edgesSuppressed_ = o->SuppressScreenEdges;
        }
        const Vector3 at = o->GetPosition();
        if (o->AttractX) x = Mathf::Lerp(x, at.x, t);
        if (o->AttractY) y = Mathf::Lerp(y, at.y, t);
        // A forced point sets its full width, and the flag stays on for the rest of the loop, so a
        // later point replaces it. Otherwise the width grows with the weight and the largest wins:
        // width 20 at weight 0.25 counts as 5.
        if (girlPointForced_) targetPointWidth_ = o->FrameWidth;
        else targetPointWidth_ = std::max(targetPointWidth_, Mathf::Lerp(0.0f, o->FrameWidth, t));
    }
    return Vector3(x, y, q.z);
}

float PairFramingCamera::RequiredDistance() {
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) {
        SetupFault::Report(*this, "PairFramingCamera without a Camera on its object");
        return 0.0f;
    }
    const float a = camera->aspect();
    const float tanHalf = std::tan(camera->fieldOfView() * 0.5f * 0.017453292f);
    // A target point can widen the configured widths but not narrow them, unless it is forced.
    // Then both limits equal its width, the maximum and minimum distances coincide, and the zoom
    // fraction below needs its test against dividing by zero.
    const float widthForMax = girlPointForced_ ? targetPointWidth_ : (targetPointWidth_ > maxFrameWidth ? targetPointWidth_ : maxFrameWidth);
    const float widthForMin = girlPointForced_ ? targetPointWidth_ : (targetPointWidth_ > minFrameWidth ? targetPointWidth_ : minFrameWidth);
    // Composed for 16:9: a narrower screen steps back so that the same width stays in view.
    const float correction = 1.7777778f / a;
    // With factor 1, a field of view of 90 degrees (tanHalf 1) and a width of 12, this gives 6 at
    // 16:9 and 8 at 4:3.
    maximumDistance_ = distanceFactor * correction * widthForMax * 0.5f / tanHalf;
    const float minimum = distanceFactor * correction * widthForMin * 0.5f / tanHalf;
    // Uses the whole extent where an exact fit would need half of it, so the targets fill about
    // half of the view before the limits apply.
    const float h0 = std::fabs(outerMaxX_ - outerMinX_) / (a * tanHalf);
    const float v0 = std::fabs(outerMaxY_ - outerMinY_) / tanHalf;
    // When the query follows the girl's zone and flagged zones are left out, the extents count
    // double: an extent that would ask for a distance of 5 asks for 10.
    const float doubling = useGirlZoneQueryPoint && !includeFlaggedZones ? 2.0f : 1.0f;
    const float h = h0 * doubling;
    const float v = v0 * doubling;
    float result = minimum;
    if (fitWidth) {
        // Clamps to the two limits and records how far the zoom has gone between them: limits 5
        // and 9 with h at 7 give 0.5.
        result = h > maximumDistance_ ? maximumDistance_ : (h > minimum ? h : minimum);
        zoomFraction_ = maximumDistance_ != minimum ? (result - minimum) / (maximumDistance_ - minimum) : 0.0f;
    }
    const bool noExtras = extraTargets_.empty();
    // Here the vertical fit only shrinks, following the characters as they come closer. It rises
    // only in the branch below, and it keeps its value between frames.
    if (noExtras && verticalFitDistance > v0 / 1.5f) {
        verticalFitDistance = v0 / 1.5f;
        includeFlaggedZones = false;
    }
    if (fitHeight) {
        if (v > maximumDistance_) {
            const Ref<CharacterAnimBase> activeController =
                girlObject_ && Manager() && Same(Manager()->GetActiveCharacter(), girlObject_) ? girlController_ : foxController_;
            // Stepping back beyond the maximum is allowed only without extra targets and in these
            // states of the active character. With a maximum of 10 and v0 at 24 the fit becomes
            // 16, and that is the result; otherwise the earlier fit stays in force.
            if (noExtras && activeController &&
                (activeController->IsInteractionBlocked() || activeController->get_VerticalFrameFlag()))
                verticalFitDistance = v0 / 1.5f;
            result = std::max(maximumDistance_, verticalFitDistance);
            zoomFraction_ = 0.0f;
        } else if (v > result) {
            result = std::max(v, minimum);
            zoomFraction_ = 0.0f;
        }
    }
    return result;
}

// ---- holds ----

void PairFramingCamera::HoldHorizontally() { Hold(0); }

void PairFramingCamera::HoldVertically() { Hold(1); }

// Freezes the camera along one axis, 0 for x and 1 for y, the same numbers that index the vectors.
// Update may call it in many successive frames while the cause lasts.
void PairFramingCamera::Hold(int axis) {
    heldOffsets_.frameCentre = currentOffsets_.frameCentre;
    // Compute-only mode keeps no holds: the offsets are copied and the timers stopped, so
    // BlendOffsets goes straight to the target set.
    if (computeOnly_) {
        heldOffsets_.CopyFrom(currentOffsets_, kOffsetEntries);
        horizontalHoldTimer_.Stop();
        verticalHoldTimer_.Stop();
        blendTimer_.Stop();
        return;
    }
    const int other = 1 - axis;
    GameTimer& own = axis == 0 ? horizontalHoldTimer_ : verticalHoldTimer_;
    const GameTimer& across = axis == 0 ? verticalHoldTimer_ : horizontalHoldTimer_;
    const float dt = Time::deltaTime();
    // The held centre follows the other axis slowly while holding sideways (dt over 5) and
    // quickly while holding vertically (dt times 5), unless that axis is held too.
    const float rate = axis == 0 ? dt / 5.0f : dt * 5.0f;
    // At dt 0.02 the free axis covers 0.004 of its gap during a sideways hold and 0.1 during a
    // vertical one. If that axis is held as well, it is pinned to the focus.
    heldOffsets_.frameCentre[other] =
        across.IsRunning() ? focus_[other]
                           : Mathf::Lerp(heldOffsets_.frameCentre[other], targetOffsets_.frameCentre[other], rate);
    // The current centre is set along with the held one because Update moves from the focus
    // towards the current centre; with the two equal the axis stands still.
    heldOffsets_.frameCentre[axis] = focus_[axis];
    currentOffsets_.frameCentre[axis] = focus_[axis];
    // The offsets are captured only when a hold begins, so repeated calls keep the first capture.
    // The test has to come before Start, after which the timer is running.
    if (!own.IsRunning()) heldOffsets_.CopyFrom(currentOffsets_, kOffsetAndQueryEntries);
    own.Start();
}

// Picks the current set from one of three states: a hold uses the held set, no hold and no blend
// the target set, and a running blend a mix of both.
void PairFramingCamera::BlendOffsets() {
    const float dt = Time::deltaTime();
    if (horizontalHoldTimer_.IsRunning() || verticalHoldTimer_.IsRunning()) {
        // Too tall a spread: the held height drifts to the middle between the characters. With the
        // current y at 2, characters at 0 and 10 and dt 0.02, it goes from 2 to 2 + 3 * 0.2 = 2.6.
        if (verticalFitDistance > maximumDistance_ && girlObject_ && foxObject_) {
            const float mid = (girlObject_->transform()->position().y + foxObject_->transform()->position().y) * 0.5f;
            heldOffsets_.frameCentre.y = Mathf::Lerp(currentOffsets_.frameCentre.y, mid, dt * 10.0f);
        }
        currentOffsets_ = heldOffsets_;
        if (blendTimer_.IsRunning()) blendTimer_.Start();
    } else if (!blendTimer_.IsRunning()) {
        currentOffsets_ = targetOffsets_;
    } else {
        // The mix starts from the held set, which does not change during the blend, so progress is
        // even: 0.5 after one second and 1 after two. From then on the target set is used
        // directly.
        const float t = blendTimer_.get_Elapsed() * 0.5f;
        for (int i = 0; i < FramingOffsets::kCount; ++i)
            currentOffsets_[i] = Vector3::Lerp(heldOffsets_[i], targetOffsets_[i], t);
        if (blendTimer_.get_Elapsed() >= kBlendSeconds) blendTimer_.Stop();
    }
}

// ---- screen edges ----

void PairFramingCamera::DetectScreenEdges(const Ref<GameObject>& active, const Ref<GameObject>& other) {
    const FramingTarget& otherEntry = Same(other, girlObject_) ? girlEntry_ : foxEntry_;
    const bool framed = std::any_of(framedTargets_.begin(), framedTargets_.end(),
                                    [&](const FramingTarget& t) { return Same(t.object, otherEntry.object); });
    // The edges only matter between two characters; if the other one is not framed, the sides are
    // cleared so that no hold comes from them.
    if (!framed) {
        activeSides_ = otherSides_ = EdgeSides();
        return;
    }
    const Ref<Camera> camera = GetComponent<Camera>();
    if (!camera) {
        SetupFault::Report(*this, "PairFramingCamera without a Camera on its object");
        return;
    }
    // The distance ahead of the camera at which the screen corners are converted. In compute-only
    // mode a camera at z -12 gives 12, which is the plane z 0; otherwise it follows the maximum
    // framing distance, not the smoothed one.
    const float depth = computeOnly_ ? -transform()->position().z
                                     : lastFrameCentre_.z + std::max(verticalFitDistance, lastMaximumDistance_) -
                                           currentOffsets_.positionA.z;
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // Both margins are fractions of the width, on all four sides.
    const float g = w * holdMargin;
    // The release margin has to be the larger one for the lock to have some slack. At width 1920,
    // margins of 0.05 and 0.1 lock within 96 pixels of the border and release only beyond 192.
    const float r = w * releaseMargin;
    // The conversion works on the camera as placed; in compute-only mode that is where it stays.
    holdRectMin_ = camera->ScreenToWorldPoint(Vector3(g, g, depth));
    holdRectMax_ = camera->ScreenToWorldPoint(Vector3(w - g, h - g, depth));
    releaseRectMin_ = camera->ScreenToWorldPoint(Vector3(r, r, depth));
    releaseRectMax_ = camera->ScreenToWorldPoint(Vector3(w - r, h - r, depth));
    screenRectMin_ = camera->ScreenToWorldPoint(Vector3(0, 0, depth));
    screenRectMax_ = camera->ScreenToWorldPoint(Vector3(w, h, depth));
    // Tested after the rectangles are computed, so the gizmos still show them up to date while the
    // edges are ignored.
    if (!other || edgesSuppressed_) return;
    const Ref<Collider> activeCollider = IsGirl(active) ? girlCollider_ : foxCollider_;
    const Ref<Collider> otherCollider = IsGirl(active) ? foxCollider_ : girlCollider_;
    if (horizontalEdgeLock) {
        DetectAxis(true, active, activeCollider, activeHorizontalHold_, activeSides_, holdRectMin_, holdRectMax_,
                   releaseRectMin_, releaseRectMax_);
        DetectAxis(true, other, otherCollider, otherHorizontalHold_, otherSides_, holdRectMin_, holdRectMax_,
                   releaseRectMin_, releaseRectMax_);
    }
    if (verticalEdgeLock) {
        DetectAxis(false, active, activeCollider, activeVerticalHold_, activeSides_, holdRectMin_, holdRectMax_,
                   releaseRectMin_, releaseRectMax_);
        DetectAxis(false, other, otherCollider, otherVerticalHold_, otherSides_, holdRectMin_, holdRectMax_,
                   releaseRectMin_, releaseRectMax_);
    }
}

// Keeps a latch for one character on one axis and raises an event only when it changes. With a
// hold limit of 1 and a release limit of 2 on the low side, a box starting at 0.9 locks, 1.5 stays
// locked and 2.1 releases.
void PairFramingCamera::DetectAxis(bool horizontal, const Ref<GameObject>& character, const Ref<Collider>& collider,
                                   bool& hold, EdgeSides& sides, const Vector3& holdMin, const Vector3& holdMax,
                                   const Vector3& releaseMin, const Vector3& releaseMax) {
    if (!collider || !character) return;
    const Bounds b = collider->bounds();
    const int axis = horizontal ? 0 : 1;
    const float lo = b.min()[axis], hi = b.max()[axis];
    const bool atLow = lo < holdMin[axis];
    // The low side wins, so a character wider than the rectangle never counts as being at both
    // edges.
    const bool atHigh = !atLow && hi > holdMax[axis];
    bool& highSide = horizontal ? sides.right : sides.top;
    bool& lowSide = horizontal ? sides.left : sides.bottom;
    if ((atLow || atHigh) && !hold) {
        const float d = atLow ? -1.0f : 1.0f;
        // Raised before the sides are written, so a listener that asks TryGetScreenEdgeArgs during
        // the event still gets the previous state.
        DispatchEdge(character, horizontal, !horizontal, horizontal ? Vector2(d, 0.0f) : Vector2(0.0f, d));
        hold = true;
        highSide = atHigh;
        // Release needs the whole box inside the release rectangle on this axis, not just clear of
        // the edge it touched.
        lowSide = atLow;
    } else if (!atLow && !atHigh && hold && lo > releaseMin[axis] && hi < releaseMax[axis]) {
        DispatchEdge(character, false, false, Vector2());
        hold = false;
        highSide = lowSide = false;
    }
}

void PairFramingCamera::DispatchEdge(const Ref<GameObject>& character, bool horizontal, bool vertical,
                                     const Vector2& direction) {
    // The arguments live on the stack and are valid only during the call, so a listener must not
    // keep the pointer. Both axis flags false mean that the character is released.
    ScreenEdgeEventArgs args(character, horizontal, vertical, direction, direction);
    EventManager::Raise(GameEventId::ScreenEdgeLockChanged, gameObject(), &args);
}

void PairFramingCamera::DisableHorizontalEdgeLock() {
    horizontalEdgeLock = false;
    activeSides_.right = activeSides_.left = otherSides_.right = otherSides_.left = false;
    ReleaseCharacters();
}

// Switching on sends nothing; the sides fill again at the next edge detection. Switching off
// clears them and releases both characters.
void PairFramingCamera::SetVerticalEdgeLock(bool on) {
    verticalEdgeLock = on;
    if (on) return;
    activeSides_.top = activeSides_.bottom = otherSides_.top = otherSides_.bottom = false;
    ReleaseCharacters();
}

void PairFramingCamera::ReleaseCharacters() {
    const Ref<GameManager> manager = Manager();
    if (!manager) return;
    // Taken before dispatching: a listener may switch the characters.
    const Ref<GameObject> active = manager->GetActiveCharacter();
    const Ref<GameObject> other = manager->GetOtherCharacter();
    if (active) DispatchEdge(active, false, false, Vector2());
    if (other) DispatchEdge(other, false, false, Vector2());
}

void PairFramingCamera::OnGameEvent(GameEventId id, Ref<GameObject> /*sender*/, GameEventArgs* /*args*/) {
    if (id != GameEventId::GirlBecameActive && id != GameEventId::FoxBecameActive) return;
    const Ref<GameManager> manager = Manager();
    // The sides and latches belong to the roles active and other, not to a character. After a
    // switch they would describe the wrong one, so both characters are released and everything is
    // cleared.
    if (manager && manager->GetActiveCharacter()) ReleaseCharacters();
    activeHorizontalHold_ = otherHorizontalHold_ = activeVerticalHold_ = otherVerticalHold_ = false;
    activeSides_ = otherSides_ = EdgeSides();
}

// The arguments are filled in even when the result is false. Any object that is not the active
// character is answered with the other one's sides.
bool PairFramingCamera::TryGetScreenEdgeArgs(const Ref<Component>& who, ScreenEdgeEventArgs& args) const {
    const Ref<GameManager> manager = Manager();
    const Ref<GameObject> object = who ? who->gameObject() : Ref<GameObject>();
    const bool isActive = manager && Same(object, manager->GetActiveCharacter());
    const EdgeSides& s = isActive ? activeSides_ : otherSides_;
    const float x = s.right ? 1.0f : (s.left ? -1.0f : 0.0f);
    const float y = s.top ? 1.0f : (s.bottom ? -1.0f : 0.0f);
    args = ScreenEdgeEventArgs(object, s.right || s.left, s.top || s.bottom, Vector2(x, y), Vector2(x, y));
    return s.right || s.left || s.top || s.bottom;
}

bool PairFramingCamera::IsAnyEdgeHeld() const {
    for (const EdgeSides* s : {&activeSides_, &otherSides_})
        if (s->right || s->left || s->top || s->bottom) return true;
    return false;
}

bool PairFramingCamera::HasMovedMoreThan(float threshold) const {
    // Gives a real difference only between Update and LateUpdate; afterwards the two points are
    // equal and the distance is 0.
    return Vector3::Distance(focus_, lastPlacementPoint_) > threshold;
}

Vector3 PairFramingCamera::ScreenCentreToWorld() const {
    const Ref<Camera> camera = GetComponent<Camera>();
    // Without a camera the object's own position stands in for the screen centre.
    if (!camera) return transform()->position();
    return camera->ScreenToWorldPoint(Vector3(float(Screen::width() / 2), float(Screen::height() / 2), 0.0f));
}

void PairFramingCamera::OnDrawGizmos() {
    Gizmos::set_color(Color(1, 0, 0, 1));
    Gizmos::DrawSphere(boxCentre_, 0.1f);
    // The pull is drawn only if a target point had weight; the rectangles below are those of the
    // last edge detection that reached them.
    if (targetPointWeight_ > 0.0f) {
        Gizmos::set_color(Color(0, 0, 1, 1));
        Gizmos::DrawSphere(currentOffsets_.queryPoint, 0.14f);
        Gizmos::DrawLine(currentOffsets_.queryPoint, attractedPoint_);
        Gizmos::DrawSphere(attractedPoint_, 0.07f);
    }
    Gizmos::set_color(Color(1, 1, 0, 1));
    Gizmos::DrawSphere(lookPoint_, 0.16f);
    auto rect = [](const Vector3& lo, const Vector3& hi, const Color& colour) {
        Gizmos::set_color(colour);
        Gizmos::DrawWireCube((lo + hi) * 0.5f, Vector3(hi.x - lo.x, hi.y - lo.y, 0.0f));
    };
    rect(releaseRectMin_, releaseRectMax_, Color(0, 1, 1, 1));
    rect(holdRectMin_, holdRectMax_, Color(1, 0, 1, 1));
    rect(screenRectMin_, screenRectMax_, Color(0, 0, 1, 1));
}

}  // namespace game
