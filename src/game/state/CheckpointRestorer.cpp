/*
 * Carries out a checkpoint jump in two halves on separate updates. Update reads the controller,
 * moves currentIndex and calls JumpTo, which readies the checkpoint or the spawn points and passes
 * the jump point to RestoreNow. RestoreNow replaces the characters, resets what lies under the
 * current zone and raises restorePending. The next Update sees that flag and runs FinishRestore,
 * which links the new characters to each other. Between the halves, lastJumpPoint and
 * savedCompanionActive carry what the second one needs.
 */
#include "game/state/CheckpointRestorer.h"

#include <algorithm>
#include <string>

#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "game/ai/companion/CompanionAI.h"
#include "game/core/CharacterId.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/characters/animation/controller/CharacterAnimBase.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/CharacterSpawnPoint.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/DebugLog.h"
#include "game/input/InputController.h"
#include "game/input/InputManager.h"
#include "game/input/InputWrapper.h"
#include "game/level/LookAtController.h"
#include "game/level/spirits/SpiritObject.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/CameraShake.h"
#include "game/presentation/camera/PairFramingCamera.h"
#include "game/state/Checkpoint.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/state/ZoneTrigger.h"

namespace game {

namespace {


// Empty when there is no zone manager, no current zone or no object behind it; ForEachUnderZone
// then does nothing.
Ref<GameObject> CurrentZoneObject() {
    const ZoneManager* zones = ZoneManager::Get();
    const Ref<ZoneTrigger> zone = zones ? zones->get_CurrentZone() : Ref<ZoneTrigger>();
    return zone ? zone->gameObject() : Ref<GameObject>();
}

Ref<CompanionAI> CompanionOf(int id) { return CharacterLookup::GetCharacterComponent<CompanionAI>(id); }

// Every component T on the zone's object and under it, inactive ones included; the action may
// destroy any of them.
template <class T, class F>
void ForEachUnderZone(F&& action) {
    const Ref<GameObject> zone = CurrentZoneObject();
    if (!zone) return;
    // The components are gathered before the first action runs, and the check on each item skips
    // those that an earlier action has destroyed.
    for (const Ref<T>& item : zone->GetComponentsInChildren<T>(true))
        if (item) action(item);
}

}  // namespace

void CheckpointJumpPoint::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("alternateStartReference", alternateStartReference);
    r.Field("orderIndex", orderIndex);
    r.Field("haltedSystems", haltedSystems);
}

void CheckpointRestorer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("checkpointList", checkpointList);
    r.Field("currentIndex", currentIndex);
    r.Field("savedCompanionActive", savedCompanionActive);
    r.Field("restorePending", restorePending);
    r.Field("lastJumpPoint", lastJumpPoint);
    r.Field("useCheckpoints", useCheckpoints);
}

void CheckpointRestorer::Start() { BuildCheckpointList(); }

// Can be called again at any time: checkpoint mode starts from an empty list, while a non-empty
// list in hand-made mode is kept and just pruned and sorted.
void CheckpointRestorer::BuildCheckpointList() {
    if (useCheckpoints) {
        checkpointList.clear();
        for (const Ref<Checkpoint>& checkpoint : Object::FindObjectsOfType<Checkpoint>()) {
            if (!checkpoint) continue;
            Ref<CheckpointJumpPoint> point = checkpoint->GetComponent<CheckpointJumpPoint>();
            if (!point) {
                point = checkpoint->gameObject()->AddComponent<CheckpointJumpPoint>();
                // Only a newly added point takes over the checkpoint's index; one already present
                // keeps its own. A checkpoint of index 3 whose point says 1 is therefore listed,
                // because 3 is above 0, but sorts as 1.
                point->orderIndex = checkpoint->orderIndex;
            }
            if (checkpoint->orderIndex > 0) checkpointList.push_back(point);
        }
    } else if (checkpointList.empty()) {
        checkpointList = Object::FindObjectsOfType<CheckpointJumpPoint>();
    }
    // Jump points destroyed since a hand-made list was filled cannot be sorted or jumped to.
    std::erase_if(checkpointList, [](const Ref<CheckpointJumpPoint>& p) { return !p; });
    // The comparer dereferences both sides, so empty entries must be gone by now. Being stable,
    // the sort leaves points of equal index in the order they were found.
    std::stable_sort(checkpointList.begin(), checkpointList.end(), CheckpointJumpPointComparer());
}

