// Animator controllers and animation clips load through Resources and scene asset references.
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {
const bool animationLoadersRegistered = [] {
    Resources::RegisterLoader(
        "controller.json",
        [](const AssetSource& src) { return Ref<Object>(AnimatorController::LoadFromFile(src.filePath)); },
        &AnimatorController::StaticType());
    Resources::RegisterLoader(
        "anim.json", [](const AssetSource& src) { return Ref<Object>(AnimationClip::LoadFromFile(src.filePath)); },
        &AnimationClip::StaticType());
    return true;
}();
}  // namespace
}  // namespace engine
