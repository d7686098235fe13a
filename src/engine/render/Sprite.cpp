/*
 * Builds sprites from arguments or from JSON text, and turns their pixel rectangle into
 * world-space bounds. A loader registered during static initialisation reads an asset's text,
 * hands it to `FromJson` and names the result. `FromJson` reports bad input as a FormatException,
 * first destroying the half-built sprite if there is one.
 */
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Resources.h"

namespace engine {

void Sprite::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("m_Texture", texture_);
    r.Field("m_Rect", rect_);
    r.Field("m_Pivot", pivot_);
    r.Field("m_Border", border_);
    r.Field("m_PixelsToUnits", pixelsPerUnit_);
}

Ref<Sprite> Sprite::Create(const Ref<Texture2D>& texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit,
                           const Vector4& border) {
    Ref<Sprite> s = Object::CreateObject<Sprite>();
    s->texture_ = texture;
    s->rect_ = rect;
    s->pivot_ = pivot;
    // Zero, negative and NaN scales all fail this test and become 100, so `bounds` has a usable
    // divisor.
    s->pixelsPerUnit_ = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    s->border_ = border;
    return s;
}

Bounds Sprite::bounds() const {
    const Vector2 size = rect_.size() / pixelsPerUnit_;
    // The offset runs from the pivot to the rect's middle: 64 x 32 pixels at 100 per unit with
    // pivot (0, 0) gives size (0.64, 0.32) and centre (0.32, 0.16); a middle pivot gives zero.
    const Vector2 centre = (Vector2(0.5f, 0.5f) - pivot_) * size;
    return Bounds(Vector3(centre), Vector3(size));
}

Ref<Sprite> Sprite::FromJson(const std::string& text, const std::string& file) {
    Json j;
    try {
        // The last two arguments make bad syntax throw and let the file hold comments.
        j = Json::parse(text, nullptr, true, true);
    } catch (const std::exception& e) {
        throw FormatException(file + ": " + e.what());
    }
    if (!j.is_object()) throw FormatException(file + ": a sprite file holds one JSON object");
    Ref<Sprite> s = Object::CreateObject<Sprite>();
    LoadContext ctx;
    ctx.where = file;
    try {
        if (j.contains("texture") && j["texture"].is_string()) {
            const std::string path = Path::Combine(Application::dataPath(), j["texture"].get<std::string>());
            s->texture_ = Texture2D::LoadPNG(path);
            if (!s->texture_) throw FormatException(file + ": texture '" + j["texture"].get<std::string>() + "' can't be read");
            // Set before the "rect" key is read, so that an explicit rect replaces this default.
            s->rect_ = Rect(0, 0, float(s->texture_->width()), float(s->texture_->height()));
        }
        if (j.contains("rect")) FieldTraits<Rect>::Load(s->rect_, j["rect"], ctx);
        if (j.contains("pivot")) FieldTraits<Vector2>::Load(s->pivot_, j["pivot"], ctx);
        if (j.contains("border")) FieldTraits<Vector4>::Load(s->border_, j["border"], ctx);
        if (j.contains("pixelsPerUnit")) FieldTraits<float>::Load(s->pixelsPerUnit_, j["pixelsPerUnit"], ctx);
    } catch (const FormatException&) {
        Object::DestroyImmediate(Ref<Object>(s));
        throw;
    } catch (const std::exception& e) {
        Object::DestroyImmediate(Ref<Object>(s));
        // Other errors are wrapped so that callers meet a single exception type.
        throw FormatException(file + ": " + e.what());
    }
    if (s->pixelsPerUnit_ <= 0.0f) s->pixelsPerUnit_ = 100.0f;
    return s;
}

namespace {
const bool spriteLoaderRegistered = [] {
    Resources::RegisterLoader(
        "sprite.json",
        [](const AssetSource& src) {
            Ref<Sprite> s = Sprite::FromJson(File::ReadAllText(src.filePath), src.assetPath + ".sprite.json");
            s->set_name(src.name);
            return Ref<Object>(s);
        },
        &Sprite::StaticType());
    return true;
}();
}  // namespace

}  // namespace engine
