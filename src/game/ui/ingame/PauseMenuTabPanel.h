#pragma once
// The menu panel of a pause page's tab: each time its tab's page comes into view (the object is
// enabled) the panel is shown and becomes the current panel, so that it takes the keys, the pad
// and the pause button's question about pending changes; the first time it is also set up. A
// panel covered by a child panel or a dialog of its own is left to them. The developer entries
// show only with the developer switch on.
#include <vector>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class MenuPanel;

class PauseMenuTabPanel : public MonoBehaviour {
    ENGINE_COMPONENT(PauseMenuTabPanel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Entries shown only with the developer switch.
    std::vector<Ref<GameObject>> developerEntries;

    bool get_SetUp() const { return setUp_; }

protected:
    void OnEnable() override;

private:
    bool setUp_ = false;
};

}  // namespace game
