/*
 * Turns asset files into widget-kit objects. While the program initialises its statics, `loaders`
 * registers one loader per extension with engine::Resources. The JSON kinds go through a FromJson
 * that parses the text, reads members with defaults and throws FormatException on malformed data,
 * while a ttf file only has its path recorded. Relative paths inside a JSON file are resolved
 * against that file's own folder.
 */
#include "kits/widgets/WidgetAssets.h"

#include <algorithm>
#include <filesystem>

#include "engine/io/Files.h"
#include "engine/render/Fonts.h"
#include "engine/scene/Resources.h"

namespace kits::widgets {
namespace {

using engine::FormatException;
using engine::Json;

Json ParseObject(const std::string& text, const std::string& file) {
    // The arguments mean no callback, no exceptions and comments allowed. Bad syntax therefore
    // comes back as a discarded value, which the next line turns into a FormatException naming the
    // file.
    Json j = Json::parse(text, nullptr, false, true);
    if (j.is_discarded() || !j.is_object()) throw FormatException(file + ": not a JSON object");
    return j;
}

template <class T>
T Member(const Json& j, const char* key, T fallback, const std::string& where) {
    const auto it = j.find(key);
    // An explicit null counts as absent, so both yield the fallback.
    if (it == j.end() || it->is_null()) return fallback;
    try {
        // The JSON library converts between number types, so 1.7 read as an int becomes 1 instead
        // of failing; a string there throws.
        return it->get<T>();
    } catch (const std::exception&) {
        throw FormatException(where + ": '" + key + "' has the wrong type");
    }
}

std::string Beside(const std::string& folder, const std::string& name) {
    // An empty name must stay empty, since callers read it as "no file given"; joined to the
    // folder it would become a non-empty path. Otherwise "a.png" in folder "ui" gives "ui/a.png",
    // and an absolute path passes through unchanged.
    if (name.empty()) return {};
    const std::filesystem::path p(name);
    return p.is_absolute() ? name : (std::filesystem::path(folder) / p).string();
}

// "Demo.atlas" -> "Demo": asset names drop the kind suffix.
std::string AssetName(const std::string& name) { return name.substr(0, name.find('.')); }

std::string FolderOf(const std::string& filePath) { return std::filesystem::path(filePath).parent_path().string(); }

// A kind of asset read from a JSON file by T::FromJson, named after the file.
template <class T>
void RegisterJsonLoader(const char* extension) {
    // The lambda captures nothing: the asset type is fixed by T, and everything else arrives in
    // `src`. An exception from FromJson passes straight through to whoever runs the loader.
    engine::Resources::RegisterLoader(
        extension,
        [](const engine::AssetSource& src) {
            Ref<T> asset = T::FromJson(engine::File::ReadAllText(src.filePath), src.filePath, FolderOf(src.filePath));
            asset->set_name(AssetName(src.name));
            return Ref<engine::Object>(asset);
        },
        &T::StaticType());
}

// The constant exists for its initialiser, which performs the registrations once during static
// initialisation, so no explicit setup call is needed.
const bool loaders = [] {
    RegisterJsonLoader<UIAtlas>("atlas.json");
    RegisterJsonLoader<UIFont>("font.json");
    engine::Resources::RegisterLoader(
        "ttf",
        [](const engine::AssetSource& src) {
            // The font file is not opened here; only its path is kept, and FaceChain prefers a
            // path over a name.
            Ref<TrueTypeFont> f = engine::Object::CreateObject<TrueTypeFont>();
            f->file = src.filePath;
            f->set_name(AssetName(src.name));
            return Ref<engine::Object>(f);
        },
        &TrueTypeFont::StaticType());
    return true;
}();

}  // namespace

void UISpriteData::Reflect(engine::Reflector& r) {
    r.Field("name", name);
    r.Field("x", x);
    r.Field("y", y);
    r.Field("width", width);
    r.Field("height", height);
    // The borders are four separate fields here, whereas the atlas JSON gives them as one `border`
    // list.
    r.Field("borderLeft", borderLeft);
    r.Field("borderBottom", borderBottom);
    r.Field("borderRight", borderRight);
    r.Field("borderTop", borderTop);
}

void UIAtlas::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("texture", texture);
    r.Field("sprites", sprites);
}

