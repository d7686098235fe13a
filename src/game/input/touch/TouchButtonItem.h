#pragma once
// One on-screen button (or an arrow the stick highlights): the per-character button mask
// enables or disables it (a disabled one disappears), the in-game UI flashes it for attention,
// and the stick's direction highlights it. Its look changes in its own update, which runs only
// while there is something to apply.
//
// CharacterIndicator: shows the girl's or the fox's object by which of them is played.
#include <cstdint>

#include "engine/object/Component.h"
#include "game/core/Callbacks.h"
#include "game/core/EventSubscription.h"
#include "game/core/Prelude.h"

namespace kits::widgets {
class UIButton;
class UITweener;
class UIWidget;
}  // namespace kits::widgets

namespace game {

class TouchButtonItem : public MonoBehaviour {
    ENGINE_COMPONENT(TouchButtonItem, MonoBehaviour)
public:
    // Broadcast to the button's object and its children with the highlight (receivers optional).
    static constexpr const char* kHighlightMessage = "OnTouchHighlight";

    void Reflect(Reflector& r) override;

    // On when the button's ids share a bit with the mask (1-based ids).
    void ApplyButtonMask(std::uint32_t mask);
    // Answers whether the call switched the object on (buttons that deactivate when off only).
    bool ApplyUiMask(std::uint32_t uiMask);
    void SetHighlight(int direction);
    // The kit's press (release) notification to the object and its children, when the id is one
    // of the button's.
    void PressById(int id);
    void ReleaseById(int id);

    bool get_Attention() const { return attention; }
    void set_Attention(bool on) { attention = on; }
    bool get_EnabledByMask() const { return enabledByMask; }
    bool get_Highlighted() const { return highlighted; }

    // The action ids the button stands for, a 1-based mask (InputButtonMask).
    int idMask = 0;
    bool deactivateWhenOff = false;

protected:
    void Awake() override;
    void Update() override;

private:
    void Broadcast(bool highlight);
    void SetAlpha(float alpha);
    void EnableTween(bool on);

    Ref<kits::widgets::UITweener> tween;
    Ref<kits::widgets::UIWidget> widget;
    bool highlighted = false;
    bool attention = false;
    bool enabledByMask = true;
};

class CharacterIndicator : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterIndicator, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Without a game manager, or with a kind that is neither character: false, nothing changes.
    bool Refresh();
    // The button back to its normal state at once, then Refresh (called by name).
    void ResetAndRefresh();

    Ref<GameObject> girlObject;
    Ref<GameObject> foxObject;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void OnSwitched(GameEventId id, Ref<GameObject> sender, GameEventArgs* args);

    Ref<kits::widgets::UIButton> button;
    EventSubscription events_;
};

}  // namespace game
