#pragma once
// A behaviour for the scene tests: serialised fields of each kind and a record of its messages.
#include <string>

#include "engine/io/Application.h"
#include "engine/io/SourceTree.h"
#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/ReflectionMath.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"
#include "support/TestFolder.h"

namespace testsupport {

// A plain serialised struct, nested in the probe alone and in a list.
struct ProbeStep {
    float delay = 0;
    std::string cue;
    engine::Vector3 offset;
    void Reflect(engine::Reflector& r) {
        r.Field("delay", delay);
        r.Field("cue", cue);
        r.Field("offset", offset);
    }
};

class SceneProbe : public engine::MonoBehaviour {
    ENGINE_COMPONENT(SceneProbe, engine::MonoBehaviour)
public:
    float speed = 0;
    std::string label;
    engine::Ref<engine::GameObject> target;
    engine::Ref<SceneProbe> peer;
    engine::Ref<engine::TextAsset> text;
    engine::Ref<engine::GameObject> external;
    ProbeStep first;
    std::vector<ProbeStep> steps;

    // What Awake saw, to check that fields are set before the engine wakes a loaded object.
    bool targetSetInAwake = false;
    bool peerSetInAwake = false;
    int awakes = 0, enables = 0, levelsLoaded = 0, lastLevel = -1, ticks = 0;
    static inline int totalAwakes = 0;

    void Reflect(engine::Reflector& r) override {
        Super::Reflect(r);
        r.Field("speed", speed);
        r.Field("label", label);
        r.Field("target", target);
        r.Field("peer", peer);
        r.Field("text", text);
        r.Field("external", external);
        r.Field("first", first);
        r.Field("steps", steps);
        r.Method("Tick", &SceneProbe::Tick);
    }
    engine::Coroutine Tick() {
        for (;;) {
            ++ticks;
            co_await engine::NextFrame{};
        }
    }

private:
    void Awake() override {
        ++awakes;
        ++totalAwakes;
        targetSetInAwake = target.IsSet();
        peerSetInAwake = peer.IsSet();
    }
    void OnEnable() override { ++enables; }
    void OnLevelWasLoaded(int level) override {
        ++levelsLoaded;
        lastLevel = level;
    }
};

// A player with the scene fixtures as its assets folder.
class SceneTest : public EngineTest {
protected:
    void SetUp() override {
        engine::Application::SetAssetsDirectory(std::string(TANDEM_FIXTURES_DIR) + "/scene/assets");
        engine::Application::SetDataDirectory(testsupport::TestFolder() + "/tandem-scene-tests");
        SceneProbe::totalAwakes = 0;
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Application::SetDataDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
    static std::string Fixture(const std::string& rel) {
        return std::string(TANDEM_FIXTURES_DIR) + "/scene/assets/" + rel;
    }
};

}  // namespace testsupport