// Linear search that returns the first match, so a later sprite with a duplicate name is never
// found. The pointer refers to an element of `sprites`, and changing that list can invalidate it;
// an unknown name gives null.
const UISpriteData* UIAtlas::GetSprite(const std::string& spriteName) const {
    for (const UISpriteData& s : sprites)
        if (s.name == spriteName) return &s;
    return nullptr;
}

Ref<UIAtlas> UIAtlas::FromJson(const std::string& text, const std::string& file, const std::string& folder) {
    const Json j = ParseObject(text, file);
    Ref<UIAtlas> atlas = engine::Object::CreateObject<UIAtlas>();
    const std::string png = Member<std::string>(j, "texture", "", file);
    // An atlas may leave out its texture, but one that is named has to load.
    if (!png.empty()) {
        atlas->texture = engine::Texture2D::LoadPNG(Beside(folder, png));
        if (!atlas->texture) throw FormatException(file + ": the texture '" + png + "' does not load");
    }
    if (const auto it = j.find("sprites"); it != j.end()) {
        // Unlike members read through Member, a `sprites` that is present but null is rejected;
        // leaving the key out gives an atlas without sprites.
        if (!it->is_array()) throw FormatException(file + ": 'sprites' is not a list");
        for (const Json& s : *it) {
            if (!s.is_object()) throw FormatException(file + ": a sprite is not an object");
            UISpriteData d;
            // Read first so that errors in the members below can name the sprite.
            d.name = Member<std::string>(s, "name", "", file);
            const std::string where = file + ": sprite '" + d.name + "'";
            d.x = Member<int>(s, "x", 0, where);
            d.y = Member<int>(s, "y", 0, where);
            d.width = Member<int>(s, "width", 0, where);
            d.height = Member<int>(s, "height", 0, where);
            const std::vector<int> border = Member<std::vector<int>>(s, "border", {}, where);
            if (!border.empty()) {
                // The size test short-circuits before the minimum is taken. A border of [4, 2, 6,
                // 3] means left 4, bottom 2, right 6, top 3; a missing or empty list leaves the
                // borders at their defaults.
                if (border.size() != 4 || *std::min_element(border.begin(), border.end()) < 0)
                    throw FormatException(where + ": 'border' is four pixel counts from 0 (left, bottom, right, top)");
                d.borderLeft = border[0];
                d.borderBottom = border[1];
                d.borderRight = border[2];
                d.borderTop = border[3];
            }
            if (d.name.empty()) throw FormatException(file + ": a sprite has no name");
            atlas->sprites.push_back(d);
        }
    }
    return atlas;
}

const engine::FontChain& WidgetFont::FaceChain(const std::string& file, const std::string& name, bool bold, bool italic) {
    // A font file wins over the name, which is used only when `file` is empty.
    return engine::FontChain::Get(!file.empty() ? file : name, bold, italic);
}

void WidgetFont::Reflect(engine::Reflector& r) {
    Super::Reflect(r);
    r.Field("size", size);
    r.Field("advance", advance);
    r.Field("lineSpacing", lineSpacing);
    r.Field("bold", bold);
    r.Field("file", file);
}

Ref<UIFont> UIFont::FromJson(const std::string& text, const std::string& file, const std::string& folder) {
    const Json j = ParseObject(text, file);
    Ref<UIFont> font = engine::Object::CreateObject<UIFont>();
    font->size = Member<int>(j, "size", 16, file);
    font->advance = Member<float>(j, "advance", 0.6f, file);
    font->lineSpacing = Member<float>(j, "lineSpacing", 0.0f, file);
    font->bold = Member<bool>(j, "bold", false, file);
    font->file = Beside(folder, Member<std::string>(j, "file", "", file));
    // Checked after the defaults are applied, so a file that omits both members passes with 16 and
    // 0.6, while an explicit 0 or negative value is refused.
    if (font->size <= 0 || font->advance <= 0) throw FormatException(file + ": 'size' and 'advance' must be above 0");
    return font;
}

}  // namespace kits::widgets
