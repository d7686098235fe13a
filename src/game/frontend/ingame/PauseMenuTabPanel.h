#pragma once
// The menu panel of a pause page's tab: each time its tab's page comes into view (the object is
// enabled) the panel is shown and becomes the current panel, so that it takes the keys, the pad
// and the pause button's question about pending changes; the first time it is also set up. A
// panel covered by a child panel or a dialog of its own is left to them. The developer entries
// show only with the developer switch on. Opened over the title (the title's Menu), the page
// offers only what applies there: the entries that act on a level in play are hidden, and the
// page's texts that speak of a paused game take their words for the title.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuPanel;

}  // namespace game

namespace engine {
class Text;
}
namespace kits::widgets {
class UILabel;
}

namespace game {

class PauseMenuTabPanel : public MonoBehaviour {
    ENGINE_COMPONENT(PauseMenuTabPanel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Entries shown only with the developer switch.
    std::vector<Ref<GameObject>> developerEntries;
    // Entries that act on a level in play (restart at the checkpoint, leave to the title), hidden
    // over the title.
    std::vector<Ref<GameObject>> playEntries;
    // Over the title, each of these texts (the page's canvas texts, then the panel's labels)
    // reads the word of the same place in its list of words.
    std::vector<Ref<engine::Text>> titleTexts;
    std::vector<std::string> titleTextWords;
    std::vector<Ref<kits::widgets::UILabel>> titleLabels;
    std::vector<std::string> titleLabelWords;

    // The menu is open over the title (the front end is loaded), not over a level in play.
    static bool OverTheTitle();

    bool get_SetUp() const { return setUp_; }

protected:
    void OnEnable() override;

private:
    bool setUp_ = false;
};

}  // namespace game
