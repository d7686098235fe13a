/*
 * Turns a yes-or-no request into an animated Show or Hide, by comparing it with the active flag of
 * the screen's own object.
 */
#include "game/ui/panels/MenuScreenToggle.h"

#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "game/ui/panels/MenuScreenBase.h"
#include "kits/audio/AudioController.h"

namespace game {

void MenuScreenToggle::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("screen", screen);
    r.Field("showSound", showSound);
    r.Method("SetVisible", &MenuScreenToggle::SetVisible);
}

void MenuScreenToggle::Awake() {
    // Throwing here means that SetVisible can use the screen without a check of its own.
    if (!screen.IsSet())
        throw MissingReferenceException("MenuScreenToggle on '" + gameObject()->name() + "': no screen assigned");
}

void MenuScreenToggle::SetVisible(bool show) {
    const bool shown = screen->gameObject()->activeSelf();
    if (show && !shown) {
        screen->Show(true);
        kits::audio::AudioController::PlayById(showSound);
    } else if (!show && shown) {
        screen->Hide(true);
    }
}

}  // namespace game
