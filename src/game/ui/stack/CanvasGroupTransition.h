#pragma once
// The fades of the screen-space pages: one alpha moved towards a target over a fixed time on
// real time (so they run while the game is paused), with a callback when the target is reached.
// At most one fade runs per component: a new Play stops the old one, whose callback is lost.
#include "engine/object/Component.h"
#include "engine/object/Coroutine.h"
#include "engine/ui/Canvas.h"
#include "game/core/Callbacks.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// The fade itself, over whichever alpha a subclass reads and writes.
class AlphaTransition : public MonoBehaviour {
    ENGINE_COMPONENT(AlphaTransition, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Stops a running fade, then fades from the current alpha to the target. The first step
    // runs at once: a duration already over sets the target and calls back now.
    void Play(ActionHandler onComplete, float targetAlpha);
    // Ends the fade where it is, without its callback.
    void Stop();
    float Alpha() const { return ReadAlpha(); }
    bool IsFading() const { return timer.IsRunning(); }

    float duration = 1.0f;
    RealtimeGameTimer timer;

protected:
    virtual float ReadAlpha() const { return 0.0f; }
    virtual void WriteAlpha(float) {}

private:
    Coroutine Fade(ActionHandler onComplete, float targetAlpha);
};

// Fades a canvas group (the one on the same object, found at wake).
class CanvasGroupTransition : public AlphaTransition {
    ENGINE_COMPONENT(CanvasGroupTransition, AlphaTransition)
public:
    void Reflect(Reflector& r) override;
    Ref<CanvasGroup> canvasGroup;

protected:
    void Awake() override;
    float ReadAlpha() const override;
    void WriteAlpha(float alpha) override;
};

// Fades the alpha of a graphic's canvas renderer colour, keeping its red, green and blue.
class GraphicColorTransition : public AlphaTransition {
    ENGINE_COMPONENT(GraphicColorTransition, AlphaTransition)
public:
    void Reflect(Reflector& r) override;
    Ref<CanvasRenderer> canvasRenderer;

protected:
    void Awake() override;
    float ReadAlpha() const override;
    void WriteAlpha(float alpha) override;
};

}  // namespace game
