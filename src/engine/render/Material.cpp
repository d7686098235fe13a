/*
 * Turns JSON shader descriptions into Shader objects and stores the property values that materials
 * set over them. Shader::Find loads the table on first use, builds a shader through FromJson and
 * caches it by name. Property names become integer ids that stay valid for the whole run, and a
 * Material keys its values and textures by those ids. Reading a value tries the material first,
 * then the shader's declared default, then zero. Global values and keywords are kept apart, and
 * the material getters here do not look at them. The tables are function-local statics used
 * without locks.
 */
#include "engine/render/Material.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/render/Texture.h"

namespace engine {

namespace {

// Used when the shader table is missing, so that the usual built-in names still resolve.
const char* const kBuiltinShaders = R"({
  "Diffuse": {"queue": 2000, "tags": {"RenderType": "Opaque"},
              "properties": {"_Color": ["Color", [1, 1, 1, 1]], "_MainTex": ["Texture"]}},
  "Unlit/Texture": {"queue": 2000, "properties": {"_MainTex": ["Texture"]}},
  "Unlit/Color": {"queue": 2000, "properties": {"_Color": ["Color", [1, 1, 1, 1]]}},
  "Particles/Additive": {"queue": 3000, "tags": {"RenderType": "Transparent"},
              "properties": {"_TintColor": ["Color", [0.5, 0.5, 0.5, 0.5]], "_MainTex": ["Texture"]}},
  "Hidden/Internal-Colored": {"queue": 2000, "properties": {"_Color": ["Color", [1, 1, 1, 1]]}},
  "Hidden/Vignetting": {"queue": 2000, "properties": {"_MainTex": ["Texture"], "_VignetteTex": ["Texture"],
              "_OverlayTex": ["Texture"], "_Intensity": ["Float", 0.375], "_Blur": ["Float", 0]}},
  "Hidden/SeparableBlur": {"queue": 2000, "properties": {"_MainTex": ["Texture"], "offsets": ["Vector", [0, 0, 0, 0]]}},
  "Hidden/ChromaticAberration": {"queue": 2000, "properties": {"_MainTex": ["Texture"],
              "_ChromaticAberration": ["Float", 0.2], "_AxialAberration": ["Float", 0.5],
              "_BlurDistance": ["Vector", [-2.5, 2.5, 0, 0]], "_Luminance": ["Float", 4]}},
  "Hidden/ColorGrading": {"queue": 2000, "properties": {"_MainTex": ["Texture"], "_RampTex": ["Texture"],
              "_Contrast": ["Float", 1], "_Brightness": ["Float", 0], "_Saturation": ["Float", 1],
              "_Tint": ["Color", [1, 1, 1, 1]]}}
})";

// `entries` is the merged JSON, `made` the shaders built from it so far. `loaded` means that a
// load was tried, not that the file was found.
struct ShaderTable {
    Json entries;
    bool loaded = false;
    std::unordered_map<std::string, Ref<Shader>> made;
};

ShaderTable& table() {
    static ShaderTable t;
    return t;
}

void LoadTable() {
    ShaderTable& t = table();
    // Set before the file is opened, so a missing or broken file is not read again on each Find;
    // only ReloadTable tries again.
    t.loaded = true;
    t.made.clear();
    t.entries = Json::parse(kBuiltinShaders);
    const std::string path = Application::dataPath() + "/shaders.json";
    std::ifstream in(path);
    // A missing file is not an error: the built-in entries are already in place.
    if (!in) return;
    try {
        // Parsed into a separate object, so a syntax error leaves the built-in entries in
        // `t.entries` untouched.
        Json file = Json::parse(in);
        // Caught just below. Without this check the elements of a top-level array would be added
        // under the names "0", "1" and so on.
        if (!file.is_object()) throw std::runtime_error("the top level is not an object");
        // Replaces a whole entry rather than merging it: a file entry "Diffuse" that holds only a
        // queue loses the built-in tags and properties.
        for (auto& [name, entry] : file.items()) t.entries[name] = entry;
    } catch (const std::exception& e) {
        Debug::LogError("Shader table " + path + " is broken (" + e.what() + "); using the built-in shaders");
    }
}

