/*
 * Fades an alpha value with one coroutine, leaving its reading and writing to two subclasses, one
 * for a canvas group and one for a renderer's colour. Play stops a running fade first, so the new
 * one starts from the alpha reached so far.
 */
#include "game/ui/stack/CanvasGroupTransition.h"

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"

namespace game {

void AlphaTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("duration", duration);
}

void AlphaTransition::Play(ActionHandler onComplete, float targetAlpha) {
    // A fade cut short here does not call its onComplete.
    Stop();
    StartCoroutine(Fade(std::move(onComplete), targetAlpha));
}

void AlphaTransition::Stop() {
    StopAllCoroutines();
    timer.Stop();
}

Coroutine AlphaTransition::Fade(ActionHandler onComplete, float targetAlpha) {
    timer.Start();
    const float start = ReadAlpha();
    const float delta = targetAlpha - start;
    for (;;) {
        if (timer.HasElapsed(duration)) {
            WriteAlpha(start + delta);
            // Stopped before onComplete, which may call Play again; a later stop could hit the new
            // fade's timer.
            timer.Stop();
            if (onComplete) onComplete();
            co_return;
        }
        // From 0.2 to 1 the delta is 0.8, so a ratio of 0.5 writes 0.6.
        WriteAlpha(start + timer.Ratio(duration) * delta);
        co_await NextFrame{};
    }
}

void CanvasGroupTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("canvasGroup", canvasGroup);
}

void CanvasGroupTransition::Awake() { canvasGroup = GetComponent<CanvasGroup>(); }
float CanvasGroupTransition::ReadAlpha() const { return canvasGroup->alpha(); }
void CanvasGroupTransition::WriteAlpha(float alpha) { canvasGroup->set_alpha(alpha); }

void GraphicColorTransition::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("canvasRenderer", canvasRenderer);
}

void GraphicColorTransition::Awake() { canvasRenderer = GetComponent<CanvasRenderer>(); }
float GraphicColorTransition::ReadAlpha() const { return canvasRenderer->GetColor().a; }
void GraphicColorTransition::WriteAlpha(float alpha) {
    // Read back first so that red, green and blue stay as they are.
    Color c = canvasRenderer->GetColor();
    c.a = alpha;
    canvasRenderer->SetColor(c);
}

}  // namespace game
