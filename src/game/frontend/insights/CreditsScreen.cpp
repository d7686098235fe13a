/*
 * Fills the label once at start, measures the finished text and gives the label's position tween
 * its path, so the tween drives the page from then on. The tween's finished callback comes back to
 * OnScrollFinished, which closes the MenuPanel on the same object. The developer widget is hidden
 * at start, and again on the default level at the end of the scroll or when the panel closes to
 * its parent.
 */
#include "game/frontend/insights/CreditsScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/InterfacePort.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/state/ZoneManager.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UITweener.h"

namespace game {

namespace {

// Each line of the credits is a key of the language tables: a line the current language lacks
// shows as written (the names).
std::string LocalisedLines(const std::string& text) {
    std::string out;
    size_t start = 0;
    // The test includes start equal to the size, so a text ending in a line break gets one last
    // empty line: "A\n" gives "A" and "", and comes out as "A\n" again.
    while (start <= text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string line = text.substr(start, end - start);
        // Empty lines are the spacing of the credits and are kept without a lookup.
        out += line.empty() ? line : LocalisedText(line);
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}

void HideDeveloperWidget() {
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->HideDeveloperWidget();
}

}  // namespace

void CreditsScreen::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("creditsText", creditsText);
    r.Field("label", label);
    r.Field("isActive", isActive);
    r.Field("scrollDuration", scrollDuration);
    r.Field("font", font);
    r.Field("referenceHeight", referenceHeight);
    r.Method("OnScrollFinished", &CreditsScreen::OnScrollFinished);
}

void CreditsScreen::Start() {
    isActive = true;
    if (!label) {
        Debug::LogError("CreditsScreen: no label on " + gameObject()->name());
        return;
    }
    const float screenHeight = float(Screen::height());
    // A zero reference height would scale by infinity: keep the authored sizes then.
    const float ratio = referenceHeight > 0.0f ? screenHeight / referenceHeight : 1.0f;
    // With a reference of 1080, a screen 2160 high gives ratio 2, so size 30 becomes 60; fractions
    // are cut off.
    label->set_fontSize(int(std::trunc(ratio * float(label->fontSize()))));
    label->set_text(creditsText ? LocalisedLines(creditsText->text()) : std::string());
    if (font) label->set_bitmapFont(font);
    label->leftAnchor.absolute = 0.0f;
    label->rightAnchor.absolute = 0.0f;
    const Ref<kits::widgets::TweenPosition> scroll = label->GetComponent<kits::widgets::TweenPosition>();
    if (scroll) {
        scroll->from = Vector3(0.0f, -0.5f * screenHeight, 0.0f);
        // The label's height is read after its size, text and font are set, as the path must cover
        // the final text. On a 1080 screen a label 3000 high travels from -540 to 5160.
        scroll->to = Vector3(0.0f, 2.0f * screenHeight + float(label->height()), 0.0f);
        scroll->duration = ratio * scrollDuration;
        scroll->SetOnFinished(kits::widgets::EventDelegate(Ref<CreditsScreen>(this), &CreditsScreen::OnScrollFinished));
        scroll->ResetToBeginning();
        scroll->PlayForward();
    } else {
        Debug::LogError("CreditsScreen: the label " + label->gameObject()->name() + " has no position tween");
    }
    HideDeveloperWidget();
}

void CreditsScreen::OnPanelClosedToParent() {
    const ZoneManager* zones = ZoneManager::Get();
    if (zones == nullptr || !zones->IsOnDefaultLevel()) return;
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->HideDeveloperWidget();
}

// Clearing isActive turns a late callback into a no-op, so the panel is not closed by it.
void CreditsScreen::OnScrollFinished() {
    if (!isActive) return;
    const ZoneManager* zones = ZoneManager::Get();
    if (zones != nullptr && zones->IsOnDefaultLevel()) HideDeveloperWidget();
    if (const Ref<MenuPanel> panel = GetComponent<MenuPanel>()) panel->Close(false);
}

}  // namespace game
