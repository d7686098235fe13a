/*
 * Prepares a voice clip and its subtitles and later takes them down again. Play sets up the audio
 * source, then the panel's labels, then parses the subtitle asset into the shared list that it
 * hands to the dialog manager. Stop undoes this from the other end, beginning with the dialog
 * manager. A missing audio source, clip or dialog manager skips its own step only, whereas a
 * missing panel ends Play at once.
 */
#include "game/presentation/cinematics/SubtitledClipPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/GameObject.h"
#include "game/input/ControlPromptText.h"
#include "game/core/GameRoot.h"
#include "game/core/SetupFault.h"
#include "kits/audio/AudioController.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/WidgetTools.h"

namespace game {

void SubtitledClipPlayer::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("timedTextAsset", timedTextAsset);
    r.Field("srtAsset", srtAsset);
    r.Field("subtitleScreen", subtitleScreen);
    r.Field("subtitles", subtitles);
    r.Field("insightObject", insightObject);
    r.Field("insightName", insightName);
    // Play is overloaded, so the cast picks the version with one argument; the bare name would be
    // ambiguous.
    r.Method("Play", static_cast<bool (SubtitledClipPlayer::*)(const std::string&)>(&SubtitledClipPlayer::Play));
    r.Method("Stop", &SubtitledClipPlayer::Stop);
}

bool SubtitledClipPlayer::Play(const std::string& name) {
    if (!subtitleScreen) {
        SetupFault::Report(*this, "SubtitledClipPlayer without a subtitle screen");
        return false;
    }
    // The panel is checked first, so without one even a bad name gives false and not the
    // exception. The first dot decides: "intro.en.wav" loads "audio/voice/intro".
    const std::size_t separator = name.find(kClipSeparator);
    if (separator == std::string::npos)
        throw ArgumentException("SubtitledClipPlayer: the clip name '" + name + "' has no '" + kClipSeparator + "'");
    const Ref<AudioClip> clip = AudioClip::Load(kClipPathPrefix + name.substr(0, separator));
    const Ref<AudioSource> source = GetComponent<AudioSource>();
    // This fault is reported but does not end the call: labels and subtitles are still handled and
    // the result is still true. If both are missing, the message names the source.
    if (!source || !clip) {
        SetupFault::Report(*this, source ? "SubtitledClipPlayer: no audio clip for " + name
                                         : std::string("SubtitledClipPlayer without an AudioSource"));
    } else {
        source->set_clip(clip);
        // A category volume of 0.8 gives 0.4. It is read once per Play, so a later change of the
        // category is not picked up here.
        source->set_volume(kits::audio::AudioController::GetCategoryVolume(kVolumeCategory) * 0.5f);
    }
    RefreshLabels();
    ReadSubtitles();
    if (DialogManager* dialog = GameRoot::Find<DialogManager>())
        dialog->PlayWithTimeSource(get_TimeSource(), subtitles);
    return true;
}

// Goes through the virtual Play, so a subclass that overrides it is reached from here too.
bool SubtitledClipPlayer::Play(const std::string&, const std::string& clipFileName) { return Play(clipFileName); }

// Play has already tested subtitleScreen, which is used here without a check.
void SubtitledClipPlayer::RefreshLabels() {
    for (const Ref<kits::widgets::UILabel>& label :
         subtitleScreen->gameObject()->GetComponentsInChildren<kits::widgets::UILabel>(true)) {
        ControlPromptText::SetLabelText(label, false);
        if (label) label->set_text(label->text() + kLabelSuffix);
    }
}

void SubtitledClipPlayer::ReadSubtitles() {
    std::string error;
    Ref<TextAsset> asset;
    // The SubRip asset wins whenever it is set; if it fails to parse, the timed text is not tried.
    // With neither asset the list keeps what it held.
    if (srtAsset) {
        asset = srtAsset;
        subtitles = DialogManager::ParseSrt(asset->text(), &error);
    } else if (timedTextAsset) {
        asset = timedTextAsset;
        subtitles = DialogManager::ParseTimedText(asset->text(), &error);
    }
    // An error can only come from one of the two parsers, so asset is set whenever this branch
    // runs.
    if (!error.empty())
        Debug::LogWarning("Subtitles " + asset->name() + " of " + gameObject()->name() + " are not shown: " + error);
}

Ref<SubtitledClipPlayer> SubtitledClipPlayer::get_TimeSource() { return Ref<SubtitledClipPlayer>(this); }

Ref<MonoBehaviour> SubtitledClipPlayer::get_Behaviour() { return Ref<MonoBehaviour>(this); }

bool SubtitledClipPlayer::HasAudioSource() const { return static_cast<bool>(GetComponent<AudioSource>()); }

void SubtitledClipPlayer::Stop() {
    if (DialogManager* dialog = GameRoot::Find<DialogManager>()) dialog->PlayWithTimeSource(Ref<SubtitledClipPlayer>());
    if (subtitleScreen) {
        // The way out is started before the destroy request, while the panel's object is still
        // there to play it.
        subtitleScreen->PlayOut();
        kits::widgets::WidgetTools::Destroy(subtitleScreen->gameObject());
    }
    if (const Ref<AudioSource> source = GetComponent<AudioSource>()) source->Stop();
}

}  // namespace game
