/*
 * Plays the opening cards in immediate mode, then moves the game manager to its next state. Update
 * and OnGUI share the work through timer and currentSlide: Update ends the background fade and
 * handles skipping, while OnGUI draws and moves from slide to slide. The show ends by itself once
 * the slides have run out and the background timer has stopped, in either order. Start has to run
 * first, since it starts the background timer and the first slide's timer.
 */
#include "game/ui/widgets/IntroSlideshow.h"

#include <algorithm>

#include "engine/gui/GUI.h"
#include "engine/input/Input.h"
#include "engine/io/Device.h"
#include "engine/math/Mathf.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "game/core/GameManager.h"
#include "game/core/ConsoleVariable.h"
#include "game/input/InputController.h"
#include "game/input/InputWrapper.h"
#include "game/ui/widgets/LabelTextSetter.h"

namespace game {

namespace {

// The time of the last key serves as the length of a fade. An empty curve gives 0, so a slide
// without keys has no length of its own.
float LastKeyTime(const AnimationCurve& curve) { return curve.length() > 0 ? curve[curve.length() - 1].time : 0.0f; }

// The show runs only while the game manager is in its first state.
bool ShowRuns() {
    // Without a game manager the answer is false, and then neither Update nor OnGUI does anything.
    const GameManager* game = GameManager::get_ExistingInstance();
    return game != nullptr && game->get_State() == PlayState::NotStarted;
}

void DrawFullScreen(const Ref<Texture>& texture) {
    if (!texture) return;
    GUI::DrawTexture(Rect(0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())), texture);
}

// Keeps the current tint and replaces only its alpha. The GUI colour stays set for later draws, so
// the alpha must be set before each layer that needs its own. A curve that overshoots to 1.2 is
// drawn at 1.
void SetGuiAlpha(float alpha) {
    Color colour = GUI::color();
    colour.a = Mathf::Clamp01(alpha);
    GUI::set_color(colour);
}

}  // namespace

void IntroSlide::Reflect(Reflector& r) {
    r.Field("backgroundTexture", backgroundTexture);
    r.Field("foregroundTexture", foregroundTexture);
    r.Field("fade", fade);
}

void IntroSlideshow::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("background", background);
    r.Field("backgroundFade", backgroundFade);
    r.Field("slides", slides);
    r.Field("skipHintKey", skipHintKey);
    r.Field("currentSlide", currentSlide);
}

void IntroSlideshow::Start() {
    noSkipFirstSlide_ = std::make_unique<ConsoleVariable>(kNoSkipFirstSlideVariable, 0);
    timer.Start();
    // Only the first slide starts here; OnGUI starts each later one when the slide before it ends.
    // With no slides, the background fade alone decides when the show ends.
    if (!slides.empty()) slides.front().timer.Start();
}

bool IntroSlideshow::IsDone() const {
    return currentSlide >= static_cast<int>(slides.size()) && timer.IsStopped();
}

// Submit is asked first, then the controller if there is one, then every key code from 0 to
// kLastSkipKey inclusive. Update calls this only while Skippable() holds, so the scan is not run
// for a locked first slide.
bool IntroSlideshow::SkipPressed() const {
    if (Input::GetButtonDown("Submit")) return true;
    if (const InputController* controller = InputWrapper::GetCurrentController())
        if (controller->GetButtonDown(kSkipButton)) return true;
    for (int code = 0; code <= kLastSkipKey; ++code)
        if (Input::GetKeyDown(KeyCode(code))) return true;
    return false;
}

void IntroSlideshow::Update() {
    if (!ShowRuns()) return;
    if (Skippable() && SkipPressed()) {
        // A skip leaves currentSlide where it was, so IsDone() can still be false here. Finish is
        // therefore called directly, and the return keeps it from running twice in one update.
        timer.Stop();
        Finish();
        return;
    }
    // Stopping the timer is what IsDone() waits for; the end of the curve alone would not finish
    // the show.
    if (timer.IsRunning() && timer.HasElapsedAny(LastKeyTime(backgroundFade))) timer.Stop();
    if (IsDone()) Finish();
}

