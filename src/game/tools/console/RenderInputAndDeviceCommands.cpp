// The console's rendering switches (lightmap report, wireframe, collider and trigger views,
// image effects, wind particles), input bindings, achievements, saved counters and device reports.
#include <algorithm>
#include <vector>

#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Lighting.h"
#include "game/characters/vitals/PlayerAvatarManager.h"
#include "game/characters/vitals/TriggerVisualizers.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/core/StringUtils.h"
#include "game/core/UtilityClasses.h"
#include "game/level/UtilityComponents.h"
#include "game/core/platform/Achievements.h"
#include "game/core/platform/PlatformServicesManager.h"
#include "game/core/platform/PlatformTraits.h"
#include "game/data/LocalisationManager.h"
#include "game/tools/console/ConsoleCommandTable.h"
#include "game/tools/console/DevConsole.h"
#include "game/core/DebugMarkers.h"
#include "game/tools/diagnostics/FrameRateMonitor.h"
#include "game/fx/WireframeToggle.h"
#include "game/input/InputBindings.h"
#include "game/input/InputManager.h"
#include "game/input/InputService.h"
#include "game/input/InputWrapper.h"
#include "game/level/wind/WindManager.h"
#include "game/presentation/camera/AvatarCameraMarker.h"
#include "game/core/AsyncSaveWriter.h"
#include "game/state/SaveEventListener.h"
#include "game/state/SaveGameManager.h"
#include "game/triggers/OnScreenHintTrigger.h"
#include "game/triggers/TriggerBase.h"

