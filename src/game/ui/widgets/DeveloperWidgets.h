#pragma once
// Developer menu widgets. The four cycle buttons show one global setting as a prefix and the
// member name of its current value, and step it to the next value when clicked (the render
// mode of the render-to-texture effect, the touch layout, the render texture options A and B).
// The checkpoint jump list is a menu panel with one button per checkpoint of the current zone;
// a click puts both characters above that checkpoint, closes the panel and resumes play.
#include <string>

#include "game/core/Prelude.h"
#include "game/ui/panels/MenuPanel.h"
#include "kits/widgets/UIGrid.h"
#include "kits/widgets/UILabel.h"

namespace game {

class Checkpoint;
class CheckpointJumpPanel;

// The shared part: the label found at start-up, the refresh and the click.
class SettingCycleButton : public MonoBehaviour {
    ENGINE_COMPONENT(SettingCycleButton, MonoBehaviour)
public:
    static constexpr const char* kClickLogText = "Developer setting changed by ";
    static constexpr const char* kClickLogEnd = " (developer menu)";

    void Reflect(Reflector& r) override;
    void Refresh();
    void OnClick();

    Ref<kits::widgets::UILabel> Label;

protected:
    void Start() override;
    virtual std::string Prefix() const = 0;
    virtual std::string ValueName() const = 0;
    virtual void Cycle() = 0;
    // Whether a click writes the error-level line first.
    virtual bool LogsClick() const { return true; }
};

class RenderModeCycleButton : public SettingCycleButton {
    ENGINE_COMPONENT(RenderModeCycleButton, SettingCycleButton)
public:
    static constexpr const char* kPrefix = "Render mode: ";
    static std::string MemberName(int mode);

protected:
    std::string Prefix() const override { return kPrefix; }
    std::string ValueName() const override;
    void Cycle() override;
};

class TouchLayoutCycleButton : public SettingCycleButton {
    ENGINE_COMPONENT(TouchLayoutCycleButton, SettingCycleButton)
public:
    static constexpr const char* kPrefix = "Touch layout: ";
    // The layout's name; its number when it has none.
    static std::string MemberName(int layout);

protected:
    std::string Prefix() const override { return kPrefix; }
    std::string ValueName() const override;
    void Cycle() override;
};

class RenderOptionACycleButton : public SettingCycleButton {
    ENGINE_COMPONENT(RenderOptionACycleButton, SettingCycleButton)
public:
    static constexpr const char* kPrefix = "Depth effects: ";
    static std::string MemberName(int level);

protected:
    std::string Prefix() const override { return kPrefix; }
    std::string ValueName() const override;
    void Cycle() override;
    bool LogsClick() const override { return false; }
};

class RenderOptionBCycleButton : public SettingCycleButton {
    ENGINE_COMPONENT(RenderOptionBCycleButton, SettingCycleButton)
public:
    static constexpr const char* kPrefix = "Vignette: ";
    static std::string MemberName(int level);

protected:
    std::string Prefix() const override { return kPrefix; }
    std::string ValueName() const override;
    void Cycle() override;
};

class CheckpointJumpButton : public MonoBehaviour {
    ENGINE_COMPONENT(CheckpointJumpButton, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Init(const Ref<CheckpointJumpPanel>& panel, const Ref<Checkpoint>& checkpoint);
    void OnClick();

    Ref<Checkpoint> get_Checkpoint() const { return checkpoint; }
    void set_Checkpoint(const Ref<Checkpoint>& value) { checkpoint = value; }
    Ref<CheckpointJumpPanel> get_Panel() const { return Panel; }
    void set_Panel(const Ref<CheckpointJumpPanel>& value) { Panel = value; }

    Ref<kits::widgets::UILabel> Label;
    Ref<Checkpoint> checkpoint;
    Ref<CheckpointJumpPanel> Panel;
};

class CheckpointJumpPanel : public MenuPanel {
    ENGINE_COMPONENT(CheckpointJumpPanel, MenuPanel)
public:
    static constexpr const char* kRowPrefix = "Checkpoint";
    static constexpr const char* kRowNumberFormat = "%02d";

    void Reflect(Reflector& r) override;
    // Appends one row per checkpoint of the current zone.
    void BuildList();
    void JumpTo(const Ref<Checkpoint>& checkpoint);
    // Keys and controllers: the selected row's click.
    void OnMenuDefaultAction();

    Ref<GameObject> RowTemplate;
    Ref<kits::widgets::UIGrid> RowContainer;

protected:
    // The list is built once per panel, when it first comes up.
    void OnShowContent(bool rebuild) override;

private:
    bool built_ = false;
};

}  // namespace game
