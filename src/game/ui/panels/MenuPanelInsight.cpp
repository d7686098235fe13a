// The menu panel's insight playback: an insight chosen in a menu plays over the panel, which
// fades out and hears only cancel until the clip has played its minimum time and ends.
#include "engine/object/Debug.h"
#include "game/core/InterfacePort.h"
#include "game/state/Insight.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/ui/panels/OptionsMenu.h"
#include "game/state/SaveGameManager.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "game/ui/widgets/ThumbnailWidget.h"
#include "kits/widgets/UIWidget.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

using kits::widgets::UIRect;
using kits::widgets::UITweener;
using kits::widgets::WidgetTools;

// Builds a fresh object for the chosen insight, parented under itemRoot when there is one, and
// hands it to ShowInsight, which does the playing.
void MenuPanel::PlayInsightEntry(const Ref<OptionsMenu>& option) {
    const OptionValue& value = option->GetCurrentValue();
    // The pointer form of any_cast gives null when the payload holds another type, so an entry
    // without an insight record does nothing instead of throwing.
    const InsightRecord* record = std::any_cast<InsightRecord>(&value.payload);
    if (record == nullptr) return;
    const Ref<GameObject> go = GameObject::Create(std::string(kInsightObjectPrefix) + value.text);
    if (itemRoot) go->transform()->SetParent(itemRoot, false);
    const Ref<Insight> created = go->AddComponent<Insight>();
    created->mediaPath = kInsightMediaPath;
    created->clipFileName = record->ClipFile;
    created->color = Color(0, 0, 0, 0);
    created->insightName = record->Name;
    // The component keeps its own record because CloseInsight reads the Id from it later, whatever
    // the option's current value is by then.
    created->record = *record;
    ShowInsight(created);
}

// Needs the overlay as well as the insight: one that is shown without an overlay does not count as
// playing.
bool MenuPanel::IsInsightPlaying(const MenuPanel& panel) {
    return panel.insight && panel.insightOverlay && panel.insight->IsShowing();
}

void MenuPanel::ShowInsight(const Ref<Insight>& shown) {
    if (!shown || (insight && IsInsightPlaying(*this))) return;
    insight = shown;
    const InterfaceRef<InterfacePort> ui = InterfacePort::Find();
    const Ref<GameObject> overlayPrefab = ui ? ui->InsightWidgetPrefab() : Ref<GameObject>();
    // The overlay becomes a sibling of this panel, not a child, so it stays outside the object
    // whose tween is reversed below.
    const Ref<Transform> parent = transform()->parent();
    const Ref<GameObject> overlayObject =
        overlayPrefab ? WidgetTools::AddChild(parent ? parent->gameObject() : Ref<GameObject>(), overlayPrefab) : Ref<GameObject>();
    if (overlayObject) {
        if (const Ref<UIRect> rect = overlayObject->GetComponent<UIRect>(); rect && parent) {
            rect->SetAnchor(parent->gameObject(), 0.0f, 0.0f, 0.0f, 0.0f);
            rect->UpdateAnchors();
        }
        insightOverlay = overlayObject->GetComponent<NguiScreenTransition>();
    }
    insight->Show(insightOverlay);
    // The minimum time counts from here; until it has passed, CloseInsight returns early unless
    // forced.
    insightTimer.Start();
    if (const Ref<UITweener> tween = GetComponent<UITweener>()) tween->PlayReverse();
    if (ui) ui->OnInsightShown();
    const Ref<MenuPanel> self(this);
    // The handler is kept in a member so that CloseInsight can remove this same one, and the panel
    // reference is tested when the event fires, not when it is bound.
    insightFinishedHandler_ = InsightHandler::Handler([self](Ref<Insight> finished) {
        if (MenuPanel* live = self.get()) live->OnInsightFinished(finished);
    });
    insight->Finished += insightFinishedHandler_;
}

void MenuPanel::OnInsightFinished(Ref<Insight>) { CloseInsight(false); }

// Ends playback in a fixed order: detach from the insight, save its progress, close it, destroy
// its objects, then restore the selection. An unforced call before insightMinSeconds has passed
// changes nothing.
void MenuPanel::CloseInsight(bool force) {
    if (insightTimer.IsRunning()) {
        if (insightTimer.HasElapsed(insightMinSeconds)) insightTimer.Stop();
        else if (!force) return;
    }
    // Runs before the null check, so the panel is brought back even when no insight is set.
    if (const Ref<UITweener> tween = GetComponent<UITweener>()) tween->PlayForward();
    if (!insight) return;
    insightClosedTimer.Start();
    if (insightOverlay) insightOverlay->PlayOut();
    // Detached before Close below, so a Finished event raised while closing cannot re-enter this
    // method through OnInsightFinished.
    insight->Finished -= insightFinishedHandler_;
    insightFinishedHandler_ = {};
    if (insightOverlay)
        for (const Ref<UITweener>& tween : insightOverlay->gameObject()->GetComponents<UITweener>())
            if (tween) tween->PlayReverse();
    // Progress has to be read now, since TearDownInsight destroys the insight and clears the
    // reference.
    const float progress = insight->GetProgress();
    if (const Ref<SaveGameManager> save = SaveGameManager::GetRegistered(); save && !insight->record.Id.empty())
        save->MarkInsightViewed(insight->record.Id, progress);
    insight->Close();
    TearDownInsight();
    ApplySelection();
    if (const InterfaceRef<InterfacePort> ui = InterfacePort::Find()) ui->OnInsightClosed();
}

// Destroys the overlay and the insight's whole object, so an insight passed to ShowInsight belongs
// to the panel from then on. Each part is tested first, which lets it run with either one absent.
void MenuPanel::TearDownInsight() {
    if (insightOverlay) {
        insightOverlay->PlayOut();
        WidgetTools::Destroy(insightOverlay->gameObject());
    }
    if (insight) WidgetTools::Destroy(insight->gameObject());
    ready = true;
    insight = {};
    insightOverlay = {};
}

// Acts on currentPanel and does not force, so the minimum time still holds.
void MenuPanel::CloseInsightIfOpen() {
    if (currentPanel && IsInsightPlaying(*currentPanel)) currentPanel->CloseInsight(false);
}

}  // namespace game
