#pragma once
// Small building blocks for level designers and the debug tools: objects kept only with or
// only without the development switch, objects that remove themselves after a time, objects
// kept only on the default level, a material float per platform, a view of a mesh collider's
// triangles, per-object culling options and a fixed text box in the middle of the screen.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/gui/GUI.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/render/Material.h"
#include "game/core/GameTimer.h"
#include "game/core/Prelude.h"

namespace game {

// Destroys its object at start unless the development switch is on.
class DeveloperOnlyObject : public MonoBehaviour {
    ENGINE_COMPONENT(DeveloperOnlyObject, MonoBehaviour)
protected:
    void Start() override;
};

// Destroys its object at start when the development switch is on.
class NonDeveloperObject : public MonoBehaviour {
    ENGINE_COMPONENT(NonDeveloperObject, MonoBehaviour)
protected:
    void Start() override;
};

// Destroys its object once Lifetime seconds of game time have passed since its start.
class TimedSelfDestruct : public MonoBehaviour {
    ENGINE_COMPONENT(TimedSelfDestruct, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    float Lifetime = 1.0f;

protected:
    void Start() override;
    void Update() override;

private:
    GameTimer timer_;
};

// Switches its object off when the current zone is not the default level, then disables
// itself; before the zone manager exists it waits (enabled) for its next start-up message.
class DefaultLevelOnly : public MonoBehaviour {
    ENGINE_COMPONENT(DefaultLevelOnly, MonoBehaviour)
protected:
    void Awake() override { Check(); }
    void Start() override { Check(); }

private:
    void Check();
};

// One platform's value.
struct PlatformFloatValue {
    int32_t platform = 0;  // the engine's runtime platform code
    float value = 0.0f;

    void Reflect(Reflector& r);
};

// At start, sets a float property on the renderer's own materials to the value listed for the
// running platform (the first entry of that platform); materials of another shader than the
// filter (when set) are left alone, as are materials when the platform is not listed.
class PlatformMaterialFloat : public MonoBehaviour {
    ENGINE_COMPONENT(PlatformMaterialFloat, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    void AddValue(const PlatformFloatValue& value) { Values.push_back(value); }

    Ref<Shader> ShaderFilter;
    std::string PropertyName;
    std::vector<PlatformFloatValue> Values;

protected:
    void Start() override;
};

// At start, shows the triangles of its object's mesh collider on a child object, each triangle
// with vertices of its own, lifted by HeightOffset and shaded by its index (four reds in turn).
class MeshColliderVisualizer : public MonoBehaviour {
    ENGINE_COMPONENT(MeshColliderVisualizer, MonoBehaviour)
public:
    static constexpr const char* kChildName = "Mesh Collider View";
    static constexpr const char* kShaderName = "Debug/Vertex Colour";
    static constexpr const char* kShaderProperty = "_DepthOffset";
    static constexpr float kShaderPropertyValue = 10.0f;
    // The colour of triangle k is kTriangleColours[k % 4].
    static const Color kTriangleColours[4];

    void Reflect(Reflector& r) override;

    float HeightOffset = 0.001f;
    Ref<GameObject> get_View() const { return view_; }

protected:
    void Start() override;
    void OnDestroy() override;

private:
    Ref<GameObject> view_;
};

// Which kinds of component the distance activation culler leaves alone on this object, and
// whether it manages the renderers of the object and below it.
class CullingOptions : public MonoBehaviour {
    ENGINE_COMPONENT(CullingOptions, MonoBehaviour)
public:
    void Reflect(Reflector& r) override;

    // Whether the type is one of the listed kinds found on the object, or a base of one.
    bool IsExcluded(const TypeInfo& type);
    bool IsExcluded(const Ref<Component>& component) { return IsExcluded(component->GetType()); }
    template <class T>
    bool IsExcluded() {
        return IsExcluded(T::StaticType());
    }
    bool CullRenderers() const { return cullRenderers; }
    // Resolves the names to the types of the object's components, once.
    void Collect();
    const std::vector<const TypeInfo*>& get_ResolvedTypes() {
        Collect();
        return resolved_;
    }
    // The full type name of every component of the object, in order.
    static std::vector<std::string> GetComponentTypeNames(const Ref<GameObject>& go);

    // Short ("Rigidbody") or full ("engine.Rigidbody") names, matched exactly.
    std::vector<std::string> TypeNames;
    bool cullRenderers = false;

private:
    std::vector<const TypeInfo*> resolved_;
    bool collected_ = false;
};

// An editable text box in the middle of the top of the screen that always shows its fixed text.
class CenterScreenLabel : public MonoBehaviour {
    ENGINE_COMPONENT(CenterScreenLabel, MonoBehaviour)
public:
    static constexpr const char* kText = "Development build";

    // GUI skins are plain data built in code, not content, so the skin is not serialised.
    GUISkin Skin = GUISkin::MakeDefault();

protected:
    void OnGUI() override;
};

}  // namespace game
