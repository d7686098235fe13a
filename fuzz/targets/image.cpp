// Pictures: the input is decoded as a texture's image (PNG or JPEG), as a picture from outside
// the shipped content is. A picture is refused or read whole, never larger than the pixel cap;
// one that is read writes back to a PNG that reads back to the same pixels.
#include <cstdint>
#include <vector>

#include "engine/object/Object.h"
#include "engine/render/Texture.h"
#include "support/FuzzSupport.h"

using engine::Object;
using engine::Texture2D;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    const std::vector<uint8_t> bytes(data, data + size);
    const engine::Ref<Texture2D> texture = Object::CreateObject<Texture2D>(2, 2);
    if (!texture->LoadImage(bytes)) {
        fuzz::Check(texture->width() == 2 && texture->height() == 2, "a refused picture leaves the texture as it was");
        return 0;
    }
    fuzz::Check(texture->width() > 0 && texture->height() > 0, "a picture read has pixels");
    fuzz::Check(uint64_t(texture->width()) * uint64_t(texture->height()) <= Texture2D::kMaxImagePixels,
                "no picture past the pixel cap");
    if (uint64_t(texture->width()) * uint64_t(texture->height()) <= 1u << 16) {
        const engine::Ref<Texture2D> back = Object::CreateObject<Texture2D>(2, 2);
        fuzz::Check(back->LoadImage(texture->EncodeToPNG()), "a picture read writes a PNG that reads");
        fuzz::Check(back->GetPixels32() == texture->GetPixels32(), "the PNG holds the same pixels");
    }
    return 0;
}
