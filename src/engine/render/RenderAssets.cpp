// Picture assets: PNG and JPEG textures, and materials in `*.mat.json` files (docs/CONTENT.md):
// a shader by name, its colour, main texture with scale and offset, queue, floats, colours and
// keywords. A texture named by a material is a path under assets/ that must stay inside it.
#include <nlohmann/json.hpp>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"

namespace engine {

namespace {

// Turns a null result from LoadPNG into an exception that names the asset path, so the caller gets
// a named texture or an error, not an empty reference.
Ref<Object> LoadTexture(const AssetSource& src) {
    Ref<Texture2D> t = Texture2D::LoadPNG(src.filePath);
    if (!t) throw FormatException(src.assetPath + ": not a PNG or JPEG image");
    t->set_name(src.name);
    return Ref<Object>(t);
}

// Works in two stages. Parsing, the object check and the shader lookup come first and can fail
// with no material to undo; then the material is created and the remaining keys are applied one by
// one, and a failure there destroys it before the exception goes on.
Ref<Object> LoadMaterial(const AssetSource& src) {
    const std::string where = src.assetPath + ".mat.json";
    Json j;
    try {
        // The last two arguments make the parser throw on bad syntax and skip comments in the
        // file; the null stands for no callback.
        j = Json::parse(File::ReadAllText(src.filePath), nullptr, true, true);
    } catch (const std::exception& e) {
        throw FormatException(where + ": " + e.what());
    }
    if (!j.is_object()) throw FormatException(where + ": a material file holds one JSON object");
    // A missing key gives an empty string and a value of another type throws, so callers can't
    // tell an absent key from an empty text.
    const auto text = [&](const char* key) {
        const auto it = j.find(key);
        if (it == j.end()) return std::string();
        if (!it->is_string()) throw FormatException(where + ": " + key + " is not a text");
        return it->get<std::string>();
    };
    const std::string shaderName = text("shader");
    // A file without a shader, such as one holding only a color, gets Diffuse; a name that isn't
    // found is an error and doesn't fall back.
    const Ref<Shader> shader = Shader::Find(shaderName.empty() ? "Diffuse" : shaderName);
    if (!shader) throw FormatException(where + ": no shader '" + shaderName + "'");
    Ref<Material> m = Object::CreateObject<Material>(shader);
    m->set_name(src.name);
    LoadContext ctx;
    ctx.where = where;
    try {
        for (const auto& [key, value] : j.items()) {
            // Keys starting with // or _ are passed over; rfind with position 0 is a prefix test.
            // This holds for the top level only: _Gloss there is ignored, while _Gloss inside
            // floats is set on the material.
            if (key.rfind("//", 0) == 0 || key.rfind('_', 0) == 0 || key == "shader") continue;
            if (key == "color") {
                Color c;
                FieldTraits<Color>::Load(c, value, ctx);
                m->set_color(c);
            } else if (key == "mainTexture") {
                const std::string path = text("mainTexture");
                // This test has to come before the path is joined and opened, since afterwards the
                // file would already have been read.
                if (!Resources::IsContainedName(path)) throw FormatException(where + ": texture '" + path + "' leaves the assets folder");
                Ref<Texture2D> t = Texture2D::LoadPNG(Path::Combine(Application::dataPath(), path));
                if (!t) throw FormatException(where + ": texture '" + path + "' can't be read");
                m->set_mainTexture(t);
            } else if (key == "filterMode") {
                const std::string mode = text("filterMode");
                if (mode != "Point" && mode != "Bilinear") throw FormatException(where + ": filterMode is Point or Bilinear");
                if (Texture* t = m->mainTexture().get()) t->set_filterMode(mode == "Point" ? FilterMode::Point : FilterMode::Bilinear);
            } else if (key == "mainTextureScale" || key == "mainTextureOffset") {
                Vector2 v;
                FieldTraits<Vector2>::Load(v, value, ctx);
                if (key == "mainTextureScale") m->set_mainTextureScale(v);
                else m->set_mainTextureOffset(v);
            } else if (key == "renderQueue") {
                // The test is on the JSON type: 3000 passes, while 3000.0 and a quoted 3000 are
                // refused.
                if (!value.is_number_integer()) throw FormatException(where + ": renderQueue is a whole number");
                m->set_renderQueue(value.get<int>());
            } else if (key == "floats" && value.is_object()) {
                for (const auto& [name, f] : value.items()) {
                    if (!f.is_number()) throw FormatException(where + ": floats." + name + " is not a number");
                    m->SetFloat(name, f.get<float>());
                }
            } else if (key == "colors" && value.is_object()) {
                for (const auto& [name, c] : value.items()) {
                    Color colour;
                    FieldTraits<Color>::Load(colour, c, ctx);
                    m->SetColor(name, colour);
                }
            } else if (key == "keywords" && value.is_array()) {
                for (const Json& k : value)
                    if (k.is_string()) m->EnableKeyword(k.get<std::string>());
            } else {
                // Floats, colors and keywords whose value has the wrong shape also end here,
                // because their branches test the shape along with the name.
                throw FormatException(where + ": a material has no '" + key + "'");
            }
        }
    } catch (...) {
        // The texture loaded along with it goes too: nothing half-made stays.
        if (Ref<Texture> t = m->mainTexture()) Object::DestroyImmediate(t);
        // The material goes after its texture, which is reached through it.
        Object::DestroyImmediate(m);
        throw;
    }
    return Ref<Object>(m);
}

// Initialising this constant registers the loaders. The three image extensions share one function,
// and each entry carries the type its loader yields.
const bool kLoaders = [] {
    Resources::RegisterLoader("png", LoadTexture, &Texture2D::StaticType());
    Resources::RegisterLoader("jpg", LoadTexture, &Texture2D::StaticType());
    Resources::RegisterLoader("jpeg", LoadTexture, &Texture2D::StaticType());
    Resources::RegisterLoader("mat.json", LoadMaterial, &Material::StaticType());
    return true;
}();

}  // namespace

}  // namespace engine
