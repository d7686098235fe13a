/*
 * Maps a family and a type id to a display name and to a component class. The names are fixed
 * arrays whose lengths set the valid id range of each family, while the classes come from a map
 * filled at run time through Register. Lookups by name and by class both check the id against that
 * range, but they are otherwise independent: an id can have a name and no class bound to it. The
 * map is shared by the whole program, and nothing here locks it.
 */
#include "game/ces/CES2TypeTable.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/object/Exception.h"

namespace game {

namespace {
// Display names of the type ids, in id order.
const char* const kTriggerNames[] = {
    "TriggerVolume", "AnimationEvent", "SpiritObject", "ActivateBehaviour", "LiftCarryEvent", "Inventory",
    "GirlTargetPassed", "HumanoidAction", "CharacterAnimEvent", "CharacterObjectEvent", "FoxEvent", "PushPull",
    "SpawnEvent", "TimeOfDay", "Endurance", "LightEvent", "AttachEvent", "QuestCompleted", "Collision",
    "ScreenEdge", "Consume", "AIEvent", "WindGrab", "DialogCompleted", "AttachedBodyState", "FlagEvent",
    "TimelineEvent", "CharacterStateEvent", "NamedTimer", "InputDirection", "AnimatorState", "CharacterSwitch",
    "Checkpoint", "AIStateChanged", "WindStrength", "PlayerHealth", "GameEvent", "ItemEvent", "ButtonPress",
    "PushVolumeEvent",
};
// The position in the array is the id, so "IsDaytime" is condition 9. Nodes store the number,
// which means that inserting, removing or reordering names would change the meaning of stored ids;
// new names belong at the end. Ids are separate per family: "TriggerVolume" is 4 here but 0 among
// the triggers.
const char* const kConditionNames[] = {
    "SpiritState", "CharacterAnimFlag", "ChildSwitch", "HasInventoryItem", "TriggerVolume", "AlwaysTrue",
    "FlagZone", "RandomChance", "Spawner", "IsDaytime", "EnduranceState", "FoxFlag", "GameVariable",
    "LineOfSight", "BehaviourActive", "PushPull", "LiftCarry", "CurrentQuest", "CharacterAnimEvent",
    "Proximity", "Facing", "Activate", "WindGrab", "PositionAxis", "AxisAngle", "ComponentState",
    "MotorOverride", "AIState", "ActiveInZone", "PlayableCharacter", "SystemTimer", "InputDirection",
    "RigidbodyVelocity", "FloatCompare", "LightTransition", "GameVariables", "AnimatorState", "MotorState",
    "AnimationInt", "Wind", "AIQuery", "AnimationTime", "AnimationPlaying", "ActiveCharacter", "SoundPlaying",
    "DistanceTimer", "InsightUnlocked", "SpiritAnchor", "TransformCompare", "HumanoidState", "InputDevice",
    "RigidbodySleeping", "PushVolumeHasBody", "CompanionAI",
};
// "Unused30" keeps position 30 occupied, so that "HumanoidLookAt" stays 31 and the ids after it do
// not shift.
const char* const kEffectNames[] = {
    "PlaySound", "AIEvent", "AnimatorParameter", "SetActive", "CharacterAnimBool", "InteractInput",
    "GirlControllerSetting", "MoveObject", "NavNode", "InventoryItem", "CameraHook", "PlayAnimation",
    "ChildSwitch", "SetInputEnabled", "RigidbodyStop", "GirlAnimParameter", "PlaceCharacter", "LookAt",
    "EnableBehaviour", "ControllerFeedback", "AIActivate", "GameManagerAdvance", "CharacterSpeedOverride",
    "SetFacing", "AILockState", "AISpeedScale", "AnimalFlag", "AddForce", "EmitParticles", "CurveProgress",
    "Unused30", "HumanoidLookAt", "SetParent", "AttachObject", "Spawner", "SetTimeOfDay", "TargetPassThrough",
    "LightTransition", "TimeOfDayReactions", "PlayDialog", "GameVariable", "LookAtController", "Quest", "Wind",
    "SwitchCharacter", "AttachToCharacter", "LoadLevel", "LoadNextLevel", "AIChangeState", "ScreenOverlay",
    "SpawnPrefabInBox", "CompanionAIValue", "CameraShake", "ApplyDamage", "CameraValueCurve",
    "PlayCharacterAnimation", "Rotate", "DestroyObject", "AttentionHold", "CharacterActionAnimation",
    "ScaleToBounds", "AddTorque", "TargetFloatCurve", "TimelineSeek", "HumanoidEvent", "FoxController",
    "MotorSetting", "AISetTarget", "FullScreenOverlay", "PlayCameraShot", "FollowCameraShot",
    "ReturnCameraShot", "FrameObject", "AISetWaypoints", "PlayTimeline", "ActivateCheckpoint", "WindPush",
    "CompanionAIFlag", "RotateTo", "LoadFirstLevel", "SpiritObject", "SystemTimer", "AnimationSpeed", "AIReset",
    "TimeScale", "HoldCharactersAtAnchor", "BoxColliderResize", "DamageEnabled", "FrameCharacter",
    "SendMessage", "MotorPhysics", "PlayMusic", "StopMusic", "ImmediateFire", "SetLayer",
    "PlatformCounterMotion", "CharacterSwitchLock", "AudioCategoryFade", "MotorMode", "RendererEnable",
    "SampleAnimation", "WindReaction", "ResetCharacters", "StopTimeline", "ShowControlPrompt",
    "AnimLayerWeight", "SelectCharacter", "ScreenEdgeLock", "MaterialProperty", "MotionCurve", "PassThrough",
    "ShowMenuWidget", "UnlockAchievement", "UnlockInsight", "DualCurve", "ZoneColor", "GirlProbe", "StopSound",
    "ShowSwitchPrompt", "EnableRootComponent", "TriggerVolumeGizmo", "PushVolume", "TargetBoolSetting",
    "ProgressCounter", "CommitVariable", "ShowTrackedWidget", "FlagZoneResponse", "TargetFloatSetting",
    "TouchButton2Flag", "TouchButton3Flag", "DispatchGameEvent",
};
// Fourteen names, so ids 0 to 13 are valid and GetTypeName throws for 14.
const char* const kValueNames[] = {
    "Position", "RigidbodyVelocity", "Health", "InputDirection", "Distance", "Combine", "Random", "WindVector",
    "AnimationTime", "Constant", "AttachmentSlot", "AnimatorFloat", "AxisAngle", "GameVariable",
};

struct FamilyNames {
    const char* const* names;
    int count;
};

// The counts are taken from the arrays themselves, so adding a name widens the valid range with no
// other edit.
FamilyNames NamesOf(CES2Family family) {
    switch (family) {
        case CES2Family::Trigger: return {kTriggerNames, static_cast<int>(std::size(kTriggerNames))};
        case CES2Family::Condition: return {kConditionNames, static_cast<int>(std::size(kConditionNames))};
        case CES2Family::Effect: return {kEffectNames, static_cast<int>(std::size(kEffectNames))};
        case CES2Family::Value: return {kValueNames, static_cast<int>(std::size(kValueNames))};
    }
    // A value outside the four families gets a count of 0, which puts every id out of range:
    // GetTypeName throws and Find returns null.
    return {nullptr, 0};
}

// Per id, the bindings in registration order; the last one is in force, so a test can bind a
// class of its own over a built-in one and unbinding it brings the built-in one back.
std::map<std::pair<int, int>, std::vector<const TypeInfo*>>& classes() {
    // Built on the first call, because Register runs from static initialisers in other source
    // files, whose order is not fixed; a plain global could still be unconstructed then.
    static std::map<std::pair<int, int>, std::vector<const TypeInfo*>> table;
    return table;
}
}  // namespace

int CES2TypeTable::Count(CES2Family family) { return NamesOf(family).count; }

std::string CES2TypeTable::GetTypeName(CES2Family family, int typeId) {
    const FamilyNames names = NamesOf(family);
    if (typeId < 0 || typeId >= names.count)
        throw IndexOutOfRangeException("No node type " + std::to_string(typeId) + " in this family");
    return names.names[typeId];
}

bool CES2TypeTable::Register(CES2Family family, int typeId, const TypeInfo& componentType) {
    // Only the address is kept, so the TypeInfo must outlive its binding. The id is not checked
    // here; one outside the family's range is stored, but Find never returns it.
    classes()[{static_cast<int>(family), typeId}].push_back(&componentType);
    return true;
}

const TypeInfo* CES2TypeTable::Find(CES2Family family, int typeId) {
    if (typeId < 0 || typeId >= Count(family)) return nullptr;
    const auto& table = classes();
    // find is used rather than the index operator, so asking about an unbound id adds no empty
    // entry to the map.
    const auto it = table.find({static_cast<int>(family), typeId});
    return it == table.end() || it->second.empty() ? nullptr : it->second.back();
}

// Works as a stack per id: after Register of A and then B, Find gives B; one Unregister brings A
// back, and a second leaves the id without a class. An id with no binding is left alone. The
// caller cannot choose which binding goes, so overlapping ones must be dropped in reverse order.
void CES2TypeTable::Unregister(CES2Family family, int typeId) {
    auto& table = classes();
    const auto it = table.find({static_cast<int>(family), typeId});
    if (it == table.end()) return;
    it->second.pop_back();
    // Erasing the emptied entry keeps each stored list non-empty, which the pop_back above relies
    // on.
    if (it->second.empty()) table.erase(it);
}

}  // namespace game
