// A graph saved by the writer loads back into the same graph: the demo level's, after editing,
// and one with a node of every kind.
#include "game/ces/CES2GraphWriter.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/io/Files.h"
#include "engine/io/SourceTree.h"
#include "engine/object/Exception.h"
#include "engine/object/Layers.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/SceneManager.h"
#include "game/ces/CauseAndEffectSystem.h"
#include "game/ces/effects/CES2CameraEffects.h"
#include "demo/DemoMover.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class GraphWriterTest : public testsupport::EngineTest {
protected:
    // The assets directory, tags and layers are static, so they are reset for tests that follow,
    // after the base TearDown has finished.
    void TearDown() override {
        EngineTest::TearDown();
        engine::Application::SetAssetsDirectory("");
        engine::Tags::ResetForTests();
        engine::Layers::ResetForTests();
    }
    // Loads saved text as a scene file and answers its system.
    static Ref<CauseAndEffectSystem> LoadBack(const std::string& text) {
        // The text is parsed directly; the file name is only a label for it. A wrong number of
        // roots is reported first, and with no root at all the at(0) below throws instead of
        // reading past the end.
        engine::BuiltContent built = engine::SceneFile::Load(text, "saved.scene.json");
        EXPECT_EQ(built.roots.size(), 1u);
        return built.roots.at(0)->GetComponent<CauseAndEffectSystem>();
    }
    // Every node's kind, id and component class, in list order.
    static std::vector<std::string> Shape(const CauseAndEffectSystem& s) {
        // Each entry reads kind:id:class, with a dash when the node has no component, so a node 7
        // without one ends in ":7:-". Since the lists are walked in a fixed order, two shapes are
        // equal only if the nodes also kept their order.
        std::vector<std::string> shape;
        auto add = [&shape](const CES2Object& n) {
            const Ref<CES2Behaviour> c = n.GetBehaviour();
            shape.push_back(std::to_string(static_cast<int>(n.GetNodeKind())) + ":" + std::to_string(n.Id) + ":" +
                            (c ? c->GetType().name : "-"));
        };
        for (const auto& n : s.GetTriggers()) add(*n);
        for (const auto& n : s.GetConditions()) add(*n);
        for (const auto& n : s.GetEffects()) add(*n);
        for (const auto& n : s.GetSystemControls()) add(*n);
        for (const auto& n : s.GetGroups()) add(*n);
        for (const auto& n : s.GetValues()) add(*n);
        for (const auto& n : s.GetCompoundValues()) {
            // Members are listed straight after the compound value that owns them, so one that
            // moved to another owner changes the shape.
            add(*n);
            for (const auto& m : n->GetMembers()) add(*m);
        }
        return shape;
    }
};

TEST_F(GraphWriterTest, TheDemoGraphSavesAfterEditingAndLoadsBackIdentically) {
    engine::Application::SetAssetsDirectory(std::string(TANDEM_SOURCE_DIR) + "/assets");
    ASSERT_TRUE(engine::SceneManager::LoadLevelNow(0));
    Ref<CauseAndEffectSystem> demo = GameObject::Find("Level Logic")->GetComponent<CauseAndEffectSystem>();
    ASSERT_TRUE(demo);
    // The editing operations the graph tools use: a group copied with its members, a node gone.
    CES2Group* group = demo->GetGroups().at(0).get();
    // The copy belongs to the demo's system. Only its id is used later, to find the same group in
    // the loaded graph.
    CES2Group* copy = demo->DuplicateGroup(*group);
    demo->RemoveEffect(demo->GetEffects().at(1).get());  // "Start the timer"
    const std::string saved = CES2GraphWriter::SaveText(*demo);

    Ref<CauseAndEffectSystem> back = LoadBack(saved);
    ASSERT_TRUE(back);
    // Saving the loaded graph must give the same text again. That alone would miss a node left out
    // by both saves, so the shape is also compared with the graph in memory.
    EXPECT_EQ(CES2GraphWriter::SaveText(*back), saved);
    EXPECT_EQ(Shape(*back), Shape(*demo));
    const int copyId = copy->Id;
    std::vector<CES2Object*> members;
    // Membership is looked up by the copied group's id in the loaded system, so this also proves
    // that the ids in the members still match.
    back->CollectGroupMembers(copyId, members);
    EXPECT_EQ(members.size(), 4u) << "the copied group's members came back in it";
    for (const auto& e : back->GetEffects()) {
        ASSERT_TRUE(e->GetBehaviour().As<CES2CameraShakeEffect>());
        // The pointer from component to node is not checked by the shape. It must name the loaded
        // node and not the demo's, which is alive in the same scene.
        EXPECT_EQ(e->Component->Node, e.get());
        EXPECT_NE(e->Component->gameObject(), demo->GetEffects()[0]->Component->gameObject()) << "components of its own";
    }
    EXPECT_EQ(back->GetComponentHolder()->transform()->parent(), back->transform());

    // The loaded graph runs like the demo's.
    Step(10);
    EXPECT_TRUE(back->IsRunning());
    EXPECT_TRUE(back->GetTriggers()[0]->Fired) << "listening";
    // Both graphs ticked during these steps, so neither may have logged an error.
    EXPECT_EQ(engine::Debug::CountOf(engine::LogType::Error), 0);
}

