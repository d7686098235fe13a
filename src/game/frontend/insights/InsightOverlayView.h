#pragma once
// What the overlay of an insight played from a menu paints while the insight shows: the
// insight's picture and the subtitle line of the moment. The overlay does not know the insight:
// it follows the clip player that presents into it (the player's subtitle screen is this
// overlay), from the frame that player started. Subtitles follow the insight-subtitles option,
// as the dialog manager's insight mode does; the clock is real time, which runs while the game
// is paused under the menu.
#include <string>

#include "engine/object/Component.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UILabel;
class UITexture;
}  // namespace kits::widgets

namespace game {

class SubtitledClipPlayer;

class InsightOverlayView : public MonoBehaviour {
    ENGINE_COMPONENT(InsightOverlayView, MonoBehaviour)
public:
    // The insight's picture: prefix, the insight's name, suffix; the default picture without one.
    static constexpr const char* kPicturePrefix = "Insights/Thumbnails/";
    static constexpr const char* kPictureSuffix = "_thumb";
    static constexpr const char* kDefaultPicturePath = "Insights/Thumbnails/default_thumb";

    void Reflect(Reflector& r) override;

    // The clip player presenting into this overlay, null while none has started.
    Ref<SubtitledClipPlayer> get_Player() const { return player_; }
    float get_Seconds() const { return clock_.get_Elapsed(); }

    // ---- fields ----
    Ref<kits::widgets::UITexture> picture;
    Ref<kits::widgets::UILabel> subtitleLabel;

protected:
    void LateUpdate() override;

private:
    Ref<SubtitledClipPlayer> FindPlayer() const;
    void ShowPicture(const std::string& insightName);
    void ShowSubtitle();

    Ref<SubtitledClipPlayer> player_;
    RealtimeGameTimer clock_;
};

}  // namespace game
