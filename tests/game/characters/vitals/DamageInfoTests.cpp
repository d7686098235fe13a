/*
 * Checks how damage records are read from JSON, saved and looked up, and how ApplyDamage changes a
 * target's Health. The table tests write small files into a temporary folder, build a
 * DamageInfoTable from them and read its records back through At. Others go through
 * DamageInfoTableManager, which finds its file under the assets directory, so that directory has
 * to be set before the manager is made. The damage tests need a platform fixture because they
 * create real Health components.
 */
#include "game/characters/vitals/DamageInfo.h"

#include <gtest/gtest.h>

#include "engine/io/Application.h"
#include "engine/object/Debug.h"
#include "game/characters/vitals/Health.h"
#include "game/characters/vitals/DamageInfoTableManager.h"
#include "game/data/JsonDataFile.h"
#include "game/data/TestTempFolder.h"
#include "game/core/platform/PlatformTestSupport.h"
#include "support/EngineFixture.h"

using namespace game;

namespace {

class DamageInfoTableTest : public ::testing::Test {
protected:
    // The lookup is shared by all tests in the process; with it cleared, tables come from the
    // files written here.
    void SetUp() override { JsonDataFile::resourceTextLookup = nullptr; }
    void TearDown() override {
        // The assets directory and the log outlive a test, so both are reset here for whichever
        // test runs next.
        engine::Application::ResetForTests();
        engine::Debug::ClearEntries();
    }
    DamageInfoTable Read(const std::string& json) { return DamageInfoTable(folder.Write("damage.json", json)); }
    // An index outside the table throws from at(), while a record of another type gives null.
    static std::shared_ptr<DamageInfo> At(const DamageInfoTable& table, int index) {
        return std::dynamic_pointer_cast<DamageInfo>(table.Records().at(static_cast<std::size_t>(index)));
    }
    testsupport::TempFolder folder;
};

TEST_F(DamageInfoTableTest, IdsAreReadFromDecimalTextOrExactIntegerNumbers) {
    // The key "entry" is repeated on purpose: all five members become records, in file order, so
    // equal keys do not replace one another.
    const DamageInfoTable table = Read(R"({
        "entry": {"Id": "12", "Name": "text id"},
        "entry": {"Id": 13, "Name": "number id"},
        "entry": {"Id": -4, "Name": "negative number"},
        "entry": {"Id": "x7", "Name": "not decimal"},
        "entry": {"Name": "no id"}
    })");
    ASSERT_EQ(table.Count(), 5);
    // Text that is not decimal and a missing id both read as 0 and keep the record; only the
    // values in the next test reject it.
    const int expected[] = {12, 13, -4, 0, 0};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(At(table, i)->Id, expected[i]) << At(table, i)->Name;
}

TEST_F(DamageInfoTableTest, IdsThatCannotBeReadExactlyRejectTheRecordWithAWarning) {
    engine::Debug::ClearEntries();
    const DamageInfoTable table = Read(R"({
        "entry": {"Id": 2.5, "Name": "fraction"},
        "entry": {"Id": 3000000000, "Name": "too large"},
        "entry": {"Id": true, "Name": "boolean"},
        "entry": {"Id": "5", "Name": "kept"},
        "entry": 17
    })");
    ASSERT_EQ(table.Count(), 1);
    EXPECT_EQ(At(table, 0)->Name, "kept");
    EXPECT_TRUE(engine::Debug::Contains("record \"fraction\" skipped"));
    EXPECT_TRUE(engine::Debug::Contains("record \"too large\" skipped"));
    EXPECT_TRUE(engine::Debug::Contains("record \"boolean\" skipped"));
    EXPECT_TRUE(engine::Debug::Contains("is not an object"));
}

TEST_F(DamageInfoTableTest, MembersOfTheWrongKindOrMissingTakeDefaults) {
    // Text is accepted for the id but not for Type or Amount, and the number 1 does not count as
    // true for a flag. Such members fall back to 0 or false without losing the record.
    const DamageInfoTable table = Read(R"({"entry": {"Id": "1", "Type": "3", "Amount": "9", "Flag4": 1}})");
    ASSERT_EQ(table.Count(), 1);
    const auto info = At(table, 0);
    EXPECT_EQ(info->Type, 0);
    EXPECT_EQ(info->get_Amount(), 0.0f);
    EXPECT_FALSE(info->Flag4);
    EXPECT_EQ(info->Name, "");
    EXPECT_EQ(info->Text, "");
    EXPECT_FALSE(info->UsesFullAmount);
}

