#pragma once
// Small components that scene data puts on interface and HUD objects: a toggle that shows and
// hides its own object, a setter that moves its object between the default layer and the
// special layer, and marker types that give objects a type of their own and nothing else. Scene
// data reaches their operations by name (widget event delegates and engine messages).
#include <string>

#include "engine/object/Component.h"
#include "game/core/Prelude.h"

namespace game {

class VisibilityToggle : public MonoBehaviour {
    ENGINE_COMPONENT(VisibilityToggle, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // The object's own active flag: an active object under an inactive parent is not hidden.
    bool IsHidden() const;
    void Hide();
    void Show();
};

class LayerSetter : public MonoBehaviour {
    ENGINE_COMPONENT(LayerSetter, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    static constexpr const char* kSpecialLayerName = "Ignore Raycast";

    bool IsOnDefaultLayer() const;
    void MoveToDefaultLayer();
    void MoveToSpecialLayer();
    // 1 << ((n - 1) mod 32) for the special layer's number n, worked out once per run. So layers
    // 1 and 2 give themselves, layer 5 gives 16, and a missing layer (n = -1) gives 1 << 30.
    static int GetSpecialLayer();
    // Worked out again from the layer names at the next call (tests that rename layers).
    static void ResetSpecialLayer() { SpecialLayer = -1; }

    static int SpecialLayer;
};

// Types that only mark objects for scene data; nothing in the program looks for them.
#define GAME_LAYER_MARKER(Name)                    \
    class Name : public LayerSetter {              \
        ENGINE_COMPONENT(Name, LayerSetter)        \
    };
GAME_LAYER_MARKER(HudLayerMarker)
GAME_LAYER_MARKER(PromptLayerMarker)
GAME_LAYER_MARKER(NoticeLayerMarker)
GAME_LAYER_MARKER(PopupLayerMarker)
GAME_LAYER_MARKER(PauseMenuLayerMarker)
GAME_LAYER_MARKER(LoadingScreenLayerMarker)
GAME_LAYER_MARKER(TouchControlsLayerMarker)
GAME_LAYER_MARKER(SubtitleLayerMarker)
GAME_LAYER_MARKER(InsightLayerMarker)
GAME_LAYER_MARKER(CreditsLayerMarker)
GAME_LAYER_MARKER(TitleLayerMarker)
GAME_LAYER_MARKER(OptionsLayerMarker)
GAME_LAYER_MARKER(DeveloperLayerMarker)
#undef GAME_LAYER_MARKER

class InterfaceRootMarker : public MonoBehaviour {
    ENGINE_COMPONENT(InterfaceRootMarker, MonoBehaviour)
};

}  // namespace game
