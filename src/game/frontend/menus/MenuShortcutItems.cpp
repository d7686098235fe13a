/*
 * Handles the input of several kinds of menu entry: one that opens or closes a panel, one that
 * switches language tabs, one that steps through rows, and a row that passes a submit on as a
 * click. The entries that poll buttons act only while isCurrent is set, and the tab and row
 * selectors switch their canvas group on and off with it. A language change goes from
 * TabSwitcherItem::SelectTab to the chosen LanguageToggle, whose Update applies it after a delay,
 * so passing over a tab quickly does not change the language.
 */
#include "game/frontend/menus/MenuShortcutItems.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/frontend/menus/InterfacePages.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/input/touch/TouchInputController.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "kits/audio/AudioController.h"

namespace game {

namespace {
// Null means that no options exist or no language is chosen, so callers test it before comparing.
// They compare the string at once and do not keep it, as it belongs to the current language.
const std::string* CurrentLanguageCode() {
    const GameOptions* options = GameRoot::Find<GameOptions>();
    if (options == nullptr || !options->get_Language()) return nullptr;
    return &options->get_Language()->languageCode;
}
}  // namespace

// ---- PanelShortcutItem ---------------------------------------------------------------------

void PanelShortcutItem::Reflect(Reflector& r) {
    MenuItemBase::Reflect(r);
    r.Field("actionButton", actionButton);
    r.Field("panelPrefab", panelPrefab);
    r.Method("Activate", &PanelShortcutItem::Activate);
}

void PanelShortcutItem::Update() {
    if (!isCurrent || !IsInteractable()) return;
    InputController* controller = MenuInputController();
    if (controller != nullptr && controller->GetButtonDown(actionButton)) Activate();
}

void PanelShortcutItem::Activate() {
    const Ref<InGameUIManager> ui = FrontEndInterface();
    if (!ui) return;
    // Works as a toggle: while a menu widget is shown the button resumes the game and removes the
    // top panel, otherwise it pushes panelPrefab. The count test keeps the index from becoming -1
    // on an empty stack.
    if (ui->get_MenuWidgetShown()) {
        ui->ResumeGame();
        if (ui->panelStack && ui->panelStack->Count() > 0)
            ui->panelStack->RemoveAt(ui->panelStack->Count() - 1, PanelAnimation::Both);
        return;
    }
    PushInterfacePage<StackScreen>(panelPrefab, PanelAnimation::Both, InterfaceRoot::Menus);
}

// ---- LanguageToggle ------------------------------------------------------------------------

void LanguageToggle::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("languageCode", languageCode);
    r.Field("marker", marker);
    r.Field("soundId", soundId);
    r.Method("Select", &LanguageToggle::Select);
    r.Method("OnToggleChanged", &LanguageToggle::OnToggleChanged);
}

void LanguageToggle::Awake() {
    toggle = GetComponent<Toggle>();
    delayTimer.Stop();
    if (!marker) throw MissingReferenceException("LanguageToggle '" + gameObject()->name() + "': the marker is not assigned");
}

void LanguageToggle::Start() {
    if (toggle && !listening_) {
        toggle->onValueChanged().AddListener(Delegate<void(bool)>::Bind(this, &LanguageToggle::OnToggleChanged));
        listening_ = true;
    }
    if (LocalisationManager* localisation = GameRoot::Find<LocalisationManager>())
        if (const LanguageInfo* found = localisation->FindLanguage(languageCode)) language = *found;
    // Both language and options have to be in place before the toggle is switched on: the listener
    // is already attached, and OnToggleChanged needs them to see that this language is in use and
    // start no delay.
    options = GameRoot::Find<GameOptions>();
    const std::string* current = CurrentLanguageCode();
    if (toggle && current != nullptr && *current == languageCode) {
        toggle->set_isOn(true);
        if (toggle->group()) toggle->group()->NotifyToggleOn(toggle);
    }
}

void LanguageToggle::OnDestroy() {
    if (toggle && listening_)
        toggle->onValueChanged().RemoveListener(Delegate<void(bool)>::Bind(this, &LanguageToggle::OnToggleChanged));
    listening_ = false;
}

