// The console's commands on the two characters and the avatar, and on the objects of the loaded
// scenes: finding, switching off and on, moving to, and the cameras and target points.
#include <algorithm>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PoseSnapshot.h"
#include "game/core/StringUtils.h"
#include "game/characters/vitals/DamageInfo.h"
#include "game/tools/console/ConsoleCommandTable.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/DebugLog.h"
#include "game/level/props/AttachedObjectList.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/state/SaveGameManager.h"

namespace game::console_commands {

namespace {

// Holds the handlers for one group of console words and the table that ties the words to them. A
// handler gets the console to print on, the line and the line's words, with the arguments starting
// at words[1], so the argument count is tested before a word is read. Characters, managers and
// scene objects are looked up anew when a command runs, and a missing one makes the command do
// nothing or print a short note. Deactivate, reactivate, reactivate_all and forget_disabled work
// on one list kept by the console, which is these commands' only record of the objects they
// switched off.
constexpr const char* kActiveMark = " (active)";
constexpr const char* kIndexClose = "] ";
constexpr char kQuoteMark = '"';

// The class-name fragments of the avatar's behaviours that the disable command switches off,
// in the order they are tested.
constexpr const char* kBehaviourFragments[] = {"AnimController", "Motor", "AI", "Camera", "Sensor", "Behavior", "Audio"};

// Drops the quote marks wherever they stand, not just at the ends: "Door" in quotes becomes Door,
// and a text of quotes alone becomes empty. Callers compare the result with object names, which
// would not match with the quotes left in.
std::string Unquoted(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), kQuoteMark), text.end());
    return text;
}

// Builds prefix, name, separator and state. The separator is written for an inactive object too,
// which just leaves the last field empty. The object must not be null.
std::string ListingLine(const std::string& prefix, const Ref<GameObject>& go) {
    return prefix + go->name() + DevConsole::kFieldSeparator + (go->activeInHierarchy() ? "active" : "");
}

// The comparison is exact and case-sensitive. When several objects share the name, the first in
// the order of the search wins; when none has it the result is an empty reference, which callers
// test with IsSet before using it.
Ref<GameObject> FirstObjectNamed(const std::string& name) {
    for (const Ref<GameObject>& go : Object::FindObjectsOfType<GameObject>())
        if (go->name() == name) return go;
    return Ref<GameObject>();
}

void PrintCharacterPosition(DevConsole& console, int id) {
    const Ref<GameObject> go = CharacterLookup::GetCharacterObject(id);
    if (Alive(go)) console.Print(go->transform()->position().ToString());
}

// Sends a hit through ApplyDamage instead of changing the character's state directly, so the
// outcome is decided there. The amount is not checked here: zero or a negative number is passed on
// as given.
void HurtCharacter(int id, float amount) {
    const Ref<GameObject> target = CharacterLookup::GetCharacterObject(id);
    if (!Alive(target)) return;
    auto info = std::make_shared<DamageInfo>("console_kill");
    info->Type = 2;
    info->FlagB = true;
    info->set_Amount(amount);
    // The amount is read back from the info, so the separate argument and the info agree on
    // whatever set_Amount stored. The first argument stays an empty reference, as no object in the
    // scene deals this hit.
    ApplyDamage(Ref<GameObject>(), target, info, info->get_Amount());
}

// Prints the heading and the lines the controller itself supplies. When the character or its
// controller is missing both are left out, but the closing separator is still printed.
void PrintControllerLines(DevConsole& console, int id, const char* heading) {
    const Ref<BasicAnimation> animation = CharacterLookup::GetCharacterComponent<BasicAnimation>(id);
    if (Alive(animation)) {
        console.Print(heading);
        for (const std::string& line : animation->GetDebugLines()) console.Print(line);
    }
    console.Print(DevConsole::kFieldSeparator);
}

