// The developer console's own commands, registered in one fixed order (the order of the command
// listing and of completion). Only the open ones run from lines while the console is restricted,
// which it always is; the others stay in the table for the day it is not.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <exception>

#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/input/Input.h"
#include "engine/object/Exception.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Lighting.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Time.h"
#include "game/characters/animation/BasicAnimation.h"
#include "game/characters/girl/GirlAnimController.h"
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/characters/vitals/CharacterLookup.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/core/DelayedCallScheduler.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/PoseSnapshot.h"
#include "game/core/StringUtils.h"
#include "game/core/UtilityClasses.h"
#include "game/core/UtilityComponents.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformPaths.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/DamageInfo.h"
#include "game/data/LocalisationManager.h"
#include "game/data/console/DevConsole.h"
#include "game/data/console/SceneDump.h"
#include "game/data/diagnostics/DebugLog.h"
#include "game/data/diagnostics/DebugMarkers.h"
#include "game/data/diagnostics/FrameRateMonitor.h"
#include "game/fx/WireframeToggle.h"
#include "game/input/InputBindings.h"
#include "game/input/InputManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/level/props/AttachedObjectList.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/AvatarCameraMarker.h"
#include "game/presentation/camera/RegisteredTargetPoint.h"
#include "game/presentation/camera/TargetPointRegistry.h"
#include "game/state/AsyncSaveWriter.h"
#include "game/state/GameStateVariables.h"
#include "game/state/SaveEventListener.h"
#include "game/state/SaveGameManager.h"
#include "game/state/ZoneManager.h"
#include "game/triggers/OnScreenHintTrigger.h"
#include "game/triggers/TriggerBase.h"

namespace game {

namespace {

using Words = const std::vector<std::string>&;

// Texts shared by several commands.
constexpr const char* kListKeyword = "list";
constexpr const char* kActiveMark = " (active)";
constexpr const char* kIndexMark = "[";
constexpr const char* kIndexClose = "] ";
constexpr char kQuoteMark = '"';

// A reference passes only when it is set and also converts to true. The handlers look their
// objects up when they run and test them this way before use; a few steps ask IsSet alone.
template <class T>
bool Alive(const Ref<T>& ref) {
    return ref.IsSet() && static_cast<bool>(ref);
}

// Argument n (1 is the word after the command's name); empty when there is none.
const std::string& Arg(Words words, std::size_t n) {
    // Static, so that the reference returned for a missing word stays valid after the call.
    static const std::string none;
    return n < words.size() ? words[n] : none;
}
// The command's own name is not counted. The test for an empty list matters because size_t cannot
// go below zero: 0 - 1 would wrap to the largest value and pass the handlers' tests for a minimum
// number of arguments.
std::size_t ArgCount(Words words) { return words.empty() ? 0 : words.size() - 1; }

// Takes out the quotation marks wherever they stand, so that a name typed in quotes can be
// compared with an object's bare name: "Lamp" becomes Lamp. It works on its own copy, and the
// caller's word keeps its marks.
std::string Unquoted(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), kQuoteMark), text.end());
    return text;
}

