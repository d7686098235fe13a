#include "game/ces/CES2TypeTable.h"

#include <map>
#include <utility>

#include "engine/object/Exception.h"

namespace game {

namespace {
// Display names of the type ids, in id order.
const char* const kTriggerNames[] = {
    "TriggerVolume", "AnimationEvent", "SpiritObject", "ActivateBehaviour", "LiftCarryEvent", "Inventory",
    "GirlTargetPassed", "HumanoidAction", "CharacterAnimEvent", "Trigger9", "FoxEvent", "PushPull",
    "SpawnEvent", "TimeOfDay", "Endurance", "Trigger15", "Trigger16", "QuestCompleted", "Collision",
    "Trigger19", "Consume", "AIEvent", "WindGrab", "DialogCompleted", "Trigger24", "Trigger25",
    "TimelineEvent", "Trigger27", "Trigger28", "InputDirection", "AnimatorState", "Trigger31", "Checkpoint",
    "AIStateChanged", "WindStrength", "PlayerHealth", "Trigger36", "ItemEvent", "ButtonPress",
    "PushVolumeEvent",
};
const char* const kConditionNames[] = {
    "Condition0", "CharacterAnimFlag", "ChildSwitch", "HasInventoryItem", "TriggerVolume", "AlwaysTrue",
    "Condition6", "RandomChance", "Spawner", "IsDaytime", "EnduranceState", "Condition11", "GameVariable",
    "Condition13", "BehaviourActive", "PushPull", "Condition16", "CurrentQuest", "CharacterAnimEvent",
    "Proximity", "Condition20", "Condition21", "Condition22", "PositionAxis", "Condition24", "ComponentState",
    "Condition26", "AIState", "ActiveInZone", "Condition29", "SystemTimer", "InputDirection",
    "RigidbodyVelocity", "FloatCompare", "LightTransition", "GameVariables", "AnimatorState", "MotorState",
    "AnimationInt", "Wind", "AIQuery", "AnimationTime", "AnimationPlaying", "ActiveCharacter", "SoundPlaying",
    "DistanceTimer", "InsightUnlocked", "SpiritAnchor", "TransformCompare", "HumanoidState", "InputDevice",
    "RigidbodySleeping", "PushVolumeHasBody", "CompanionAI",
};
const char* const kEffectNames[] = {
    "PlaySound", "AIEvent", "AnimatorParameter", "SetActive", "CharacterAnimBool", "Effect5",
    "GirlControllerSetting", "MoveObject", "NavNode", "InventoryItem", "Effect10", "PlayAnimation",
    "ChildSwitch", "Effect13", "RigidbodyPush", "GirlAnimParameter", "PlaceCharacter", "LookAt",
    "EnableBehaviour", "Effect19", "AIActivate", "GameManagerAdvance", "Effect22", "SetFacing", "AILockState",
    "AISpeedScale", "AnimalFlag", "AddForce", "EmitParticles", "Effect29", "Unused30", "HumanoidLookAt",
    "ParentToCharacter", "AttachObject", "Spawner", "SetTimeOfDay", "TargetPassThrough", "LightTransition",
    "TimeOfDayRun", "PlayDialog", "GameVariable", "LookAtController", "Quest", "Wind", "SwitchCharacter",
    "AttachToCharacter", "LoadLevelAsync", "LoadNextLevel", "AIChangeState", "Effect49", "SpawnPrefabInBox",
    "CompanionAIValue", "CameraShake", "Effect53", "CameraValueCurve", "PlayCharacterAnimation", "Rotate",
    "DestroyObject", "Effect58", "Effect59", "ScaleToBounds", "AddTorque", "Effect62", "TimelineSeek",
    "HumanoidEvent", "FoxController", "MotorSetting", "Effect67", "Effect68", "PlayCameraShot", "Effect70",
    "CameraSettings", "Effect72", "AISetWaypoints", "Effect74", "ActivateCheckpoint", "Effect76",
    "CompanionAIFlag", "RotateTo", "Effect79", "SpiritObject", "SystemTimer", "AnimationSpeed", "AIReset",
    "TimeScale", "Effect85", "BoxColliderResize", "Effect87", "Effect88", "SendMessage", "Effect90",
    "PlayMusic", "StopMusic", "UnpauseAudio", "SetLayer", "Effect95", "Effect96", "AudioCategoryFade",
    "MotorMode", "RendererEnable", "SampleAnimation", "Effect101", "Effect102", "TimelineBase",
    "ShowControlPrompt", "AnimLayerWeight", "SelectCharacter", "Effect107", "MaterialProperty", "Effect109",
    "PassThrough", "Effect111", "Effect112", "UnlockInsight", "Effect114", "ZoneColor", "GirlProbe",
    "StopSound", "ShowInsightUnlocked", "Effect119", "TriggerVolumeGizmo", "PushVolume", "Effect122",
    "Effect123", "RemoveVariable", "InstantiatePrefab", "Effect126", "Effect127", "Effect128", "Effect129",
    "DispatchGameEvent",
};
const char* const kValueNames[] = {
    "Value0", "RigidbodyVelocity", "Value2", "InputDirection", "Value4", "Value5", "Random", "WindVector",
    "AnimationTime", "Value9", "Value10", "AnimatorFloat", "Value12", "GameVariable",
};

struct FamilyNames {
    const char* const* names;
    int count;
};

FamilyNames NamesOf(CES2Family family) {
    switch (family) {
        case CES2Family::Trigger: return {kTriggerNames, static_cast<int>(std::size(kTriggerNames))};
        case CES2Family::Condition: return {kConditionNames, static_cast<int>(std::size(kConditionNames))};
        case CES2Family::Effect: return {kEffectNames, static_cast<int>(std::size(kEffectNames))};
        case CES2Family::Value: return {kValueNames, static_cast<int>(std::size(kValueNames))};
    }
    return {nullptr, 0};
}

std::map<std::pair<int, int>, const TypeInfo*>& classes() {
    static std::map<std::pair<int, int>, const TypeInfo*> table;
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
    classes()[{static_cast<int>(family), typeId}] = &componentType;
    return true;
}

const TypeInfo* CES2TypeTable::Find(CES2Family family, int typeId) {
    if (typeId < 0 || typeId >= Count(family)) return nullptr;
    const auto& table = classes();
    const auto it = table.find({static_cast<int>(family), typeId});
    return it == table.end() ? nullptr : it->second;
}

void CES2TypeTable::Unregister(CES2Family family, int typeId) { classes().erase({static_cast<int>(family), typeId}); }

}  // namespace game
