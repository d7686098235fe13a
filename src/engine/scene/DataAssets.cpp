// Data assets (`*.asset.json`): one scriptable object of a registered type with its fields,
// {"type": "ConeMeshSettings", "fields": {...}}, read through the type's own field list.
#include "engine/io/Files.h"
#include "engine/object/Exception.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "engine/scene/Resources.h"

namespace engine {
namespace {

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
        try {
            Reflection::Load(*asset, *it, ctx);
        } catch (const ArgumentException& e) {
            // Nothing half-read stays behind.
            Object::DestroyImmediate(asset);
            throw FormatException(e.what());
        }
    }
    return asset;
}

const bool kRegistered = [] {
    Resources::RegisterLoader("asset.json", LoadDataAsset, &ScriptableObject::StaticType());
    return true;
}();

}  // namespace
}  // namespace engine