// Clearing first matters in hand-made mode, where BuildCheckpointList searches the scene only when
// the list is empty. currentIndex keeps its value, and Update copes with one that no longer fits.
void CheckpointRestorer::RefreshCheckpointList() {
    checkpointList.clear();
    BuildCheckpointList();
}

void CheckpointRestorer::Update() {
    // Stands before the list and debug checks, so a restore begun by RestoreNow is completed even
    // with an empty list or with debug features off.
    if (restorePending) FinishRestore();
    if (checkpointList.empty()) return;
    const GameManager* manager = GameManager::get_ExistingInstance();
    if (manager == nullptr || !manager->AreDebugFeaturesOn()) return;
    const InputManager* input = InputWrapper::get_InputManager();
    const InputController* controller = input ? input->GetActiveController() : nullptr;
    // The axis has to be above the threshold; a reading of exactly 0.7 does not count as held.
    if (controller == nullptr || controller->GetAxis(kHoldAxis) <= kHoldThreshold) return;
    // Tells after a jump whether this component still exists, as a jump tears down systems and
    // spawns objects.
    const Ref<CheckpointRestorer> self(this);
    if (controller->GetButtonDown(kNextButton)) {
        // With 5 points, index 4 gives (5 % 5 + 5) % 5 = 0, the starting value -1 gives 0, and -3
        // gives (-2 % 5 + 5) % 5 = 3. Adding count before the second remainder lifts a negative
        // first one into range.
        const int count = static_cast<int>(checkpointList.size());
        // A position set in the scene may lie anywhere: the step wraps into the list.
        currentIndex = ((currentIndex + 1) % count + count) % count;
        Debug::LogWarning("Checkpoint jump to " + std::to_string(currentIndex + 1) + " of " + std::to_string(count));
        JumpTo(currentIndex);
    }
    // Both buttons may go down in the same frame, so the jump above can come first; members are
    // not touched again if it destroyed this component or emptied the list.
    if (!self || checkpointList.empty()) return;
    if (controller->GetButtonDown(kPreviousButton)) {
        const int count = static_cast<int>(checkpointList.size());
        // Anything without a valid predecessor goes to the end: with 5 points, index 0 or -1
        // becomes 5 and then 4, while 3 simply becomes 2. An index equal to count is let through,
        // as the decrement makes it the last position.
        if (currentIndex < 1 || currentIndex > count) currentIndex = count;
        --currentIndex;
        DebugLog::Log("Checkpoint jump back to " + std::to_string(currentIndex + 1));
        JumpTo(currentIndex);
    }
}

// An index outside the list or an empty entry is ignored and starts no restore. The index passed
// in is not stored; Update sets currentIndex itself before calling.
void CheckpointRestorer::JumpTo(int index) {
    if (index < 0 || index >= static_cast<int>(checkpointList.size())) return;
    const Ref<CheckpointJumpPoint> point = checkpointList[static_cast<size_t>(index)];
    if (!point) return;
    const Ref<Checkpoint> checkpoint = point->GetComponent<Checkpoint>();
    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    // Either branch must run before RestoreNow: the snapshot is handed the active character, which
    // RestoreNow destroys, and moved spawn points must be in place before their Spawn is called.
    if (checkpoint && saves) {
        const GameManager* manager = GameManager::get_ExistingInstance();
        saves->SnapshotLighting(checkpoint, manager ? manager->GetActiveCharacter() : Ref<GameObject>());
    } else {
        for (const Ref<CharacterSpawnPoint>& spawn : Object::FindObjectsOfType<CharacterSpawnPoint>())
            if (spawn && point) spawn->transform()->set_position(point->transform()->position());
    }
    RestoreNow(point);
}

