#pragma once
// A full-screen transition of the widget kit: a textured widget with the transition's
// material, tweens on its object played forward when the screen comes in and backward when it
// leaves, a title and a subtitle, and a skip hint that shows while the player presses a skip
// button. Everything is timed on real time, so it runs while the game is paused.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/input/InputAction.h"
#include "game/presentation/cinematics/SubtitleScreen.h"
#include "kits/widgets/UILabel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"

namespace game {

class NguiScreenTransition : public SubtitleScreen {
    ENGINE_COMPONENT(NguiScreenTransition, SubtitleScreen)
public:
    // The title and subtitle keys and what goes before their texts.
    static constexpr const char* kTitleKey = "TRANSITION_TITLE";
    static constexpr const char* kSubtitleKey = "TRANSITION_SUBTITLE";
    static constexpr const char* kTitlePrefix = "";
    static constexpr const char* kSubtitlePrefix = "";
    // The input configuration's button that skips, besides the controller's buttons 11, 10, 1.
    static constexpr const char* kSkipButton = "Cancel";

    void Reflect(Reflector& r) override;

    // Plays the object's tweens backward (their finished callbacks, which belong to the way in,
    // are dropped first), the extra tween and the skip hint's tween too, and gives the screen
    // widget its transition texture again.
    void PlayOut() override;
    // Plays the skip hint object's tween forward, when there is one.
    void ShowSkipHint();
    Ref<Material> ScreenMaterial() const;

    Ref<Texture> transitionTexture;
    Ref<Material> transitionMaterial;
    Ref<kits::widgets::UITexture> screenTexture;
    Ref<GameObject> skipHintObject;
    Ref<kits::widgets::UITweener> extraTween;
    float clearDelay = 2.0f;
    RealtimeGameTimer clearTimer;
    float hintDuration = 3.0f;
    RealtimeGameTimer hintTimer;
    Ref<kits::widgets::UITweener> hintTween;
    Ref<kits::widgets::UILabel> titleLabel;
    Ref<kits::widgets::UILabel> subtitleLabel;

    // Whether the current controller reports the button down this frame; the input wrapper's
    // current controller unless a test replaces it.
    static std::function<bool(InputAction)> controllerButtonDown;

protected:
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    bool SkipPressed() const;
};

}  // namespace game
