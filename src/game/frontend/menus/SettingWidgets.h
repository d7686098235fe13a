#pragma once
// The graphics test canvas's setting widgets: four buttons that each step one render or touch
// setting to its next value and show the value's member name, a toggle bound to the effects
// switch (on while the effects are off; it takes no clicks while no zone is loaded, as the
// switch needs one), and a panel that resets the effect options and shows them all (without a
// zone it leaves the effects switch as it is). The device line is DeviceInfoLabel's canvas form.
#include <string>

#include "engine/object/Component.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/core/Prelude.h"

namespace game {

// The shared part: the text shown at start-up and after each press; a button on the same
// object presses it.
class SettingCycler : public MonoBehaviour {
    ENGINE_COMPONENT(SettingCycler, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    // Cycles the setting, then shows it.
    void OnPress();
    void Show();

    Ref<Text> label;

protected:
    void Start() override;
    void OnDestroy() override;
    virtual void Cycle() {}
    virtual std::string ValueName() const { return {}; }

private:
    Ref<Button> button_;
    UnityEvent<>::Listener pressListener_;
};

class RenderModeButton : public SettingCycler {
    ENGINE_COMPONENT(RenderModeButton, SettingCycler)
protected:
    void Cycle() override;
    std::string ValueName() const override;
};

class TouchOptionButton : public SettingCycler {
    ENGINE_COMPONENT(TouchOptionButton, SettingCycler)
protected:
    void Cycle() override;
    std::string ValueName() const override;
};

class RenderOptionAButton : public SettingCycler {
    ENGINE_COMPONENT(RenderOptionAButton, SettingCycler)
protected:
    void Cycle() override;
    std::string ValueName() const override;
};

class RenderOptionBButton : public SettingCycler {
    ENGINE_COMPONENT(RenderOptionBButton, SettingCycler)
protected:
    void Cycle() override;
    std::string ValueName() const override;
};

class EffectsToggleBinding : public MonoBehaviour {
    ENGINE_COMPONENT(EffectsToggleBinding, MonoBehaviour)
public:
    // The toggle on: the effects off.
    void OnToggleChanged(bool isOn);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Ref<Toggle> toggle_;
    UnityEvent<bool>::Listener changedListener_;
};

class GraphicsOptionsPanel : public MonoBehaviour {
    ENGINE_COMPONENT(GraphicsOptionsPanel, MonoBehaviour)
public:
    static constexpr const char* kQualityFlagOnText = "Quality flag: set";
    static constexpr const char* kQualityFlagOffText = "Quality flag: clear";

    void Reflect(Reflector& r) override;
    // The effect options back to their defaults (effects off, B 0, A 1, render mode off),
    // then all of them shown (the panel's button).
    void ResetOptions();
    void ShowQualityFlag();

    Ref<Text> qualityFlagText;
    Ref<Toggle> effectsToggle;
    Ref<Text> optionBText;
    Ref<Text> optionAText;
    Ref<Text> renderModeText;

protected:
    // Only the flag: opening the canvas changes no setting.
    void Start() override { ShowQualityFlag(); }
};

}  // namespace game
