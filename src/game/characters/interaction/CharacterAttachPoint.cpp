/*
 * Runs a two-state loop: with nothing held, a raised controller flag starts a marker search, and
 * with a target held the search stays off. FindTarget stores its result in Attached, and Attach
 * reads it from there, so the two run in that order. Attach may clear Attached again, which puts
 * the loop back into searching on the next update. The ignore list filters the search and is
 * topped up on each search that has a registry and an attach point.
 */
#include "game/characters/interaction/CharacterAttachPoint.h"

#include <algorithm>
#include <cmath>

#include "engine/object/Reflection.h"
#include "engine/physics/Collider.h"
#include "game/ai/creatures/CreatureAIs.h"
#include "game/ai/navigation/AiAreaMarker.h"
#include "game/ai/navigation/AiAreaMarkerRegistry.h"
#include "game/characters/fox/AnimalAnimController.h"
#include "game/characters/motor/CharacterMotor.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"

namespace game {

namespace {
// Compared with a squared distance, so it also caps the search: a marker 31 units away (961) can
// win, one 32 units away (1024) cannot.
constexpr float kNoneFound = 1000.0f;
constexpr int kUnseizedKind = 1;
}  // namespace

void CharacterAttachPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("AttachPoint", AttachPoint);
    r.Field("MaxHorizontalOffset", MaxHorizontalOffset);
    r.Field("MaxVerticalOffset", MaxVerticalOffset);
}

void CharacterAttachPoint::Awake() {
    Controller = GetComponent<AnimalAnimController>();
    IgnoredObjects.clear();
    IgnoreCharacters();
}

// Safe to repeat: an object already in the list is not added twice, and without a game manager the
// list stays as it is.
void CharacterAttachPoint::IgnoreCharacters() {
    if (!GameManager::get_HasInstance()) return;
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        if (character && !IsIgnored(character)) IgnoredObjects.push_back(character);
    }
}

bool CharacterAttachPoint::IsIgnored(const Ref<GameObject>& object) const {
    // An unset entry matches nothing, even when the object asked about is empty too.
    return std::any_of(IgnoredObjects.begin(), IgnoredObjects.end(),
                       [&](const Ref<GameObject>& o) { return o.IsSet() && o == object; });
}

void CharacterAttachPoint::Update() {
    if (Attached) {
        const Ref<GameObject> held = Attached->gameObject();
        // Only a node seeker is posed here. The local pose is rewritten every frame, so any other
        // movement of it lasts until the next update.
        if (const Ref<NodeSeekerAI> seeker = held->GetComponent<NodeSeekerAI>()) {
            held->transform()->set_localPosition(seeker->CarriedLocalPosition);
            held->transform()->set_localEulerAngles(seeker->CarriedLocalEuler);
        }
        return;
    }
    // The order matters: FindTarget fills Attached just before Attach uses it, and no marker list
    // is copied while the flag is down.
    if (Controller && Controller->get_FlagB() && FindTarget()) Attach();
}

bool CharacterAttachPoint::FindTarget() {
    AiAreaMarkerRegistry* registry = AiAreaMarkerRegistry::Get();
    if (registry == nullptr || !AttachPoint) return false;
    // Characters spawned after the awake are excluded as well.
    IgnoreCharacters();
    const Vector3 point = AttachPoint->position();
    const Vector3 here = transform()->position();
    const bool right = !Controller || Controller->IsFacingRight();
    // A copy: nothing here changes the list, but markers may be destroyed by callers between frames.
    const std::vector<Ref<AiAreaMarker>> markers = registry->get_Markers();
    int best = -1;
    float bestDistance = kNoneFound;
    for (size_t i = 0; i < markers.size(); ++i) {
        const Ref<AiAreaMarker>& marker = markers[i];
        if (!marker || !marker->gameObject()->activeInHierarchy()) continue;
        if (IsIgnored(marker->gameObject()) || marker->Kind == kUnseizedKind) continue;
        const Vector3 p = marker->get_Position();
        // Facing right with the point at x = 2, a marker at 1.9 is skipped and one at 2.05 stays.
        // A marker exactly at the point's x passes for both directions.
        if (right ? p.x < point.x : p.x > point.x) continue;
        if (std::fabs(p.y - point.y) > MaxVerticalOffset) continue;
        // Ranked by distance from the creature's own position, while the side and height tests use
        // the attach point. On a tie the earlier marker in the list stays.
        const float d = (p - here).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<int>(i);
        }
    }
    if (best < 0) return false;
    const Ref<AiAreaMarker> found = markers[size_t(best)];
    // Tested on the winner alone. With a limit of 0.1 an offset of 0.05 passes and 0.1 itself
    // fails; a failing winner means no target this frame.
    if (std::fabs(found->get_Position().x - point.x) >= MaxHorizontalOffset) return false;
    Attached = found;
    return true;
}

void CharacterAttachPoint::Attach() {
    if (!Attached) return;
    const Ref<GameObject> object = Attached->gameObject();
    if (const Ref<BaseAI> ai = object->GetComponent<BaseAI>()) {
        // Not seized: the creature stays free and the search goes on (nothing else would ever
        // let go of it).
        if (ai->get_ThinkSuspended()) {
            Attached = nullptr;
            return;
        }
        // Only a node seeker is reparented; an animal keeps its parent and the seizing creature
        // plays the animation instead.
        if (ai.As<NodeSeekerAI>()) {
            object->transform()->SetParent(AttachPoint, true);
            if (const Ref<CharacterAnimBase> controller = object->GetComponent<CharacterAnimBase>()) {
                if (const Ref<CharacterMotor> motor = controller->get_Motor()) motor->SetActiveMode(true);
                controller->SetLookEnabled(false);
            } else if (const Ref<Collider> collider = object->GetComponent<Collider>()) {
                collider->set_enabled(false);
            }
        } else if (ai.As<AnimalAI>()) {
            if (Controller && Controller->EnsureAnimator()) Controller->SetBool(kSeizeParameter, true);
        }
    }
    // Also reached by a target with no AI or with another kind of AI, which is announced without
    // being parented or animated. The arguments live on the stack, so a handler must not keep the
    // pointer.
    IntObjectEventArgs args(kSeizeValue, Attached);
    EventManager::Raise(GameEventId::AttachPointSeized, gameObject(), &args);
}

}  // namespace game