namespace game::console_commands {

namespace {

// Without an avatar manager the answer is an unset reference. With one, the active avatar may
// still be missing or gone, so callers test the result with Alive before using it.
Ref<GameObject> ActiveAvatarObject() {
    PlayerAvatarManager* avatars = PlayerAvatarManager::Get();
    if (avatars == nullptr) return Ref<GameObject>();
    return avatars->ActiveAvatar();
}

// Removes the components of type T that the search finds, not the objects that carry them. The
// view commands use it both to switch a view off and to clear old components before adding new
// ones.
template <class T>
void DestroyAll() {
    for (const Ref<T>& c : Object::FindObjectsOfType<T>()) Object::Destroy(c);
}

// The image effects that the toggles switch, looked up under the active avatar.
template <class Effect>
Ref<Effect> AvatarEffect() {
    // An effect is found only through the avatar, so without a live avatar the toggles have
    // nothing to switch. Of several effects of one type below the avatar, a single one is
    // returned.
    const Ref<GameObject> avatar = ActiveAvatarObject();
    if (!Alive(avatar)) return Ref<Effect>();
    return avatar->GetComponentInChildren<Effect>();
}

// Shared body of the fx_ switches; the effect's type selects the component, and label starts the
// confirmation and brings its own trailing blank. A missing avatar or effect ends the command
// without output, so the confirmation line is the sign that something was switched.
template <class Effect>
void ToggleEffect(DevConsole& console, Words words, const char* usage, const char* label) {
    // Exactly one argument is accepted; "fx_bloom 1 2" prints the usage just as "fx_bloom" does.
    if (ArgCount(words) != 1) {
        console.Print(usage);
        return;
    }
    const Ref<Effect> effect = AvatarEffect<Effect>();
    if (!Alive(effect)) return;
    // Clamping folds other numbers into the switch: 5 becomes 1 and -3 becomes 0. Text that is not
    // a number takes the fallback 0 and so switches the effect off.
    const int v = std::clamp(StringUtils::ParseIntOrDefault(words[1], 0), 0, 1);
    effect->set_enabled(v == 1);
    console.Print(std::string(label) + (v == 1 ? "True" : "False"));
}

// The input manager's binding tables; without an input wrapper, says so and answers null.
InputDevice* ActiveBindings(DevConsole& console) {
    // The binding commands call this before they check their arguments, so without input they
    // print "No input" rather than their usage. The table belongs to the input manager; the
    // pointer is borrowed for the length of one command and should not be kept.
    InputManager* manager = InputWrapper::get_InputManager();
    if (manager == nullptr) console.Print("No input");
    return manager == nullptr ? nullptr : &manager->get_ButtonTable();
}

// Indexes 0 to 2 match the range ActiveBindingTable accepts; other values read as "None" instead
// of failing.
const char* TableName(int index) {
    switch (index) {
        case 0: return "Primary";
        case 1: return "Secondary";
        case 2: return "Tertiary";
        default: return "None";
    }
}

const char* LightmapsModeName(LightmapsMode mode) {
    switch (mode) {
        case LightmapsMode::Single: return "Single";
        case LightmapsMode::Dual: return "Dual";
        case LightmapsMode::Directional: return "Directional";
    }
    // Reached when the value is none of the enumerators above. With no default in the switch, a
    // compiler can warn when the enum gains a mode that has no name here.
    return "Unknown";
}

const char* ColorSpaceName(ColorSpace space) {
    switch (space) {
        case ColorSpace::Gamma: return "Gamma";
        case ColorSpace::Linear: return "Linear";
        default: return "Uninitialized";
    }
}

// Null when the services manager is not registered, and possibly also when it is, as its own
// answer is passed on. Callers test the pointer and do nothing without it.
AchievementsBase* Achievements() {
    PlatformServicesManager* services = GameRoot::Find<PlatformServicesManager>();
    return services == nullptr ? nullptr : services->get_Achievements();
}

void LightmapReport(DevConsole& console, const std::string&, Words words) {
    // HasArgs guarantees that words[1] exists, because words[0] is the command's own name. The
    // same holds in the other handlers: a required count of n makes words[1] to words[n] valid.
    if (!HasArgs(console, words, 1,
                 {"usage: lightmaps list", "  list  the lightmap mode, colour space and count",
                  "Lightmaps are baked into the level."}))
        return;
    // The comparison is exact, so "List" or another word ends the command without output.
    if (words[1] != kListKeyword) return;
    console.Print("Lightmaps:");
    console.Print(std::string("mode: ") + LightmapsModeName(LightmapSettings::lightmapsMode()));
    console.Print(std::string("colour space: ") + ColorSpaceName(LightmapSettings::bakedColorSpace()));
    // Counts the entries of the current lightmap list; a level without lightmaps reports 0.
    console.Print("count: " + std::to_string(LightmapSettings::lightmaps().size()));
}

// Takes no argument and flips the current value, so running it twice restores the first state. The
// flag is static on WindManager and needs no wind object in the scene.
void FlipWindFlag(DevConsole&, const std::string&, Words) {
    WindManager::set_ConsoleFlag(!WindManager::get_ConsoleFlag());
}

void Wireframe(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1,
                 {"usage: wireframe <mode>", "  0  off", "  1  every camera under the avatar",
                  "  2  the avatar's own object", "  3  the secondary cameras under the avatar",
                  "Any other mode switches wireframe off."}))
        return;
    const int mode = StringUtils::ParseIntOrDefault(words[1], 0);
    // Old toggles go first, whatever the mode. This is what makes mode 0 and out-of-range modes
    // switch wireframe off, and what keeps a change from mode 1 to mode 3 from leaving toggles on
    // the other cameras.
    DestroyAll<WireframeToggle>();
    if (mode < 1 || mode > 3) return;
    const Ref<GameObject> avatar = ActiveAvatarObject();
    if (!Alive(avatar)) return;
    if (mode == 1) {
        // Mode 1 puts a toggle on the object of each camera found under the avatar, mode 2 on the
        // avatar's object itself, and mode 3 on the objects that carry an AvatarCameraMarker.
        // Cameras or markers that appear later get none until the command runs again.
        for (const Ref<Camera>& camera : avatar->GetComponentsInChildren<Camera>())
            camera->gameObject()->AddComponent<WireframeToggle>();
    } else if (mode == 2) {
        avatar->AddComponent<WireframeToggle>();
    } else {
        for (const Ref<AvatarCameraMarker>& marker : avatar->GetComponentsInChildren<AvatarCameraMarker>())
            marker->gameObject()->AddComponent<WireframeToggle>();
    }
}

