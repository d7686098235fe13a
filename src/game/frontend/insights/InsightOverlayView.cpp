/*
 * Each frame looks for the clip player that presents into this overlay, then keeps it and starts
 * the clock. From then on the search is skipped, the picture stays as set, and only the subtitle
 * is worked out again from the elapsed time. Both widgets are optional, and a missing one is
 * skipped.
 */
#include "game/frontend/insights/InsightOverlayView.h"

#include "engine/object/Reflection.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "game/core/GameOptions.h"
#include "game/core/GameRoot.h"
#include "game/presentation/cinematics/SubtitledClipPlayer.h"
#include "game/state/InsightVideoFile.h"
#include "game/ui/stack/NguiScreenTransition.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"

namespace game {

void InsightOverlayView::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("picture", picture);
    r.Field("subtitleLabel", subtitleLabel);
}

// A player matches when it has an insight object and its subtitle screen sits on this very game
// object; the first match wins.
Ref<SubtitledClipPlayer> InsightOverlayView::FindPlayer() const {
    for (const Ref<SubtitledClipPlayer>& candidate : Object::FindObjectsOfType<SubtitledClipPlayer>())
        if (candidate && candidate->insightObject && candidate->subtitleScreen &&
            candidate->subtitleScreen->gameObject() == gameObject())
            return candidate;
    return {};
}

void InsightOverlayView::LateUpdate() {
    if (!player_) {
        // The player names its insight when it starts; before that there is nothing to show.
        const Ref<SubtitledClipPlayer> found = FindPlayer();
        if (!found || found->insightName.empty()) return;
        player_ = found;
        // Started in the frame the player is found, so subtitle times count from that moment.
        clock_.Start();
        ShowPicture(found->insightName);
    }
    ShowSubtitle();
}

void InsightOverlayView::ShowPicture(const std::string& insightName) {
    if (!picture) return;
    Ref<Texture> texture;
    // The name comes from the catalogue: only a plain name makes a resource path.
    if (InsightVideoFile::IsPlainName(insightName))
        texture = Resources::Load<Texture>(kPicturePrefix + insightName + kPictureSuffix);
    // Reached both for a name that was refused and for a plain name without a picture of its own.
    if (!texture) texture = Resources::Load<Texture>(kDefaultPicturePath);
    picture->set_mainTexture(texture);
}

void InsightOverlayView::ShowSubtitle() {
    if (!subtitleLabel) return;
    const GameOptions* options = GameRoot::Find<GameOptions>();
    std::string text;
    if (player_ && options != nullptr && options->get_BoolOptionC()) {
        const float ms = clock_.get_Elapsed() * 1000.0f;
        // Both ends of an entry are inclusive. At 1.8 seconds ms is 1800, which falls within an
        // entry from 1000 to 2500. Where two entries share a time, the earlier one in the list is
        // shown.
        for (const SubtitleEntry& entry : player_->subtitles)
            if (float(entry.StartMs) <= ms && ms <= float(entry.EndMs)) {
                text = entry.Text;
                break;
            }
    }
    // The label is written only on a change. Between entries, or with the option off, text is
    // empty and clears the line.
    if (subtitleLabel->text() != text) subtitleLabel->set_text(text);
}

}  // namespace game
