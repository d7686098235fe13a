/*
 * Turns an event into a named message with one argument, and works out how often playback has
 * passed the event's time. CountCrossings tells how many times to fire; SendEvent then builds the
 * argument and delivers it.
 */
#include "engine/animation/AnimationEvent.h"

#include <cmath>

#include "engine/object/GameObject.h"

namespace engine {

std::any AnimationEvent::Argument() const {
    switch (parameter) {
        case AnimationEventParameter::Float: return floatParameter;
        case AnimationEventParameter::Int: return intParameter;
        case AnimationEventParameter::String: return stringParameter;
        case AnimationEventParameter::Object: {
            if (objectReferenceParameter.IsSet() || objectName.empty()) return objectReferenceParameter;
            return Ref<Object>(GameObject::Find(objectName));
        }
        case AnimationEventParameter::None: break;
    }
    return {};
}

namespace animation {

void SendEvent(GameObject& target, const AnimationEvent& e) {
    if (e.functionName.empty()) return;
    target.SendMessage(e.functionName, e.Argument(), e.messageOptions);
}

// Counts points in the span after `from` up to and including `to`, so the next step does not count
// the same one again; backward motion counts none. From 0.8 to 2.3 with point 0.5 and period 1,
// 1.5 counts and 2.5 ends the loop.
int CountCrossings(float from, float to, float point, bool loop, float period, bool includeStart) {
    if (!(to > from) && !(includeStart && to == from)) return 0;
    auto passes = [&](float p) { return (p > from || (includeStart && p == from)) && p <= to; };
    if (!loop || period <= 0.0f) return passes(point) ? 1 : 0;
    // Points point + k * period; a long step over many loops is capped so a bad value cannot stall.
    float first = std::ceil((from - point) / period);
    int count = 0;
    for (float k = std::max(first - 1.0f, 0.0f); count < 64; k += 1.0f) {
        float p = point + k * period;
        if (p > to) break;
        if (passes(p)) ++count;
    }
    return count;
}

}  // namespace animation
}  // namespace engine
