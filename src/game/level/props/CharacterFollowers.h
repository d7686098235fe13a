#pragma once
// Level objects that move with respect to a playable character: CharacterWatcher follows a
// target or a character at its starting offset and turns toward the character within a
// downward cone; PrefabFollowerSet makes copies of prefabs and keeps each at an anchor;
// FacingBillboard turns an object to face back along the active avatar's view.
#include <string>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/object/Component.h"
#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "game/core/CharacterId.h"
#include "game/core/Prelude.h"

namespace game {

class CharacterWatcher : public MonoBehaviour {
    ENGINE_COMPONENT(CharacterWatcher, MonoBehaviour)
public:
    static constexpr int kFollowKind = 0;
    static constexpr int kFollowAvatar = 1;

    CharacterWatcher();
    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    // Turns toward p (in the x-y plane) within the cone, by the turn curve.
    void TurnToward(const Vector3& p);
    // The per-frame interpolation factor toward p without turning (0 outside the cone).
    float TurnFactor(const Vector3& p) const;

    Ref<Component> target;
    int mode = kFollowKind;
    int characterKind = CharacterId::Girl;
    bool freezeX = false, freezeY = false, freezeZ = false;
    bool follow = true;
    bool look = false;
    float coneAngle = 25.0f;
    AnimationCurve turnCurve;
    bool rollOnly = false;
    float rollRate = 2.0f;
    Vector3 offset;
    Vector3 startPosition;
    Quaternion startRotation;
    float coneCosine = 0.0f;
    float turnSpeed = 50.0f;

private:
    void MoveTo(const Vector3& p);
    bool LookRotationToward(const Vector3& p, Quaternion& q, float& factor) const;
};

// A prefab to copy, the anchor its copy stays at and the offset from it.
struct PrefabFollowerEntry {
    void Reflect(Reflector& r);
    Ref<GameObject> get_Instance() const { return instance; }
    void set_Instance(const Ref<GameObject>& go) { instance = go; }

    Ref<GameObject> prefab;
    Ref<Transform> anchor;
    Vector3 offset;
    int modeA = 1;
    int modeB = 1;
    Ref<GameObject> instance;
};

class PrefabFollowerSet : public MonoBehaviour {
    ENGINE_COMPONENT(PrefabFollowerSet, MonoBehaviour)
public:
    static constexpr const char* kHolderSuffix = " Followers";

    void Reflect(Reflector& r) override;
    void Start() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    std::vector<PrefabFollowerEntry> entries;
    bool copyRotation = true;
    Ref<Transform> holder;
};

class FacingBillboard : public MonoBehaviour {
    ENGINE_COMPONENT(FacingBillboard, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;
    void Update() override;

    bool useAvatar = true;
    Ref<Component> reference;
};

}  // namespace game
