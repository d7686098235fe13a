// Scene files: parse and build the objects inactive, activate them, run a few frames, then
// unload (destroy the roots and let the frame end). A broken file must end as the documented
// FormatException, with nothing half-built left behind.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneFile.h"
#include "support/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    const std::string text(fuzz::Bytes(data, size));
    const std::string file = "scenes/Fuzz.scene.json";
    const std::optional<engine::Json> doc = fuzz::ParseSceneText(text, file);
    if (!doc) return 0;
    engine::BuiltContent built;
    try {
        built = engine::SceneFile::Build(*doc, file);
    } catch (const engine::FormatException& e) {
        engine::Debug::LogError(e.what());  // as the scene manager reports a broken file
        return 0;
    }
    built.Activate();
    session.Step(3);
    for (const engine::Ref<engine::GameObject>& root : built.roots)
        if (root) engine::Object::Destroy(root);
    session.Step(2);
    return 0;
}
