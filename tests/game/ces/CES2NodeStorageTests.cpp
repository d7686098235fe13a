// Node records with their component's fields inline, and the errors of such records.
#include "game/ces/CES2NodeStorage.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneFile.h"
#include "game/ces/CESSceneSupport.h"
#include "game/ces/triggers/CES2GameEventTriggers.h"
#include "game/state/Checkpoint.h"

namespace cestest {
namespace {

// Wraps a single trigger record in a small scene, so that each test spells out only the part that
// matters.
class InlineComponentTest : public SceneGraphTest {
protected:
    // The load error of a file with one trigger record (empty when it loads).
    std::string LoadError(const std::string& trigger) {
        // The scene holds the system on 'Logic' and a Checkpoint on object 5, which a record may
        // refer to. Only engine exceptions become text; anything else leaves the function and
        // fails the test.
        try {
            SceneFile::Load(R"({"objects": [{"id": 1, "name": "Logic", "components": [{"type": "CauseAndEffectSystem", "fields": {
                "triggers": [)" + trigger + R"(]}}]}, {"id": 5, "name": "Post", "components": [{"type": "Checkpoint"}]}]})",
                            "levels/Bad.scene.json");
        } catch (const engine::Exception& e) {
            return e.what();
        }
        return {};
    }
};

TEST_F(InlineComponentTest, FieldsAndReferencesLoadIntoTheNodesComponent) {
    // Trigger 1 carries its component's fields inline, and the key starting with slashes is
    // accepted as a note. Trigger 2 points to component 7 on a separate, inactive object. Both
    // referenced objects come later in the file, so references must also resolve forwards.
    LoadGraph(R"("triggers": [
        {"Id": 1, "Name": "inline", "TriggerType": 32, "Component": {"// why": "the post", "fields": {"checkpoint": {"ref": 5}}}},
        {"Id": 2, "Name": "by ref", "TriggerType": 36, "Component": {"ref": 7}}])",
              R"(, {"id": 5, "name": "Post", "components": [{"type": "Checkpoint", "fields": {"orderIndex": 4}}]},
                 {"id": 6, "name": "Stored", "active": false, "components": [{"type": "CES2GameEventTrigger", "id": 7, "fields": {"eventId": 12}}]})");
    auto* checkpoint = Comp<CES2CheckpointTrigger>(system->GetTriggers()[0].get());
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->checkpoint, GameObject::Find("Post")->GetComponent<Checkpoint>());
    EXPECT_EQ(checkpoint->gameObject()->transform()->parent()->gameObject()->name(), CauseAndEffectSystem::kHolderName)
        << "adopted under the holder";
    auto* stored = Comp<CES2GameEventTrigger>(system->GetTriggers()[1].get());
    ASSERT_NE(stored, nullptr) << "the separate-object form keeps loading";
    EXPECT_EQ(stored->eventId, 12);
}

TEST_F(InlineComponentTest, ErrorsNameFileObjectNodeAndField) {
    // The field name is misspelt on purpose. It must be reported instead of skipped, with the
    // file, object and node that lead to it.
    const std::string unknown = LoadError(R"({"Id": 3, "Name": "Reached", "TriggerType": 32, "Component": {"fields": {"checkpiont": 1}}})");
    EXPECT_NE(unknown.find("levels/Bad.scene.json"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("'Logic'"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("node 3 'Reached'"), std::string::npos) << unknown;
    EXPECT_NE(unknown.find("checkpiont"), std::string::npos) << unknown;

    // The field exists, but no object has id 99, so the message must give both the field and the
    // id.
    const std::string dangling = LoadError(R"({"Id": 3, "Name": "Reached", "TriggerType": 32, "Component": {"fields": {"checkpoint": {"ref": 99}}}})");
    EXPECT_NE(dangling.find("checkpoint"), std::string::npos) << dangling;
    EXPECT_NE(dangling.find("99"), std::string::npos) << dangling;

    const std::string mistyped = LoadError(R"({"Id": 3, "Name": "Reached", "TriggerType": 36, "Component": {"fields": {"eventId": "seventy"}}})");
    EXPECT_NE(mistyped.find("eventId"), std::string::npos) << mistyped;

    // An inline component takes its class from TriggerType, so a type key beside the fields is
    // rejected by its path.
    const std::string extra = LoadError(R"({"Id": 3, "Name": "Reached", "TriggerType": 36, "Component": {"fields": {}, "type": "X"}})");
    EXPECT_NE(extra.find("Component.type"), std::string::npos) << extra;
    // Checked after four failed loads, so none of them may have left its half-built component
    // object in the scene.
    EXPECT_FALSE(GameObject::Find("CES2 Trigger")) << "a record that fails leaves no component object";

    // A correct record in the same wrapper loads, which shows that the errors above came from the
    // records and not from the surrounding scene text.
    EXPECT_EQ(LoadError(R"({"Id": 3, "Name": "Fine", "TriggerType": 36, "Component": {"fields": {"eventId": 70}}})"), "");
}

}  // namespace
}  // namespace cestest
