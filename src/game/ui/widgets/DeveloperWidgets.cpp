/*
 * Steps global developer settings from menu buttons and moves the characters to a chosen
 * checkpoint. The setting buttons share one flow in SettingCycleButton: a click steps the setting
 * and then refreshes the label, while the subclasses supply the prefix, the value's name and the
 * step. They keep no copy of the value, so a refresh reads the setting itself. For the checkpoint
 * list, the panel makes the rows and gives each one its checkpoint and a reference back to the
 * panel, and a row's click hands that checkpoint to JumpTo.
 */
#include "game/ui/widgets/DeveloperWidgets.h"

#include <cstdio>

#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/scene/Time.h"
#include "game/characters/vitals/DebugTeleport.h"
#include "game/core/GameRoot.h"
#include "game/core/InterfacePort.h"
#include "game/fx/quality/RenderTextureManager.h"
#include "game/input/touch/TouchControlsController.h"
#include "game/presentation/camera/RenderToTextureEffect.h"
#include "game/state/Checkpoint.h"
#include "game/state/SaveGameManager.h"

namespace game {

namespace {
// Names are found by position, so their order must match the setting's numbers. With the names
// Off, DepthTexture and DepthOfField, 1 gives DepthTexture, while 3 and -1 lie outside the list
// and come back as their digits.
std::string NameIn(std::initializer_list<const char*> names, int value) {
    return value >= 0 && value < int(names.size()) ? std::string(names.begin()[value]) : std::to_string(value);
}
}  // namespace

// ---- cycle buttons ----

void SettingCycleButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Label", Label);
    r.Method("OnClick", &SettingCycleButton::OnClick);
    r.Method("Refresh", &SettingCycleButton::Refresh);
}

void SettingCycleButton::Start() {
    // A label set in scene data is kept; otherwise the children are searched, inactive ones
    // included. Refresh uses Label without a check, so one of the two must supply it.
    if (!Label) Label = GetComponentInChildren<kits::widgets::UILabel>(true);
    Refresh();
}

void SettingCycleButton::Refresh() { Label->set_text(Prefix() + ValueName()); }

void SettingCycleButton::OnClick() {
    if (LogsClick()) Debug::LogError(std::string(kClickLogText) + gameObject()->name() + kClickLogEnd);
    // The step comes before the refresh, or the label would still show the old value. A change
    // made elsewhere appears only at the next Refresh.
    Cycle();
    Refresh();
}

std::string RenderModeCycleButton::MemberName(int mode) { return NameIn({"MaterialCopy", "PlainWithBehaviour", "Plain"}, mode); }
std::string RenderModeCycleButton::ValueName() const { return MemberName(RenderToTextureEffect::GetMode()); }
void RenderModeCycleButton::Cycle() { RenderToTextureEffect::CycleMode(); }

std::string TouchLayoutCycleButton::MemberName(int layout) {
    const std::string name = TouchLayoutName(layout);
    return name.empty() ? std::to_string(layout) : name;
}
std::string TouchLayoutCycleButton::ValueName() const { return MemberName(TouchControlsController::get_CurrentLayout()); }
void TouchLayoutCycleButton::Cycle() { TouchControlsController::CycleLayoutOption(); }

std::string RenderOptionACycleButton::MemberName(int level) { return NameIn({"Off", "DepthTexture", "DepthOfField"}, level); }
std::string RenderOptionACycleButton::ValueName() const { return MemberName(RenderTextureManager::get_OptionA()); }
void RenderOptionACycleButton::Cycle() { RenderTextureManager::CycleOptionA(); }

std::string RenderOptionBCycleButton::MemberName(int level) { return NameIn({"AlternativeObject", "Vignette", "Plain"}, level); }
std::string RenderOptionBCycleButton::ValueName() const { return MemberName(RenderTextureManager::get_OptionB()); }
void RenderOptionBCycleButton::Cycle() { RenderTextureManager::CycleOptionB(); }

// ---- checkpoint jump list ----

void CheckpointJumpButton::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("Label", Label);
    r.Field("Checkpoint", checkpoint);
    r.Field("Panel", Panel);
    r.Method("OnClick", &CheckpointJumpButton::OnClick);
}

// Both target and Label must be set: the row's text is the name of the checkpoint's object, read
// once here.
void CheckpointJumpButton::Init(const Ref<CheckpointJumpPanel>& panel, const Ref<Checkpoint>& target) {
    Panel = panel;
    checkpoint = target;
    Label->set_text(target->gameObject()->name());
}

void CheckpointJumpButton::OnClick() {
    if (!checkpoint) {
        Debug::LogError("Frame " + std::to_string(Time::frameCount()) + ": " + GetType().name + " on " + gameObject()->name() +
                        " has no checkpoint");
        return;
    }
    Panel->JumpTo(checkpoint);
}

void CheckpointJumpPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("RowTemplate", RowTemplate);
    r.Field("RowContainer", RowContainer);
    r.Method("BuildList", &CheckpointJumpPanel::BuildList);
    // Registered under the message's name, not the method's own, so that message reaches
    // OnMenuDefaultAction.
    r.Method(kDefaultActionMessage, &CheckpointJumpPanel::OnMenuDefaultAction);
}

void CheckpointJumpPanel::OnShowContent(bool rebuild) {
    if (!built_) {
        // The rows are made before the base class shows the content, and the flag keeps later
        // showings from adding them again.
        built_ = true;
        BuildList();
    }
    MenuPanel::OnShowContent(rebuild);
}

// Needs a registered save manager. Earlier rows are not removed, so a second call would list each
// checkpoint twice.
void CheckpointJumpPanel::BuildList() {
    const Ref<SaveGameManager> save = SaveGameManager::GetRegistered();
    const std::vector<Ref<Checkpoint>> checkpoints = save->GetCheckpointsInCurrentZone();
    const Ref<CheckpointJumpPanel> self(this);
    for (size_t i = 0; i < checkpoints.size(); ++i) {
        const Ref<GameObject> made = Object::Instantiate(RowTemplate);
        const Ref<CheckpointJumpButton> row = made->GetComponent<CheckpointJumpButton>();
        // Room for any int: at most 11 characters and the terminator. Index 7 gives the name
        // Checkpoint07.
        char number[16];
        std::snprintf(number, sizeof number, kRowNumberFormat, int(i));
        made->set_name(std::string(kRowPrefix) + number);
        row->Init(self, checkpoints[i]);
        made->transform()->SetParent(RowContainer->transform(), true);
        // Set after parenting, so the row ends at scale 1 relative to the container whatever the
        // new parent did to it.
        made->transform()->set_localScale(Vector3(1.0f, 1.0f, 1.0f));
    }
    RowContainer->gameObject()->SetActive(true);
    RowContainer->Reposition();
}

// Play resumes last, when the characters have been moved and the panel told to close.
void CheckpointJumpPanel::JumpTo(const Ref<Checkpoint>& checkpoint) {
    RowContainer->gameObject()->SetActive(false);
    DebugTeleport::TeleportCharactersTo(checkpoint->transform());
    Close(true);
    InterfacePort::Find()->ResumeGame();
}

void CheckpointJumpPanel::OnMenuDefaultAction() {
    // No selection, an index past the end or an empty slot does nothing, as does an item that is
    // not a checkpoint row.
    if (selectedIndex < 0 || selectedIndex >= int(items.size()) || !items[size_t(selectedIndex)]) return;
    if (const Ref<CheckpointJumpButton> row = items[size_t(selectedIndex)]->GetComponent<CheckpointJumpButton>()) row->OnClick();
}

}  // namespace game