void BuildId(DevConsole& console, const std::string&, Words) {
    console.Print("build " + BuildIdentifier::get_Text());
}

void BindKey(DevConsole& console, const std::string&, Words words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    if (!HasArgs(console, words, 2, {"usage: bind <key> <action> [scale]"})) return;
    // A missing scale means 1, but a scale that is given and cannot be read means 0: "bind k jump"
    // binds with 1, "bind k jump x" with 0.
    const float scale = ArgCount(words) >= 3 ? StringUtils::ParseFloatOrDefault(words[3], 0.0f) : 1.0f;
    // Key and action go on as text; finding out what they name is left to the table, and nothing
    // is printed here about the outcome.
    table->AddBindingByName(words[1], words[2], scale);
}

void BindAxis(DevConsole& console, const std::string&, Words words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    if (!HasArgs(console, words, 2, {"usage: bind_axis <axis> <name>"})) return;
    const int axis = StringUtils::ParseIntOrDefault(words[1], 0);
    // A negative axis is dropped without a message. Text that is not a number takes the fallback 0
    // and therefore binds axis 0.
    if (axis < 0) return;
    table->AddAxisBindingByName(axis, words[2]);
}

void AxisScale(DevConsole& console, const std::string&, Words words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    if (!HasArgs(console, words, 2, {"usage: axis_scale <id> <scale>"})) return;
    // Both words fall back to 0 when they cannot be read, so a mistyped id addresses axis 0 and a
    // mistyped scale sets 0.
    table->SetAxisScale(StringUtils::ParseIntOrDefault(words[1], 0), StringUtils::ParseFloatOrDefault(words[2], 0.0f));
}

void AxisDeadZone(DevConsole& console, const std::string&, Words words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    if (!HasArgs(console, words, 2, {"usage: axis_deadzone <id> <value>"})) return;
    // Parsed as in AxisScale, with the same fallback of 0 for id and value.
    table->SetAxisDeadZone(StringUtils::ParseIntOrDefault(words[1], 0), StringUtils::ParseFloatOrDefault(words[2], 0.0f));
}

// Prints a fixed text and touches no bindings, so it also works without an input manager. Any
// argument selects the second text.
void BindingsNote(DevConsole& console, const std::string&, Words words) {
    console.Print(ArgCount(words) == 0 ? "Bindings: bind, bind_axis, axis_scale, axis_deadzone, bind_clear, bind_table"
                                       : "Bindings are saved from the controls page");
}

void ClearBindings(DevConsole& console, const std::string&, Words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    // Takes effect at once and without a question or a confirmation line.
    table->ClearAllBindings();
}

void ActiveBindingTable(DevConsole& console, const std::string&, Words words) {
    InputDevice* table = ActiveBindings(console);
    if (table == nullptr) return;
    // Without an argument the command only reports, which makes it the way to check the active
    // table before bind or bind_clear.
    if (ArgCount(words) < 1) {
        console.Print(std::string("active table: ") + TableName(table->get_ActiveTable()));
        return;
    }
    const int index = StringUtils::ParseIntOrDefault(words[1], 0);
    // The range is tested before the table is touched: "bind_table 3" prints "table 3 is not 0, 1
    // or 2" and the active table stays as it was. Text that is not a number becomes 0 and picks
    // the primary table.
    if (index < 0 || index > 2) {
        console.Print("table " + std::to_string(index) + " is not 0, 1 or 2");
        return;
    }
    table->set_ActiveTable(index);
    console.Print(std::string("active table now: ") + TableName(index));
}

void InputThreshold(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: input_threshold <value>"})) return;
    // A static setting of the wrapper, so no instance and no input manager are needed, unlike in
    // the binding commands. An unreadable value sets 0.
    InputWrapper::set_ActivityThreshold(StringUtils::ParseFloatOrDefault(words[1], 0.0f));
}

