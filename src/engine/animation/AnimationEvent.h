#pragma once
// Animation events: a method name and one parameter, raised by name on the animated object
// when playback passes the event's time.
#include <any>
#include <string>

#include "engine/object/Component.h"

namespace engine {

class GameObject;

// Which of the event's parameters the receiving method gets.
enum class AnimationEventParameter { None = 0, Float = 1, Int = 2, String = 3, Object = 4 };

struct AnimationEvent {
    std::string functionName;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
    Ref<Object> objectReferenceParameter;
    // An object named in a file: found by name in the loaded scenes when the event fires.
    std::string objectName;
    float time = 0.0f;  // seconds for clips, normalised time for animator states
    AnimationEventParameter parameter = AnimationEventParameter::None;
    SendMessageOptions messageOptions = SendMessageOptions::DontRequireReceiver;

    // The parameter handed to the method; empty for none.
    std::any Argument() const;
};

namespace animation {
// Sends the event to the components of `target` that registered its function in Reflect.
void SendEvent(GameObject& target, const AnimationEvent& e);

// How many times playback moving from `from` to `to` passes `point` (times in one unit:
// normalised time or seconds). A looping motion passes point + k * period for every k;
// a fresh start counts a point sitting exactly at `from`.
int CountCrossings(float from, float to, float point, bool loop, float period, bool includeStart);
}  // namespace animation

}  // namespace engine
