#pragma once
// The full-screen images shown when the game starts (logo and title cards), drawn with the
// immediate-mode GUI over everything else while the game manager is in its first state. Each
// slide fades along its own curve over a background that fades along the show's curve; a key or
// the submit button skips the rest, as a line at the foot of the screen says while a skip is
// allowed. The end moves the game manager on to the title (state 2)
// and switches the show off.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Geometry.h"
#include "engine/object/Component.h"
#include "engine/render/Texture.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/InputAction.h"

namespace game {

struct IntroSlide {
    Ref<Texture> backgroundTexture;  // full screen
    Ref<Texture> foregroundTexture;  // centred, fitted to half the screen
    AnimationCurve fade;             // alpha over the slide's time; its last key ends the slide
    GameTimer timer;

    void Reflect(Reflector& r);
};

class IntroSlideshow : public MonoBehaviour {
    ENGINE_COMPONENT(IntroSlideshow, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // A positive value forbids skipping the first slide (a developer checking the logo card).
    static constexpr const char* kNoSkipFirstSlideVariable = "intro_noskipfirstslide";
    static constexpr float kFitScale = 0.5f;
    static constexpr int kLastSkipKey = 428;
    static constexpr InputAction kSkipButton = InputAction::Jump;

    bool IsDone() const;
    // Where a texture of that size is drawn when fitted to `scale` of the screen: a texture
    // larger than that in either direction shrinks until its larger side covers it.
    static Rect FittedRect(float width, float height, float screenWidth, float screenHeight, float scale);

    Ref<Texture> background;
    AnimationCurve backgroundFade;
    std::vector<IntroSlide> slides;
    // The localisation key of the line that says a key skips the show; empty shows none.
    std::string skipHintKey;
    GameTimer timer;
    int currentSlide = 0;

protected:
    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    bool SkipPressed() const;
    bool Skippable() const;
    void DrawSkipHint(float alpha) const;
    void Finish();

    // Declared once: a developer-only declaration resets the value in restricted mode.
    std::unique_ptr<ConsoleVariable> noSkipFirstSlide_;
};

}  // namespace game