bool IntroSlideshow::Skippable() const {
    // With the variable at 1, slide 0 cannot be skipped but slide 1 can. Zero, a negative value or
    // a variable not yet created leaves every slide skippable.
    return currentSlide > 0 || !noSkipFirstSlide_ || noSkipFirstSlide_->get_IntValue() <= 0;
}

void IntroSlideshow::DrawSkipHint(float alpha) const {
    if (skipHintKey.empty() || !Skippable() || alpha <= 0.0f) return;
    GUIStyle style = GUI::skin()->label;
    style.alignment = TextAnchor::MiddleCenter;
    style.fontSize = 18;
    style.normal.textColor = Color(0.9f, 0.86f, 0.78f, 1.0f);
    const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    SetGuiAlpha(alpha);
    // The line is centred in a strip 32 high that ends 32 above the screen's foot: on a screen
    // 1080 high it runs from 1016 to 1048.
    GUI::Label(Rect(0.0f, sh - 64.0f, sw, 32.0f), GUIContent(LocalisedText(skipHintKey)), style);
}

void IntroSlideshow::Finish() {
    if (GameManager* game = GameManager::get_ExistingInstance()) game->SetState(PlayState::Intro);
    gameObject()->SetActive(false);
}

void IntroSlideshow::OnGUI() {
    if (!ShowRuns() || IsDone()) return;
    // Two blended passes of the background: alpha a shows as 1 - (1 - a)^2, so the cards behind
    // are covered sooner than the curve alone would.
    const float elapsed = timer.IsStopped() ? LastKeyTime(backgroundFade) : timer.get_Elapsed();
    const float backgroundAlpha = backgroundFade.Evaluate(elapsed);
    SetGuiAlpha(backgroundAlpha);
    // At alpha 0.5 the two passes together cover 0.75 of what lies behind.
    DrawFullScreen(background);
    DrawFullScreen(background);
    DrawSkipHint(backgroundAlpha);
    SetGuiAlpha(backgroundAlpha);
    // The slides may run out before the background fade does. The background then goes on being
    // drawn alone, and this test keeps the index inside the vector.
    if (currentSlide >= static_cast<int>(slides.size())) return;
    IntroSlide& slide = slides[static_cast<size_t>(currentSlide)];
    // An ended slide is not drawn again. One call moves on by at most one slide, and the next is
    // first drawn in a later call, with its timer started here so that its curve begins at its own
    // start.
    if (slide.timer.HasElapsedAny(LastKeyTime(slide.fade))) {
        ++currentSlide;
        if (currentSlide < static_cast<int>(slides.size())) slides[static_cast<size_t>(currentSlide)].timer.Start();
        return;
    }
    SetGuiAlpha(slide.fade.Evaluate(slide.timer.get_Elapsed()));
    DrawFullScreen(slide.backgroundTexture);
    if (slide.foregroundTexture) {
        const float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
        GUI::DrawTexture(FittedRect(static_cast<float>(slide.foregroundTexture->width()),
                                    static_cast<float>(slide.foregroundTexture->height()), sw, sh, kFitScale),
                         slide.foregroundTexture);
    }
}

// On a 1920 by 1080 screen at scale 0.5, a 1920 by 540 texture has r = 1 and k = 0.5, so it is
// drawn 960 by 270 at (480, 405). A 400 by 200 texture has r of about 0.21, below the scale, and
// keeps its size: nothing is ever enlarged.
Rect IntroSlideshow::FittedRect(float width, float height, float screenWidth, float screenHeight, float scale) {
    const float r = std::max(width / screenWidth, height / screenHeight);
    const float k = scale < r ? scale / r : 1.0f;
    const float w = k * width, h = k * height;
    return Rect((screenWidth - w) * 0.5f, (screenHeight - h) * 0.5f, w, h);
}

}  // namespace game