bool LanguageToggle::IsCurrentLanguage() const {
    return options != nullptr && language && options->get_Language() && *options->get_Language() == *language;
}

void LanguageToggle::MoveMarker() {
    if (marker) marker->transform()->set_position(transform()->position());
}

void LanguageToggle::Select() {
    if (toggle) {
        toggle->set_isOn(true);
        if (toggle->group()) toggle->group()->NotifyToggleOn(toggle);
    }
    // Moved here as well, because OnToggleChanged returns early for the language already in use
    // and would leave the marker on the previous tab.
    MoveMarker();
}

void LanguageToggle::OnToggleChanged(bool isOn) {
    if (!isOn || !language || IsCurrentLanguage()) return;
    delayTimer.Start();
    MoveMarker();
    kits::audio::AudioController::PlayById(soundId);
}

void LanguageToggle::Update() {
    if (!delayTimer.IsRunning() || !delayTimer.HasElapsed(kSwitchDelay)) return;
    delayTimer.Stop();
    // Each toggle has its own timer, which is not stopped when the toggle goes off. The isOn test
    // therefore drops a tab that was left before kSwitchDelay ran out, and only one still chosen
    // sets the language.
    if (toggle && toggle->isOn() && options != nullptr && language) options->SetLanguage(*language);
}

// ---- TabSwitcherItem -----------------------------------------------------------------------

void TabSwitcherItem::Reflect(Reflector& r) {
    MenuItemBase::Reflect(r);
    r.Field("canvasGroup", canvasGroup);
    r.Field("previousButton", previousButton);
    r.Field("nextButton", nextButton);
    r.Field("tabIndex", tabIndex);
    r.Method("PreviousTab", &TabSwitcherItem::PreviousTab);
    r.Method("NextTab", &TabSwitcherItem::NextTab);
    r.Method("SelectTab", &TabSwitcherItem::SelectTab);
}

void TabSwitcherItem::Start() {
    MenuItemBase::Start();
    tabs = GetComponentsInChildren<LanguageToggle>(true);
    if (!canvasGroup) throw MissingReferenceException("TabSwitcherItem '" + gameObject()->name() + "': the canvas group is not assigned");
    SyncToCurrentLanguage();
}

void TabSwitcherItem::SyncToCurrentLanguage() {
    const std::string* current = CurrentLanguageCode();
    if (current == nullptr) return;
    for (size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i] && tabs[i]->languageCode == *current) {
            SelectTab(int(i));
            return;
        }
}

void TabSwitcherItem::OnBecameCurrent() {
    SyncToCurrentLanguage();
    MenuItemBase::OnBecameCurrent();
    if (canvasGroup) {
        canvasGroup->set_interactable(true);
        canvasGroup->set_blocksRaycasts(true);
    }
}

void TabSwitcherItem::OnLostCurrent() {
    // The base method is not called here; isCurrent is cleared directly, which stops the polling
    // in Update.
    isCurrent = false;
    if (canvasGroup) {
        canvasGroup->set_interactable(false);
        canvasGroup->set_blocksRaycasts(false);
    }
}

void TabSwitcherItem::Update() {
    if (!isCurrent) return;
    InputController* controller = MenuInputController();
    if (controller == nullptr) return;
    if (controller->GetButtonDown(previousButton)) PreviousTab();
    else if (controller->GetButtonDown(nextButton)) NextTab();
}

void TabSwitcherItem::PreviousTab() {
    // At index 0 the count takes the place of the index, so 4 tabs go from 0 to 3. Without tabs
    // the result is -1, which SelectTab rejects.
    const int i = tabIndex <= 0 ? int(tabs.size()) : tabIndex;
    SelectTab(i - 1);
}

void TabSwitcherItem::NextTab() {
    const int i = tabIndex + 1;
    // With 4 tabs, 3 + 1 wraps to 0; with none, SelectTab(0) is turned down by its range test.
    SelectTab(i >= int(tabs.size()) ? 0 : i);
}