// Case-sensitive; a name that is not listed, "Float" among them, counts as Float.
ShaderPropertyType TypeFromName(const std::string& s) {
    if (s == "Color") return ShaderPropertyType::Color;
    if (s == "Vector") return ShaderPropertyType::Vector;
    if (s == "Range") return ShaderPropertyType::Range;
    if (s == "Texture" || s == "2D" || s == "Cube") return ShaderPropertyType::Texture;
    return ShaderPropertyType::Float;
}

// A number goes into x, so 0.375 gives x = 0.375. An array fills up to four components; a fifth
// element is ignored, and one that is not a number leaves its component at the Vector4 default.
Vector4 VectorFromJson(const Json& j) {
    Vector4 v;
    if (j.is_number()) v.x = j.get<float>();
    if (j.is_array())
        for (size_t i = 0; i < j.size() && i < 4; ++i)
            if (j[i].is_number()) v[int(i)] = j[i].get<float>();
    return v;
}

struct Globals {
    std::set<std::string> keywords;
    std::unordered_map<std::string, Vector4> values;
    int maximumLOD = -1;
};
Globals& globals() {
    static Globals g;
    return g;
}

}  // namespace

// ---- Shader ----------------------------------------------------------------------------

Ref<Shader> Shader::FromJson(const std::string& name, const Json& entry) {
    // Each field is used only if it has the expected JSON type, so a malformed one keeps its
    // default instead of throwing. The result is not put in the cache: two calls with the same
    // name make two shaders.
    Ref<Shader> s = Object::CreateObject<Shader>();
    s->set_name(name);
    if (!entry.is_object()) return s;
    if (auto q = entry.find("queue"); q != entry.end() && q->is_number()) s->renderQueue_ = q->get<int>();
    if (auto l = entry.find("lod"); l != entry.end() && l->is_number()) s->maximumLOD_ = l->get<int>();
    if (auto u = entry.find("supported"); u != entry.end() && u->is_boolean()) s->supported_ = u->get<bool>();
    if (auto tags = entry.find("tags"); tags != entry.end() && tags->is_object())
        for (auto& [k, v] : tags->items())
            if (v.is_string()) s->tags_[k] = v.get<std::string>();
    if (auto props = entry.find("properties"); props != entry.end() && props->is_object())
        for (auto& [k, v] : props->items()) {
            // "name": ["Type", default] or "name": "Type"
            ShaderProperty p;
            p.name = k;
            if (v.is_string()) p.type = TypeFromName(v.get<std::string>());
            if (v.is_array() && !v.empty() && v[0].is_string()) p.type = TypeFromName(v[0].get<std::string>());
            // Read even if the type name is unusable: [null, 3] declares a Float with default 3.
            if (v.is_array() && v.size() > 1) p.defaultValue = VectorFromJson(v[1]);
            // Called for its side effect: the name gets its id as soon as the shader is built.
            PropertyToID(k);
            s->properties_.push_back(p);
        }
    return s;
}

Ref<Shader> Shader::Find(const std::string& name) {
    ShaderTable& t = table();
    if (!t.loaded) LoadTable();
    auto it = t.made.find(name);
    // An empty reference in the cache is not handed out; the shader is built again and its slot
    // overwritten.
    if (it != t.made.end() && it->second) return it->second;
    // Has to come before the indexing below, because operator[] would insert a null entry for an
    // unknown name, and later calls would then find it.
    if (!t.entries.contains(name)) return Ref<Shader>();
    Ref<Shader> s = FromJson(name, t.entries[name]);
    t.made[name] = s;
    return s;
}

// Cached shaders are forgotten, not updated. Find makes new objects afterwards, while a material
// keeps the shader it was given until set_shader.
void Shader::ReloadTable() { LoadTable(); }

