#pragma once
// The demo's interface texts: N chooses the next language of the language list, through the
// game options (it is stored and the interface relabels its texts and takes the language's
// fonts; without the options' store only the table is loaded and the texts relabelled). When a
// player joins, the interface relabels its texts, so that the hints name the keys of the device
// that now plays.
#include "engine/input/KeyCode.h"
#include "engine/object/Component.h"
#include "game/core/Prelude.h"
#include "game/core/platform/HandlerStack.h"

namespace game {

class DemoLanguageSwitch : public MonoBehaviour, public IPlatformMessageHandler {
    ENGINE_COMPONENT(DemoLanguageSwitch, MonoBehaviour)
public:
    static constexpr KeyCode kSwitchKey = KeyCode::N;

    // The language after the current one in the list (the first after the last); false when
    // there is no list to choose from.
    bool NextLanguage();
    void Handle(int code, int value, GameEventArgs* payload) override;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool registered_ = false;
};

}  // namespace game