void TabSwitcherItem::SelectTab(int index) {
    if (index < 0 || index >= int(tabs.size())) return;
    tabIndex = index;
    if (tabs[size_t(index)]) tabs[size_t(index)]->Select();
}

// ---- CycleSelectorItem ---------------------------------------------------------------------

void CycleSelectorItem::Reflect(Reflector& r) {
    MenuItemBase::Reflect(r);
    r.Field("rows", rows);
    r.Field("canvasGroup", canvasGroup);
    r.Field("rowIndex", rowIndex);
}

void CycleSelectorItem::Start() {
    MenuItemBase::Start();
    if (!canvasGroup) throw MissingReferenceException("CycleSelectorItem '" + gameObject()->name() + "': the canvas group is not assigned");
}

Ref<MenuRowBase> CycleSelectorItem::RowAt(int index) const {
    if (index < 0 || index >= int(rows.size())) return {};
    return rows[size_t(index)];
}

void CycleSelectorItem::SetGroup(bool on) {
    if (!canvasGroup) return;
    canvasGroup->set_interactable(on);
    canvasGroup->set_blocksRaycasts(on);
}

void CycleSelectorItem::OnBecameCurrent() {
    MenuItemBase::OnBecameCurrent();
    InputController* current = InputWrapper::GetCurrentController();
    // A touch controller gets no selected row; having no controller at all counts as not touch.
    if (current == nullptr || dynamic_cast<TouchInputController*>(current) == nullptr)
        if (const Ref<MenuRowBase> row = RowAt(rowIndex)) row->Select();
    SetGroup(true);
}

void CycleSelectorItem::OnLostCurrent() {
    isCurrent = false;
    if (const Ref<MenuRowBase> row = RowAt(rowIndex)) row->Deselect();
    SetGroup(false);
}

void CycleSelectorItem::Update() {
    if (!isCurrent) return;
    InputController* controller = InputWrapper::GetCurrentController();
    if (controller == nullptr) return;
    const Ref<MenuRowBase> row = RowAt(rowIndex);
    // Checked on each update while current, so the selection vanishes when touch takes over and
    // returns with the next other controller.
    if (dynamic_cast<TouchInputController*>(controller) != nullptr) {
        if (row && row->get_IsSelected()) row->Deselect();
        return;
    }
    if (!row) return;
    if (!row->get_IsSelected()) row->Select();
    // Only the press itself moves the selection, and a positive step goes to the previous row.
    // Deselect comes first because PreviousRow and NextRow change rowIndex and select the new row,
    // but leave the old one as it is.
    if (!controller->GetButtonDown(kNavigationAxis)) return;
    const int step = controller->GetAxisStep(kNavigationAxis);
    if (step > 0) {
        row->Deselect();
        PreviousRow();
    } else if (step < 0) {
        row->Deselect();
        NextRow();
    }
}

void CycleSelectorItem::PreviousRow() {
    if (rows.empty()) return;
    // Wraps round: with 3 rows, 0 goes to 2; in NextRow, 2 goes to 0.
    rowIndex = rowIndex <= 0 ? int(rows.size()) - 1 : rowIndex - 1;
    if (const Ref<MenuRowBase> row = RowAt(rowIndex)) row->Select();
}

void CycleSelectorItem::NextRow() {
    if (rows.empty()) return;
    rowIndex = rowIndex + 1 >= int(rows.size()) ? 0 : rowIndex + 1;
    if (const Ref<MenuRowBase> row = RowAt(rowIndex)) row->Select();
}

// ---- ClickForwardRow -----------------------------------------------------------------------

void ClickForwardRow::Reflect(Reflector& r) {
    MenuRowBase::Reflect(r);
    r.Field("target", target);
}

// Sends the target's object a pointer click, so it reacts to the submit as to a mouse click;
// without an event system or target the submit is dropped.
void ClickForwardRow::OnSubmit() {
    const Ref<EventSystem> system = EventSystem::current();
    if (!system || !target) return;
    PointerEventData data(system);
    ExecuteEvents::Execute(target->gameObject(), data, ExecuteEvents::pointerClickHandler);
}

}  // namespace game