namespace {
// The two directions of one mapping: names[ids[n]] == n. Ids count up from 0 and are not removed,
// which is what lets other code store them.
struct PropertyIds {
    std::unordered_map<std::string, int> ids;
    std::vector<std::string> names;
};
PropertyIds& propertyIds() {
    static PropertyIds p;
    return p;
}
}  // namespace

int Shader::PropertyToID(const std::string& name) {
    PropertyIds& p = propertyIds();
    // The next free id is the current number of names: with three registered, a new name gets 3.
    // For a known name try_emplace changes nothing and the old id is returned.
    auto [it, added] = p.ids.try_emplace(name, int(p.names.size()));
    if (added) p.names.push_back(name);
    return it->second;
}

// The reference points into the name list, which may move when PropertyToID adds a name; copy the
// string to keep it longer.
const std::string& Shader::IDToProperty(int id) {
    static const std::string empty;
    const PropertyIds& p = propertyIds();
    return id >= 0 && size_t(id) < p.names.size() ? p.names[size_t(id)] : empty;
}

// Compares names one by one, as properties are stored without their ids. The pointer belongs to
// the shader and is valid only as long as the shader lives.
const ShaderProperty* Shader::FindProperty(int id) const {
    const std::string& n = IDToProperty(id);
    for (const ShaderProperty& p : properties_)
        if (p.name == n) return &p;
    return nullptr;
}

std::string Shader::GetTag(const std::string& tag, const std::string& defaultValue) const {
    auto it = tags_.find(tag);
    return it == tags_.end() ? defaultValue : it->second;
}

int Shader::globalMaximumLOD() { return globals().maximumLOD; }
void Shader::set_globalMaximumLOD(int lod) { globals().maximumLOD = lod; }
void Shader::EnableKeyword(const std::string& k) { globals().keywords.insert(k); }
void Shader::DisableKeyword(const std::string& k) { globals().keywords.erase(k); }
bool Shader::IsKeywordEnabled(const std::string& k) { return globals().keywords.count(k) != 0; }
// Floats, colours and vectors share one map, so the last set under a name wins, and reading a
// vector as a float gives its x.
void Shader::SetGlobalFloat(const std::string& n, float v) { globals().values[n] = {v, 0, 0, 0}; }
float Shader::GetGlobalFloat(const std::string& n) { return GetGlobalVector(n).x; }
void Shader::SetGlobalColor(const std::string& n, const Color& c) { globals().values[n] = Vector4(c); }
Color Shader::GetGlobalColor(const std::string& n) { return Color(GetGlobalVector(n)); }
void Shader::SetGlobalVector(const std::string& n, const Vector4& v) { globals().values[n] = v; }
Vector4 Shader::GetGlobalVector(const std::string& n) {
    auto it = globals().values.find(n);
    return it == globals().values.end() ? Vector4::zero : it->second;
}

// ---- Material --------------------------------------------------------------------------

Material::Material(const Ref<Shader>& shader) : shader_(shader) {
    // The name is taken once; a later set_shader does not rename the material.
    if (shader_) set_name(shader_->name());
}

// The Object base is default-constructed, not copied, so the name has to be carried over by hand.
// Textures are shared with the source, not duplicated. A new member must be added to this list, or
// copies will miss it.
Material::Material(const Material& source)
    : Object(),
      shader_(source.shader_),
      values_(source.values_),
      textures_(source.textures_),
      keywords_(source.keywords_),
      renderQueue_(source.renderQueue_) {
    set_name(source.name());
}

void Material::Reflect(Reflector& r) {
    Object::Reflect(r);
    r.Field("shader", shader_);
    r.Field("renderQueue", renderQueue_);
}

int Material::renderQueue() const {
    // 0 counts as set. On a shader with queue 3000, setting 0 gives 0 and setting -1 gives 3000
    // again.
    if (renderQueue_ >= 0) return renderQueue_;
    return shader_ ? shader_->renderQueue() : 2000;
}

