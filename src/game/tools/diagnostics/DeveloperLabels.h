#pragma once
// Small developer components for menus and test scenes: a key that moves both characters to a
// checkpoint (through the developer teleport), a label-and-button that loads a scene by name, a
// button that toggles the visual effects and shows their state, and labels that show the device
// or a fixed text. Their texts go to widget-kit labels.
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Transform.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"
#include "kits/widgets/UILabel.h"

namespace game {

// What the checkpoint key needs of the save code. Empty, the key does nothing, as if there
// were no save game manager.
struct CheckpointHotkeyLinks {
    // The checkpoints of the current zone, in their order; empty when there is no save game manager.
    std::function<std::vector<Ref<Transform>>()> checkpointsInCurrentZone;
};

class CheckpointHotkey : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointHotkey, MonoBehaviour)
public:
    // The checkpoint the key jumps to (the eleventh); with fewer checkpoints the key does nothing.
    static constexpr int kCheckpointIndex = 10;

    void Reflect(Reflector& r) override;
    static CheckpointHotkeyLinks& links();

protected:
    // Reads the key from the engine directly, so that it works while the console is open.
    void Update() override;
};

class LevelButtonLabel : public MonoBehaviour {
    ENGINE_COMPONENT(LevelButtonLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Loads the scene of that name (the button's action).
    void LoadLevel();

    std::string levelName;

protected:
    // An empty name becomes the object's; the first label among the children shows it.
    void Start() override;
};

class EffectsToggleLabel : public MonoBehaviour {
    ENGINE_COMPONENT(EffectsToggleLabel, MonoBehaviour)
public:
    static constexpr const char* kCaption = "Effects: ";
    static constexpr const char* kOnText = "on";
    static constexpr const char* kOffText = "off";

    void Reflect(Reflector& r) override;
    void Refresh();
    // Flips the effects switch (the button's action), logging which object did.
    void Toggle();

    Ref<kits::widgets::UILabel> label;

protected:
    void Start() override;
};

class DeviceInfoLabel : public MonoBehaviour {
    ENGINE_COMPONENT(DeviceInfoLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // The canvas form's caption over the device line.
    static constexpr const char* kTitle = "Device";

    // "Model: ... Type: ... CPU: ..."
    static std::string Text();

    Ref<kits::widgets::UILabel> label;
    // The canvas form (either or both may be set): the caption and the device line.
    Ref<engine::Text> titleText;
    Ref<engine::Text> infoText;

protected:
    void Start() override;
};

class FixedTextLabel : public MonoBehaviour {
    ENGINE_COMPONENT(FixedTextLabel, MonoBehaviour)
public:
    static constexpr const char* kText = "Development build";

    void Reflect(Reflector& r) override;

    Ref<kits::widgets::UILabel> label;

protected:
    void Start() override;
};

// The device quality and the effect options at a glance: "Quality: 2  Tablet  1280 x 720  A: 1  B: 0".
// Kept up to date every frame, so that cycling an option shows at once.
class QualityInfoLabel : public MonoBehaviour {
    ENGINE_COMPONENT(QualityInfoLabel, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    static std::string Text();

    Ref<kits::widgets::UILabel> label;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace game