TEST_F(DamageInfoTableTest, TheFullAmountFlagReadsOneHundredWithoutLosingTheAmount) {
    DamageInfo info("crush");
    info.set_Amount(5.0f);
    info.UsesFullAmount = true;
    EXPECT_EQ(info.get_Amount(), 100.0f);
    // The flag only changes what get_Amount answers: 100 while it is set, with the 5 still stored
    // and back once it is cleared.
    EXPECT_EQ(info.get_StoredAmount(), 5.0f);
    info.UsesFullAmount = false;
    EXPECT_EQ(info.get_Amount(), 5.0f);
}

TEST_F(DamageInfoTableTest, SavingAndLoadingGivesTheSameRecordsInOrder) {
    DamageInfoTable table;
    auto a = std::make_shared<DamageInfo>("thorns");
    // The nearest float is 1234567936, so an id that passed through a float would come back 46 too
    // high.
    a->Id = 1234567890;  // beyond what a float keeps exactly: written as text
    // The quotes inside the text must be escaped on saving, or the file could not be read back.
    a->Text = "say \"ouch\"";
    a->Type = 3;
    a->UsesFullAmount = true;
    a->set_Amount(5.0f);
    a->FlagB = true;
    a->SecondValue = 0.5f;
    a->IntA = 1;
    a->IntB = -2;
    a->IntC = 3;
    // Only two of the six flags are set, so one written under the wrong name would show up in the
    // loop that compares them.
    a->Flag2 = a->Flag6 = true;
    a->IntD = 4;
    a->LastFloat = 2.25f;
    auto b = std::make_shared<DamageInfo>("fall");
    b->Id = 7;
    b->set_Amount(12.5f);
    b->Flag1 = true;
    table.Add(a);
    table.Add(b);
    const std::string path = folder.path() + "/saved.json";
    ASSERT_TRUE(table.Save(path));

    const DamageInfoTable back(path);
    ASSERT_EQ(back.Count(), 2);
    const auto ra = At(back, 0), rb = At(back, 1);
    EXPECT_EQ(ra->Id, a->Id);
    EXPECT_EQ(ra->Name, "thorns");
    EXPECT_EQ(ra->Text, a->Text);
    EXPECT_EQ(ra->Type, 3);
    EXPECT_TRUE(ra->UsesFullAmount);
    EXPECT_EQ(ra->get_Amount(), 100.0f);
    // The saved amount must be the stored 5 and not the 100 that the flag makes get_Amount answer.
    EXPECT_EQ(ra->get_StoredAmount(), 5.0f);
    EXPECT_TRUE(ra->FlagB);
    EXPECT_EQ(ra->SecondValue, 0.5f);
    EXPECT_EQ(ra->IntA, 1);
    EXPECT_EQ(ra->IntB, -2);
    EXPECT_EQ(ra->IntC, 3);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(ra->GetExclusionFlag(i), a->GetExclusionFlag(i)) << i;
    EXPECT_EQ(ra->IntD, 4);
    EXPECT_EQ(ra->LastFloat, 2.25f);
    EXPECT_EQ(rb->Id, 7);
    EXPECT_EQ(rb->Name, "fall");
    EXPECT_EQ(rb->get_Amount(), 12.5f);
    EXPECT_TRUE(rb->Flag1);
}

TEST_F(DamageInfoTableTest, SavingARecordThatIsNotADamageRecordFails) {
    DamageInfoTable table;
    // The base record type has none of the damage fields, so the save reports failure.
    table.Add(std::make_shared<TableRecord>(1, "plain"));
    EXPECT_FALSE(table.Save(folder.path() + "/bad.json"));
}

TEST_F(DamageInfoTableTest, MissingOrBrokenFilesGiveAnEmptyTable) {
    EXPECT_EQ(DamageInfoTable(folder.path() + "/none.json").Count(), 0);
    // The text is valid JSON, but its root is an array and not the object of records that a table
    // needs.
    EXPECT_EQ(Read("[1, 2]").Count(), 0);
}