// Switches the fox's renderers instead of its object, so the fox stays active in the scene while
// it can't be seen. No earlier state is remembered: showing enables the renderers and activates
// the attached objects whatever they were before the hiding.
void SetFoxShown(bool show) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterId::Fox);
    if (!Alive(fox)) {
        DebugLog::Log("DevConsole: no fox to hide or show");
        return;
    }
    // The true asks for renderers on inactive children as well, so that a child activated later
    // does not appear while the fox is hidden.
    for (const Ref<Renderer>& r : fox->GetComponentsInChildren<Renderer>(true)) r->set_enabled(show);
    const Ref<AttachedObjectList> list = fox->GetComponent<AttachedObjectList>();
    if (!Alive(list)) return;
    // Attached objects are switched as whole objects, unlike the fox itself. An entry may outlast
    // its object, hence the test before the call.
    for (const AttachedObjectEntry& entry : list->entries)
        if (Alive(entry.gameObject)) entry.gameObject->SetActive(show);
}

// Prints the points with their place in the given list, counted from 0. The index therefore
// belongs to one listing: a point at 7 in the full list can be 0 among the near ones. The entries
// must be live, as they are used without a test; an empty list prints the text in none instead.
void PrintTargetPoints(DevConsole& console, const std::vector<Ref<RegisteredTargetPoint>>& points, const char* none) {
    if (points.empty()) {
        console.Print(none);
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Ref<GameObject> go = points[i]->gameObject();
        console.Print(kIndexMark + std::to_string(i) + kIndexClose + go->name() + (go->activeInHierarchy() ? kActiveMark : "") +
                      DevConsole::kFieldSeparator + go->transform()->position().ToString());
    }
}

void GirlPosition(DevConsole& console, const std::string&, Words) { PrintCharacterPosition(console, CharacterId::Girl); }

void FoxPosition(DevConsole& console, const std::string&, Words) { PrintCharacterPosition(console, CharacterId::Fox); }

// A missing manager is reported, while a manager without a live avatar prints nothing.
void AvatarPosition(DevConsole& console, const std::string&, Words) {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) {
        console.Print("No avatar manager");
        return;
    }
    const Ref<GameObject> avatar = avatars->ActiveAvatar();
    if (Alive(avatar)) console.Print(avatar->transform()->position().ToString());
}

// Leaves the placing to the save game manager, and does nothing when none is registered.
void Respawn(DevConsole&, const std::string&, Words) {
    const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
    if (Alive(saves)) saves->PlaceCharactersAtCheckpoint(SaveGameManager::kActiveCharacter, 0, true, false);
}

// Only the list is emptied. The objects stay inactive, and neither reactivate nor reactivate_all
// can reach them afterwards.
void ForgetDisabled(DevConsole& console, const std::string&, Words) { console.get_DisabledObjects().clear(); }

// Matches a case-sensitive part of the name, so "oor" finds Door but "door" does not. An argument
// made only of quotes turns into an empty text, which matches every object found. The closing
// count is printed even when it is 0.
void FindObjects(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) < 1) return;
    const std::string text = Unquoted(words[1]);
    int count = 0;
    for (const Ref<GameObject>& go : Object::FindObjectsOfType<GameObject>()) {
        if (go->name().find(text) == std::string::npos) continue;
        console.Print(ListingLine("  ", go));
        ++count;
    }
    console.Print("found " + std::to_string(count) + " for '" + text + "'");
}

// Without a name it only lists what can be brought back. With one it reactivates every remembered
// object of exactly that name, not just the first, and takes it off the list. A name that is not
// on the list prints nothing.
void Reactivate(DevConsole& console, const std::string&, Words words) {
    std::vector<Ref<GameObject>>& disabled = console.get_DisabledObjects();
    if (ArgCount(words) < 1) {
        if (disabled.empty()) {
            console.Print("Nothing deactivated");
            return;
        }
        for (const Ref<GameObject>& go : disabled) console.Print("  deactivated: " + go->name());
        return;
    }
    const std::string name = Unquoted(words[1]);
    // The index moves on only past an entry that stays, because an erase shifts the next entry
    // into the current place. With A, B, B and the name B: index 0 is kept, index 1 is erased
    // twice, and the loop ends with A alone. Advancing after an erase would skip the second B.
    for (std::size_t i = 0; i < disabled.size();) {
        // Takes a copy, since the erase below moves the vector's elements and a reference into it
        // would no longer mean this object.
        const Ref<GameObject> go = disabled[i];
        if (go->name() != name) {
            ++i;
            continue;
        }
        go->SetActive(true);
        disabled.erase(disabled.begin() + static_cast<std::ptrdiff_t>(i));
        console.Print("reactivated " + name);
    }
}