TEST_F(GraphWriterTest, AGraphWithEveryNodeKindLoadsBackIdentically) {
    const std::string path = std::string(TANDEM_FIXTURES_DIR) + "/ces/EveryNodeKind.scene.json";
    engine::BuiltContent built = engine::SceneFile::Load(engine::File::ReadAllText(path), "EveryNodeKind.scene.json");
    Ref<CauseAndEffectSystem> original = built.roots.at(0)->GetComponent<CauseAndEffectSystem>();
    ASSERT_TRUE(original);
    // Stops here if the fixture has lost its compound value, because the checks below index it
    // directly.
    ASSERT_EQ(original->GetCompoundValues().size(), 1u);
    const std::string saved = CES2GraphWriter::SaveText(*original);

    Ref<CauseAndEffectSystem> back = LoadBack(saved);
    ASSERT_TRUE(back);
    EXPECT_EQ(CES2GraphWriter::SaveText(*back), saved);
    EXPECT_EQ(Shape(*back), Shape(*original));

    // Spot checks that the values themselves came back, not only the text.
    const CES2Effect& shake = *back->GetEffects().at(0);
    // The kinds are a list beside the inputs, so their order has to survive as well as their
    // values.
    EXPECT_EQ(shake.InputKinds,
              (std::vector<CES2LinkKind>{CES2LinkKind::Normal, CES2LinkKind::AbortRunning, CES2LinkKind::Stop,
                                         CES2LinkKind::Reenable}));
    // A field of the component, not of the node, which shows that component data is saved with the
    // record.
    EXPECT_FLOAT_EQ(shake.Component->ProgressValue, 0.25f);
    ASSERT_EQ(shake.ValueLinks.size(), 1u);
    EXPECT_EQ(shake.ValueLinks[0].Operation, CES2ValueOperation::Approach);
    EXPECT_EQ(back->GetUpdateRateIndex(), 2);
    EXPECT_FLOAT_EQ(back->GetValues().at(0)->Curve.Evaluate(1.0f), 2.0f);
    const CES2CompoundValue& pick = *back->GetCompoundValues()[0];
    ASSERT_EQ(pick.MemberCount(), 2);
    EXPECT_EQ(pick.FindMember(1)->Name, "high");
    // The original is still loaded, and the two graphs must not share a member's component.
    EXPECT_NE(pick.FindMember(1)->Component, original->GetCompoundValues()[0]->FindMember(1)->Component);
    // The field has the general type MonoBehaviour, so the concrete class is checked separately.
    // If the reference still led to the original's object, the parent below would be the
    // original's transform.
    const Ref<MonoBehaviour> checkpoint = back->GetSystemControls().at(0)->checkpoint;
    ASSERT_TRUE(checkpoint.As<DemoMover>());
    EXPECT_EQ(checkpoint->transform()->parent(), back->transform()) << "the reference followed its object";
    EXPECT_EQ(back->GetGroups().at(1)->GroupId, 30);
    EXPECT_EQ(back->gameObject()->layer(), 8);
    EXPECT_NEAR(back->transform()->localEulerAngles().z, 30.0f, 1e-3f);
}

TEST_F(GraphWriterTest, AReferenceOutOfTheSystemsObjectNeedsTheCallersWriter) {
    // This object is not below the system's own, so the writer has no id in the saved file with
    // which to name it.
    Ref<GameObject> elsewhere = GameObject::Create("Checkpoint elsewhere");
    Ref<DemoMover> target = elsewhere->AddComponent<DemoMover>();
    Ref<GameObject> logic = GameObject::Create("Logic");
    Ref<CauseAndEffectSystem> s = logic->AddComponent<CauseAndEffectSystem>();
    auto control = std::make_unique<CES2SystemControl>("control", s);
    control->Id = 1;
    control->checkpoint = target;
    // Ownership passes to the system here, so the fields are filled in before the move.
    s->AddSystemControl(std::move(control));

    try {
        CES2GraphWriter::Save(*s);
        // FAIL returns from the test, so the second half runs only if the save threw. The message
        // must name both the target and the system's object for someone to find the bad link.
        FAIL() << "saved a reference no file can name";
    } catch (const InvalidOperationException& e) {
        EXPECT_NE(std::string(e.what()).find("'Checkpoint elsewhere'"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("'Logic'"), std::string::npos) << e.what();
    }
    // The callback is asked about such references and returns the JSON to store, or a null value
    // for an object it does not know. Here 900 is an arbitrary id, and it must appear unchanged in
    // the record.
    const Json doc = CES2GraphWriter::Save(*s, [&](const Object* o) -> Json {
        return o == target.get() ? Json::object({{"ref", 900}}) : Json();
    });
    EXPECT_EQ(doc["objects"][0]["components"][0]["fields"]["systemControls"][0]["checkpoint"], Json::object({{"ref", 900}}));
}

}  // namespace
