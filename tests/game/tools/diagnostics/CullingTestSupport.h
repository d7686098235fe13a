#pragma once
// A level for the culling tests: a game root whose root prefab carries the game manager (which
// knows the girl, at the origin) and the in-game interface; objects made at places, a main camera
// and a component whose enable and disable messages run what a test gives them (they may destroy
// or switch off anything).
#include "../../characters/vitals/VitalsTestSupport.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/object/GameObject.h"
#include "engine/object/Layers.h"
#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "game/tools/console/DevConsole.h"
#include "game/tools/diagnostics/DiagnosticsTestSupport.h"
#include "game/level/culling/DistanceActivationCuller.h"
#include "game/frontend/ingame/InGameUIManager.h"

namespace cullingtest {

using namespace engine;
using namespace game;

// Counts OnEnable and OnDisable and runs the test's hooks from them.
class CullReaction : public MonoBehaviour {
    ENGINE_COMPONENT(CullReaction, MonoBehaviour)
public:
    std::function<void()> onEnable;
    std::function<void()> onDisable;
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override {
        ++enables;
        if (onEnable) onEnable();
    }
    void OnDisable() override {
        ++disables;
        if (onDisable) onDisable();
    }
};

class CullingTest : public gametest::DiagnosticsTest {
protected:
    void SetUp() override {
        gametest::DiagnosticsTest::SetUp();
        BootWithSampler([](const Ref<GameObject>& go) { go->AddComponent<InGameUIManager>(); });
        girl = gametest::MakeGirlObject();
        Manager().SetCharacter(CharacterId::Girl, girl);
    }
    void TearDown() override {
        Layers::ResetForTests();
        gametest::DiagnosticsTest::TearDown();
    }

    static Ref<GameObject> Make(const std::string& name, const Vector3& position,
                                const Ref<GameObject>& parent = Ref<GameObject>()) {
        Ref<GameObject> go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform());
        go->transform()->set_position(position);
        return go;
    }
    template <class T>
    static Ref<GameObject> MakeWith(const std::string& name, const Vector3& position,
                                    const Ref<GameObject>& parent = Ref<GameObject>()) {
        Ref<GameObject> go = Make(name, position, parent);
        go->AddComponent<T>();
        return go;
    }
    // A main camera 10 units in front of the girl's depth, looking along +z, 16:9.
    static Ref<Camera> MakeMainCamera(const Vector3& position = Vector3(0.0f, 0.0f, -10.0f)) {
        Ref<GameObject> go = Make("Main Camera", position);
        go->set_tag("MainCamera");
        Ref<Camera> camera = go->AddComponent<Camera>();
        camera->set_aspect(16.0f / 9.0f);
        return camera;
    }
    // A view box without size: the reach is the margin alone.
    static Bounds PointView(float x, float y = 0.0f) { return Bounds(Vector3(x, y, 0.0f), Vector3::zero); }
    static void SetVariable(const char* name, int value) {
        std::shared_ptr<GameVariable> variable;
        ASSERT_TRUE(DevConsole::get_Instance()->TryGetVariable(name, variable)) << name;
        variable->SetInt(value);
    }
    template <class T = DistanceActivationCuller>
    static Ref<T> AddCuller(const std::string& name = "Culler", float margin = 10.0f) {
        Ref<T> culler = GameObject::Create(name)->AddComponent<T>();
        culler->margin = margin;
        return culler;
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    static bool IsIn(const std::vector<Ref<Transform>>& list, const Ref<GameObject>& go) {
        for (const Ref<Transform>& t : list)
            if (t && t->gameObject().get() == go.get()) return true;
        return false;
    }

    Ref<GameObject> girl;
};

}  // namespace cullingtest