const ShaderProperty* Material::Declared(int id) const {
    const Shader* s = shader_.get();
    return s ? s->FindProperty(id) : nullptr;
}

// Asks the shader alone: a value set under an undeclared name can be read back, yet this stays
// false.
bool Material::HasProperty(int id) const { return Declared(id) != nullptr; }

float Material::GetFloat(int id) const { return GetVector(id).x; }
// Replaces the whole entry, so an id holds one kind at a time: setting a float drops a matrix
// stored under the same id.
void Material::SetFloat(int id, float v) { values_[id] = {Value::Float, {v, 0, 0, 0}, {}}; }
Color Material::GetColor(int id) const { return Color(GetVector(id)); }
void Material::SetColor(int id, const Color& c) { values_[id] = {Value::Vector, Vector4(c), {}}; }
void Material::SetVector(int id, const Vector4& v) { values_[id] = {Value::Vector, v, {}}; }

Vector4 Material::GetVector(int id) const {
    auto it = values_.find(id);
    if (it != values_.end()) return it->second.v;
    const ShaderProperty* p = Declared(id);
    return p ? p->defaultValue : Vector4::zero;
}

// Gives identity for an id that holds a float or vector. Shader defaults play no part, since a
// ShaderProperty has room only for a Vector4.
Matrix4x4 Material::GetMatrix(int id) const {
    auto it = values_.find(id);
    return it != values_.end() && it->second.kind == Value::Matrix ? it->second.m : Matrix4x4::identity;
}
void Material::SetMatrix(int id, const Matrix4x4& m) { values_[id] = {Value::Matrix, {}, m}; }

Ref<Texture> Material::GetTexture(int id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? Ref<Texture>() : it->second.texture;
}
// Changes only the texture of the slot: scale and offset survive a swap, and a new slot starts
// with scale one and offset zero.
void Material::SetTexture(int id, const Ref<Texture>& t) { textures_[id].texture = t; }

Vector2 Material::GetTextureScale(const std::string& name) const {
    auto it = textures_.find(Shader::PropertyToID(name));
    return it == textures_.end() ? Vector2::one : it->second.scale;
}
// Works before any texture is set; the slot then holds a null texture, and GetTexture still
// returns null.
void Material::SetTextureScale(const std::string& name, Vector2 scale) {
    textures_[Shader::PropertyToID(name)].scale = scale;
}
Vector2 Material::GetTextureOffset(const std::string& name) const {
    auto it = textures_.find(Shader::PropertyToID(name));
    return it == textures_.end() ? Vector2::zero : it->second.offset;
}
void Material::SetTextureOffset(const std::string& name, Vector2 offset) {
    textures_[Shader::PropertyToID(name)].offset = offset;
}

// Replaces rather than merges: values that `other` lacks are gone from this material. The name and
// render queue stay. `other` must refer to a material.
void Material::CopyPropertiesFromMaterial(const Ref<Material>& other) {
    values_ = other->values_;
    textures_ = other->textures_;
    keywords_ = other->keywords_;
}

void Material::Lerp(const Ref<Material>& start, const Ref<Material>& end, float t) {
    t = Mathf::Clamp01(t);
    // Collects the ids set on either side before anything is written, so this material may itself
    // be `start` or `end`. Ids set on neither keep their present value here.
    std::set<int> ids;
    for (auto& [id, v] : start->values_) ids.insert(id);
    for (auto& [id, v] : end->values_) ids.insert(id);
    for (int id : ids) {
        auto it = start->values_.find(id);
        // `at` cannot throw: an id missing from `start` must have come from `end`.
        const Value::Kind kind = it != start->values_.end() ? it->second.kind : end->values_.at(id).kind;
        if (kind == Value::Matrix) continue;
        // GetVector fills in the shader default where one side has no value: a _Blur unset in
        // `start` (default 0) and 0.8 in `end` gives 0.4 at t = 0.5.
        values_[id] = {kind, Vector4::LerpUnclamped(start->GetVector(id), end->GetVector(id), t), {}};
    }
}

}  // namespace engine