void ResetInput(DevConsole& console, const std::string&, Words) {
    InputWrapper* wrapper = InputWrapper::Instance();
    if (wrapper == nullptr) {
        console.Print("No input wrapper");
        return;
    }
    // The manager may be missing while the wrapper exists; the block is still lifted then.
    if (InputManager* manager = wrapper->get_Manager()) manager->RemoveAllControllers();
    // The release is made in the name of the Game source, the one the command's help text speaks
    // of.
    wrapper->set_InputBlocked(false, InputBlockSource::Game);
    console.Print("Input reset");
}

void ListJoysticks(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1,
                 {"usage: joysticks list", "  list  the joystick names", "Names come from the input devices."}))
        return;
    if (words[1] != kListKeyword) return;
    const std::vector<std::string> names = Input::GetJoystickNames();
    // The count comes first, so an empty list still prints "joysticks: 0" and differs from a
    // command that did nothing.
    console.Print("joysticks: " + std::to_string(names.size()));
    for (const std::string& name : names) console.Print("  " + name);
}

// Removes both kinds of view that CollidersOn adds; a further kind added there has to be removed
// here as well.
void CollidersOff(DevConsole&, const std::string&, Words) {
    DestroyAll<VolumeBoxVisualizer>();
    DestroyAll<MeshColliderVisualizer>();
}

void CollidersOn(DevConsole& console, const std::string& line, Words words) {
    // Clearing first keeps a repeated colliders_on from stacking a second view on the same object.
    // It also drops views from objects that no longer qualify.
    CollidersOff(console, line, words);
    // Triggers are left out, because this view is for solid colliders and the triggers have their
    // own command. Objects on layer 4 are skipped in both loops, so the two tests should be
    // changed together.
    for (const Ref<BoxCollider>& box : Object::FindObjectsOfType<BoxCollider>())
        if (!box->isTrigger() && box->gameObject()->layer() != 4) box->gameObject()->AddComponent<VolumeBoxVisualizer>();
    for (const Ref<MeshCollider>& mesh : Object::FindObjectsOfType<MeshCollider>())
        if (!mesh->isTrigger() && mesh->gameObject()->layer() != 4) mesh->gameObject()->AddComponent<MeshColliderVisualizer>();
}

void TriggersOn(DevConsole&, const std::string&, Words) {
    // Clears the earlier boxes, so running the command twice does not double them. The visualizer
    // type differs from those of the collider view, which lets both views be switched
    // independently.
    DestroyAll<BoxColliderVisualizer>();
    for (const Ref<TriggerBase>& trigger : Object::FindObjectsOfType<TriggerBase>())
        if (trigger->gameObject()->GetComponent<BoxCollider>().IsSet())
            trigger->gameObject()->AddComponent<BoxColliderVisualizer>();
}

void TriggersOff(DevConsole&, const std::string&, Words) {
    DestroyAll<BoxColliderVisualizer>();
}

void HintsOn(DevConsole&, const std::string&, Words) {
    if (GameManager* gm = TheGameManager()) gm->set_FlagB(!gm->get_FlagB());
    for (const Ref<OnScreenHintTrigger>& hint : Object::FindObjectsOfType<OnScreenHintTrigger>()) {
        const Ref<TriggerBoxVisualizer> view = hint->gameObject()->AddComponent<TriggerBoxVisualizer>();
        // The new component does not get its trigger from AddComponent, so the hint it is to show
        // is handed over here.
        view->set_WatchedTrigger(hint);
    }
}

void HintsOff(DevConsole&, const std::string&, Words) {
    if (GameManager* gm = TheGameManager()) gm->set_FlagB(!gm->get_FlagB());
    DestroyAll<TriggerBoxVisualizer>();
}

void InputServiceSwitch(DevConsole& console, const std::string&, Words words) {
    InputService* service = GameRoot::Find<InputService>();
    if (service == nullptr) {
        console.Print("No input service");
        return;
    }
    // With no argument the command reports the state and changes nothing.
    if (ArgCount(words) < 1) {
        console.Print("Input service:");
        console.Print(std::string("state: ") + (service->get_Enabled() ? "on" : "off"));
        return;
    }
    // Only the exact words "on" and "off" act; other words are ignored and leave the service as it
    // is. Neither prints a confirmation, so run the command without an argument to see the result.
    if (words[1] == "on") service->SetEnabled(true);
    else if (words[1] == "off") service->SetEnabled(false);
}

