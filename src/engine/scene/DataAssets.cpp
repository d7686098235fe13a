// Data assets (`*.asset.json`): one scriptable object of a registered type with its fields,
// {"type": "ConeMeshSettings", "fields": {...}}, read through the type's own field list. Their
// references name other assets ({"asset": "path"}); a file has no objects to refer to by id.
#include <set>

#include "engine/io/Files.h"
#include "engine/object/GameObject.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

// The data assets being read now: one that refers back to itself, however far round, is broken.
std::set<std::string>& AssetsInProgress() {
    static std::set<std::string> paths;
    return paths;
}

Object* ResolveAssetReference(const Json& j, const TypeInfo* wanted) {
    const auto a = j.is_object() ? j.find("asset") : j.end();
    if (a == j.end() || !a->is_string() || j.size() != 1)
        throw ArgumentException("a data asset's reference is {\"asset\": \"path\"}, found " + j.dump());
    const std::string path = a->get<std::string>();
    if (AssetsInProgress().count(path) != 0) throw ArgumentException("asset '" + path + "' refers back to itself");
    Ref<Object> asset;
    try {
        asset = Assets::Load(path, wanted);
    } catch (const Exception& ex) {
        throw ArgumentException("asset '" + path + "': " + ex.what());
    }
    // A prefab stands for its root's component of the wanted type, as it does in a scene file.
    if (!asset && wanted && wanted->isComponent)
        if (const Ref<GameObject> root = Assets::Load(path, &GameObject::StaticType()).As<GameObject>())
            asset = root->GetComponent(*wanted);
    if (!asset) throw ArgumentException("no asset '" + path + "'" + (wanted ? " of type " + wanted->name : std::string()));
    return asset.get();
}

Ref<Object> LoadDataAsset(const AssetSource& src) {
    const std::string where = src.assetPath + ".asset.json";
    Json j;
    try {
        j = Json::parse(File::ReadAllText(src.filePath), nullptr, true, true);
    } catch (const std::exception& e) {
        throw FormatException(where + ": " + e.what());
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        throw FormatException(where + ": a data asset is an object with a \"type\" text");
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || !type->IsA(ScriptableObject::StaticType()) || !type->factory)
        throw FormatException(where + ": '" + typeName + "' is not a kind of data asset");
    Ref<Object> asset(ObjectRegistry::Adopt(std::unique_ptr<Object>(type->factory())));
    asset->set_name(src.name);
    if (const auto it = j.find("fields"); it != j.end()) {
        LoadContext ctx;
        ctx.where = where;
        ctx.strict = true;  // a misspelt field is an error, as in scene files
        ctx.resolve = ResolveAssetReference;
        AssetsInProgress().insert(src.assetPath);
        try {
            Reflection::Load(*asset, *it, ctx);
        } catch (const ArgumentException& e) {
            AssetsInProgress().erase(src.assetPath);
            // Nothing half-read stays behind.
            Object::DestroyImmediate(asset);
            throw FormatException(e.what());
        } catch (...) {
            AssetsInProgress().erase(src.assetPath);
            Object::DestroyImmediate(asset);
            throw;
        }
        AssetsInProgress().erase(src.assetPath);
    }
    return asset;
}

const bool kRegistered = [] {
    Resources::RegisterLoader("asset.json", LoadDataAsset, &ScriptableObject::StaticType());
    return true;
}();

}  // namespace
}  // namespace engine
