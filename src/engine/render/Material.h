#pragma once
// Shaders (assets described in the shader table, assets/shaders.json) and materials: named
// properties (floats, colours, vectors, matrices, textures with scale and offset), keywords
// and the render queue. Property names map to ids with Shader::PropertyToID.
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/object/Object.h"

namespace engine {

using Json = nlohmann::json;
class Texture;

enum class ShaderPropertyType { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;  // colour, vector or float (x)
};

class Shader : public Object {
    ENGINE_TYPE(Shader, Object)
public:
    Shader() = default;

    // The shader of that name from the shader table, or null when there is none.
    static Ref<Shader> Find(const std::string& name);
    // The same id for the same name, for the whole run.
    static int PropertyToID(const std::string& name);
    // The name of an id from PropertyToID (empty for an unknown id).
    static const std::string& IDToProperty(int id);

    bool isSupported() const { return supported_; }
    int maximumLOD() const { return maximumLOD_; }
    void set_maximumLOD(int lod) { maximumLOD_ = lod; }
    static int globalMaximumLOD();
    static void set_globalMaximumLOD(int lod);
    int renderQueue() const { return renderQueue_; }
    // A tag of the shader ("RenderType", "Queue"), or `defaultValue`.
    std::string GetTag(const std::string& tag, const std::string& defaultValue = {}) const;
    const std::vector<ShaderProperty>& properties() const { return properties_; }
    const ShaderProperty* FindProperty(int id) const;

    static void EnableKeyword(const std::string& keyword);
    static void DisableKeyword(const std::string& keyword);
    static bool IsKeywordEnabled(const std::string& keyword);
    static void SetGlobalFloat(const std::string& name, float value);
    static float GetGlobalFloat(const std::string& name);
    static void SetGlobalColor(const std::string& name, const Color& value);
    static Color GetGlobalColor(const std::string& name);
    static void SetGlobalVector(const std::string& name, const Vector4& value);
    static Vector4 GetGlobalVector(const std::string& name);

    // Reads the shader table again (e.g. after the assets folder changed). A broken file is
    // logged and leaves the built-in shaders.
    static void ReloadTable();
    // Builds a shader from one entry of the table (engine use and tests).
    static Ref<Shader> FromJson(const std::string& name, const Json& entry);

private:
    std::vector<ShaderProperty> properties_;
    std::map<std::string, std::string> tags_;
    int renderQueue_ = 2000;
    int maximumLOD_ = -1;
    bool supported_ = true;
};

class Material : public Object {
    ENGINE_TYPE(Material, Object)
public:
    Material() = default;
    explicit Material(const Ref<Shader>& shader);
    // A copy of another material: shader, properties, keywords and queue.
    explicit Material(const Material& source);
    void Reflect(Reflector& r) override;

    Ref<Shader> shader() const { return shader_; }
    void set_shader(const Ref<Shader>& s) { shader_ = s; }

    Color color() const { return GetColor("_Color"); }
    void set_color(const Color& c) { SetColor("_Color", c); }
    Ref<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void set_mainTexture(const Ref<Texture>& t) { SetTexture("_MainTex", t); }
    Vector2 mainTextureScale() const { return GetTextureScale("_MainTex"); }
    void set_mainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void set_mainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
    // The shader's queue unless set (-1 goes back to the shader's).
    int renderQueue() const;
    void set_renderQueue(int q) { renderQueue_ = q; }

    // True when the shader declares the property.
    bool HasProperty(const std::string& name) const { return HasProperty(Shader::PropertyToID(name)); }
    bool HasProperty(int id) const;

    // Getters give the value set, else the shader's default, else zero.
    float GetFloat(const std::string& name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetFloat(const std::string& name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    int GetInt(const std::string& name) const { return int(GetFloat(name)); }
    void SetInt(const std::string& name, int v) { SetFloat(name, float(v)); }
    Color GetColor(const std::string& name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetColor(const std::string& name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    Vector4 GetVector(const std::string& name) const { return GetVector(Shader::PropertyToID(name)); }
    Vector4 GetVector(int id) const;
    void SetVector(const std::string& name, const Vector4& v) { SetVector(Shader::PropertyToID(name), v); }
    void SetVector(int id, const Vector4& v);
    Matrix4x4 GetMatrix(const std::string& name) const { return GetMatrix(Shader::PropertyToID(name)); }
    Matrix4x4 GetMatrix(int id) const;
    void SetMatrix(const std::string& name, const Matrix4x4& m) { SetMatrix(Shader::PropertyToID(name), m); }
    void SetMatrix(int id, const Matrix4x4& m);
    Ref<Texture> GetTexture(const std::string& name) const { return GetTexture(Shader::PropertyToID(name)); }
    Ref<Texture> GetTexture(int id) const;
    void SetTexture(const std::string& name, const Ref<Texture>& t) { SetTexture(Shader::PropertyToID(name), t); }
    void SetTexture(int id, const Ref<Texture>& t);
    Vector2 GetTextureScale(const std::string& name) const;
    void SetTextureScale(const std::string& name, Vector2 scale);
    Vector2 GetTextureOffset(const std::string& name) const;
    void SetTextureOffset(const std::string& name, Vector2 offset);

    void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
    void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
    bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) != 0; }
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    void set_shaderKeywords(const std::vector<std::string>& k) { keywords_ = {k.begin(), k.end()}; }

    // Copies the properties of another material (not its shader).
    void CopyPropertiesFromMaterial(const Ref<Material>& other);
    // Blends floats, colours and vectors of two materials.
    void Lerp(const Ref<Material>& start, const Ref<Material>& end, float t);
    int passCount() const { return 1; }

private:
    struct Value {
        enum Kind { Float, Vector, Matrix } kind = Float;
        Vector4 v;
        Matrix4x4 m;
    };
    struct TextureSlot {
        Ref<Texture> texture;
        Vector2 scale = Vector2::one;
        Vector2 offset = Vector2::zero;
    };
    const ShaderProperty* Declared(int id) const;

    Ref<Shader> shader_;
    std::map<int, Value> values_;
    std::map<int, TextureSlot> textures_;
    std::set<std::string> keywords_;
    int renderQueue_ = -1;
};

}  // namespace engine