// Switches off just the first object of the name, where reactivate handles all entries of a name.
// An unknown name ends the command without a message.
void Deactivate(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) < 1) return;
    const std::string name = Unquoted(words[1]);
    const Ref<GameObject> go = FirstObjectNamed(name);
    if (!go.IsSet()) return;
    // Remembers the object by reference, not by name, so bringing it back needs no new search of
    // the scene.
    console.get_DisabledObjects().push_back(go);
    go->SetActive(false);
    console.Print("deactivated " + name);
}

// The list is cleared only after the loop, which walks it by reference; clearing it means a second
// run finds nothing to switch on.
void ReactivateAll(DevConsole& console, const std::string&, Words) {
    std::vector<Ref<GameObject>>& disabled = console.get_DisabledObjects();
    for (const Ref<GameObject>& go : disabled) {
        go->SetActive(true);
        console.Print("reactivated " + go->name());
    }
    disabled.clear();
}

void Teleport(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) < 1) return;
    const std::string name = Unquoted(words[1]);
    const Ref<GameObject> target = FirstObjectNamed(name);
    if (!target.IsSet()) {
        console.Print(name + " not found");
        return;
    }
    // Either character may be missing; the other is still moved. Both get the same spot, with
    // nothing to keep them apart.
    for (int id : {CharacterId::Girl, CharacterId::Fox}) {
        const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
        if (!Alive(character)) continue;
        console.Print("teleport " + character->name() + " -> " + target->name());
        // Two units are added on the y axis, so an object at (5, 1, 3) puts them at (5, 3, 3). The
        // target's position is read again for each character: if the target is the girl at height
        // 1, she moves to 3 first and the fox then goes to 5.
        character->transform()->set_position(target->transform()->position() + Vector3(0.0f, 2.0f, 0.0f));
    }
}

void SharedOn(DevConsole&, const std::string&, Words) {
    if (GameManager* gm = TheGameManager()) gm->set_SharedControl(true);
}

void SharedOff(DevConsole&, const std::string&, Words) {
    if (GameManager* gm = TheGameManager()) gm->set_SharedControl(false);
}

// Runs one of four keywords, compared exactly. Any other word falls through the chain and does
// nothing.
void CamerasAndAvatars(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1,
                 {"usage: cameras <keyword>", "  list     the avatars and their children", "  cameras  every camera",
                  "  overlay  switches the camera overlay", "  reset    switches every camera off and on again",
                  "Cameras are listed by object name.", "Active objects are marked."}))
        return;
    const std::string& key = words[1];
    if (key == kListKeyword) {
        PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
        if (avatars == nullptr) return;
        for (const Ref<PlayerAvatar>& avatar : avatars->CollectAvatars()) {
            console.Print(ListingLine("avatar ", avatar->gameObject()));
            const Ref<Transform> t = avatar->transform();
            // Goes one level down only; the children's own children are not listed.
            for (int i = 0; i < t->childCount(); ++i) console.Print(ListingLine("  child ", t->GetChild(i)->gameObject()));
        }
    } else if (key == "cameras") {
        for (const Ref<Camera>& camera : Camera::allCameras()) console.Print("avatar " + camera->gameObject()->name());
    } else if (key == "overlay") {
        // Flips the current setting, so the same command both shows and hides the overlay.
        if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get())
            avatars->set_ShowCameraList(!avatars->get_ShowCameraList());
    } else if (key == "reset") {
        // The cameras are kept in a list of their own because the second pass can't rely on
        // allCameras, which may no longer report a camera whose object is off. Two full passes
        // also mean that the whole set is off before the first one comes back.
        std::vector<Ref<Camera>> cameras;
        for (const Ref<Camera>& camera : Camera::allCameras()) {
            cameras.push_back(camera);
            camera->gameObject()->SetActive(false);
        }
        // Switching objects off and on can run other code, so a camera may be gone by now and is
        // tested again.
        for (const Ref<Camera>& camera : cameras)
            if (Alive(camera)) camera->gameObject()->SetActive(true);
    }
}