void ClearLowPerformance(DevConsole& console, const std::string&, Words) {
    // Both checks come before the first change, so the live switch and the saved value are changed
    // together or not at all. The manager is tested before its storage is asked for.
    if (!SaveGameManager::GetRegistered().IsSet()) {
        console.Print("No save game manager");
        return;
    }
    AsyncSaveWriter* store = SaveGameManager::GetSaveStorage();
    if (store == nullptr) {
        console.Print("No save store");
        return;
    }
    FrameRateMonitor::set_LowPerformanceMode(false);
    // Setting the live flag alone would last just for this run; the stored value is overwritten
    // too, and Save follows SetValue so that what is written contains the new value.
    store->SetValue(FrameRateMonitor::LowPerformanceKey, false);
    store->Save();
    console.Print("Low-performance switch cleared");
}

void VSync(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) >= 1) {
        // Out-of-range counts are pulled in: 7 becomes 2 and -1 becomes 0. Where the platform does
        // not allow the change, the command ends without a message.
        const int count = std::clamp(StringUtils::ParseIntOrDefault(words[1], 0), 0, 2);
        if (PlatformDisplayInfo::get_CanToggleVSync()) QualitySettings::set_vSyncCount(count);
        return;
    }
    console.Print("usage: vsync [0|1|2]");
    // The current count is shown only where it can be changed; elsewhere the usage line stands
    // alone.
    if (PlatformDisplayInfo::get_CanToggleVSync()) console.Print("vsync " + std::to_string(QualitySettings::vSyncCount()));
}

// This and the next four handlers only choose the effect type and the texts. Separate functions
// are needed because a table row holds a plain function pointer, which cannot carry those choices.
void FxAntialiasing(DevConsole& console, const std::string&, Words words) {
    ToggleEffect<AntialiasingEffect>(console, words, "usage: fx_aa 0|1", "antialiasing ");
}

void FxBloom(DevConsole& console, const std::string&, Words words) {
    ToggleEffect<BloomEffect>(console, words, "usage: fx_bloom 0|1", "bloom ");
}

void FxGlow(DevConsole& console, const std::string&, Words words) {
    ToggleEffect<GlowEffect>(console, words, "usage: fx_glow 0|1", "glow ");
}

void FxBlur(DevConsole& console, const std::string&, Words words) {
    ToggleEffect<BlurEffect>(console, words, "usage: fx_blur 0|1", "blur ");
}

void FxVignette(DevConsole& console, const std::string&, Words words) {
    ToggleEffect<VignetteEffect>(console, words, "usage: fx_vignette 0|1", "vignette ");
}

void WindParticles(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) != 1) {
        console.Print("usage: wind_particles <count>");
        return;
    }
    // Looked up in the loaded scenes on each call, so the cap applies to the wind manager that is
    // there now and has to be set again for one that is loaded later.
    const Ref<WindManager> wind = Object::FindObjectOfType<WindManager>();
    if (!Alive(wind)) return;
    // Negative numbers and unreadable text become 0, and the line printed below shows the number
    // actually used: "wind_particles -5" reports "wind particles 0".
    const int n = std::max(StringUtils::ParseIntOrDefault(words[1], 0), 0);
    wind->SetMaxParticles(n);
    console.Print("wind particles " + std::to_string(n));
}

void FxAntialiasingMode(DevConsole& console, const std::string&, Words words) {
    if (ArgCount(words) != 1) {
        console.Print("usage: fx_aa_mode 0|1|2");
        return;
    }
    const Ref<AntialiasingEffect> effect = AvatarEffect<AntialiasingEffect>();
    if (!Alive(effect)) return;
    constexpr int kModeCount = static_cast<int>(AntialiasingMode::DLAA) + 1;
    const int m = std::clamp(StringUtils::ParseIntOrDefault(words[1], 0), 0, kModeCount - 1);
    // The number typed is the command's own choice, not the enum's value, so each choice is
    // matched to its mode by hand. The mode is set whether or not the effect is enabled; fx_aa
    // does the enabling.
    if (m == 0) {
        effect->mode = AntialiasingMode::FXAA1PresetB;
        console.Print("antialiasing: preset B");
    } else if (m == 1) {
        effect->mode = AntialiasingMode::FXAA2;
        console.Print("antialiasing: FXAA 2");
    } else if (m == 2) {
        effect->mode = AntialiasingMode::NFAA;
        console.Print("antialiasing: NFAA");
    }
}