std::string Trimmed(const std::string& text) {
    // The range from a to b shrinks from both ends. In a text of nothing but white space a reaches
    // b, and the result is empty. The casts below are needed because isspace is undefined for a
    // negative char.
    std::size_t a = 0, b = text.size();
    while (a < b && std::isspace(static_cast<unsigned char>(text[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(text[b - 1]))) --b;
    return text.substr(a, b - a);
}

// The strict parsers: surrounding white space and a sign are allowed, nothing else; a text that
// is not a number throws FormatException, one beyond the range OverflowException's kin.
int ParseIntStrict(const std::string& text) {
    // Trimming first lets white space behind the number through, since strtoll skips only what
    // stands before it. An empty rest is refused at once.
    const std::string t = Trimmed(text);
    if (t.empty()) throw FormatException("not an integer: '" + text + "'");
    char* end = nullptr;
    // strtoll reports a value out of range through errno and does not reset it on success, so an
    // ERANGE left by an earlier call has to be wiped first.
    errno = 0;
    const long long v = std::strtoll(t.c_str(), &end, 10);
    // An end equal to the start means that no digit was read. A character left over is refused as
    // well: 12x throws here, where strtoll alone would give 12.
    if (end == t.c_str() || *end != '\0') throw FormatException("not an integer: '" + text + "'");
    // Parsing into a long long is what lets the int limits be tested afterwards: 3000000000 fits
    // the wider type but not an int, and is refused instead of being cut to some other number.
    if (errno == ERANGE || v < INT_MIN || v > INT_MAX) throw ArgumentOutOfRangeException("integer out of range: " + text);
    return static_cast<int>(v);
}

float ParseFloatStrict(const std::string& text) {
    const std::string t = Trimmed(text);
    if (t.empty()) throw FormatException("not a number: '" + text + "'");
    char* end = nullptr;
    const float v = std::strtof(t.c_str(), &end);
    // The whole trimmed word has to be used up: 1.5s throws, where strtof alone would give 1.5.
    if (end == t.c_str() || *end != '\0') throw FormatException("not a number: '" + text + "'");
    return v;
}

// An inactive object still gets the separator, with nothing behind it, so the lines keep one
// layout.
std::string ListingLine(const std::string& prefix, const Ref<GameObject>& go) {
    return prefix + go->name() + DevConsole::kFieldSeparator + (go->activeInHierarchy() ? "active" : "");
}

// Walks the objects the engine returns and takes the first match, so among several objects of one
// name the pick depends on the engine's order. The name must match whole and in the same case. An
// unset reference means none was found, which deactivate and teleport test before going on.
Ref<GameObject> FirstObjectNamed(const std::string& name) {
    for (const Ref<GameObject>& go : Object::FindObjectsOfType<GameObject>())
        if (go->name() == name) return go;
    return Ref<GameObject>();
}

// The result can be null, so the handlers test it before they use it.
GameManager* TheGameManager() { return GameManager::get_ExistingInstance(); }

// A missing manager gives an unset reference, so a caller needs a single Alive test for both
// cases, no manager and no avatar. Commands that print a message of their own for one of the cases
// ask the manager directly.
Ref<GameObject> ActiveAvatarObject() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return Ref<GameObject>();
    return avatars->ActiveAvatar();
}

// Takes the components off and leaves the objects that carried them in the scene. The commands
// wireframe, colliders_on and triggers_on clear this way before they add their components, so that
// repeating one of them does not pile up copies.
template <class T>
void DestroyAll() {
    for (const Ref<T>& c : Object::FindObjectsOfType<T>()) Object::Destroy(c);
}

void PrintUsage(DevConsole& console, std::initializer_list<const char*> lines) {
    for (const char* line : lines) console.Print(line);
}

// The commands kill_girl and damage both end here and differ only in the character and the amount.
// A character that is not there is passed over without a message.
void HurtCharacter(int id, float amount) {
    const Ref<GameObject> target = CharacterLookup::GetCharacterObject(id);
    if (!Alive(target)) return;
    auto info = std::make_shared<DamageInfo>("console_kill");
    info->Type = 2;
    info->FlagB = true;
    info->set_Amount(amount);
    // The amount is read back from the info object and not taken from the parameter, so the two
    // values handed on agree even if the setter adjusts what it is given.
    ApplyDamage(Ref<GameObject>(), target, info, info->get_Amount());
}

void PrintControllerLines(DevConsole& console, int id, const char* heading) {
    const Ref<BasicAnimation> animation = CharacterLookup::GetCharacterComponent<BasicAnimation>(id);
    if (Alive(animation)) {
        console.Print(heading);
        for (const std::string& line : animation->GetDebugLines()) console.Print(line);
    }
    // Printed with or without a controller, so for a missing character the separator is the
    // command's whole output.
    console.Print(DevConsole::kFieldSeparator);
}

// The fox's own object is not deactivated: its renderers are switched one by one, and only the
// objects in its AttachedObjectList are activated or deactivated as a whole. show_fox therefore
// has the same two steps to undo after hide_fox, and both commands share this function.
void ShowFox(bool show) {
    const Ref<GameObject> fox = CharacterLookup::GetCharacterObject(CharacterLookup::kFox);
    if (!Alive(fox)) {
        DebugLog::Log("DevConsole: no fox to hide or show");
        return;
    }
    for (const Ref<Renderer>& r : fox->GetComponentsInChildren<Renderer>(true)) r->set_enabled(show);
    const Ref<AttachedObjectList> list = fox->GetComponent<AttachedObjectList>();
    // The renderers are done by now, so a fox without the list is still hidden or shown; there is
    // just nothing carried to switch.
    if (!Alive(list)) return;
    for (const AttachedObjectEntry& entry : list->entries)
        if (Alive(entry.gameObject)) entry.gameObject->SetActive(show);
}

// The text in none is the line for an empty list. It is a parameter because the two callers mean
// different things by empty: nothing registered at all, or nothing near the active character.
void PrintTargetPoints(DevConsole& console, const std::vector<Ref<RegisteredTargetPoint>>& points, const char* none) {
    if (points.empty()) {
        console.Print(none);
        return;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Ref<GameObject> go = points[i]->gameObject();
        // A line reads like [0] Name (active), then the separator and the position. The index is
        // the place in this listing, counted from 0, so the same point can have another index
        // under near than under list.
        console.Print(kIndexMark + std::to_string(i) + kIndexClose + go->name() + (go->activeInHierarchy() ? kActiveMark : "") +
                      DevConsole::kFieldSeparator + go->transform()->position().ToString());
    }
}

// The image effects that the toggles switch, looked up under the active avatar.
template <class Effect>
Ref<Effect> AvatarEffect() {
    const Ref<GameObject> avatar = ActiveAvatarObject();
    if (!Alive(avatar)) return Ref<Effect>();
    return avatar->GetComponentInChildren<Effect>();
}

// Builds the handler behind the fx commands that switch an effect on or off; they differ only in
// the effect type and the two texts. The handler runs long after this call returns. It keeps the
// texts as bare pointers and the console by reference, so usage and label have to be string
// literals or otherwise lasting, and the console has to outlive the handler.
template <class Effect>
ConsoleCommandHandler EffectToggle(DevConsole& console, const char* usage, const char* label) {
    return ConsoleCommandHandler([&console, usage, label](const std::string&, Words words) {
        if (ArgCount(words) != 1) {
            console.Print(usage);
            return;
        }
        // Looked up when the command runs and not when it is registered, so it follows a change of
        // the active avatar. Without an avatar, or with one that lacks the effect, the command
        // ends without a message.
        const Ref<Effect> effect = AvatarEffect<Effect>();
        if (!Alive(effect)) return;
        // The argument is brought to 0 or 1: 5 becomes 1 and switches the effect on, -3 becomes 0,
        // and a word that is no number counts as 0 and switches it off.
        const int v = std::clamp(StringUtils::ParseIntOrDefault(Arg(words, 1), 0), 0, 1);
        effect->set_enabled(v == 1);
        console.Print(std::string(label) + (v == 1 ? "True" : "False"));
    });
}

// The input manager's binding tables; without an input wrapper, says so and answers null.
InputDevice* ActiveBindings(DevConsole& console) {
    // The binding commands call this before they look at their arguments, so without an input
    // manager a malformed line also gets this message and not the usage text. The pointer returned
    // leads into the manager, and the handlers use it at once and do not keep it.
    InputManager* manager = InputWrapper::get_InputManager();
    if (manager == nullptr) console.Print("No input");
    return manager == nullptr ? nullptr : &manager->get_ButtonTable();
}

// Covers the numbers that bind_table accepts, 0 to 2; a number outside them reads None.
const char* TableName(int index) {
    switch (index) {
        case 0: return "Primary";
        case 1: return "Secondary";
        case 2: return "Tertiary";
        default: return "None";
    }
}

// There is no default label, so a compiler can warn when a mode is added to the enum and not here.
// The return behind the switch answers for a value outside the named ones.
const char* LightmapsModeName(LightmapsMode mode) {
    switch (mode) {
        case LightmapsMode::Single: return "Single";
        case LightmapsMode::Dual: return "Dual";
        case LightmapsMode::Directional: return "Directional";
    }
    return "Unknown";
}

const char* ColorSpaceName(ColorSpace space) {
    switch (space) {
        case ColorSpace::Gamma: return "Gamma";
        case ColorSpace::Linear: return "Linear";
        default: return "Uninitialized";
    }
}

// Either step can come back empty, the lookup of the services manager or its achievements object,
// and both cases reach the caller as null. The commands that go on to use the object test it once
// and do nothing without it.
AchievementsBase* Achievements() {
    PlatformServicesManager* services = GameRoot::Find<PlatformServicesManager>();
    return services == nullptr ? nullptr : services->get_Achievements();
}

// The class-name fragments of the avatar's behaviours that the disable command switches off,
// in the order they are tested.
constexpr const char* kBehaviourFragments[] = {"AnimController", "Motor", "AI", "Camera", "Sensor", "Behavior", "Audio"};

}  // namespace

