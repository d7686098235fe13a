/*
 * Shows and hides the interface's passing pieces: the insight notice, the hint card, the HUD
 * element and the checkpoint indicator. The scene objects belong to the manager behind owner_, and
 * this part keeps the flags and timers that say what is up. A notice asked to stop time sets the
 * time scale to 0 and raises noticeHoldsTime; a skip press in UpdateNoticeInput or a call to
 * ReleaseTime undoes both. The pause menus read noticeShown and noticeHoldsTime to decide whether
 * a button opens a menu or play may resume, so the flags must follow what is on screen.
 */
#include "game/frontend/ingame/InGameUINotices.h"

#include <cctype>

#include "engine/scene/Resources.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"
#include "game/input/ControlPromptText.h"
#include "game/core/DebugLog.h"
#include "game/core/platform/FeatureQuery.h"
#include "game/frontend/ingame/InGameUIManager.h"
#include "game/frontend/ingame/InGameUIMessageTools.h"
#include "game/state/Insight.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/stack/CanvasGroupTransition.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UITweener.h"

namespace game {

using namespace ingameui;

namespace {

// The HUD element fades through its canvas group's transition when it has one (interactable only
// while shown); one without opens and closes by its activation.
void ShowHud(const Ref<Button>& element, bool show) {
    if (!element) return;
    const Ref<GameObject> object = element->gameObject();
    const Ref<CanvasGroupTransition> fade = object->GetComponent<CanvasGroupTransition>();
    // Showing activates the object before its fade starts. Hiding with a fade leaves it active
    // here, since switching it off at once would cut the fade-out short.
    if (show || !fade) object->SetActive(show);
    // Set at once rather than at the end of the fade, so an element fading out no longer takes
    // input.
    if (const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>()) group->set_interactable(show);
    if (fade) fade->Play(ActionHandler(), show ? 1.0f : 0.0f);
}

std::string Upper(std::string text) {
    // Goes byte by byte. The cast to unsigned char is needed because toupper is undefined for
    // negative values, which bytes above 127 become where char is signed.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void InGameUINotices::ReleaseTime() {
    // Without a hold the time scale is left alone, as something else may have set it; a second
    // call therefore does nothing.
    if (!noticeHoldsTime) return;
    noticeHoldsTime = false;
    Time::set_timeScale(1.0f);
}

void InGameUINotices::ShowHudElement() {
    hudTimer.Start();
    ShowHud(owner_.hudElement_, true);
}

void InGameUINotices::HideHudElement() {
    // Stopping the timer keeps UpdateTimers from hiding the element again on each later frame.
    hudTimer.Stop();
    ShowHud(owner_.hudElement_, false);
}

void InGameUINotices::ShowInsightNotice(const std::string& insightId, bool stopTime) {
    if (InterfaceSuppressed()) return;
    InputController* controller = InputWrapper::GetCurrentController();
    const bool keys = NamesKeys(controller);
    SetActive(owner_.noticeKeyIcon, keys);
    if (owner_.noticeKeyLabel)
        owner_.noticeKeyLabel->set_text(keys ? KeyName(controller, InputAction::Pause) : ControlPromptText::ReplaceAll(InGameUIManager::kNoticeKeyText, false, false));
    if (Insight::GetCatalogue().empty()) Insight::LoadCatalogue();
    const InsightRecord* record = nullptr;
    // The first record with the id wins. The pointer refers to the catalogue's own element, so the
    // catalogue must not be reloaded before the thumbnail line below has used it.
    for (const InsightRecord& insight : Insight::GetCatalogue())
        if (insight.Id == insightId) {
            record = &insight;
            break;
        }
    // Without a record there is no name to announce: the notice stays away.
    if (record == nullptr) {
        DebugLog::Log("InGameUIManager: no insight " + insightId + " to announce");
        return;
    }
    if (owner_.noticeRoot)
        if (const Ref<kits::widgets::UILabel> title = owner_.noticeRoot->GetComponentInChildren<kits::widgets::UILabel>(true))
            title->set_text(ControlPromptText::ReplaceAll(LocalisedText(InGameUIManager::kNoticeTitleKey), false, false) + InGameUIManager::kNoticeSeparator +
                            Upper(LocalisedText(record->TitleKey)) + InGameUIManager::kNoticeEnding);
    // While this is set and the interface is not busy, the pause menus let the notice's button
    // open the menu. The root tween's finish clears it through the manager; with no tween nothing
    // would, so the else branch does.
    noticeShown = true;
    const Ref<kits::widgets::UITweener> rootTween = owner_.noticeRoot ? owner_.noticeRoot->GetComponent<kits::widgets::UITweener>() : Ref<kits::widgets::UITweener>();
    SetActive(owner_.noticeRoot, true);
    if (rootTween) {
        rootTween->ResetToBeginning();
        kits::widgets::EventDelegate done(&owner_, &InGameUIManager::OnNoticeShown);
        // Every notice adds a delegate to the same tween, so a lasting one would pile up with each
        // showing.
        done.set_oneShot(true);
        rootTween->AddOnFinished(done);
        rootTween->PlayForward();
    } else {
        noticeShown = false;
    }
    // The hint, its tween and the thumbnail belong only to a notice that stops time.
    if (!stopTime) return;
    if (owner_.noticeHintLabel) ControlPromptText::SetLabelText(owner_.noticeHintLabel, false);
    if (owner_.noticeTween) {
        SetActive(owner_.noticeTween->gameObject(), true);
        owner_.noticeTween->ResetToBeginning();
        owner_.noticeTween->PlayForward();
    }
    if (owner_.noticeThumbnail) owner_.noticeThumbnail->set_mainTexture(Resources::Load<Texture>(InGameUIManager::kThumbnailPrefix + record->Name + InGameUIManager::kThumbnailSuffix));
    // Scale and flag change together: without the flag neither the skip nor ReleaseTime would
    // start time again.
    Time::set_timeScale(0.0f);
    noticeHoldsTime = true;
}

void InGameUINotices::UpdateNoticeInput() {
    // Under the pause menu the skip waits: the resume restores the time scale the pause found,
    // so a skip taken behind the menu would run play there and freeze it again after.
    if (!noticeHoldsTime || InGameUIManager::GamePaused()) return;
    const InputController* first = InputWrapper::GetCurrentController();
    if (first == nullptr) return;
    if (!(first->GetButtonDown(InGameUIManager::kNoticeSkipButton) || first->GetButtonDown(InputAction::Jump) || first->GetButtonDown(InputAction::Pause)))
        return;
    // Only the hint's tween runs back here; the notice's root is not touched.
    if (owner_.noticeTween) owner_.noticeTween->PlayReverse();
    noticeHoldsTime = false;
    Time::set_timeScale(1.0f);
}

void InGameUINotices::ShowPrompt(const std::string& name, bool flag) {
    // Remembered before the notice is tried, so the values stand even when it is suppressed or the
    // id is unknown.
    lastPrompt = name;
    lastPromptFlag = flag;
    ShowInsightNotice(name, flag);
}

void InGameUINotices::ShowHintCard(bool show) {
    cardShown = show;
    if (!owner_.hintCard) return;
    if (const Ref<kits::widgets::UILabel> label = owner_.hintCard->GetComponentInChildren<kits::widgets::UILabel>(true)) {
        InGameUIManager::SetLabelFont(label);
        const bool joystick = ControlPromptText::DeviceOf(InputWrapper::GetCurrentController()) == PromptDevice::GameController;
        ControlPromptText::SetLabelText(label, joystick);
    }
    const Ref<kits::widgets::UITweener> tween = owner_.hintCard->GetComponent<kits::widgets::UITweener>();
    if (show) {
        if (owner_.dimTween) owner_.dimTween->PlayForward();
        PlayMessage(tween, owner_.hintCard, true);
        return;
    }
    PlayMessage(tween, owner_.hintCard, false);
    // Under a pause the dimming stays; CloseMenus plays it back when the menus go.
    if (owner_.dimTween && !InGameUIManager::GamePaused()) owner_.dimTween->PlayReverse();
}

void InGameUINotices::SetHintTimer(bool show, float seconds) {
    // With the switch on, neither timer nor card changes, whichever way the call goes; pausing is
    // just allowed to open the pause menu again.
    if (FeatureQuery::IsSwitchOn()) {
        owner_.menus_.pauseMenuOnPause = true;
        return;
    }
    if (show) {
        if (MenuPanel::IsAnyPanelOpen()) {
            owner_.menus_.pauseMenuOnPause = true;
            return;
        }
        owner_.cardSeconds = seconds;
        // A running timer keeps its start while the limit is replaced: a call with 5 seconds, 3
        // seconds in, leaves 2. The card itself is opened by ShowHintCard, not here.
        if (!cardTimer.IsRunning()) cardTimer.Start();
        return;
    }
    cardTimer.Stop();
    ShowHintCard(false);
    owner_.menus_.pauseMenuOnPause = true;
}

// The hint card's timer stops after its seconds; the HUD element goes after its own.
void InGameUINotices::UpdateTimers() {
    if (cardTimer.IsRunning() && cardTimer.HasElapsed(owner_.cardSeconds)) cardTimer.Stop();
    if (hudTimer.IsRunning() && hudTimer.HasElapsed(owner_.hudSeconds)) HideHudElement();
}

void InGameUINotices::ShowCheckpointIndicator(bool useImageB) {
    if (!owner_.checkpointIndicator || InterfaceSuppressed()) return;
    owner_.checkpointIndicator->set_mainTexture(useImageB ? owner_.checkpointImageB : owner_.checkpointImageA);
    const Ref<GameObject> indicator = owner_.checkpointIndicator->gameObject();
    // The first tween is the indicator's own (it fades it in and out).
    if (const Ref<kits::widgets::UITweener> tween = indicator->GetComponent<kits::widgets::UITweener>()) {
        tween->ResetToBeginning();
        tween->PlayForward();
    }
    if (const Ref<kits::widgets::TweenRotation> spin = indicator->GetComponent<kits::widgets::TweenRotation>()) {
        spin->style = kits::widgets::TweenStyle::Loop;
        spin->ResetToBeginning();
        spin->from = Vector3(0, 0, 0);
        // Each loop jumps from 180 back to 0 degrees, which goes unseen only with an image that
        // looks the same after half a turn.
        spin->to = Vector3(0, 0, 180);
        spin->PlayForward();
    }
}


}  // namespace game
