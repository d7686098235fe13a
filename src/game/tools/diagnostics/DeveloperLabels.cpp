/*
 * Small components that mostly fill a text label at start, plus a hotkey and two button actions.
 * The labels share one pattern: Start resolves the label through FindLabel, stores it in the field
 * and writes the text, and a missing label simply shows nothing. EffectsToggleLabel writes again
 * after each toggle, and QualityInfoLabel checks its text every frame. The state shown is read
 * from the quality classes each time and not cached here.
 */
#include "game/tools/diagnostics/DeveloperLabels.h"

#include "engine/input/Input.h"
#include "engine/io/Application.h"
#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/core/GameRoot.h"
#include "game/fx/quality/QualityManager.h"
#include "game/fx/quality/RenderTextureManager.h"

namespace game {

namespace {

using kits::widgets::UILabel;

// The label a component shows its text in: the one set in the scene, else the first among the
// object's children.
Ref<UILabel> FindLabel(const Component& owner, const Ref<UILabel>& set) {
    // May still be null when there is no label among the children, so callers test the result.
    return set ? set : owner.GetComponentInChildren<UILabel>(true);
}

const char* DeviceTypeName(DeviceType type) {
    switch (type) {
        case DeviceType::Handheld: return "Handheld";
        case DeviceType::Console: return "Console";
        case DeviceType::Desktop: return "Desktop";
        default: return "Unknown";
    }
}

}  // namespace

// --- CheckpointHotkey ---

void CheckpointHotkey::Reflect(Reflector& r) { Super::Reflect(r); }

CheckpointHotkeyLinks& CheckpointHotkey::links() {
    // One set of links shared by every hotkey, built on first use and so independent of static
    // initialisation order. It is returned by reference for other code to fill in.
    static CheckpointHotkeyLinks value;
    return value;
}

void CheckpointHotkey::Update() {
    const CheckpointHotkeyLinks& l = links();
    // The link is tested first because calling an empty std::function throws. The checkpoint list
    // is requested only on the frame the key goes down.
    if (!l.checkpointsInCurrentZone || !Input::GetKeyDown(KeyCode::Alpha1)) return;
    const std::vector<Ref<Transform>> checkpoints = l.checkpointsInCurrentZone();
    // Index 10 needs at least 11 entries: a list of 10 stops here, a list of 11 goes on to its
    // last one.
    if (static_cast<int>(checkpoints.size()) <= kCheckpointIndex) return;
    DebugTeleport::TeleportCharactersTo(checkpoints[kCheckpointIndex]);
}

// --- LevelButtonLabel ---

void LevelButtonLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("levelName", levelName);
    r.Method("LoadLevel", &LevelButtonLabel::LoadLevel);
}

void LevelButtonLabel::Start() {
    // The fallback is stored in the field and not just shown, because LoadLevel reads the same
    // field later.
    if (levelName.empty()) levelName = gameObject()->name();
    if (const Ref<UILabel> shown = GetComponentInChildren<UILabel>(true)) shown->SetText(levelName);
}

void LevelButtonLabel::LoadLevel() { Application::LoadLevel(levelName); }

// --- EffectsToggleLabel ---

void EffectsToggleLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
    r.Method("Toggle", &EffectsToggleLabel::Toggle);
}

void EffectsToggleLabel::Start() {
    label = FindLabel(*this, label);
    Refresh();
}

void EffectsToggleLabel::Refresh() {
    // Asks the quality manager each time, so the caption cannot drift from a private copy. A
    // change made elsewhere shows only at the next Refresh.
    if (label) label->SetText(std::string(kCaption) + (QualityManager::get_EffectsToggle() ? kOnText : kOffText));
}

void EffectsToggleLabel::Toggle() {
    Debug::LogError("EffectsToggleLabel: effects toggled by " + gameObject()->name());
    QualityManager::SetEffectsToggle(!QualityManager::get_EffectsToggle());
    // Must follow the switch, since Refresh reads the state back to choose between "on" and "off".
    Refresh();
}

// --- DeviceInfoLabel ---

void DeviceInfoLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
    r.Field("titleText", titleText);
    r.Field("infoText", infoText);
}

std::string DeviceInfoLabel::Text() {
    return "Model: " + SystemInfo::deviceModel() + "  Type: " + DeviceTypeName(SystemInfo::deviceType()) +
           "  CPU: " + SystemInfo::processorType();
}

void DeviceInfoLabel::Start() {
    // Each canvas field is filled on its own, so either may be missing; one of them is enough to
    // skip the label search below.
    if (titleText) titleText->set_text(kTitle);
    if (infoText) infoText->set_text(Text());
    // The canvas form has no widget-kit label to look for.
    if (titleText || infoText) return;
    label = FindLabel(*this, label);
    if (label) label->SetText(Text());
}

// --- FixedTextLabel ---

void FixedTextLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
}

void FixedTextLabel::Start() {
    label = FindLabel(*this, label);
    if (label) label->SetText(kText);
}

// --- QualityInfoLabel ---

void QualityInfoLabel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("label", label);
}

std::string QualityInfoLabel::Text() {
    // The dash stays when there is no quality manager or it has not chosen a resolution yet. The
    // other values come from static calls and need no instance.
    std::string resolution = "-";
    if (const QualityManager* quality = GameRoot::Find<QualityManager>(); quality && quality->get_IsResolutionChosen())
        resolution = std::to_string(int(quality->get_Resolution().x)) + " x " + std::to_string(int(quality->get_Resolution().y));
    return "Quality: " + std::to_string(QualityManager::GetQualityLevel()) + "  " +
           (QualityManager::get_FormFactor() == FormFactor::Tablet ? "Tablet" : "Phone") + "  " + resolution +
           "  A: " + std::to_string(RenderTextureManager::get_OptionA()) +
           "  B: " + std::to_string(RenderTextureManager::get_OptionB());
}

void QualityInfoLabel::Start() {
    label = FindLabel(*this, label);
    // Fills the label at once instead of leaving its old text until the first update.
    Update();
}

void QualityInfoLabel::Update() {
    if (!label) return;
    const std::string text = Text();
    // The text is built every frame but handed to the label only when it differs, for example when
    // option A goes from 0 to 1.
    if (label->text() != text) label->SetText(text);
}

}  // namespace game