TEST_F(DamageInfoTableTest, TheManagerLoadsTheDamageTablePathAndFindsDamageRecords) {
    engine::Application::SetAssetsDirectory(folder.path());
    folder.Write("Data/DamageInfo.json", R"({"entry": {"Id": "21", "Name": "spikes", "Amount": 30}})");
    const DamageInfoTableManager manager;
    ASSERT_NE(manager.get_Table(), nullptr);
    const auto found = manager.FindDamageInfo(21);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Name, "spikes");
    EXPECT_EQ(manager.FindDamageInfo(RecordTable::InvalidId), nullptr);
    // Id 5 is now in the table as a plain record: the general search finds it, while the damage
    // search answers null because the type does not match.
    manager.get_Table()->Add(std::make_shared<TableRecord>(5, "not damage"));
    EXPECT_NE(manager.FindById(5), nullptr);
    EXPECT_EQ(manager.FindDamageInfo(5), nullptr);
}

TEST(ShippedDamageTableTest, TheDemoLevelsTableLoads) {
    JsonDataFile::resourceTextLookup = nullptr;
    engine::Application::ResetForTests();
    const DamageInfoTableManager manager;
    EXPECT_GT(manager.get_Table()->Count(), 0);
    for (const auto& record : manager.get_Table()->Records()) {
        EXPECT_NE(std::dynamic_pointer_cast<DamageInfo>(record), nullptr);
        EXPECT_FALSE(record->Name.empty());
        // An id that is missing or not decimal reads as 0, so this also catches such entries in
        // the real table.
        EXPECT_GT(record->Id, 0);
    }
}

// A health component makes its console switch, so the game root it needs lives in a temp folder.
class ApplyDamageTest : public gametest::PlatformTest {};

TEST_F(ApplyDamageTest, ReachesTheTargetsHealth) {
    const Ref<GameObject> target = GameObject::Create("crate");
    const Ref<Health> health = target->AddComponent<Health>();
    const auto info = std::make_shared<DamageInfo>("hit");
    // An empty source is accepted. Health starts at 100, so 30 damage leaves 70.
    ApplyDamage(Ref<GameObject>(), target, info, 30.0f);
    EXPECT_FLOAT_EQ(health->get_Current(), 70.0f);
    // Health takes no clamp and no death: the value goes below 0.
    ApplyDamage(Ref<GameObject>(), target, std::make_shared<DamageInfo>("crush"), 500.0f);
    EXPECT_FLOAT_EQ(health->get_Current(), -430.0f);
    EXPECT_TRUE(health->IsDead());
}

TEST_F(ApplyDamageTest, ImmuneTypesAreRefused) {
    const Ref<GameObject> target = GameObject::Create("girl");
    const Ref<Health> health = target->AddComponent<Health>();
    // Only bit 3 is set, so a type is refused when its lowest five bits give 3: 35 is 32 + 3 and
    // is refused, while -1 gives 31 and gets through.
    health->set_ImmunityMask(1 << 3);
    auto immune = std::make_shared<DamageInfo>("fire");
    immune->Type = 35;  // bit 35 mod 32 = 3
    ApplyDamage(Ref<GameObject>(), target, immune, 10.0f);
    EXPECT_FLOAT_EQ(health->get_Current(), 100.0f);
    auto other = std::make_shared<DamageInfo>("other type");
    other->Flag1 = true;  // the flags are the player health's business
    other->Type = -1;     // bit 31
    ApplyDamage(Ref<GameObject>(), target, other, 10.0f);
    EXPECT_FLOAT_EQ(health->get_Current(), 90.0f);
}

TEST_F(ApplyDamageTest, MissingTargetsOrHealthDoNothing) {
    const auto info = std::make_shared<DamageInfo>("hit");
    EXPECT_NO_THROW(ApplyDamage(Ref<GameObject>(), Ref<GameObject>(), info, 5.0f));
    const Ref<GameObject> rock = GameObject::Create("rock");
    EXPECT_NO_THROW(ApplyDamage(Ref<GameObject>(), rock, info, 5.0f));
    // The handle still refers to the object but no longer to a living one, a different case from
    // the empty handle above.
    Object::DestroyImmediate(rock);
    EXPECT_NO_THROW(ApplyDamage(Ref<GameObject>(), rock, info, 5.0f));
}

}  // namespace