// The registry fills the local list for the two listing keywords, and PrintTargetPoints writes it
// out. The enable and disable keywords set a switch on the registry itself, not on single points.
// Without a registry, or with an unknown keyword, nothing happens.
void TargetPoints(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1,
                 {"usage: targets <keyword>", "  list     every registered target point",
                  "  near     the points that hold the active character", "  enable   switches the registry on",
                  "  disable  switches the registry off", "Each line: index, name, position."}))
        return;
    TargetPointRegistry* registry = GameRoot::Find<TargetPointRegistry>();
    if (registry == nullptr) return;
    const std::string& key = words[1];
    std::vector<Ref<RegisteredTargetPoint>> points;
    if (key == kListKeyword) {
        registry->CopyAllTo(points);
        PrintTargetPoints(console, points, "No target points registered");
    } else if (key == "near") {
        GameManager* gm = TheGameManager();
        // A missing game manager is turned into an empty reference, so that the one Alive test
        // below covers both no manager and no active character.
        const Ref<GameObject> active = gm ? gm->GetActiveCharacter() : Ref<GameObject>();
        if (!Alive(active)) return;
        const Vector3 p = active->transform()->position();
        registry->CollectAt(points, p.x, p.y, p.z);
        PrintTargetPoints(console, points, "No target points near");
    } else if (key == "enable") {
        registry->set_Enabled(true);
    } else if (key == "disable") {
        registry->set_Enabled(false);
    }
}

void GirlLines(DevConsole& console, const std::string&, Words) {
    PrintControllerLines(console, CharacterId::Girl, "Girl:");
}

void FoxLines(DevConsole& console, const std::string&, Words) {
    PrintControllerLines(console, CharacterId::Fox, "Fox:");
}

// Uses the same path as the damage command with DamageInfo's full amount; it does not force a
// death by itself.
void KillGirl(DevConsole&, const std::string&, Words) {
    HurtCharacter(CharacterId::Girl, DamageInfo::kFullAmount);
}

// For "damage fox 25" words[1] is fox and words[2] is 25. An amount that can't be read becomes 0,
// and the hit is still sent with it. A name other than girl or fox hurts nobody and prints
// nothing.
void DamageCharacter(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 2, {"usage: damage girl|fox <amount>", "  hurts the character by the amount"})) return;
    const float amount = StringUtils::ParseFloatOrDefault(words[2], 0.0f);
    if (words[1] == "girl") HurtCharacter(CharacterId::Girl, amount);
    else if (words[1] == "fox") HurtCharacter(CharacterId::Fox, amount);
}

// Picks the behaviours by class name, so a newly named class is covered only if its name contains
// one of the fragments, in the same case. Only the components are disabled, not their objects, and
// nothing is recorded, so reactivate_all does not undo this.
void DisableAvatar(DevConsole& console, const std::string&, Words) {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return;
    const Ref<GameObject> avatar = avatars->ActiveAvatar();
    if (!Alive(avatar)) {
        console.Print("No avatar");
        return;
    }
    for (const Ref<MonoBehaviour>& behaviour : avatar->GetComponentsInChildren<MonoBehaviour>()) {
        if (!Alive(behaviour)) continue;
        const std::string className = behaviour->GetType().name;
        for (const char* fragment : kBehaviourFragments) {
            if (className.find(fragment) == std::string::npos) continue;
            console.Print(std::string("disabled ") + fragment + ": " + className);
            behaviour->set_enabled(false);
            // One match is enough. A class named CameraMotor would be reported once, under Motor,
            // because that fragment is tested before Camera.
            break;
        }
    }
}

