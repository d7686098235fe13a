#include "game/frontend/ingame/PauseMenuTabPanel.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/core/platform/FeatureQuery.h"
#include "engine/ui/Text.h"
#include "game/ui/panels/MenuPanel.h"
#include "game/core/SceneUtilities.h"
#include "game/frontend/menus/TitleScreens.h"
#include "game/ui/widgets/LabelTextSetter.h"
#include "kits/widgets/UILabel.h"

namespace game {

void PauseMenuTabPanel::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("developerEntries", developerEntries);
    r.Field("playEntries", playEntries);
    r.Field("titleTexts", titleTexts);
    r.Field("titleTextWords", titleTextWords);
    r.Field("titleLabels", titleLabels);
    r.Field("titleLabelWords", titleLabelWords);
}

bool PauseMenuTabPanel::OverTheTitle() { return bool(Object::FindObjectOfType<TitleScreenLauncher>()); }

namespace {

void SetActive(const std::vector<Ref<GameObject>>& entries, bool active) {
    for (const Ref<GameObject>& entry : entries)
        if (entry && entry->activeSelf() != active) entry->SetActive(active);
}

}  // namespace

void PauseMenuTabPanel::OnEnable() {
    SetActive(developerEntries, FeatureQuery::IsSwitchOn());
    const bool overTitle = OverTheTitle();
    SetActive(playEntries, !overTitle);
    if (overTitle) {
        // The words are keys of the language tables: a text that follows the language keeps
        // the title's word through a later change of language.
        for (size_t i = 0; i < titleTexts.size() && i < titleTextWords.size(); ++i) {
            if (!titleTexts[i]) continue;
            if (const Ref<LocalizedUiText> keyed = titleTexts[i]->GetComponent<LocalizedUiText>()) {
                keyed->set_Key(titleTextWords[i]);
                keyed->Refresh();
            } else {
                titleTexts[i]->set_text(LocalisedText(titleTextWords[i]));
            }
        }
        for (size_t i = 0; i < titleLabels.size() && i < titleLabelWords.size(); ++i) {
            if (!titleLabels[i]) continue;
            // A keyed label takes its text as its key when it starts: it is given the word, and
            // shows the word's text at once once started.
            if (const Ref<LocalizedLabel> keyed = titleLabels[i]->GetComponent<LocalizedLabel>()) {
                keyed->set_Key(titleLabelWords[i]);
                titleLabels[i]->set_text(titleLabelWords[i]);
                keyed->Refresh();
            } else {
                titleLabels[i]->set_text(LocalisedText(titleLabelWords[i]));
            }
        }
    }
    const Ref<MenuPanel> panel = GetComponent<MenuPanel>();
    // Under a child panel or a dialog the page is theirs until they close.
    if (!panel || !MenuPanel::openPanels.empty()) return;
    if (!setUp_) {
        setUp_ = true;
        panel->Setup();
        return;
    }
    panel->ShowContent(false);
    panel->Reveal();
    panel->ApplySelection();
}

}  // namespace game
