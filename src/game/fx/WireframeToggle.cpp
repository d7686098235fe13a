/*
 * Brackets a camera's rendering with a global GL switch, so wireframe does not carry over.
 */
#include "game/fx/WireframeToggle.h"

#include "engine/render/Lighting.h"

namespace game {

void WireframeToggle::OnPreRender() { GL::set_wireframe(true); }
void WireframeToggle::OnPostRender() { GL::set_wireframe(false); }

}  // namespace game
