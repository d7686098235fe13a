// Cause-and-effect graphs in scene files: a scene holding cause-and-effect systems loads (the
// graph checks of the loader included), the systems begin and tick for a few of the slowest
// update periods, and each system's graph is written back as scene text, which must load again.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/object/Debug.h"
#include "engine/object/Exception.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/scene/SceneFile.h"
#include "game/ces/CES2GraphWriter.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/core/Boot.h"
#include "support/FuzzSupport.h"

using engine::Ref;
using game::CauseAndEffectSystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Session session;
    game::Boot();
    const std::string text(fuzz::Bytes(data, size));
    const std::string file = "scenes/Graph.scene.json";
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
    session.Step(25);  // two and a half periods of the slowest update rate

    std::vector<std::string> written;
    for (const engine::BuiltContent::Entry& entry : built.objects) {
        if (!entry.object || written.size() >= 2) continue;
        for (const Ref<CauseAndEffectSystem>& system : entry.object->GetComponents<CauseAndEffectSystem>()) {
            if (!system) continue;
            try {
                written.push_back(game::CES2GraphWriter::SaveText(*system.get()));
            } catch (const engine::Exception&) {
                // A reference out of the system's hierarchy has no text form without the
                // caller's writer; that is the writer's documented refusal.
            }
        }
    }
    for (const Ref<engine::GameObject>& root : built.roots)
        if (root) engine::Object::Destroy(root);
    session.Step(1);

    for (const std::string& graph : written) {
        try {
            engine::BuiltContent again = engine::SceneFile::Load(graph, "written graph");
            session.Step(11);
            for (const Ref<engine::GameObject>& root : again.roots)
                if (root) engine::Object::Destroy(root);
            session.Step(1);
        } catch (const engine::FormatException& e) {
            fuzz::Fail(std::string("a written graph does not load back: ") + e.what() + "\n" + graph);
        }
    }
    return 0;
}