// Without an index it lists the snapshots, which is how the indices to type are found. Several
// snapshots may share an index, and all live ones with it are restored.
void PoseSnapshots(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: poses [index]", "  restores every pose snapshot of the index"})) {
        for (const Ref<PoseSnapshot>& pose : Object::FindObjectsOfType<PoseSnapshot>())
            console.Print("index " + std::to_string(pose->get_Index()) + " name " + pose->gameObject()->name());
        return;
    }
    const int index = StringUtils::ParseIntOrDefault(words[1], -1);
    // The value -1 stands for a text that is not a number, so a snapshot with index -1 can't be
    // restored from here.
    if (index == -1) return;
    // Restore runs while the list is being walked, so each snapshot is tested right before it is
    // used.
    for (const Ref<PoseSnapshot>& pose : Object::FindObjectsOfType<PoseSnapshot>())
        if (Alive(pose) && pose->get_Index() == index) pose->Restore();
}

// The word is checked before the girl is looked up, so a wrong one is reported even without her.
// "Done" appears only once the event has been dispatched; a missing girl gives no message.
void GirlEvent(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: girl_event flag", "  sets the girl's flag, announcing it"})) return;
    if (words[1] != "flag") {
        console.Print("No such event: " + words[1]);
        return;
    }
    const Ref<GirlAnimController> girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterId::Girl);
    if (!Alive(girl)) return;
    girl->DispatchEvent(true);
    console.Print("Done");
}

void HideFox(DevConsole&, const std::string&, Words) { SetFoxShown(false); }

void ShowFox(DevConsole&, const std::string&, Words) { SetFoxShown(true); }

// A row holds a number, the word to type, the help text, the handler and the open mark. The
// numbers rise without repeating, and they share one range with ConsoleAndLevelCommands: 10, 13
// and 20 to 22 are missing here because its rows use them. A new row needs a number that is free
// in both.
const Row kRows[] = {
    {6, "girl_pos", "prints the girl's position", GirlPosition, true},
    {7, "fox_pos", "prints the fox's position", FoxPosition, true},
    {8, "avatar_pos", "prints the active avatar's position", AvatarPosition, true},
    {9, "respawn", "puts the characters back at the checkpoint", Respawn, false},
    {11, "forget_disabled", "forgets the deactivated objects (they stay inactive)", ForgetDisabled, false},
    {12, "find", "find <text>: lists the objects whose name holds the text", FindObjects, false},
    {14, "reactivate", "reactivate [name]: lists the deactivated objects, or reactivates those of the name", Reactivate, false},
    {15, "deactivate", "deactivate <name>: deactivates the first object of the name", Deactivate, false},
    {16, "reactivate_all", "reactivates every deactivated object", ReactivateAll, false},
    {17, "teleport", "teleport <name>: puts both characters above the object", Teleport, false},
    {18, "shared_on", "turns shared control on", SharedOn, false},
    {19, "shared_off", "turns shared control off", SharedOff, false},
    {23, "cameras", "cameras list|cameras|overlay|reset: avatars and cameras", CamerasAndAvatars, false},
    {24, "targets", "targets list|near|enable|disable: the camera's target points", TargetPoints, false},
    {26, "girl_lines", "prints the girl controller's state lines", GirlLines, false},
    {27, "fox_lines", "prints the fox controller's state lines", FoxLines, false},
    {44, "kill_girl", "hurts the girl with the full amount", KillGirl, false},
    {45, "damage", "damage girl|fox <amount>: hurts a character", DamageCharacter, false},
    {46, "disable_avatar", "switches off the avatar's controllers, motors, AI, cameras, sensors, behaviours and audio", DisableAvatar, false},
    {47, "poses", "poses [index]: lists the pose snapshots, or restores those of the index", PoseSnapshots, false},
    {48, "girl_event", "girl_event flag: raises the girl's flag event", GirlEvent, false},
    {67, "hide_fox", "hides the fox and what it carries", HideFox, false},
    {68, "show_fox", "shows the fox and what it carries", ShowFox, false},
};

}  // namespace

// The handlers are local to this source, so this table is the way to them. The span points at a
// static array and stays valid for the whole run.
std::span<const Row> CharacterAndSceneRows() { return kRows; }

}  // namespace game::console_commands
