/*
 * Settles the device's quality level, form factor and render size. Initialise resets the effect
 * options, fixes the engine's quality level, then measures the screen and picks a resolution. The
 * measurements and the applied flag live in one class-wide state whose flags stop the work from
 * being repeated, while the chosen resolution belongs to the manager object. Quality components
 * come in through ApplyByQuality, which turns the engine's level into a hook call.
 */
#include "game/fx/quality/QualityManager.h"

#include <algorithm>
#include <cctype>

#include "engine/io/Device.h"
#include "engine/io/Handheld.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "game/core/GameRoot.h"
#include "game/core/DebugLog.h"
#include "game/fx/quality/QualityLevelBehaviour.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/ZoneActivity.h"
#include "game/state/ZoneTrigger.h"

namespace game {

void QualityManager::Initialise() {
    // When the zone has a child switch, this already reaches GetQualityLevel, which applies the
    // level early; the ApplyQualityOnce below then returns at once.
    ResetEffectOptions();
    ApplyQualityOnce();
    ApplyScreen();
}

void QualityManager::ApplyQualityOnce() {
    if (state().qualityApplied) return;
    engine::QualitySettings::SetQualityLevel(kQualityLevel, true);
    state().qualityApplied = true;
}

// Sets the level whatever the applied flag says and leaves that flag alone, so a later
// ApplyQualityOnce may set it again.
void QualityManager::SetQualityLevel2() { engine::QualitySettings::SetQualityLevel(kQualityLevel, true); }

int QualityManager::GetQualityLevel() {
    ApplyQualityOnce();
    return engine::QualitySettings::GetQualityLevel();
}

void QualityManager::MeasureScreen() {
    State& s = state();
    if (s.screenMeasured) return;
    s.screenMeasured = true;
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    const float dpi = engine::Screen::dpi();
    // 0 dots per inch gives an infinite size: a tablet unless the aspect already decided.
    s.physicalScreenSize = Vector2(width / dpi, height / dpi);
    s.formFactor = FormFactorFor(width / height, s.physicalScreenSize.x);
}

// A 1024 x 768 screen has aspect 1.33 and is a tablet at any size. At 1920 x 1080 the aspect is
// 1.78, so width decides: 160 dpi gives 12 inches, a tablet, and 480 dpi gives 4 inches, a phone.
FormFactor QualityManager::FormFactorFor(float aspect, float widthInches) {
    if (aspect <= kTabletAspect) return FormFactor::Tablet;
    return widthInches >= kTabletWidthInches ? FormFactor::Tablet : FormFactor::Phone;
}

FormFactor QualityManager::get_FormFactor() {
    MeasureScreen();
    return state().formFactor;
}

Vector2 QualityManager::get_PhysicalScreenSize() {
    MeasureScreen();
    return state().physicalScreenSize;
}

std::string QualityManager::get_FormFactorSuffix() {
    return get_FormFactor() == FormFactor::Tablet ? kTabletSuffix : kPhoneSuffix;
}

void QualityManager::SetEffectsToggle(bool on) {
    state().effectsToggle = on;
    const Ref<ZoneTrigger> zone = Object::FindObjectOfType<ZoneTrigger>();
    if (!zone) throw NullReferenceException("QualityManager: no zone is loaded");
    ZoneActivity::ForEachInZone<QualityLevelChildSwitch>(zone->gameObject(), [](const Ref<QualityLevelChildSwitch>& sw) {
        QualityManager* quality = GameRoot::Find<QualityManager>();
        if (quality == nullptr) throw NullReferenceException("QualityManager: no quality manager in the game root");
        quality->ApplyByQuality(sw);
    });
}

void QualityManager::ResetEffectOptions() {
    SetEffectsToggle(false);
    RenderTextureManager::SetOptionB(0);
    RenderTextureManager::SetOptionA(1);
    RenderToTextureEffect::SetMode(0);
}

std::string QualityManager::FormFactorVariantName(const std::string& typeName, bool useGenerationSuffix) {
    MeasureScreen();
    std::string name = std::string(kVariantPrefix) + typeName + get_FormFactorSuffix();
    if (get_FormFactor() == FormFactor::Tablet && useGenerationSuffix) {
        std::string g = engine::iPhoneGenerationName(engine::iPhone::generation());
        // Lower case lets the fragments match however the generation name is capitalised; the
        // unsigned char parameter keeps tolower defined for bytes above 127.
        std::transform(g.begin(), g.end(), g.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        // For a type named Menu, a generation holding "mini" gives Interface/Menu_Tablet_Small; a
        // phone gives Interface/Menu_Phone, with no generation suffix even when one is asked for.
        if (g.find(kSmallTabletFragment) != std::string::npos) name += kSmallTabletSuffix;
        else if (g.find(kLargeTabletFragment) != std::string::npos) name += kLargeTabletSuffix;
        else name += kStandardTabletSuffix;
    }
    DebugLog::Log("QualityManager: device variant " + name);
    return name;
}

void QualityManager::ApplyScreen() {
    MeasureScreen();
    // This flag is per object, unlike the measurement, so a new manager chooses again.
    if (!resolutionChosen_) ChooseResolution();
}

void QualityManager::ChooseResolution() {
    // The current screen size stands unless a case below replaces it through SetResolution.
    resolution_ = Vector2(float(engine::Screen::width()), float(engine::Screen::height()));
    resolutionChosen_ = true;
    switch (int(engine::iPhone::generation())) {
        // The tablets that render at 1024 x 768 rather than their native size.
        case 19:
        case 20:
        case 23:
        case 28: SetResolution(kTabletWidth, kTabletHeight); break;
        default: break;
    }
}

void QualityManager::SetResolution(int width, int height) {
    DebugLog::Log("QualityManager: resolution " + std::to_string(width) + " x " + std::to_string(height) + " (screen " +
                  std::to_string(engine::Screen::width()) + " x " + std::to_string(engine::Screen::height()) + ")");
    engine::Screen::SetResolution(width, height, engine::Screen::fullScreen());
    // Keeps the size asked for, not one read back from the engine.
    resolution_ = Vector2(float(width), float(height));
}

void QualityManager::ApplyByQuality(const Ref<QualityLevelBehaviour>& component) {
    if (!component) throw NullReferenceException("QualityManager: no component to apply the quality to");
    // GetQualityLevel applies kQualityLevel first if the flag is still unset; that level is 2, so
    // OnHighQuality runs unless the engine's level was changed since.
    switch (GetQualityLevel()) {
        case 0: component->OnLowQuality(); break;
        case 1: component->OnMediumQuality(); break;
        case 2: component->OnHighQuality(); break;
        default: break;
    }
}

}  // namespace game
