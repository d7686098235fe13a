#pragma once
// The classic easing curves: elapsed time t over duration d to an eased progress, 0 at
// t = 0 and 1 at t = d (ElasticIn starts a hair below 0). Nothing is clamped: times outside
// [0, d] extrapolate, and only Linear guards d = 0.
#include "game/core/Prelude.h"

namespace game {

class Easing {
public:
    static float Linear(float t, float d);
    static float ExpoIn(float t, float d);
    static float ExpoOut(float t, float d);
    static float ExpoInOut(float t, float d);
    static float CubicIn(float t, float d);
    static float CubicOut(float t, float d);
    static float CubicInOut(float t, float d);
    static float QuadIn(float t, float d);
    static float QuadOut(float t, float d);
    static float QuadInOut(float t, float d);
    static float SineIn(float t, float d);
    static float SineOut(float t, float d);
    // Fast at both ends, slow in the middle: a sine ease-out, then a sine ease-in.
    static float SineOutIn(float t, float d);
    static float BackIn(float t, float d);   // dips to about -0.1 first
    static float BackOut(float t, float d);  // overshoots 1
    static float BackInOut(float t, float d);
    static float BounceIn(float t, float d);
    static float BounceOut(float t, float d);
    static float BounceInOut(float t, float d);
    static float ElasticIn(float t, float d);
    static float ElasticOut(float t, float d);
    static float ElasticInOut(float t, float d);
};

}  // namespace game
