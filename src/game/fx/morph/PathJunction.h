#pragma once
// A junction on a trigger volume that re-routes Bezier path links while a watched character
// stays inside: each link takes the path of the way the character faces (left or right), or,
// in the frame the player presses up or down, the up or down path; a link whose left and right
// paths are one path takes it whatever the facing. An entry may watch a fixed object instead
// of a character (CharacterKind 4).
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/Prelude.h"

namespace game {

class BezierPath;
class BezierPathLink;

struct PathJunctionLink {
    void Reflect(Reflector& r) {
        r.Field("Target", Target);
        r.Field("PathLeft", PathLeft);
        r.Field("PathRight", PathRight);
        r.Field("PathUp", PathUp);
        r.Field("PathDown", PathDown);
    }
    Ref<BezierPathLink> Target;
    Ref<BezierPath> PathLeft;
    Ref<BezierPath> PathRight;
    Ref<BezierPath> PathUp;
    Ref<BezierPath> PathDown;
};

struct PathJunctionEntry {
    // The entry that watches FixedObject instead of a character.
    static constexpr int kFixedObject = 4;
    void Reflect(Reflector& r) {
        r.Field("CharacterKind", CharacterKind);
        r.Field("FixedObject", FixedObject);
        r.Field("Links", Links);
    }
    int CharacterKind = 0;
    Ref<Transform> FixedObject;
    std::vector<PathJunctionLink> Links;
    // The watched transform, found on demand and then kept.
    Ref<Transform> Resolved;
};

class PathJunction : public MonoBehaviour {
    ENGINE_COMPONENT(PathJunction, MonoBehaviour)
public:
    // Up is the vertical axis' positive keys; the input settings have no button for down, so
    // down (and up on pads) is the step of the vertical virtual input.
    static constexpr const char* kUpButton = "Vertical";

    PathJunction() = default;
    void Reflect(Reflector& r) override;

    // Every link of the entries that watch the collider's transform takes its path.
    void OnTriggerStay(Ref<Collider> other) override;

    std::vector<PathJunctionEntry> Entries;
    bool UpRequested = false;
    bool DownRequested = false;

protected:
    void FixedUpdate() override;
    void Update() override;

private:
    void ResolveEntries();

    bool physicsStepSinceUpdate_ = false;
};

}  // namespace game
