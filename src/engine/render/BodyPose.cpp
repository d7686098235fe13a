/*
 * Keeps a registry of living bodies and, when asked, sets each enabled one to the pose its
 * animator calls for. Apply records the parts' rest placement the first time it runs, puts them
 * back to rest, then lays the pose picked by CurrentPose over them. Since every call starts from
 * rest, nothing carries over from the pose shown before.
 */
#include "engine/render/BodyPose.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"

namespace engine {

namespace {
std::vector<BodyPose*>& bodies() {
    static auto* list = new std::vector<BodyPose*>();  // outlives static destruction
    return *list;
}
}  // namespace

void BodyPose::Part::Reflect(Reflector& r) {
    r.Field("part", part);
    r.Field("position", position);
    r.Field("euler", euler);
    r.Field("swing", swing);
    r.Field("phase", phase);
}

void BodyPose::Pose::Reflect(Reflector& r) {
    r.Field("states", states);
    r.Field("parameter", parameter);
    r.Field("above", above);
    r.Field("parts", parts);
}

BodyPose::BodyPose() { bodies().push_back(this); }
BodyPose::~BodyPose() { std::erase(bodies(), this); }

void BodyPose::Reflect(Reflector& r) {
    MonoBehaviour::Reflect(r);
    r.Field("animator", animator);
    r.Field("layer", layer);
    r.Field("poses", poses);
}

// Poses are tried in list order and the first match wins, so a narrower pose has to stand before a
// general one. The comparison with `above` is strict: a parameter equal to it does not match.
int BodyPose::CurrentPose() const {
    Ref<Animator> a = animator ? animator : GetComponentInParent<Animator>();
    if (!a) return -1;
    const AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(layer);
    for (size_t i = 0; i < poses.size(); ++i) {
        const Pose& p = poses[i];
        const bool named = p.states.empty() || std::any_of(p.states.begin(), p.states.end(), [&](const std::string& s) {
                               return state.nameHash == Animator::StringToHash(s);
                           });
        if (!named) continue;
        if (!p.parameter.empty() && !(a->GetFloat(p.parameter) > p.above)) continue;
        return int(i);
    }
    return -1;
}

void BodyPose::Apply() {
    // Rest must be read before the first pose is written, or a posed placement would be kept as
    // rest. A part named by several poses is recorded once.
    if (!restTaken_) {
        restTaken_ = true;
        for (const Pose& p : poses)
            for (const Part& part : p.parts)
                if (part.part && std::none_of(rest_.begin(), rest_.end(), [&](const Rest& r) { return r.part.SameHandle(part.part); }))
                    rest_.push_back({part.part, part.part->localPosition(), part.part->localRotation()});
    }
    for (const Rest& r : rest_)
        if (r.part) {
            r.part->set_localPosition(r.position);
            r.part->set_localRotation(r.rotation);
        }
    const int index = CurrentPose();
    if (index < 0) return;
    Ref<Animator> a = animator ? animator : GetComponentInParent<Animator>();
    const float t = a ? a->GetCurrentAnimatorStateInfo(layer).normalizedTime : 0.0f;
    for (const Part& part : poses[size_t(index)].parts) {
        if (!part.part) continue;
        Vector3 euler = part.euler;
        // With swing 30 and phase 0, time 0.25 adds 30 degrees; phase 0.5 gives -30 at that same
        // moment.
        if (part.swing != 0.0f) euler.x += part.swing * std::sin(2.0f * Mathf::PI * (t + part.phase));
        part.part->set_localPosition(part.position);
        part.part->set_localEulerAngles(euler);
    }
}

void BodyPose::PoseAll() {
    std::vector<Ref<BodyPose>> list;
    for (BodyPose* b : bodies()) list.emplace_back(b);
    for (const Ref<BodyPose>& b : list)
        if (b && b->isActiveAndEnabled()) b->Apply();
}

}  // namespace engine
