// The controller's screen-edge blocks: the framing camera's answer, bus event 39, the cut of
// the input on a blocked side and the edge push.
#include "game/characters/animation/controller/CharacterScreenEdges.h"

#include <algorithm>

#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/IPlayableCharacter.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/PairFramingCamera.h"

namespace game {

// A camera that refuses to answer clears both blocks and ends the frame's work here. With no
// camera the method still reaches the last line, so a block left by the bus event can start the
// push timer too.
void CharacterScreenEdges::Refresh() {
    // The camera that frames the characters sits on the active avatar. Without one (no avatar
    // or no framing camera) nothing is asked and the edges keep what bus event 39 last said.
    PlayerAvatarManager* avatars = GameRoot::Find<PlayerAvatarManager>();
    const Ref<GameObject> avatar = avatars ? avatars->ActiveAvatar() : Ref<GameObject>();
    const Ref<PairFramingCamera> camera = avatar ? avatar->GetComponent<PairFramingCamera>() : Ref<PairFramingCamera>();
    if (camera) {
        ScreenEdgeEventArgs args;
        // The sides keep their old values here, which is harmless because LimitInput and
        // IsNotPushingInto read a side only while its axis is blocked.
        if (!camera->TryGetScreenEdgeArgs(Ref<Component>(&owner_), args)) {
            edgeBlockX = edgeBlockY = false;
            edgePushTimer_.Stop();
            return;
        }
        Set(args.get_HorizontalEdge(), args.get_VerticalEdge(), args.get_PushDirection());
    }
    if (!edgePushSuppressed && !owner_.IsNotPushingIntoEdge()) StartPushTimer();
}

// The push is judged before the cut. Once InputX is clamped it can no longer point into the edge,
// so the reverse order would never raise the push bool.
void CharacterScreenEdges::LimitInput() {
    CharacterAnimBase& c = owner_;
    if (edgeBlockX) {
        IPlayableCharacter* source = c.InputProvider.get();
        const float deadZone = CharacterAnimBase::kInputDeadZone;
        const bool intoEdge = (edgeSideX == 1 && c.InputX < -deadZone) || (edgeSideX == 0 && c.InputX > deadZone);
        if (intoEdge && edgePushEnabled && source != nullptr && !source->IsAIControlled() && c.FacingLeft == edgeSideX &&
            !c.airborneFlag && edgePushTimer_.HasElapsed(edgePushDelay)) {
            // StartPushTimer leaves a running timer alone, so it has to be stopped here before
            // another push can be timed.
            edgePushTimer_.Stop();
            c.SetBool(CharacterAnimBase::kEdgePushParameter, true);
        }
        // With the edge toward -x, an InputX of -0.8 becomes 0 while 0.8 passes unchanged; side 0
        // mirrors this.
        if (edgeSideX == 1) {
            c.InputX = std::max(0.0f, c.InputX);
            c.MoveValue = std::max(0.0f, c.MoveValue);
        } else {
            c.InputX = std::min(c.InputX, 0.0f);
            c.MoveValue = std::min(c.MoveValue, 0.0f);
        }
    } else if (edgePushEnabled) {
        c.SetBool(CharacterAnimBase::kEdgePushParameter, false);
    }
    if (edgeBlockY) c.InputY = edgeSideY == 1 ? std::max(0.0f, c.InputY) : std::min(c.InputY, 0.0f);
}

void CharacterScreenEdges::StartPushTimer() {
    // A restart on each frame of pushing would keep the elapsed time near zero, and edgePushDelay
    // would not be reached.
    if (!edgePushTimer_.IsRunning()) edgePushTimer_.Start();
}

void CharacterScreenEdges::Set(bool horizontal, bool vertical, const Vector2& push) {
    edgeBlockX = horizontal;
    edgeBlockY = vertical;
    // The push vector points at the edge: (0.3, -1) with both flags gives side 0 for x and 1 for
    // y. A component of exactly 0 counts as side 1.
    if (edgeBlockX) edgeSideX = push.x > 0.0f ? 0 : 1;
    if (edgeBlockY) edgeSideY = push.y > 0.0f ? 0 : 1;
}

void CharacterScreenEdges::Take(const ScreenEdgeEventArgs& args) {
    if (!args.get_Character() || !args.get_Character().SameHandle(owner_.gameObject())) return;
    Set(args.get_HorizontalEdge(), args.get_VerticalEdge(), args.get_PushDirection());
}

bool CharacterScreenEdges::IsNotPushingInto() const {
    if (!edgeBlockX) return true;
    // Asks the provider rather than InputX, which LimitInput cuts to 0 on the blocked side.
    // Without a provider the move counts as 0.
    const float x = owner_.InputProvider ? owner_.InputProvider->GetMoveX() : 0.0f;
    return edgeSideX == 1 ? x > -CharacterAnimBase::kInputDeadZone : x < CharacterAnimBase::kInputDeadZone;
}

bool CharacterScreenEdges::UpdateModes() {
    CharacterAnimBase& c = owner_;
    // These states all lift the ground block, but only being airborne or past the apex keeps the
    // air block. A grounded character in a blocking state therefore gets false for both.
    if (c.pastApex || c.airborneFlag || c.IsInStateH22() || c.IsInStateH7OrH8() || c.IsInBlockingState()) {
        edgeBlocksGround = false;
        edgeBlocksAir = c.airborneFlag || c.pastApex;
        return edgeBlocksAir;
    }
    edgeBlocksGround = edgeBlocksAir = true;
    return true;
}

}  // namespace game
