#include "game/presentation/camera/RegisteredTargetPoint.h"

#include "engine/object/Reflection.h"
#include "engine/render/Gizmos.h"
#include "game/core/GameRoot.h"
#include "game/presentation/camera/TargetPointRegistry.h"

namespace game {

void RegisteredTargetPoint::Reflect(Reflector& r) {
    TargetPoint::Reflect(r);
    r.Field("FrameWidth", FrameWidth);
    r.Field("FollowFactor", FollowFactor);
    r.Field("RequireStateA", RequireStateA);
    r.Field("RequireNotStateA", RequireNotStateA);
    r.Field("RequireBlocked", RequireBlocked);
    r.Field("RequireNotBlocked", RequireNotBlocked);
    r.Field("RequireH17WithFlag", RequireH17WithFlag);
    r.Field("RequireH17WithoutFlag", RequireH17WithoutFlag);
    r.Field("GirlOnlyStrict", GirlOnlyStrict);
    r.Field("GirlOnlyOther", GirlOnlyOther);
    r.Field("SuppressScreenEdges", SuppressScreenEdges);
    r.Field("AttractX", AttractX);
    r.Field("AttractY", AttractY);
}

void RegisteredTargetPoint::OnEnable() {
    // Without a game root there is no registry (and a lookup would make a root).
    registry_ = GameRoot::Find<TargetPointRegistry>();
    if (registry_ != nullptr) registry_->Register(Ref<RegisteredTargetPoint>(this));
}

void RegisteredTargetPoint::OnDisable() {
    // The root may have gone first (a level torn down); its registry went with it.
    if (registry_ != nullptr && GameRoot::Find<TargetPointRegistry>() == registry_)
        registry_->Unregister(Ref<RegisteredTargetPoint>(this));
    registry_ = nullptr;
}

void RegisteredTargetPoint::OnDrawGizmos() {
    DrawGizmos();
    Gizmos::set_color(Color(1.0f, 1.0f, 0.0f, 1.0f));
    Gizmos::DrawWireSphere(transform()->position(), 0.1f);
}

}  // namespace game
