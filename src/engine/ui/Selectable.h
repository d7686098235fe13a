#pragma once
// Selectables: the interactive UI elements. A Selectable shows its state (normal, highlighted,
// pressed, selected, disabled) by tinting its target graphic's renderer colour over the fade
// duration, by swapping the image's sprite, or by setting animator triggers; it is interactable
// when its own flag and every canvas group above allow it. Navigation picks the neighbour to
// move to: explicitly named, or automatically the best-placed interactable selectable in the
// direction (Horizontal or Vertical modes allow one axis only).
// Button runs onClick on a left click or a submit; Toggle flips isOn (in a ToggleGroup, one on).
#include <string>
#include <vector>

#include "engine/object/Coroutine.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UnityEvent.h"

namespace engine {

class Selectable;
class Animator;

struct Navigation {
    enum class Mode : int { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    Ref<Selectable> selectOnUp;
    Ref<Selectable> selectOnDown;
    Ref<Selectable> selectOnLeft;
    Ref<Selectable> selectOnRight;

    void Reflect(Reflector& r);
    static Navigation defaultNavigation() { return Navigation(); }
};

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;

    void Reflect(Reflector& r);
    static ColorBlock defaultColorBlock() { return ColorBlock(); }
};

struct SpriteState {
    Ref<Sprite> highlightedSprite;
    Ref<Sprite> pressedSprite;
    Ref<Sprite> selectedSprite;
    Ref<Sprite> disabledSprite;

    void Reflect(Reflector& r);
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";

    void Reflect(Reflector& r);
};

class Selectable : public UIBehaviour,
                   public IMoveHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    ENGINE_COMPONENT(Selectable, UIBehaviour)
public:
    enum class Transition : int { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };
    enum class SelectionState : int { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    Selectable() = default;
    void Reflect(Reflector& r) override;

    // The enabled selectables, in the order they were enabled.
    static std::vector<Ref<Selectable>> allSelectablesArray();
    static int allSelectableCount();

    const Navigation& navigation() const { return navigation_; }
    void set_navigation(const Navigation& n) { navigation_ = n; }
    Transition transition() const { return transition_; }
    void set_transition(Transition t);
    const ColorBlock& colors() const { return colors_; }
    void set_colors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void set_spriteState(const SpriteState& s);
    const AnimationTriggers& animationTriggers() const { return animationTriggers_; }
    void set_animationTriggers(const AnimationTriggers& a) { animationTriggers_ = a; }
    Ref<Graphic> targetGraphic() const { return targetGraphic_; }
    void set_targetGraphic(const Ref<Graphic>& g);
    bool interactable() const { return interactable_; }
    void set_interactable(bool i);
    // The target graphic as an Image (null when it is not one).
    Ref<Image> image() const { return targetGraphic_.As<Image>(); }
    void set_image(const Ref<Image>& i) { set_targetGraphic(i); }
    Ref<Animator> animator() const;

    // The flag and every canvas group above allow interaction.
    virtual bool IsInteractable() const;
    SelectionState currentSelectionState() const;

    virtual Ref<Selectable> FindSelectable(Vector3 dir) const;
    virtual Ref<Selectable> FindSelectableOnLeft() const;
    virtual Ref<Selectable> FindSelectableOnRight() const;
    virtual Ref<Selectable> FindSelectableOnUp() const;
    virtual Ref<Selectable> FindSelectableOnDown() const;

    void OnMove(AxisEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    // Makes this the event system's selected object.
    virtual void Select();

    // Engine: shows the state the flags give now, when it changed (the update pass calls it).
    void RefreshState_();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCanvasGroupChanged() override { EvaluateAndTransitionToSelectionState(); }

    virtual void DoStateTransition(SelectionState state, bool instant);
    void EvaluateAndTransitionToSelectionState();
    void InstantClearState();
    bool IsPressed() const { return IsActive() && isPointerDown_; }
    bool IsHighlighted() const { return IsActive() && isPointerInside_; }
    void Navigate(AxisEventData& eventData, const Ref<Selectable>& sel);

    Navigation navigation_;
    Transition transition_ = Transition::ColorTint;
    ColorBlock colors_;
    SpriteState spriteState_;
    AnimationTriggers animationTriggers_;
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;

    bool isPointerInside_ = false;
    bool isPointerDown_ = false;
    bool hasSelection_ = false;

private:
    SelectionState shownState_ = SelectionState::Normal;
    bool shown_ = false;
};

using ButtonClickedEvent = UnityEvent<>;

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Button, Selectable)
public:
    Button() = default;
    void Reflect(Reflector& r) override;

    ButtonClickedEvent& onClick() { return onClick_; }
    void set_onClick(const ButtonClickedEvent& e) { onClick_ = e; }

    // Left clicks only.
    void OnPointerClick(PointerEventData& eventData) override;
    // Clicks, then shows the pressed state for the fade duration.
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void Press();

private:
    Coroutine OnFinishSubmit();
    ButtonClickedEvent onClick_;
};

class ToggleGroup;
using ToggleEvent = UnityEvent<bool>;

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
    ENGINE_COMPONENT(Toggle, Selectable)
public:
    enum class ToggleTransition : int { None = 0, Fade = 1 };

    Toggle() = default;
    void Reflect(Reflector& r) override;

    bool isOn() const { return isOn_; }
    void set_isOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Ref<ToggleGroup> group() const { return group_; }
    void set_group(const Ref<ToggleGroup>& g);
    ToggleTransition toggleTransition() const { return toggleTransition_; }
    void set_toggleTransition(ToggleTransition t) { toggleTransition_ = t; }
    // The check mark, faded in while on.
    Ref<Graphic> graphic() const { return graphic_; }
    void set_graphic(const Ref<Graphic>& g);
    ToggleEvent& onValueChanged() { return onValueChanged_; }
    void set_onValueChanged(const ToggleEvent& e) { onValueChanged_ = e; }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool sendCallback);
    void InternalToggle();
    void PlayEffect(bool instant);
    void SetToggleGroup(const Ref<ToggleGroup>& newGroup, bool setMemberValue);

    ToggleTransition toggleTransition_ = ToggleTransition::Fade;
    Ref<Graphic> graphic_;
    Ref<ToggleGroup> group_;
    ToggleEvent onValueChanged_;
    bool isOn_ = false;
};

class ToggleGroup : public UIBehaviour {
    ENGINE_COMPONENT(ToggleGroup, UIBehaviour)
public:
    ToggleGroup() = default;
    void Reflect(Reflector& r) override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void set_allowSwitchOff(bool a) { allowSwitchOff_ = a; }

    // Turns every other toggle of the group off.
    void NotifyToggleOn(const Ref<Toggle>& toggle, bool sendCallback = true);
    void RegisterToggle(const Ref<Toggle>& toggle);
    void UnregisterToggle(const Ref<Toggle>& toggle);
    // Without switch-off, one toggle is on (the first, when none is) and at most one.
    void EnsureValidState();
    bool AnyTogglesOn() const;
    std::vector<Ref<Toggle>> ActiveToggles() const;
    Ref<Toggle> GetFirstActiveToggle() const;
    void SetAllTogglesOff(bool sendCallback = true);
    const std::vector<Ref<Toggle>>& registeredToggles() const { return toggles_; }

private:
    void OnEnable() override { EnsureValidState(); }
    void Start() override { EnsureValidState(); }

    bool allowSwitchOff_ = false;
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
