#include "game/fx/morph/PathJunction.h"

#include "engine/physics/Collider.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/input/InputAction.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/level/paths/BezierPathLink.h"

namespace game {

void PathJunction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Entries", Entries);
    r.Field("UpRequested", UpRequested);
    r.Field("DownRequested", DownRequested);
}

void PathJunction::FixedUpdate() { physicsStepSinceUpdate_ = true; }

void PathJunction::Update() {
    // A press stays until a physics step has run with it: with a physics step longer than the
    // frame, a frame without one would otherwise lose the press before any trigger step saw it.
    if (physicsStepSinceUpdate_) UpRequested = DownRequested = false;
    physicsStepSinceUpdate_ = false;
    InputController* controller = InputWrapper::GetCurrentController();
    if (!controller) {
        UpRequested = DownRequested = false;
        return;
    }
    const bool step = controller->GetButtonDown(InputAction::MoveY);
    const int axis = step ? controller->GetAxisStep(InputAction::MoveY) : 0;
    const bool up = InputWrapper::GetButtonDownIfEnabled(kUpButton, false) || axis == 1;
    const bool down = axis == -1;
    // A new press replaces one still waiting for its physics step.
    if (up || down) {
        UpRequested = up;
        DownRequested = down;
    }
}

void PathJunction::ResolveEntries() {
    for (PathJunctionEntry& entry : Entries) {
        if (entry.Resolved) continue;
        if (entry.CharacterKind == PathJunctionEntry::kFixedObject) {
            entry.Resolved = entry.FixedObject;
        } else if (const Ref<GameObject> character = CharacterLookup::GetCharacterObject(entry.CharacterKind)) {
            entry.Resolved = character->transform();
        }
    }
}

void PathJunction::OnTriggerStay(Ref<Collider> other) {
    if (Entries.empty() || !other) return;
    ResolveEntries();
    const Ref<Transform> watched = other->transform();
    // By index: a path change may reach game code that edits the entries.
    for (size_t e = 0; e < Entries.size(); ++e) {
        if (!Entries[e].Resolved || !Entries[e].Resolved.SameHandle(watched)) continue;
        const float h = Vector3::Dot(watched->forward(), Vector3::right);
        for (size_t l = 0; e < Entries.size() && l < Entries[e].Links.size(); ++l) {
            const PathJunctionLink link = Entries[e].Links[l];
            if (!link.Target || (!link.PathLeft && !link.PathRight)) continue;
            if (link.PathUp && UpRequested)
                link.Target->set_Path(link.PathUp);
            else if (link.PathDown && DownRequested)
                link.Target->set_Path(link.PathDown);
            else if (link.PathLeft.SameHandle(link.PathRight))
                link.Target->set_Path(link.PathLeft);
            else if (h > 0.0f) {
                if (link.PathRight) link.Target->set_Path(link.PathRight);
            } else if (h < 0.0f) {
                if (link.PathLeft) link.Target->set_Path(link.PathLeft);
            }
        }
    }
}

}  // namespace game
