// The fixed layer masks and the nearest-first hit order.
#include "game/characters/motor/PhysicsLayerMasks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Exception.h"

using namespace engine;
using namespace game;

namespace {

// Rebuilds layer masks from lists of layer numbers and compares them with the masks the game hands
// out, then checks how hits are ordered by distance. The small helpers build the lists: ranges and
// loose layers are joined into one vector, which is folded into a bit mask. The masks are compared
// as signed ints, so a mask that holds layer 31 is negative. The comparer tests need no scene,
// because a hit is a plain value with its distance filled in.
int MaskOf(const std::vector<int>& layers) {
    std::uint32_t mask = 0;
    for (int l : layers) mask |= 1u << l;
    return int(mask);
}
// Both ends are included, so Range(6, 8) gives 6, 7, 8; a first above last gives an empty list.
std::vector<int> Range(int first, int last) {
    std::vector<int> out;
    for (int l = first; l <= last; ++l) out.push_back(l);
    return out;
}
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(PhysicsLayerMasks, EachMaskHoldsItsLayers) {
    const struct {
        const char* name;
        int mask;
        int value;
        std::vector<int> layers;
    } cases[] = {
        {"push and pull", PhysicsLayerMasks::get_PushPullMask(), 246939087,
         Join({Range(0, 3), Range(6, 8), Range(10, 18), {20, 21, 23}, Range(25, 27)})},
        {"character probe", PhysicsLayerMasks::get_CharacterProbeMask(), 43508943,
         Join({Range(0, 3), {6, 7, 10}, Range(13, 18), {20, 23, 25}})},
        {"C", PhysicsLayerMasks::get_MaskC(), 110573007,
         Join({Range(0, 3), Range(6, 8), {10, 12, 13}, Range(16, 18), {20, 23, 25, 26}})},
        {"default collision", PhysicsLayerMasks::get_DefaultCollisionMask(), 43459791,
         Join({Range(0, 3), {6, 7, 10, 13}, Range(16, 18), {20, 23, 25}})},
        {"ground check", PhysicsLayerMasks::get_GroundCheckMask(), 35005647,
         Join({Range(0, 3), {6, 7, 10, 13, 17, 18, 20, 25}})},
        {"E", PhysicsLayerMasks::get_MaskE(), 67162368, {8, 12, 14, 15, 26}},
        {"F", PhysicsLayerMasks::get_MaskF(), 67113216, {8, 12, 26}},
        {"G", PhysicsLayerMasks::get_MaskG(), 4352, {8, 12}},
        {"all but 22", PhysicsLayerMasks::get_AllButLayer22Mask(), -4194305, Join({Range(0, 21), Range(23, 31)})},
        {"22", PhysicsLayerMasks::get_Layer22Mask(), 4194304, {22}},
        {"I", PhysicsLayerMasks::get_MaskI(), 311911647,
         Join({Range(0, 4), {6, 7, 10, 13, 14}, Range(16, 18), {20, 23, 25, 28}})},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The mask is checked against a literal and against its layer list, so a slip in one of
        // them shows up. For G, layers 8 and 12 give 256 + 4096 = 4352; leaving only bit 22 clear
        // gives -1 - 4194304 = -4194305.
        EXPECT_EQ(tc.mask, tc.value);
        EXPECT_EQ(tc.mask, MaskOf(tc.layers));
    }
}

TEST(PhysicsLayerMasks, TheProbeMaskAddsOnlyLayers14And15AndPerceptionLayersAreNotSolid) {
    // XOR leaves the layers on which the two masks differ, in either direction; the table above
    // shows that 14 and 15 belong to the probe mask.
    EXPECT_EQ(PhysicsLayerMasks::get_CharacterProbeMask() ^ PhysicsLayerMasks::get_DefaultCollisionMask(),
              MaskOf({14, 15}));
    EXPECT_EQ(PhysicsLayerMasks::get_DefaultCollisionMask() & PhysicsLayerMasks::get_MaskG(), 0);
}

RaycastHit At(float distance) {
    RaycastHit hit;
    hit.distance = distance;
    return hit;
}

TEST(RaycastHitDistanceComparer, OrdersHitsNearestFirst) {
    const RaycastHitDistanceComparer comparer;
    EXPECT_EQ(comparer.Compare(At(2), At(1)), 1);
    EXPECT_EQ(comparer.Compare(At(1), At(2)), -1);
    EXPECT_EQ(comparer.Compare(At(1.5f), At(1.5f)), 0);
    EXPECT_EQ(comparer.Compare(std::any(At(3)), std::any(At(0.5f))), 1);

    std::vector<RaycastHit> hits = {At(4), At(0.5f), At(2), At(2), At(1)};
    // The sort uses the comparer as its less-than test, so equal distances must not count as less.
    // The two hits at 2 exercise that, and the check below therefore accepts equal neighbours.
    std::sort(hits.begin(), hits.end(), comparer);
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);
}

TEST(RaycastHitDistanceComparer, BoxesThatHoldNoHitAreFaults) {
    const RaycastHitDistanceComparer comparer;
    // An empty box and a box of the wrong type raise different exceptions, and each is tried on
    // both sides. A bare float is refused too, although distance is a float.
    EXPECT_THROW(comparer.Compare(std::any(), std::any(At(1))), NullReferenceException);
    EXPECT_THROW(comparer.Compare(std::any(At(1)), std::any()), NullReferenceException);
    EXPECT_THROW(comparer.Compare(std::any(1.0f), std::any(At(1))), InvalidCastException);
    EXPECT_THROW(comparer.Compare(std::any(At(1)), std::any(std::string("hit"))), InvalidCastException);
}

}  // namespace