void ListAchievements(DevConsole& console, const std::string&, Words) {
    console.Print("Achievements:");
    // Relies on the achievement ids running from 0 to kCount - 1 without gaps, as the loop index
    // is converted straight to an id.
    for (int i = 0; i < EnumNameParser::kCount; ++i) console.Print(DevConsole::kFieldSeparator + EnumNameParser::NameOf(AchievementId(i)));
}

void AchievementsSignIn(DevConsole&, const std::string&, Words) {
    // Starts the sign-in and returns without reporting a result; without an achievements service
    // nothing happens.
    if (AchievementsBase* achievements = Achievements()) achievements->SignIn();
}

void ReportAchievement(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: ach_report <name>"})) return;
    // Differs from ach_report_b only in the report method it calls. The name is parsed only when
    // the service exists.
    if (AchievementsBase* achievements = Achievements()) achievements->LogReportA(EnumNameParser::ParseOrDefault(words[1]));
}

void ReportAchievementB(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: ach_report_b <name>"})) return;
    if (AchievementsBase* achievements = Achievements()) achievements->LogReportB(EnumNameParser::ParseOrDefault(words[1]));
}

void SavedCounters(DevConsole& console, const std::string&, Words) {
    SaveEventListener* listener = SaveEventListener::Get();
    if (listener == nullptr) return;
    for (int id = 4; id <= 32; ++id) {
        int count = 0;
        // TryGetCount decides whether an id is listed, so ids from 4 to 32 for which it answers
        // false leave no line rather than a zero.
        if (listener->TryGetCount(id, count))
            console.Print(kIndexMark + SaveEventListener::EventName(id) + " = " + std::to_string(count));
    }
}

void CheckAchievements(DevConsole&, const std::string&, Words) {
    (void)Achievements();
}

void LocalisedText(DevConsole& console, const std::string&, Words words) {
    if (!HasArgs(console, words, 1, {"usage: loc <key>"})) return;
    LocalisationManager* loc = GameRoot::Find<LocalisationManager>();
    // The key is a single word; further words are ignored. Without a localisation manager nothing
    // is printed.
    if (loc != nullptr) console.Print(loc->GetString(words[1]));
}

void DisplayReport(DevConsole& console, const std::string&, Words) {
    const Resolution r = Screen::currentResolution();
    console.Print("Display:");
    console.Print("device: " + SystemInfo::graphicsDeviceName());
    console.Print("memory: " + std::to_string(SystemInfo::graphicsMemorySize()));
    console.Print("shader level: " + std::to_string(SystemInfo::graphicsShaderLevel()));
    console.Print("resolution: " + std::to_string(r.width) + " x " + std::to_string(r.height));
    // Printed beside the resolution because the two come from separate queries; this is the size
    // the console window is laid out with.
    console.Print("screen: " + std::to_string(Screen::width()) + " x " + std::to_string(Screen::height()));
}

void SystemReport(DevConsole& console, const std::string&, Words) {
    console.Print("System:");
    console.Print("name: " + SystemInfo::deviceName());
    console.Print("model: " + SystemInfo::deviceModel());
    console.Print("memory: " + std::to_string(SystemInfo::systemMemorySize()));
    console.Print("system: " + SystemInfo::operatingSystem());
    console.Print("processor: " + SystemInfo::processorType());
    console.Print("cores: " + std::to_string(SystemInfo::processorCount()));
}

