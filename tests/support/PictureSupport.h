#pragma once
// Textures for tests that read a UI picture.
#include "engine/render/Texture.h"

namespace testsupport {

// 30 x 30, sampled by nearest texel: its 10-pixel corners are red, its edges green and its
// centre blue, so a nine-slice shows at a glance which part went where.
inline engine::Ref<engine::Texture2D> NinePatchTexture() {
    using engine::Color;
    const engine::Ref<engine::Texture2D> t = engine::Object::CreateObject<engine::Texture2D>(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
            t->SetPixel(x, y, edgeX && edgeY ? Color::red : (edgeX || edgeY) ? Color::green : Color::blue);
        }
    t->set_filterMode(engine::FilterMode::Point);
    t->Apply();
    return t;
}

}  // namespace testsupport
