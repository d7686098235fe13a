/*
 * Checks the text ids that objects carry: how they are made, when they are kept or copied, and how
 * they are collected from a tree of objects. An id is made by EnsureId when there is none and
 * travels along when the object is instantiated, so a template copy shares the id of its live
 * object. The lookup and the collecting then have to tell the two apart by flags, and the last two
 * tests cover that.
 */
#include "game/fx/UniqueObjectId.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <vector>

#include "game/state/CheckpointRestoreClone.h"
#include "support/EngineFixture.h"

namespace {

using namespace game;

class UniqueObjectIdTest : public testsupport::EngineTest {
protected:
    void TearDown() override {
        // The registry is static and would carry its entries into the next test, so it is emptied
        // while the engine is still up.
        CheckpointRestoreClone::ClearRegistry();
        EngineTest::TearDown();
    }
    static Ref<GameObject> Child(const std::string& name, const Ref<GameObject>& parent, bool active = true) {
        Ref<GameObject> go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform());
        go->SetActive(active);
        return go;
    }
    // The order of the list is kept, so comparing names also checks the order in which the tree
    // was walked.
    static std::vector<std::string> Names(const std::vector<Ref<UniqueObjectId>>& ids) {
        std::vector<std::string> names;
        for (const Ref<UniqueObjectId>& id : ids) names.push_back(id->gameObject()->name());
        return names;
    }
};

TEST_F(UniqueObjectIdTest, EnsureIdMakesNameSeparatorAndVersion4Uuid) {
    Ref<UniqueObjectId> id = GameObject::Create("Lever")->AddComponent<UniqueObjectId>();
    EXPECT_TRUE(id->EnsureId());
    const std::string prefix = std::string("Lever") + UniqueObjectId::kSeparator;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // the prefix.
    ASSERT_EQ(id->get_Id().rfind(prefix, 0), 0u);
    const std::string uuid = id->get_Id().substr(prefix.size());
    ASSERT_EQ(uuid.size(), 36u);
    for (size_t i = 0; i < uuid.size(); ++i) {
        // A UUID in text form is 32 hex digits in groups of 8, 4, 4, 4 and 12. The four dashes
        // make it 36 characters and fall on these positions.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(uuid[i], '-');
        } else {
            // The character is cast first because the ctype functions are undefined for negative
            // values.
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(uuid[i])) && !std::isupper(static_cast<unsigned char>(uuid[i])));
        }
    }
    EXPECT_EQ(uuid[14], '4');
    // Position 14 holds the version digit and position 19 the variant, which the standard limits
    // to 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(uuid[19]), std::string::npos);
    const std::string first = id->get_Id();
    // The result tells whether an id was made. The second call finds one, returns false and leaves
    // it alone, so calling it again is harmless.
    EXPECT_FALSE(id->EnsureId());
    EXPECT_EQ(id->get_Id(), first);
}

TEST_F(UniqueObjectIdTest, SameNamesGetDifferentIdsAndCopiesKeepTheirs) {
    Ref<UniqueObjectId> a = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    Ref<UniqueObjectId> b = GameObject::Create("Rock")->AddComponent<UniqueObjectId>();
    a->EnsureId();
    b->EnsureId();
    EXPECT_NE(a->get_Id(), b->get_Id());
    a->set_IsTemplateCopy(true);
    Ref<GameObject> copy = Object::Instantiate(a->gameObject()).As<GameObject>();
    EXPECT_EQ(copy->GetComponent<UniqueObjectId>()->get_Id(), a->get_Id());
    EXPECT_TRUE(copy->GetComponent<UniqueObjectId>()->get_IsTemplateCopy());
    a->ClearId();
    EXPECT_TRUE(a->get_Id().empty());
    // After ClearId the object counts as having no id, so a new one is made and true comes back.
    EXPECT_TRUE(a->EnsureId());
}

TEST_F(UniqueObjectIdTest, AThousandIdsMadeInOneFrameAllDiffer) {
    Ref<GameObject> go = GameObject::Create("Crate");
    // A set keeps one of each text, so 1000 entries mean no duplicates. All the ids share the name
    // Crate and no frame passes, so the difference has to come from the generated part.
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i) {
        Ref<UniqueObjectId> id = go->AddComponent<UniqueObjectId>();
        id->set_Id("");
        ASSERT_TRUE(id->EnsureId()) << "an empty text is no id";
        seen.insert(id->get_Id());
    }
    EXPECT_EQ(seen.size(), 1000u);
}

// The live object and its template copy carry one id; the registry, which refuses copies,
// answers with the live one whichever registers last.
TEST_F(UniqueObjectIdTest, ALookupThatRefusesTemplateCopiesFindsTheLiveObject) {
    Ref<GameObject> live = GameObject::Create("Gate");
    Ref<UniqueObjectId> id = live->AddComponent<UniqueObjectId>();
    id->EnsureId();
    Ref<GameObject> copy = Object::Instantiate(live).As<GameObject>();
    Ref<UniqueObjectId> copyId = copy->GetComponent<UniqueObjectId>();
    ASSERT_EQ(copyId->get_Id(), id->get_Id());
    copyId->set_IsTemplateCopy(true);
    copy->SetActive(false);
    CheckpointRestoreClone::Register(id);
    // The copy registers last under the same id. A registry that simply kept the latest entry
    // would now answer with the copy.
    CheckpointRestoreClone::Register(copyId);
    EXPECT_TRUE(CheckpointRestoreClone::FindById(id->get_Id()).SameHandle(live));
}

TEST_F(UniqueObjectIdTest, CollectInactiveGathersSwitchedOffIdsAndSkipsCopiesWhole) {
    Ref<GameObject> root = GameObject::Create("Level");
    Child("Shown", root)->AddComponent<UniqueObjectId>();
    Ref<GameObject> hidden = Child("Hidden", root, false);
    hidden->AddComponent<UniqueObjectId>();
    Child("Below hidden", hidden)->AddComponent<UniqueObjectId>();
    Ref<GameObject> resettable = Child("Resettable", root);
    Ref<CheckpointRestoreClone> clone = resettable->AddComponent<CheckpointRestoreClone>();
    Child("Off inside", resettable, false)->AddComponent<UniqueObjectId>();

    std::vector<Ref<UniqueObjectId>> ids;
    UniqueObjectId::CollectInactive(root, ids);
    // Below hidden is switched on itself but lies under an object that is off, so it counts as
    // inactive. Shown is left out because it is active, and Resettable because it carries no id.
    EXPECT_EQ(Names(ids), (std::vector<std::string>{"Hidden", "Below hidden", "Off inside"}));

    struct Case {
        const char* name;
        bool templateCopy, resetting;
    } cases[] = {{"a template copy", true, false}, {"a clone being replaced", false, true}};
    // Each case sets both flags, so nothing is left from the case before. The branch is skipped
    // whole whether the walk starts at the clone or reaches it from above, which is why Off inside
    // is missing both times.
    for (const Case& k : cases) {
        clone->isTemplateCopy = k.templateCopy;
        clone->set_IsResetting(k.resetting);
        ids.clear();
        UniqueObjectId::CollectInactive(resettable, ids);
        EXPECT_TRUE(ids.empty()) << k.name;
        UniqueObjectId::CollectInactive(root, ids);
        EXPECT_EQ(Names(ids), (std::vector<std::string>{"Hidden", "Below hidden"})) << k.name;
    }
    ids.clear();
    UniqueObjectId::CollectInactive(Ref<GameObject>(), ids);
    EXPECT_TRUE(ids.empty()) << "no root, nothing";
}

}  // namespace