// The first number orders the whole listing across the groups, so the gaps here leave room for
// rows of other groups. Keep places unique: the rows are ordered with std::sort, which promises no
// order for equal ones. Names must be unique too, as a repeated one is rejected at registration
// without a message. The last field decides whether Dispatch runs the command in restricted mode.
// Names taken from InputDevice are shared constants, so a rename there also renames the command,
// but not the usage and help texts written out here.
const Row kRows[] = {
    {25, "lightmaps", "lightmaps list: the lightmap settings", LightmapReport, false},
    {34, "wind_flag", "flips the wind's debug flag", FlipWindFlag, false},
    {35, "wireframe", "wireframe <mode>: 0 off, 1 avatar cameras, 2 avatar, 3 secondary cameras", Wireframe, false},
    {43, "build_id", "prints the build identifier", BuildId, true},
    {49, InputDevice::kBindCommand, "bind <key> <action> [scale]: binds a key", BindKey, true},
    {50, InputDevice::kAxisBindCommand, "bind_axis <axis> <name>: binds an axis", BindAxis, true},
    {51, InputDevice::kAxisScaleCommand, "axis_scale <id> <scale>: scales an axis", AxisScale, true},
    {52, InputDevice::kAxisDeadZoneCommand, "axis_deadzone <id> <value>: sets an axis dead zone", AxisDeadZone, true},
    {53, "bind_note", "about the binding commands", BindingsNote, true},
    {54, InputDevice::kClearCommand, "empties every binding table", ClearBindings, true},
    {55, InputDevice::kTableCommand, "bind_table [index]: shows or picks the active binding table", ActiveBindingTable, true},
    {56, "input_threshold", "input_threshold <value>: the input idle threshold", InputThreshold, true},
    {57, "reset_input", "resets the controllers and releases game input", ResetInput, true},
    {58, "joysticks", "joysticks list: the connected joysticks", ListJoysticks, false},
    {60, "colliders_on", "shows the solid colliders", CollidersOn, false},
    {61, "colliders_off", "hides the solid colliders", CollidersOff, false},
    {62, "triggers_on", "shows the trigger volumes' boxes", TriggersOn, false},
    {63, "triggers_off", "hides the trigger volumes' boxes", TriggersOff, false},
    {64, "hints_on", "shows the hint triggers", HintsOn, false},
    {65, "hints_off", "hides the hint triggers", HintsOff, false},
    {66, "input_service", "input_service [on|off]: shows or switches the input service", InputServiceSwitch, false},
    {69, "clear_lowperf", "clears the low-performance switch", ClearLowPerformance, false},
    {70, "vsync", "vsync [count]: shows or sets the vertical sync count (0 to 2)", VSync, true},
    {71, "fx_aa", "fx_aa 0|1: edge smoothing", FxAntialiasing, false},
    {72, "fx_bloom", "fx_bloom 0|1: bloom", FxBloom, false},
    {73, "fx_glow", "fx_glow 0|1: glow", FxGlow, false},
    {74, "fx_blur", "fx_blur 0|1: blur", FxBlur, false},
    {75, "fx_vignette", "fx_vignette 0|1: vignette", FxVignette, false},
    {76, "wind_particles", "wind_particles <count>: caps the wind particles", WindParticles, false},
    {77, "fx_aa_mode", "fx_aa_mode 0|1|2: the edge smoothing's mode", FxAntialiasingMode, false},
    {78, "achievements", "lists the achievements", ListAchievements, false},
    {79, "ach_signin", "signs in to the achievements service", AchievementsSignIn, false},
    {80, "ach_report", "ach_report <name>: reports an achievement", ReportAchievement, false},
    {81, "ach_report_b", "ach_report_b <name>: reports an achievement (second form)", ReportAchievementB, false},
    {82, "counters", "prints the saved event counters", SavedCounters, false},
    {83, "ach_check", "looks the achievements service up", CheckAchievements, false},
    {84, "loc", "loc <key>: prints a localised text", LocalisedText, false},
    {85, "display", "prints the display report", DisplayReport, true},
    {86, "system", "prints the system report", SystemReport, true},
};

}  // namespace

// The span refers to the static table, which lives as long as the program, so the caller may keep
// it without copying.
std::span<const Row> RenderInputAndDeviceRows() { return kRows; }

}  // namespace game::console_commands