// An empty target is allowed: no systems are halted and the characters get their normal start. The
// order matters, as old characters go before new ones are spawned and the zone's systems begin
// again after that.
void CheckpointRestorer::RestoreNow(const Ref<CheckpointJumpPoint>& target) {
    const Ref<CheckpointRestorer> self(this);
    // Kept for FinishRestore, which looks at the alternate start once more on the next update.
    lastJumpPoint = target;
    if (target) {
        // Paused before the stop: a stopped system no longer pauses, and its fired nodes would
        // stay fired.
        const std::vector<Ref<CauseAndEffectSystem>> halted = target->haltedSystems;
        // Runs over a copy, so a change to the target's own list while a system stops cannot upset
        // the loop.
        for (const Ref<CauseAndEffectSystem>& system : halted)
            if (system) system->PauseAndStop();
    }
    for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        if (!character) continue;
        // The held object is reached through the character's controller, so it has to be dealt
        // with before the character goes.
        if (const Ref<CharacterAnimBase> controller = character->GetComponent<CharacterAnimBase>())
            if (const Ref<GameObject> held = controller->get_HeldObject()) Object::Destroy(held);
        Object::Destroy(character);
    }
    if (const GameManager* manager = GameManager::get_ExistingInstance()) {
        // The companion is whichever of the two is not the active character: the fox when the girl
        // is active, otherwise the girl. A missing companion counts as inactive.
        const Ref<CompanionAI> companion = CompanionOf(manager->get_ActiveCharacterKind() == CharacterId::Girl ? CharacterId::Fox : CharacterId::Girl);
        savedCompanionActive = companion && companion->get_IsActive();
    }
    const bool alternate = target && target->get_AlternateStartReference();
    for (const Ref<CharacterSpawnPoint>& spawn : Object::FindObjectsOfType<CharacterSpawnPoint>()) {
        if (!spawn || !spawn->gameObject()->activeInHierarchy()) continue;
        // Set before Spawn and written when false too, so that an earlier jump with an alternate
        // start leaves no trace on the point.
        spawn->alternateStart = alternate;
        spawn->Spawn();
    }
    ForEachUnderZone<CauseAndEffectSystem>([](const Ref<CauseAndEffectSystem>& system) {
        // Stopped systems, such as those the target had halted above, are not begun again.
        if (system->IsStopped()) return;
        system->Teardown();
        system->Begin();
        if (system->rebuildOnRestore) system->Rebuild();
    });
    WindManager::SetWind(0.0f);
    if (const PlayerAvatarManager* avatars = PlayerAvatarManager::Get())
        if (const Ref<GameObject> avatar = avatars->ActiveAvatar()) {
            if (const Ref<CameraShake> shake = avatar->GetComponent<CameraShake>()) shake->Reset();
            if (const Ref<PairFramingCamera> framing = avatar->GetComponent<PairFramingCamera>()) {
                framing->set_FramingEnabled(true);
                framing->ResetIfEnabled();
            }
        }
    ForEachUnderZone<SpiritObject>([](const Ref<SpiritObject>& spirit) { spirit->ResetToStart(); });
    // The steps above run code of many other objects; if that destroyed this component, its fields
    // must not be written.
    if (!self) return;
    // Update tests this flag at its top, so after a jump started from Update the second half waits
    // for the next call.
    restorePending = true;
    if (GameManager* manager = GameManager::get_ExistingInstance()) manager->set_OverlayShown(false);
}

// Looks the characters up anew, since the references held before the jump belonged to the old
// ones. Either may be missing; the other is then handed an empty reference.
void CheckpointRestorer::FinishRestore() {
    const Ref<GameObject> girl = CharacterLookup::GetCharacterObject(CharacterId::Girl);
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    if (const Ref<CompanionAI> girlAI = CompanionOf(CharacterId::Girl)) {
        // The partner is set before BindLeader in both blocks, so that binding starts with the new
        // character known.
        girlAI->SetOtherCharacter(fox);
        girlAI->BindLeader();
    }
    if (const Ref<CompanionAI> foxAI = CompanionOf(CharacterId::Fox)) {
        foxAI->SetOtherCharacter(girl);
        foxAI->BindLeader();
        // Checked again because BindLeader has run in between.
        if (foxAI) foxAI->set_IsActive(savedCompanionActive);
    }
    // Without a jump point, or with one that has no alternate reference, look-at is switched on
    // for both characters, also on controllers that are inactive.
    if (!lastJumpPoint || !lastJumpPoint->get_AlternateStartReference()) {
        for (const int id : {CharacterId::Girl, CharacterId::Fox}) {
            const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
            if (!character) continue;
            if (const Ref<LookAtController> look = character->GetComponentInChildren<LookAtController>(true))
                look->SetLookActive(true);
        }
    }
    // Cleared last; until then get_RestorePending reports the jump as unfinished.
    restorePending = false;
}

}  // namespace game
