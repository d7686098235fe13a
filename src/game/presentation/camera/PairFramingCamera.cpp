#include "game/presentation/camera/PairFramingCamera.h"

#include <algorithm>
#include <limits>

#include "engine/object/Reflection.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"

namespace game {

namespace {

Ref<GameObject> Character(int id) {
    if (!GameManager::get_HasInstance()) return Ref<GameObject>();
    const Ref<GameManager> manager = GameManager::get_Instance();
    return manager ? manager->GetCharacter(id) : Ref<GameObject>();
}

bool Is(const Ref<GameObject>& a, const Ref<GameObject>& b) { return a && b && a == b; }

}  // namespace

void PairFramingCamera::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("FramingEnabled", framingEnabled_);
    r.Field("frameGirl", frameGirl);
    r.Field("frameFox", frameFox);
}

bool PairFramingCamera::TryGetScreenEdgeArgs(const Ref<Component>& /*who*/, ScreenEdgeEventArgs& /*args*/) const {
    return false;
}

void PairFramingCamera::Start() {
    lookPoint_ = transform()->position();
    if (const Ref<Camera> camera = GetComponent<Camera>()) baseFieldOfView_ = camera->fieldOfView();
    if (const Ref<DepthOfFieldEffect> dof = GetComponent<DepthOfFieldEffect>()) {
        // The same readings a shot takes from a placed camera's depth of field.
        baseFocusDistance_ = DepthOfFieldEffect::ScaleUp(dof->smoothness);
        baseDofValueA_ = dof->focalSize;
        baseDofValueB_ = dof->focalZDistance;
    }
}

void PairFramingCamera::Update() {
    if (!framingEnabled_) return;
    // The centre of the box around what is framed.
    Vector3 lo(std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    Vector3 hi = -lo;
    bool any = false;
    auto include = [&](const Ref<GameObject>& target) {
        if (!target) return;
        const Vector3 p = target->transform()->position();
        lo = Vector3(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
        hi = Vector3(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        any = true;
    };
    if (frameGirl) include(Character(GameManager::kGirl));
    if (frameFox) include(Character(GameManager::kFox));
    for (const Ref<GameObject>& target : extraTargets_) include(target);
    if (any) lookPoint_ = (lo + hi) * 0.5f + scriptedLookOffset_;
}

void PairFramingCamera::AddTarget(const Ref<GameObject>& target) {
    if (!target) return;
    if (Is(target, Character(GameManager::kGirl))) frameGirl = true;
    else if (Is(target, Character(GameManager::kFox))) frameFox = true;
    else if (!HasExtraTarget(target)) extraTargets_.push_back(target);
}

void PairFramingCamera::RemoveTarget(const Ref<GameObject>& target) {
    if (!target.IsSet()) return;
    if (Is(target, Character(GameManager::kGirl))) frameGirl = false;
    else if (Is(target, Character(GameManager::kFox))) frameFox = false;
    // Destroyed targets leave with it too.
    std::erase_if(extraTargets_, [&](const Ref<GameObject>& t) { return t.SameHandle(target) || !t; });
}

bool PairFramingCamera::HasExtraTarget(const Ref<GameObject>& target) const {
    return std::any_of(extraTargets_.begin(), extraTargets_.end(),
                       [&](const Ref<GameObject>& t) { return t && t.SameHandle(target); });
}

void PairFramingCamera::DisableHorizontalEdgeLock() {
    horizontalEdgeLock_ = false;
    ReleaseCharacters();
}

void PairFramingCamera::SetVerticalEdgeLock(bool locked) {
    verticalEdgeLock_ = locked;
    if (!locked) ReleaseCharacters();
}

void PairFramingCamera::ReleaseCharacters() {
    EventManager* bus = EventManager::Get();
    if (bus == nullptr || !GameManager::get_HasInstance()) return;
    const Ref<GameManager> manager = GameManager::get_Instance();
    if (!manager) return;
    for (const Ref<GameObject>& character : {manager->GetActiveCharacter(), manager->GetOtherCharacter()}) {
        if (!character) continue;
        ScreenEdgeEventArgs args(character, false, false, Vector2(), Vector2());
        bus->Dispatch(GameEventId(ScreenEdgeEventArgs::kEvent), gameObject(), &args);
    }
}

}  // namespace game
