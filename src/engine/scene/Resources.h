#pragma once
// Assets: engine objects loaded from files under the assets folder, owned by the registry and
// cached by path. Resources::Load reads assets/Resources/; scene and prefab files name assets by
// their path under assets/ (without extension). Text assets and prefabs load here; other kinds
// (audio clips, textures, fonts, animator controllers) come from loaders that later engine parts
// register by file extension.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/object/Object.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class GameObject;

// Text from .txt, .json, .xml, .srt, .bytes (and other text) files.
class TextAsset : public Object {
    ENGINE_TYPE(TextAsset, Object)
public:
    TextAsset() = default;
    void Reflect(Reflector& r) override;
    // The file's text, UTF-8 (a byte-order mark is dropped, UTF-16 converted).
    const std::string& text() const { return text_; }
    // The file's bytes as they are.
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    void Set_(std::string text, std::vector<uint8_t> bytes) {
        text_ = std::move(text);
        bytes_ = std::move(bytes);
    }
    std::string ToString() const override { return text_; }

private:
    std::string text_;
    std::vector<uint8_t> bytes_;
};

// What a loader is given: the file and the asset's name.
struct AssetSource {
    std::string filePath;   // full path of the file
    std::string assetPath;  // path under assets/ without extension ("Resources/Text/Intro")
    std::string name;       // file name without extension ("Intro")
};
// Makes the asset for one file, or throws (the error is logged and Load returns null).
using AssetLoader = std::function<Ref<Object>(const AssetSource&)>;

class Resources {
public:
    // An asset by path under assets/Resources/ without extension ("Text/Intro"); null when no
    // file of a registered kind is there (or none of the wanted type).
    static Ref<Object> Load(const std::string& path);
    static Ref<Object> Load(const std::string& path, const TypeInfo& type);
    template <class T>
    static Ref<T> Load(const std::string& path) {
        return Load(path, T::StaticType()).template As<T>();
    }
    // Every asset under the folder and its subfolders ("" for all of Resources/).
    static std::vector<Ref<Object>> LoadAll(const std::string& folder);
    static std::vector<Ref<Object>> LoadAll(const std::string& folder, const TypeInfo& type);
    template <class T>
    static std::vector<Ref<T>> LoadAll(const std::string& folder) {
        std::vector<Ref<T>> out;
        for (auto& o : LoadAll(folder, T::StaticType())) out.push_back(o.template As<T>());
        return out;
    }
    // Frees one asset (not a game object or component: those log an error). A later Load reads
    // the file again.
    static void UnloadAsset(const Ref<Object>& asset);
    // Frees the cached assets that nothing holds; done on the next frame. Any live Ref holds
    // (a serialised field of a loaded object, a C++ variable, a static), and so does a kept
    // asset that reaches another through its serialised fields. Assets marked
    // HideFlags::DontUnloadUnusedAsset stay. Refs to a freed asset read as destroyed.
    static AsyncOperationPtr UnloadUnusedAssets();

    // Every object of the type, inactive ones, assets and prefab templates included.
    static std::vector<Ref<Object>> FindObjectsOfTypeAll(const TypeInfo& type);
    template <class T>
    static std::vector<Ref<T>> FindObjectsOfTypeAll() {
        std::vector<Ref<T>> out;
        for (auto& o : FindObjectsOfTypeAll(T::StaticType())) out.push_back(o.template As<T>());
        return out;
    }

    // Whether a resource or asset name stays inside its folder: no ".." part, not absolute
    // ("/x", "\\x", "C:x"). Every load by name refuses the others (null, with an error logged).
    static bool IsContainedName(const std::string& name);

    // Registers how files with this extension ("wav", "prefab.json"; no leading dot) load.
    // `produces` (optional) lets typed loads skip files that can't give the wanted type.
    // A later registration for the same extension replaces the earlier one.
    static void RegisterLoader(const std::string& extension, AssetLoader loader, const TypeInfo* produces = nullptr);
};

// Asset loading by path under assets/, shared by Resources and the scene files.
class Assets {
public:
    // "prefabs/Door" -> the asset of assets/prefabs/Door.<ext>; null when there is none.
    // Throws FormatException when the file exists but is broken.
    static Ref<Object> Load(const std::string& path, const TypeInfo* type = nullptr);
    static size_t CachedCount();
};

// Prefab templates: an inactive hierarchy in no scene, which Instantiate copies.
class Prefabs {
public:
    // Builds a template from prefab file text (the format of scene files, one root object).
    // Throws FormatException naming the file, object and field.
    static Ref<GameObject> LoadTemplate(const std::string& text, const std::string& file);
    // Whether the object is a template's root, and then the active flag its copies get.
    static bool IsTemplateRoot(const GameObject* go, bool* activeSelf = nullptr);
    static bool IsTemplateObject(const GameObject* go);
};

}  // namespace engine
