#pragma once
// A drawn body of a few parts (meshes under a character) posed by its animator's state: each
// pose names the states it shows (and may ask a float parameter to be above a value, so that a
// walk differs from a stand in one blended state), the parts it places and how far each swings
// with the state's normalised time. Posing happens when a picture is drawn (SideView poses every
// body first), so a headless frame pays nothing for it; the parts carry no colliders, so moving
// them changes nothing the game sees.
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Transform.h"

namespace engine {

class Animator;

class BodyPose : public MonoBehaviour {
    ENGINE_COMPONENT(BodyPose, MonoBehaviour)
public:
    struct Part {
        Ref<Transform> part;
        Vector3 position;  // local
        Vector3 euler;     // local, degrees
        float swing = 0.0f;  // degrees about local x, back and forth once per state loop
        float phase = 0.0f;  // of the swing, in loops (0.5: the other leg)
        void Reflect(Reflector& r);
    };
    struct Pose {
        std::vector<std::string> states;  // short names; empty: any state
        std::string parameter;            // optional: this float must be above `above`
        float above = 0.0f;
        std::vector<Part> parts;
        void Reflect(Reflector& r);
    };

    BodyPose();
    ~BodyPose() override;
    void Reflect(Reflector& r) override;

    Ref<Animator> animator;  // unset: the animator on this object or above it
    int layer = 0;
    std::vector<Pose> poses;  // the first that matches is shown; none: the parts as loaded

    // The pose that matches the animator now (-1: none).
    int CurrentPose() const;
    // Places the parts for the current pose (the others at rest).
    void Apply();
    // Every enabled body of the loaded scenes.
    static void PoseAll();

private:
    struct Rest {
        Ref<Transform> part;
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Rest> rest_;
    bool restTaken_ = false;
};

}  // namespace engine
