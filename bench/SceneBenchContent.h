#pragma once
// The scene the loading and instantiation benchmarks share: objects in parent chains of ten,
// each with three reflected components (numbers, vectors, references, a string and a list).
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Reflection.h"
#include "engine/object/ReflectionMath.h"
#include "engine/object/Transform.h"

namespace benchscene {

using namespace engine;

class BenchBody : public MonoBehaviour {
    ENGINE_COMPONENT(BenchBody, MonoBehaviour)
public:
    float mass = 1;
    Vector3 velocity;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("mass", mass);
        r.Field("velocity", velocity);
    }
};
class BenchLink : public MonoBehaviour {
    ENGINE_COMPONENT(BenchLink, MonoBehaviour)
public:
    Ref<GameObject> target;
    Ref<BenchBody> body;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("target", target);
        r.Field("body", body);
    }
};
class BenchTag : public MonoBehaviour {
    ENGINE_COMPONENT(BenchTag, MonoBehaviour)
public:
    std::string label;
    std::vector<int> values;
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("label", label);
        r.Field("values", values);
    }
};

// `count` objects, each under the one before it in groups of ten, with three components.
inline std::string MakeSceneText(int count) {
    std::string s = "{\"objects\": [\n";
    for (int i = 1; i <= count; ++i) {
        if (i > 1) s += ",\n";
        const int root = ((i - 1) / 10) * 10 + 1;
        s += "{\"id\": " + std::to_string(i) + ", \"name\": \"Object " + std::to_string(i) + "\"";
        if (i != root) s += ", \"parent\": " + std::to_string(i - 1);
        s += ", \"transform\": {\"position\": [" + std::to_string(i % 17) + ", 1, 0], \"rotation\": [0, 0, 15]}";
        s += ", \"components\": [{\"type\": \"BenchBody\", \"fields\": {\"mass\": 2.5, \"velocity\": [1, 0, 0]}}";
        s += ", {\"type\": \"BenchLink\", \"fields\": {\"target\": {\"ref\": " + std::to_string(root) +
             "}, \"body\": {\"ref\": " + std::to_string(i) + "}}}";
        s += ", {\"type\": \"BenchTag\", \"fields\": {\"label\": \"thing\", \"values\": [1, 2, 3]}}]}";
    }
    return s + "\n]}";
}

inline void DestroyAll(const std::vector<Ref<GameObject>>& roots) {
    for (auto& r : roots) Object::DestroyImmediate(r);
}

}  // namespace benchscene
