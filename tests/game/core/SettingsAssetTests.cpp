/*
 * Checks how a settings asset hands out its items: in turn, at random without an immediate repeat,
 * or the sole item whatever the mode says. The fixture builds an asset from an item count and a
 * mode, and turns a run of picks into item indices, so that a whole sequence can be compared at
 * once. Mode 0 picks in turn and mode 1 at random, while another value throws as soon as there are
 * two items to choose from.
 */
#include "game/core/SettingsAsset.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/math/Random.h"
#include "engine/scene/Resources.h"
#include "support/EngineFixture.h"

namespace gametest {

// Adds no behaviour of its own, so what the tests see is the base template's picking.
class TextPickSettings : public game::SettingsAsset<engine::TextAsset> {
    ENGINE_TYPE(TextPickSettings, game::SettingsAsset<engine::TextAsset>)
public:
    TextPickSettings() = default;
};

}  // namespace gametest

namespace {

using engine::Ref;
using engine::TextAsset;
using gametest::TextPickSettings;

class SettingsAssetTest : public testsupport::EngineTest {
protected:
    Ref<TextPickSettings> MakeAsset(int items, int mode) {
        Ref<TextPickSettings> asset = engine::ScriptableObject::CreateInstance<TextPickSettings>();
        for (int i = 0; i < items; ++i) asset->items.push_back(engine::Object::CreateObject<TextAsset>());
        asset->selectionMode = mode;
        return asset;
    }
    // The indices of n picks.
    std::vector<int> Picks(TextPickSettings& asset, int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            const Ref<TextAsset> picked = asset.PickNext();
            // Stays -1 when the pick matches no item; the random test rejects that before it uses
            // the value as an index.
            int index = -1;
            for (size_t k = 0; k < asset.items.size(); ++k)
                if (asset.items[k].SameHandle(picked)) index = static_cast<int>(k);
            out.push_back(index);
        }
        return out;
    }
};

TEST_F(SettingsAssetTest, AFreshAssetPicksAtRandomFromNoneYet) {
    const Ref<TextPickSettings> asset = engine::ScriptableObject::CreateInstance<TextPickSettings>();
    EXPECT_EQ(asset->selectionMode, 1);
    EXPECT_EQ(asset->get_LastIndex(), -1);
    EXPECT_TRUE(asset->GetType().IsA(engine::ScriptableObject::StaticType()));
    asset->EnsureItems();
    // With no items the pick is an unset reference, not an exception.
    EXPECT_FALSE(asset->PickNext().IsSet());
}

TEST_F(SettingsAssetTest, InTurnCyclesFromTheFirstItem) {
    const Ref<TextPickSettings> asset = MakeAsset(3, 0);
    EXPECT_EQ(Picks(*asset, 7), (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    // The seventh pick is 6 % 3 = 0, and the stored index is that of the pick just made.
    EXPECT_EQ(asset->get_LastIndex(), 0);
}

TEST_F(SettingsAssetTest, RandomNeverHandsOutTheSameItemTwiceInARow) {
    // A fixed seed gives the same picks on each run, so the check that each item turns up cannot
    // fail by chance.
    engine::Random::InitState(7);
    struct Case {
        int items;
    };
    for (const Case c : {Case{2}, Case{3}, Case{5}}) {
        const Ref<TextPickSettings> asset = MakeAsset(c.items, 1);
        const std::vector<int> picks = Picks(*asset, 200);
        std::vector<int> seen(static_cast<size_t>(c.items), 0);
        for (size_t i = 0; i < picks.size(); ++i) {
            ASSERT_GE(picks[i], 0);
            ++seen[static_cast<size_t>(picks[i])];
            if (i > 0) {
                EXPECT_NE(picks[i], picks[i - 1]) << c.items << " items, pick " << i;
            }
        }
        for (int count : seen) EXPECT_GT(count, 0) << c.items << " items";
        EXPECT_EQ(asset->get_LastIndex(), picks.back());
    }
}

TEST_F(SettingsAssetTest, OneItemIsHandedOutInEveryModeWithoutMovingTheLastIndex) {
    // Mode 7 is no known mode, yet it passes: a single item is returned before the mode matters.
    for (int mode : {0, 1, 7}) {
        const Ref<TextPickSettings> asset = MakeAsset(1, mode);
        EXPECT_EQ(Picks(*asset, 3), (std::vector<int>{0, 0, 0})) << "mode " << mode;
        EXPECT_EQ(asset->get_LastIndex(), -1);
    }
}

TEST_F(SettingsAssetTest, AnUnknownModeThrowsOnceThereIsAChoice) {
    const Ref<TextPickSettings> asset = MakeAsset(2, 2);
    EXPECT_THROW(asset->PickNext(), game::NotImplementedException);
    asset->selectionMode = -1;
    EXPECT_THROW(asset->PickNext(), game::NotImplementedException);
}

TEST_F(SettingsAssetTest, ACopyKeepsTheItemsAndTheMode) {
    const Ref<TextPickSettings> asset = MakeAsset(2, 0);
    const auto copy = engine::Object::Instantiate(Ref<engine::Object>(asset)).As<TextPickSettings>();
    ASSERT_TRUE(copy);
    ASSERT_EQ(copy->items.size(), 2u);
    // The copy refers to the same text assets; only the list is its own.
    EXPECT_TRUE(copy->items[1].SameHandle(asset->items[1]));
    EXPECT_EQ(copy->selectionMode, 0);
}

}  // namespace