// Fills the command table with one add call per command and runs none of them. A handler gets the
// line and its words, where words[0] is the command's own name, so it has to check the count
// before it reads an argument. Most handlers capture this and are valid only as long as the
// console lives. Other objects are looked up inside the handlers, since a scene or the game may
// come and go between registration and use; a missing one ends the command, in some cases with a
// message.
void DevConsole::RegisterOwnCommands() {
    using H = ConsoleCommandHandler;
    // EffectToggle takes the console by reference, and its handlers hold on to that reference.
    DevConsole& self = *this;
    // The open argument has no default, so each registration has to say whether lines may run the
    // command while the console is restricted.
    auto add = [this](const char* name, const char* help, H handler, bool open) {
        RegisterCommand(name, help, handler, open);
    };

    // 1
    add("help", "lists the commands", H([this](const std::string&, Words) {
            Print("Commands:");
            // While the console is restricted the closed commands are left out, so the list shows
            // the ones that a line can run. The table keeps them all the same.
            for (const ConsoleCommandEntry& c : commands_)
                if (!get_IsRestricted() || c.open) Print(kFieldSeparator + c.name + " - " + c.help);
        }), true);
    // 2
    add("close", "closes the console", H([this](const std::string&, Words) { visible_ = false; }), true);
    // 3
    add("echo", "prints the line", H([this](const std::string& line, Words) {
            // The line goes out as it was received, with its own spacing, and is not put together
            // again from the words.
            Print(line);
            DebugLog::Log(line);
        }), true);
    // 4
    add("reload", "reloads the loaded scene", H([this](const std::string&, Words) {
            const std::string name = Application::loadedLevelName();
            Print("Reloading " + name);
            Application::LoadLevel(name);
        }), false);
    // 5
    add("quit", "quits the game", H([this](const std::string&, Words) {
            visible_ = false;
            Application::Quit();
        }), true);
    // 6, 7
    for (const auto& [name, id] : {std::pair{"girl_pos", CharacterLookup::kGirl}, std::pair{"fox_pos", CharacterLookup::kFox}}) {
        // A structured binding cannot be captured by a lambda before C++20, so the id moves to an
        // ordinary variable that the handler copies. The copy also stays valid after the loop has
        // ended.
        const int character = id;
        add(name, character == CharacterLookup::kGirl ? "prints the girl's position" : "prints the fox's position",
            H([this, character](const std::string&, Words) {
                const Ref<GameObject> go = CharacterLookup::GetCharacterObject(character);
                if (Alive(go)) Print(go->transform()->position().ToString());
            }), true);
    }
    // 8
    add("avatar_pos", "prints the active avatar's position", H([this](const std::string&, Words) {
            // Asks the manager itself and does not go through ActiveAvatarObject, which would hide
            // the difference between no manager, reported here, and no avatar, which prints
            // nothing.
            PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
            if (avatars == nullptr) {
                Print("No avatar manager");
                return;
            }
            const Ref<GameObject> avatar = avatars->ActiveAvatar();
            if (Alive(avatar)) Print(avatar->transform()->position().ToString());
        }), true);
    // 9
    add("respawn", "puts the characters back at the checkpoint", H([](const std::string&, Words) {
            const Ref<SaveGameManager> saves = SaveGameManager::GetRegistered();
            if (Alive(saves)) saves->PlaceCharactersAtCheckpoint(SaveGameManager::kActiveCharacter, 0, true, false);
        }), false);
    // 10
    add("clear", "clears the output", H([this](const std::string&, Words) { output_.clear(); }), true);
    // 11
    add("forget_disabled", "forgets the deactivated objects (they stay inactive)",
        H([this](const std::string&, Words) { disabledObjects_.clear(); }), false);
    // 12
    add("find", "find <text>: lists the objects whose name holds the text", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) return;
            // The argument count was tested on the line above, so reading words[1] is in range.
            // Quotation marks are dropped, because object names are compared without them.
            const std::string text = Unquoted(words[1]);
            int count = 0;
            for (const Ref<GameObject>& go : Object::FindObjectsOfType<GameObject>()) {
                // A plain search inside the name, with case taken into account: find ree lists
                // Tree and Street. The closing line is printed for no match as well, with a count
                // of 0.
                if (go->name().find(text) == std::string::npos) continue;
                Print(ListingLine("  ", go));
                ++count;
            }
            Print("found " + std::to_string(count) + " for '" + text + "'");
        }), false);
    // 13
    add("find_state", "find_state <text>: lists the game state variables whose name holds the text",
        H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: find_state <text>");
                return;
            }
            // Tested before the root is asked for the variables, so a missing game gets a message.
            // A game whose root has no variables object ends the command silently a few lines
            // below.
            if (!GameManager::get_HasInstance()) {
                Print("No game");
                return;
            }
            GameStateVariables* state = GameRoot::GetFromRoot<GameStateVariables>();
            if (state == nullptr) return;
            const std::vector<std::string> names = state->GetNames();
            if (names.empty()) {
                Print("No game state variables");
                return;
            }
            for (const std::string& name : names) {
                // The word is used as it came, without the Unquoted step that find applies. The
                // names are searched with case taken into account, and a search without a match
                // prints nothing.
                if (name.find(words[1]) == std::string::npos) continue;
                Print("  " + name + " : " + GameStateVariables::KindName(state->GetKind(name)) + " = " + state->GetString(name));
            }
        }), false);
    // 14
    add("reactivate", "reactivate [name]: lists the deactivated objects, or reactivates those of the name",
        H([this](const std::string&, Words words) {
            // Without a name the command only lists and changes nothing. The list holds what the
            // deactivate command put there, not every inactive object of the scene.
            if (ArgCount(words) < 1) {
                if (disabledObjects_.empty()) {
                    Print("Nothing deactivated");
                    return;
                }
                for (const Ref<GameObject>& go : disabledObjects_) Print("  deactivated: " + go->name());
                return;
            }
            const std::string name = Unquoted(words[1]);
            // The index moves on only past an object that stays. An erase pulls the next object
            // into place i, and moving on then would skip it. With the names A, A, B and the
            // argument A, i stays at 0 for two erasures and then steps over B, so both objects
            // named A come back.
            for (std::size_t i = 0; i < disabledObjects_.size();) {
                // A copy of the reference, because the erase below removes the element it was read
                // from.
                const Ref<GameObject> go = disabledObjects_[i];
                if (go->name() != name) {
                    ++i;
                    continue;
                }
                go->SetActive(true);
                disabledObjects_.erase(disabledObjects_.begin() + static_cast<std::ptrdiff_t>(i));
                Print("reactivated " + name);
            }
        }), false);
    // 15
    add("deactivate", "deactivate <name>: deactivates the first object of the name", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) return;
            const std::string name = Unquoted(words[1]);
            const Ref<GameObject> go = FirstObjectNamed(name);
            // A name without a match ends the command before the list is touched, so the list
            // gains only references that were set when they were added.
            if (!go.IsSet()) return;
            // Put on the list before it is switched off. The two reactivate commands work from
            // this list alone and do not search the scene, so an object missing from it could not
            // be brought back by them.
            disabledObjects_.push_back(go);
            go->SetActive(false);
            Print("deactivated " + name);
        }), false);
    // 16
    add("reactivate_all", "reactivates every deactivated object", H([this](const std::string&, Words) {
            for (const Ref<GameObject>& go : disabledObjects_) {
                go->SetActive(true);
                Print("reactivated " + go->name());
            }
            // Cleared after the loop and not inside it, since taking elements out would invalidate
            // the running iteration.
            disabledObjects_.clear();
        }), false);
    // 17
    add("teleport", "teleport <name>: puts both characters above the object", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) return;
            const std::string name = Unquoted(words[1]);
            const Ref<GameObject> target = FirstObjectNamed(name);
            // Only a missing target is reported. A missing character is passed over in the loop,
            // so the other one is still moved.
            if (!target.IsSet()) {
                Print(name + " not found");
                return;
            }
            for (int id : {CharacterLookup::kGirl, CharacterLookup::kFox}) {
                const Ref<GameObject> character = CharacterLookup::GetCharacterObject(id);
                if (!Alive(character)) continue;
                Print("teleport " + character->name() + " -> " + target->name());
                // Both characters are put at the same point, 2 units above the target on the y
                // axis: a target at (5, 1, 3) places them at (5, 3, 3).
                character->transform()->set_position(target->transform()->position() + Vector3(0.0f, 2.0f, 0.0f));
            }
        }), false);
    // 18, 19
    add("shared_on", "turns shared control on", H([](const std::string&, Words) {
            if (GameManager* gm = TheGameManager()) gm->set_SharedControl(true);
        }), false);
    add("shared_off", "turns shared control off", H([](const std::string&, Words) {
            if (GameManager* gm = TheGameManager()) gm->set_SharedControl(false);
        }), false);
    // 20
    add("load_first", "loads the first level", H([](const std::string&, Words) { Application::LoadLevel(1); }), true);
    // 21
    add("timescale", "timescale [scale]: shows or sets the time scale", H([this](const std::string&, Words words) {
            if (ArgCount(words) >= 1) {
                // A text that is not a number throws and leaves the scale as it was.
                Time::set_timeScale(ParseFloatStrict(words[1]));
                // The scale is read back from Time and not repeated from the word, so the message
                // shows the value in force even if the setter changed it.
                Print("time scale set to " + StringUtils::ToInvariantString(Time::timeScale()));
                return;
            }
            Print("time scale " + StringUtils::ToInvariantString(Time::timeScale()));
        }), false);
    // 22
    add("set_state_int", "set_state_int <name> [value]: sets a game state integer", H([this](const std::string&, Words words) {
            if (!GameManager::get_HasInstance()) {
                Print("No game");
                return;
            }
            if (ArgCount(words) < 1) {
                Print("usage: set_state_int <name> [value]");
                return;
            }
            GameStateVariables* state = GameRoot::GetFromRoot<GameStateVariables>();
            if (state == nullptr) return;
            // Without a value, or with one that is no number, the variable is set to 0:
            // set_state_int doors 3 writes 3, and set_state_int doors writes 0. The message below
            // shows the value that was passed on.
            const int value = ArgCount(words) == 2 ? StringUtils::ParseIntOrDefault(words[2], 0) : 0;
            state->SetInt(words[1], value, false);
            Print(words[1] + kAssignmentSeparator + std::to_string(value));
        }), false);
    // 23
    add("cameras", "cameras list|cameras|overlay|reset: avatars and cameras", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: cameras <keyword>", "  list     the avatars and their children",
                                   "  cameras  every camera", "  overlay  switches the camera overlay",
                                   "  reset    switches every camera off and on again", "Cameras are listed by object name.",
                                   "Active objects are marked."});
                return;
            }
            // Only the four keywords below do something; another word matches none of the branches
            // and ends the command without a message.
            const std::string& key = words[1];
            if (key == kListKeyword) {
                PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
                if (avatars == nullptr) return;
                for (const Ref<PlayerAvatar>& avatar : avatars->CollectAvatars()) {
                    Print(ListingLine("avatar ", avatar->gameObject()));
                    const Ref<Transform> t = avatar->transform();
                    // Goes one level deep: the avatar's direct children are listed, but not the
                    // children of those.
                    for (int i = 0; i < t->childCount(); ++i) Print(ListingLine("  child ", t->GetChild(i)->gameObject()));
                }
            } else if (key == "cameras") {
                for (const Ref<Camera>& camera : Camera::allCameras()) Print("avatar " + camera->gameObject()->name());
            } else if (key == "overlay") {
                if (PlayerAvatarManager* avatars = PlayerAvatarManager::Get())
                    avatars->set_ShowCameraList(!avatars->get_ShowCameraList());
            } else if (key == "reset") {
                // The reset takes two passes over a list of its own. A camera that has been
                // switched off may no longer be among allCameras, so the second pass could not
                // rely on asking for them again. Switching back on starts only when all the
                // collected cameras are off.
                std::vector<Ref<Camera>> cameras;
                for (const Ref<Camera>& camera : Camera::allCameras()) {
                    cameras.push_back(camera);
                    camera->gameObject()->SetActive(false);
                }
                for (const Ref<Camera>& camera : cameras)
                    if (Alive(camera)) camera->gameObject()->SetActive(true);
            }
        }), false);
    // 24
    add("targets", "targets list|near|enable|disable: the camera's target points", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: targets <keyword>", "  list     every registered target point",
                                   "  near     the points that hold the active character", "  enable   switches the registry on",
                                   "  disable  switches the registry off", "Each line: index, name, position."});
                return;
            }
            // Looked up before the keyword is read, so without a registry all four keywords end in
            // silence. The usage text above does not depend on it.
            TargetPointRegistry* registry = GameRoot::GetFromRoot<TargetPointRegistry>();
            if (registry == nullptr) return;
            const std::string& key = words[1];
            std::vector<Ref<RegisteredTargetPoint>> points;
            if (key == kListKeyword) {
                registry->CopyAllTo(points);
                PrintTargetPoints(*this, points, "No target points registered");
            } else if (key == "near") {
                GameManager* gm = TheGameManager();
                // Without a game manager the reference stays unset, and the Alive test on the next
                // line covers that case together with a manager that has no active character.
                const Ref<GameObject> active = gm ? gm->GetActiveCharacter() : Ref<GameObject>();
                if (!Alive(active)) return;
                const Vector3 p = active->transform()->position();
                // Fills the same list that the keyword list does, so both go through
                // PrintTargetPoints and differ only in how the points are gathered and in the line
                // for none.
                registry->CollectAt(points, p.x, p.y, p.z);
                PrintTargetPoints(*this, points, "No target points near");
            } else if (key == "enable") {
                // This changes the registry itself and prints nothing. Its effect has to be seen
                // elsewhere, since the list keyword does not print whether the registry is
                // enabled.
                registry->set_Enabled(true);
            } else if (key == "disable") {
                registry->set_Enabled(false);
            }
        }), false);
    // 25
    add("lightmaps", "lightmaps list: the lightmap settings", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: lightmaps list", "  list  the lightmap mode, colour space and count",
                                   "Lightmaps are baked into the level."});
                return;
            }
            // Any word but list ends the command here, without the usage text; that one is shown
            // only when the argument is missing.
            if (words[1] != kListKeyword) return;
            Print("Lightmaps:");
            Print(std::string("mode: ") + LightmapsModeName(LightmapSettings::lightmapsMode()));
            Print(std::string("colour space: ") + ColorSpaceName(LightmapSettings::bakedColorSpace()));
            Print("count: " + std::to_string(LightmapSettings::lightmaps().size()));
        }), false);
    // 26, 27
    add("girl_lines", "prints the girl controller's state lines", H([this](const std::string&, Words) {
            PrintControllerLines(*this, CharacterLookup::kGirl, "Girl:");
        }), false);
    add("fox_lines", "prints the fox controller's state lines", H([this](const std::string&, Words) {
            PrintControllerLines(*this, CharacterLookup::kFox, "Fox:");
        }), false);
    // 28
    add("load_level", "load_level <index>: loads a level by build index", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: load_level <index>");
                return;
            }
            // The strict parser is used here so that a mistyped index does not turn into 0 and
            // load a level nobody named. What it throws, and what LoadLevel throws, ends in the
            // catch: the console shows a short line and the log gets the reason.
            try {
                const int index = ParseIntStrict(words[1]);
                if (ZoneManager* zones = ZoneManager::Get()) zones->LoadLevel(index);
            } catch (const std::exception& e) {
                Print("Load failed");
                DebugLog::Log(std::string("DevConsole: load_level: ") + e.what());
            }
        }), false);
    // 29
    add("load_scene", "load_scene <name>: loads a scene by name", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: load_scene <name>");
                return;
            }
            Application::LoadLevel(words[1]);
        }), false);
    // 30
    add("levels", "lists the levels", H([](const std::string&, Words) {
            if (ZoneManager* zones = ZoneManager::Get()) zones->LogLevels();
        }), false);
    // 31
    add("dump_scene", "writes the scene report", H([](const std::string&, Words) {
            SceneDump::WriteToFile(Application::dataPath() + "/" + SceneDump::kFileName);
        }), false);
    // 32
    add("describe_state", "describe_state all: describes the game state variables", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: describe_state all", "  all  every game state variable with its kind and value",
                                   "Use find_state to filter by name."});
                return;
            }
            // The word all is required, and another word prints nothing.
            if (words[1] != "all") return;
            if (GameStateVariables* state = GameRoot::GetFromRoot<GameStateVariables>()) Print(state->Describe());
        }), false);
    // 33
    add("stats_on", "shows the statistics overlay", H([](const std::string&, Words) {
            if (!GameManager::get_HasInstance()) return;
            if (GameManager* gm = TheGameManager()) gm->set_StatisticsOverlayEnabled(true);
        }), true);
    // 34
    add("wind_flag", "flips the wind's debug flag",
        H([](const std::string&, Words) { WindManager::set_ConsoleFlag(!WindManager::get_ConsoleFlag()); }), false);
    // 35
    add("wireframe", "wireframe <mode>: 0 off, 1 avatar cameras, 2 avatar, 3 secondary cameras", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: wireframe <mode>", "  0  off", "  1  every camera under the avatar",
                                   "  2  the avatar's own object", "  3  the secondary cameras under the avatar",
                                   "Any other mode switches wireframe off."});
                return;
            }
            const int mode = StringUtils::ParseIntOrDefault(words[1], 0);
            // The old toggles go first, whatever the mode. Mode 0, a number outside 1 to 3 and a
            // word that is no number, which reads as 0, therefore all leave wireframe off, and
            // changing from mode 1 to mode 2 does not keep the toggles of mode 1. A missing avatar
            // comes to the same result, since the test for it follows.
            DestroyAll<WireframeToggle>();
            if (mode < 1 || mode > 3) return;
            const Ref<GameObject> avatar = ActiveAvatarObject();
            if (!Alive(avatar)) return;
            if (mode == 1) {
                for (const Ref<Camera>& camera : avatar->GetComponentsInChildren<Camera>())
                    camera->gameObject()->AddComponent<WireframeToggle>();
            } else if (mode == 2) {
                avatar->AddComponent<WireframeToggle>();
            } else {
                for (const Ref<AvatarCameraMarker>& marker : avatar->GetComponentsInChildren<AvatarCameraMarker>())
                    marker->gameObject()->AddComponent<WireframeToggle>();
            }
        }), false);
    // 36
    add("vars", "lists the console variables", H([this](const std::string&, Words) {
            // While the console is restricted, a variable without any flag set is left out of the
            // list. This is the counterpart of what help does with the closed commands.
            for (const auto& [name, value] : variables_)
                if (!get_IsRestricted() || value->get_Flags() != 0) Print("var " + name);
        }), true);
    // 37
    add("set", "set <name> <value>: sets a console variable", H([this](const std::string&, Words words) {
            // The size counts the command's own name too, so 3 stands for a name and a value.
            // Words behind the value are ignored.
            if (words.size() < 3) {
                Print("usage: set <name> <value>");
                return;
            }
            // The variable's name is tested before it is looked up, so a refusal ends the command
            // before anything is read or changed, and without a message.
            if (!IsLineAllowed(words[1])) return;
            // A variable made from a line would be developer-only and could stand in for one the
            // code only reads (the development switch), so lines may change open variables but
            // not make new ones.
            if (get_IsRestricted() && FindVariable(words[1]) == nullptr) {
                Print("unknown variable " + words[1]);
                return;
            }
            SetVariableFromText(words[1], words[2]);
        }), true);
    // 38
    add("delayed", "delayed <seconds>: prints a message after the delay", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: delayed <seconds>");
                return;
            }
            // A word that is no number gives a delay of 1, so the message still comes.
            const float delay = StringUtils::ParseFloatOrDefault(words[1], 1.0f);
            if (!GameRoot::get_HasInstance()) return;
            DelayedCallScheduler* scheduler = GameRoot::GetFromRoot<DelayedCallScheduler>();
            if (scheduler == nullptr) return;
            // The callback captures nothing and asks for the console again when its time comes. A
            // console that is gone by then gives null and nothing is printed, where a captured
            // this would dangle.
            scheduler->Schedule(ActionHandler([] {
                                    if (DevConsole* console = DevConsole::get_Instance()) console->Print("Delayed message");
                                }),
                                delay);
        }), false);
    // 39
    add("wait", "wait <frames>: holds the lines behind it", H([this](const std::string&, Words words) {
            if (words.size() < 2) {
                Print("usage: wait <frames>");
                return;
            }
            // Any count a line can hold, a negative one holding nothing; the frame number
            // saturates rather than wrapping past the int range.
            const long long until =
                static_cast<long long>(Time::frameCount()) + GameVariable::TryParseInt(words[1]).value_or(0);
            // At frame 100, wait 30 stores 130 and wait -5 stores 95, which already lies behind. A
            // word that is no number counts as 0 and stores the current frame. The clamp makes the
            // cast back to int lossless.
            waitFrame_ = static_cast<int>(std::clamp<long long>(until, INT_MIN, INT_MAX));
        }), true);
    // 40
    add("exec", "exec <path>: runs a script file", H([this](const std::string&, Words words) {
            if (words.size() < 2) {
                Print("usage: exec <path>");
                return;
            }
            if (runningRemote_) {
                // A peer on the network names a script: only one of the console's own, never a
                // file elsewhere on the machine.
                std::string reason;
                const std::optional<std::string> script = PlatformPaths::ResolveConsoleScript(words[1], reason);
                if (!script) {
                    Print("exec refused for a remote line: " + words[1] + " (" + reason + ")");
                    return;
                }
                // What runs is the path that was resolved and not the word that was sent. The
                // return keeps a remote line from reaching the unrestricted call below.
                ExecFile(*script);
                return;
            }
            // Reached only when runningRemote_ is false; the path is then taken as it was typed.
            ExecFile(words[1]);
        }), true);
    // 41
    add("pause", "pause 0|1: pauses or resumes the game", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: pause 0|1");
                return;
            }
            if (!GameManager::get_HasInstance()) return;
            // Any number except 0 pauses. A word that is no number counts as 0 and so resumes the
            // game.
            if (GameManager* gm = TheGameManager()) gm->SetPaused(StringUtils::ParseIntOrDefault(words[1], 0) != 0, true);
        }), false);
    // 42
    add("watch", "watch list|clear|add <name>|remove <name>: the watched game state variables",
        H([this](const std::string&, Words words) {
            // A lambda because three places show this text: a line without a keyword, clear on its
            // own, and a keyword other than list or clear with no name behind it.
            auto usage = [this] {
                PrintUsage(*this, {"usage: watch <keyword> [name]", "  list           the watched names",
                                   "  clear          watches nothing", "  add <name>     watches a variable",
                                   "  remove <name>  stops watching it", "Watched variables show on the game state display."});
            };
            if (ArgCount(words) < 1) {
                usage();
                return;
            }
            // Needed by all keywords, so it is looked up once here. A game without the variables
            // object ends the command silently, though the usage text above is still shown.
            GameStateVariables* state = GameRoot::GetFromRoot<GameStateVariables>();
            if (state == nullptr) return;
            const std::string& key = words[1];
            if (key == kListKeyword) {
                const std::vector<std::string> names = state->GetTrackedNames();
                if (names.empty()) {
                    Print("Nothing watched");
                    return;
                }
                Print(std::to_string(names.size()) + " watched");
                for (const std::string& name : names) Print("  " + name);
                return;
            }
            if (key == "clear") {
                state->ClearTracked();
                // The clear word alone goes on to the usage, as a word the command does not know.
                if (ArgCount(words) == 1) usage();
                return;
            }
            // Here the keyword is neither list nor clear and a name is present. Only add and
            // remove act on it; another keyword followed by a name ends without a message, while
            // add or remove without a name falls through to the usage text.
            if (ArgCount(words) >= 2) {
                if (key == "add") state->AddTracked(words[2]);
                else if (key == "remove") state->RemoveTracked(words[2]);
                return;
            }
            usage();
        }), false);
    // 43
    add("build_id", "prints the build identifier",
        H([this](const std::string&, Words) { Print("build " + BuildIdentifier::get_Text()); }), true);
    // 44
    add("kill_girl", "hurts the girl with the full amount",
        H([](const std::string&, Words) { HurtCharacter(CharacterLookup::kGirl, DamageInfo::kFullAmount); }), false);
    // 45
    add("damage", "damage girl|fox <amount>: hurts a character", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 2) {
                PrintUsage(*this, {"usage: damage girl|fox <amount>", "  hurts the character by the amount"});
                return;
            }
            // An amount that is no number counts as 0, and the character is still passed to
            // HurtCharacter with it. A first word other than girl or fox does nothing.
            const float amount = StringUtils::ParseFloatOrDefault(words[2], 0.0f);
            if (words[1] == "girl") HurtCharacter(CharacterLookup::kGirl, amount);
            else if (words[1] == "fox") HurtCharacter(CharacterLookup::kFox, amount);
        }), false);
    // 46
    add("disable_avatar", "switches off the avatar's controllers, motors, AI, cameras, sensors, behaviours and audio",
        H([this](const std::string&, Words) {
            PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
            if (avatars == nullptr) return;
            const Ref<GameObject> avatar = avatars->ActiveAvatar();
            if (!Alive(avatar)) {
                Print("No avatar");
                return;
            }
            for (const Ref<MonoBehaviour>& behaviour : avatar->GetComponentsInChildren<MonoBehaviour>()) {
                if (!Alive(behaviour)) continue;
                const std::string className = behaviour->GetType().name;
                // The first fragment found decides the printed line, and the break keeps a
                // behaviour from being switched off and reported twice. A class named CameraMotor
                // is reported under Motor, which stands before Camera in the list. Case counts:
                // Trail is not caught by AI.
                for (const char* fragment : kBehaviourFragments) {
                    if (className.find(fragment) == std::string::npos) continue;
                    Print(std::string("disabled ") + fragment + ": " + className);
                    behaviour->set_enabled(false);
                    break;
                }
            }
        }), false);
    // 47
    add("poses", "poses [index]: lists the pose snapshots, or restores those of the index", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: poses [index]", "  restores every pose snapshot of the index"});
                for (const Ref<PoseSnapshot>& pose : Object::FindObjectsOfType<PoseSnapshot>())
                    Print("index " + std::to_string(pose->get_Index()) + " name " + pose->gameObject()->name());
                return;
            }
            // The fallback is -1 and not 0, because 0 could be the index of a snapshot. A word
            // that is no number therefore restores nothing, and typing -1 does the same.
            const int index = StringUtils::ParseIntOrDefault(words[1], -1);
            if (index == -1) return;
            // An index may be shared by several snapshots, so the loop does not stop at the first
            // match: all of that index are restored together.
            for (const Ref<PoseSnapshot>& pose : Object::FindObjectsOfType<PoseSnapshot>())
                if (Alive(pose) && pose->get_Index() == index) pose->Restore();
        }), false);
    // 48
    add("girl_event", "girl_event flag: raises the girl's flag event", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: girl_event flag", "  sets the girl's flag, announcing it"});
                return;
            }
            // Only one event name is known. The test comes before the girl is looked up, so a
            // wrong word is reported even when she is not there, whereas a missing girl ends the
            // command without Done.
            if (words[1] != "flag") {
                Print("No such event: " + words[1]);
                return;
            }
            const Ref<GirlAnimController> girl = CharacterLookup::GetCharacterComponent<GirlAnimController>(CharacterLookup::kGirl);
            if (!Alive(girl)) return;
            girl->DispatchEvent(true);
            Print("Done");
        }), false);
    // 49
    add(InputDevice::kBindCommand, "bind <key> <action> [scale]: binds a key", H([this](const std::string&, Words words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            if (ArgCount(words) < 2) {
                Print("usage: bind <key> <action> [scale]");
                return;
            }
            // A scale that is left out is 1, but one that is given and is no number is 0: bind k
            // jump binds with 1, bind k jump 0.5 with 0.5, and bind k jump fast with 0.
            const float scale = ArgCount(words) >= 3 ? StringUtils::ParseFloatOrDefault(words[3], 0.0f) : 1.0f;
            table->AddBindingByName(words[1], words[2], scale);
        }), true);
    // 50
    add(InputDevice::kAxisBindCommand, "bind_axis <axis> <name>: binds an axis", H([this](const std::string&, Words words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            if (ArgCount(words) < 2) {
                Print("usage: bind_axis <axis> <name>");
                return;
            }
            // A word that is no number reads as 0 and so means axis 0. A negative number is
            // dropped on the next line without a message.
            const int axis = StringUtils::ParseIntOrDefault(words[1], 0);
            if (axis < 0) return;
            table->AddAxisBindingByName(axis, words[2]);
        }), true);
    // 51, 52
    add(InputDevice::kAxisScaleCommand, "axis_scale <id> <scale>: scales an axis", H([this](const std::string&, Words words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            if (ArgCount(words) < 2) {
                Print("usage: axis_scale <id> <scale>");
                return;
            }
            // The two words are read on their own, and one that is no number counts as 0: a bad id
            // means axis 0, a bad scale means scale 0.
            table->SetAxisScale(StringUtils::ParseIntOrDefault(words[1], 0), StringUtils::ParseFloatOrDefault(words[2], 0.0f));
        }), true);
    add(InputDevice::kAxisDeadZoneCommand, "axis_deadzone <id> <value>: sets an axis dead zone",
        H([this](const std::string&, Words words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            if (ArgCount(words) < 2) {
                Print("usage: axis_deadzone <id> <value>");
                return;
            }
            table->SetAxisDeadZone(StringUtils::ParseIntOrDefault(words[1], 0), StringUtils::ParseFloatOrDefault(words[2], 0.0f));
        }), true);
    // 53
    add("bind_note", "about the binding commands", H([this](const std::string&, Words words) {
            // Only the presence of an argument counts, not its text: any word brings up the second
            // message.
            Print(ArgCount(words) == 0 ? "Bindings: bind, bind_axis, axis_scale, axis_deadzone, bind_clear, bind_table"
                                       : "Bindings are saved from the controls page");
        }), true);
    // 54
    add(InputDevice::kClearCommand, "empties every binding table", H([this](const std::string&, Words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            table->ClearAllBindings();
        }), true);
    // 55
    add(InputDevice::kTableCommand, "bind_table [index]: shows or picks the active binding table", H([this](const std::string&, Words words) {
            InputDevice* table = ActiveBindings(*this);
            if (table == nullptr) return;
            if (ArgCount(words) < 1) {
                Print(std::string("active table: ") + TableName(table->get_ActiveTable()));
                return;
            }
            const int index = StringUtils::ParseIntOrDefault(words[1], 0);
            // The accepted range matches the three names in TableName and is tested before the
            // table is changed. A word that is no number reads as 0 and picks Primary, while 3 is
            // refused with the message below.
            if (index < 0 || index > 2) {
                Print("table " + std::to_string(index) + " is not 0, 1 or 2");
                return;
            }
            table->set_ActiveTable(index);
            Print(std::string("active table now: ") + TableName(index));
        }), true);
    // 56
    add("input_threshold", "input_threshold <value>: the input idle threshold", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: input_threshold <value>");
                return;
            }
            // A word that is no number sets the threshold to 0. The setting belongs to the
            // InputWrapper class, so no wrapper instance has to be looked up first.
            InputWrapper::set_ActivityThreshold(StringUtils::ParseFloatOrDefault(words[1], 0.0f));
        }), true);
    // 57
    add("reset_input", "resets the controllers and releases game input", H([this](const std::string&, Words) {
            InputWrapper* wrapper = InputWrapper::Instance();
            if (wrapper == nullptr) {
                Print("No input wrapper");
                return;
            }
            // A wrapper without a manager only skips this step. The block is released in either
            // case, and the call names the Game source alone.
            if (InputManager* manager = wrapper->get_Manager()) manager->RemoveAllControllers();
            wrapper->set_InputBlocked(false, InputBlockSource::Game);
            Print("Input reset");
        }), true);
    // 58
    add("joysticks", "joysticks list: the connected joysticks", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                PrintUsage(*this, {"usage: joysticks list", "  list  the joystick names", "Names come from the input devices."});
                return;
            }
            if (words[1] != kListKeyword) return;
            const std::vector<std::string> names = Input::GetJoystickNames();
            Print("joysticks: " + std::to_string(names.size()));
            for (const std::string& name : names) Print("  " + name);
        }), false);
    // 59
    add("next_level", "loads the next level", H([this](const std::string&, Words) {
            try {
                // Whatever standard exception the load throws stops in this handler, as with
                // load_level: a short line for the console and the reason for the log. Without a
                // ZoneManager nothing is printed.
                if (ZoneManager* zones = ZoneManager::Get()) zones->LoadNextLevel();
            } catch (const std::exception& e) {
                Print("Load failed");
                DebugLog::Log(std::string("DevConsole: next_level: ") + e.what());
            }
        }), false);
    // 60, 61
    auto collidersOff = [] {
        // Boxes and meshes have visualizers of different types, so both have to be removed. The
        // lambda captures nothing and can be copied into the two handlers that use it.
        DestroyAll<VolumeBoxVisualizer>();
        DestroyAll<MeshColliderVisualizer>();
    };
    // collidersOff is a local of this method and gone by the time the handler runs, so it is
    // captured by value and not by reference.
    add("colliders_on", "shows the solid colliders", H([collidersOff](const std::string&, Words) {
            collidersOff();
            // Colliders that act as triggers are passed over, since triggers_on has a visualizer
            // of its own for trigger volumes. Objects on layer 4 are left out here and in the mesh
            // loop below. An object that carries both a box and a mesh collider gets one
            // visualizer of each type.
            for (const Ref<BoxCollider>& box : Object::FindObjectsOfType<BoxCollider>())
                if (!box->isTrigger() && box->gameObject()->layer() != 4) box->gameObject()->AddComponent<VolumeBoxVisualizer>();
            for (const Ref<MeshCollider>& mesh : Object::FindObjectsOfType<MeshCollider>())
                if (!mesh->isTrigger() && mesh->gameObject()->layer() != 4) mesh->gameObject()->AddComponent<MeshColliderVisualizer>();
        }), false);
    add("colliders_off", "hides the solid colliders", H([collidersOff](const std::string&, Words) { collidersOff(); }), false);
    // 62, 63
    add("triggers_on", "shows the trigger volumes' boxes", H([](const std::string&, Words) {
            // Earlier boxes go first, so using the command again also brings the display up to
            // date with triggers that have appeared since.
            DestroyAll<BoxColliderVisualizer>();
            for (const Ref<TriggerBase>& trigger : Object::FindObjectsOfType<TriggerBase>())
                if (trigger->gameObject()->GetComponent<BoxCollider>().IsSet())
                    trigger->gameObject()->AddComponent<BoxColliderVisualizer>();
        }), false);
    add("triggers_off", "hides the trigger volumes' boxes",
        H([](const std::string&, Words) { DestroyAll<BoxColliderVisualizer>(); }), false);
    // 64, 65
    add("hints_on", "shows the hint triggers", H([](const std::string&, Words) {
            if (GameManager* gm = TheGameManager()) gm->set_FlagB(!gm->get_FlagB());
            for (const Ref<OnScreenHintTrigger>& hint : Object::FindObjectsOfType<OnScreenHintTrigger>()) {
                const Ref<TriggerBoxVisualizer> view = hint->gameObject()->AddComponent<TriggerBoxVisualizer>();
                // AddComponent takes no arguments, so the new visualizer learns only now which
                // hint it stands for.
                view->set_WatchedTrigger(hint);
            }
        }), false);
    add("hints_off", "hides the hint triggers", H([](const std::string&, Words) {
            if (GameManager* gm = TheGameManager()) gm->set_FlagB(!gm->get_FlagB());
            DestroyAll<TriggerBoxVisualizer>();
        }), false);
    // 66
    add("input_service", "input_service [on|off]: shows or switches the input service", H([this](const std::string&, Words words) {
            InputService* service = GameRoot::Find<InputService>();
            if (service == nullptr) {
                Print("No input service");
                return;
            }
            if (ArgCount(words) < 1) {
                Print("Input service:");
                // Only the form without an argument prints the state; on and off switch the
                // service without a message.
                Print(std::string("state: ") + (service->get_Enabled() ? "on" : "off"));
                return;
            }
            if (words[1] == "on") service->SetEnabled(true);
            else if (words[1] == "off") service->SetEnabled(false);
        }), false);
    // 67, 68
    add("hide_fox", "hides the fox and what it carries", H([](const std::string&, Words) { ShowFox(false); }), false);
    add("show_fox", "shows the fox and what it carries", H([](const std::string&, Words) { ShowFox(true); }), false);
    // 69
    add("clear_lowperf", "clears the low-performance switch", H([this](const std::string&, Words) {
            if (!SaveGameManager::GetRegistered().IsSet()) {
                Print("No save game manager");
                return;
            }
            AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
            if (store == nullptr) {
                Print("No save store");
                return;
            }
            // Manager and store have both been found by now, so the running switch is not cleared
            // when there is no place to record it. The stored value is then set to match, under
            // the monitor's own key, and Save is called after SetValue so that it covers the new
            // value.
            FrameRateMonitor::set_LowPerformanceMode(false);
            store->SetValue(FrameRateMonitor::LowPerformanceKey, false);
            store->Save();
            Print("Low-performance switch cleared");
        }), false);
    // 70
    add("vsync", "vsync [count]: shows or sets the vertical sync count (0 to 2)", H([this](const std::string&, Words words) {
            if (ArgCount(words) >= 1) {
                // Held to 0 to 2: 7 becomes 2, -1 becomes 0, and a word that is no number counts
                // as 0. Where the platform does not allow the change, the number is ignored
                // without a message.
                const int count = std::clamp(StringUtils::ParseIntOrDefault(words[1], 0), 0, 2);
                if (PlatformDisplayInfo::get_CanToggleVSync()) QualitySettings::set_vSyncCount(count);
                return;
            }
            Print("usage: vsync [0|1|2]");
            if (PlatformDisplayInfo::get_CanToggleVSync()) Print("vsync " + std::to_string(QualitySettings::vSyncCount()));
        }), true);
    // 71 to 75
    add("fx_aa", "fx_aa 0|1: edge smoothing", EffectToggle<AntialiasingEffect>(self, "usage: fx_aa 0|1", "antialiasing "), false);
    add("fx_bloom", "fx_bloom 0|1: bloom", EffectToggle<BloomEffect>(self, "usage: fx_bloom 0|1", "bloom "), false);
    add("fx_glow", "fx_glow 0|1: glow", EffectToggle<GlowEffect>(self, "usage: fx_glow 0|1", "glow "), false);
    add("fx_blur", "fx_blur 0|1: blur", EffectToggle<BlurEffect>(self, "usage: fx_blur 0|1", "blur "), false);
    add("fx_vignette", "fx_vignette 0|1: vignette", EffectToggle<VignetteEffect>(self, "usage: fx_vignette 0|1", "vignette "), false);
    // 76
    add("wind_particles", "wind_particles <count>: caps the wind particles", H([this](const std::string&, Words words) {
            if (ArgCount(words) != 1) {
                Print("usage: wind_particles <count>");
                return;
            }
            const Ref<WindManager> wind = Object::FindObjectOfType<WindManager>();
            if (!Alive(wind)) return;
            // A negative number and a word that is no number both become 0. The message shows the
            // number after this correction: wind_particles -5 prints 0.
            const int n = std::max(StringUtils::ParseIntOrDefault(words[1], 0), 0);
            wind->SetMaxParticles(n);
            Print("wind particles " + std::to_string(n));
        }), false);
    // 77
    add("fx_aa_mode", "fx_aa_mode 0|1|2: the edge smoothing's mode", H([this](const std::string&, Words words) {
            if (ArgCount(words) != 1) {
                Print("usage: fx_aa_mode 0|1|2");
                return;
            }
            const Ref<AntialiasingEffect> effect = AvatarEffect<AntialiasingEffect>();
            if (!Alive(effect)) return;
            // The count is derived from DLAA, so the clamp covers the whole enum only while DLAA
            // stays its last member.
            constexpr int kModeCount = static_cast<int>(AntialiasingMode::DLAA) + 1;
            const int m = std::clamp(StringUtils::ParseIntOrDefault(words[1], 0), 0, kModeCount - 1);
            // The typed number is not the enum's own value: 0, 1 and 2 are mapped by hand to
            // preset B, FXAA 2 and NFAA. A number above 2 that the clamp lets through leaves the
            // mode as it was and prints nothing. A word that is no number counts as 0.
            if (m == 0) {
                effect->mode = AntialiasingMode::FXAA1PresetB;
                Print("antialiasing: preset B");
            } else if (m == 1) {
                effect->mode = AntialiasingMode::FXAA2;
                Print("antialiasing: FXAA 2");
            } else if (m == 2) {
                effect->mode = AntialiasingMode::NFAA;
                Print("antialiasing: NFAA");
            }
        }), false);
    // 78
    add("achievements", "lists the achievements", H([this](const std::string&, Words) {
            Print("Achievements:");
            // The ids are made from the plain numbers 0 to kCount - 1, so the list is complete
            // only while the enum starts at 0 and has no gaps.
            for (int i = 0; i < EnumNameParser::kCount; ++i) Print(kFieldSeparator + EnumNameParser::NameOf(AchievementId(i)));
        }), false);
    // 79
    add("ach_signin", "signs in to the achievements service", H([](const std::string&, Words) {
            if (AchievementsBase* achievements = Achievements()) achievements->SignIn();
        }), false);
    // 80, 81
    add("ach_report", "ach_report <name>: reports an achievement", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: ach_report <name>");
                return;
            }
            if (AchievementsBase* achievements = Achievements()) achievements->LogReportA(EnumNameParser::ParseOrDefault(words[1]));
        }), false);
    add("ach_report_b", "ach_report_b <name>: reports an achievement (second form)", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: ach_report_b <name>");
                return;
            }
            // Differs from ach_report only in the method called on the service; the name is turned
            // into an id in the same way.
            if (AchievementsBase* achievements = Achievements()) achievements->LogReportB(EnumNameParser::ParseOrDefault(words[1]));
        }), false);
    // 82
    add("counters", "prints the saved event counters", H([this](const std::string&, Words) {
            SaveEventListener* listener = SaveEventListener::Get();
            if (listener == nullptr) return;
            // Asks for the ids 4 to 32, both included. An id for which the listener has no count
            // is left out, so the list can be shorter than the range.
            for (int id = 4; id <= 32; ++id) {
                int count = 0;
                if (listener->TryGetCount(id, count))
                    Print(kIndexMark + SaveEventListener::EventName(id) + " = " + std::to_string(count));
            }
        }), false);
    // 83
    add("ach_check", "looks the achievements service up", H([](const std::string&, Words) { (void)Achievements(); }), false);
    // 84
    add("loc", "loc <key>: prints a localised text", H([this](const std::string&, Words words) {
            if (ArgCount(words) < 1) {
                Print("usage: loc <key>");
                return;
            }
            LocalisationManager* loc = GameRoot::Find<LocalisationManager>();
            // The text is printed as the manager returns it, and this handler does not itself tell
            // a known key from an unknown one.
            if (loc != nullptr) Print(loc->GetString(words[1]));
        }), false);
    // 85
    add("display", "prints the display report", H([this](const std::string&, Words) {
            const Resolution r = Screen::currentResolution();
            Print("Display:");
            Print("device: " + SystemInfo::graphicsDeviceName());
            Print("memory: " + std::to_string(SystemInfo::graphicsMemorySize()));
            Print("shader level: " + std::to_string(SystemInfo::graphicsShaderLevel()));
            // This size and the one on the next line come from separate queries, the current
            // resolution and the screen's own width and height, so they are printed under
            // different names.
            Print("resolution: " + std::to_string(r.width) + " x " + std::to_string(r.height));
            Print("screen: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()));
        }), true);
    // 86
    add("system", "prints the system report", H([this](const std::string&, Words) {
            Print("System:");
            Print("name: " + SystemInfo::deviceName());
            Print("model: " + SystemInfo::deviceModel());
            Print("memory: " + std::to_string(SystemInfo::systemMemorySize()));
            Print("system: " + SystemInfo::operatingSystem());
            Print("processor: " + SystemInfo::processorType());
            Print("cores: " + std::to_string(SystemInfo::processorCount()));
        }), true);
}

}  // namespace game
