/*
 * Checks how value nodes turn a component's raw number into a result, and how a compound picks one
 * of its members. GetValue reads the component and passes the number through Transform. A compound
 * instead takes the finished value of the member named by its first linked id and applies its own
 * transform on top. Stopped nodes and failed lookups give 0. The last test saves a compound to
 * JSON and loads it back.
 */
#include "game/ces/CES2Value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/ces/CESTestSupport.h"

namespace cestest {
namespace {

class ValueNodeTest : public GraphTest {};

TEST(ValueTransform, NineStepChain) {
    // Each row sets a few options on a default node and gives one input and its result. Steps
    // whose conditions are not met pass the number on: a power below 2, a reciprocal of a tiny
    // number, a tangent at its pole or an unknown function. The sine row shows the order of scale,
    // offset and function: 0.5 * 2 + 1 = 2, then sin(2).
    struct Case {
        const char* what;
        std::function<void(CES2Value&)> setup;
        float x, expected;
    } cases[] = {
        {"reciprocal skips tiny", [](CES2Value& v) { v.Reciprocal = true; }, 0.0005f, 0.0005f},
        {"abs then reciprocal", [](CES2Value& v) { v.Abs = v.Reciprocal = true; }, -4.0f, 0.25f},
        {"power 1 not applied", [](CES2Value& v) { v.Power = 1; }, 3.0f, 3.0f},
        {"power 0 not applied", [](CES2Value& v) { v.Power = 0; }, 3.0f, 3.0f},
        {"power -2 not applied", [](CES2Value& v) { v.Power = -2; }, 3.0f, 3.0f},
        {"negate then cube", [](CES2Value& v) { v.Negate = true; v.Power = 3; }, -2.0f, 8.0f},
        {"scale offset sine", [](CES2Value& v) { v.Scale = 2; v.Offset = 1; v.Function = 1; }, 0.5f, std::sin(2.0f)},
        {"cosine", [](CES2Value& v) { v.Function = 2; }, 0.0f, 1.0f},
        {"tangent pole passes", [](CES2Value& v) { v.Function = 3; }, 1.5707964f, 1.5707964f},
        {"tangent pole 3/2", [](CES2Value& v) { v.Function = 3; }, 4.712389f, 4.712389f},
        {"tangent", [](CES2Value& v) { v.Function = 3; }, 1.0f, std::tan(1.0f)},
        {"arc sine", [](CES2Value& v) { v.Function = 4; }, 1.0f, std::asin(1.0f)},
        {"arc cosine", [](CES2Value& v) { v.Function = 5; }, 1.0f, 0.0f},
        {"arc tangent", [](CES2Value& v) { v.Function = 6; }, 1.0f, std::atan(1.0f)},
        {"unknown function", [](CES2Value& v) { v.Function = 9; }, 1.25f, 1.25f},
        {"sign of zero", [](CES2Value& v) { v.Sign = true; }, 0.0f, 1.0f},
        {"sign negative", [](CES2Value& v) { v.Sign = true; }, -0.1f, -1.0f},
        {"clamp above", [](CES2Value& v) { v.Clamp = true; v.Max = 10; }, 15.0f, 10.0f},
        {"clamp below", [](CES2Value& v) { v.Clamp = true; v.Min = 2; v.Max = 10; }, -1.0f, 2.0f},
        {"curve at the top", [](CES2Value& v) {
             // The curve is read at the clamped value's place within the range. 15 is clamped to
             // 10, the top of the range, so the curve is read at 1 and gives 42.
             v.Clamp = v.UseCurve = true;
             v.Max = 10;
             v.Curve = AnimationCurve::Linear(0, 0, 1, 42);
         }, 15.0f, 42.0f},
        {"curve skipped for min = max", [](CES2Value& v) {
             v.Clamp = v.UseCurve = true;
             // A range without width has no position to look up, so the clamped 5 is returned as
             // it is.
             v.Min = v.Max = 5;
             v.Curve = AnimationCurve::Linear(0, 0, 1, 42);
         }, 7.0f, 5.0f},
        {"curve needs clamp", [](CES2Value& v) {
             // Without Clamp the curve is ignored even though a maximum is set, so 7 comes back
             // unchanged.
             v.UseCurve = true;
             v.Max = 10;
             v.Curve = AnimationCurve::Linear(0, 0, 1, 42);
         }, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        // A new node for each row keeps the options of one case from leaking into the next.
        CES2Value value;
        c.setup(value);
        EXPECT_NEAR(value.Transform(c.x), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(ValueNodeTest, FiredFromBeginAndZeroWhenStoppedOrWithoutComponent) {
    CES2Value* value = Value(20, 2.0f);
    value->Scale = 3.0f;
    value->Link();
    value->Begin();
    EXPECT_TRUE(value->Fired);
    EXPECT_TRUE(value->ComponentInitialised);
    // The component supplies 2 and the scale makes it 6.
    EXPECT_FLOAT_EQ(value->GetValue(), 6.0f);
    value->Update();
    EXPECT_EQ(Comp<ConstantValue>(value)->updates, 1);
    // Stopping cuts off both paths: GetValue gives 0 without the component's number, and Update no
    // longer reaches the component, so its count stays at 1.
    value->Stopped = true;
    EXPECT_FLOAT_EQ(value->GetValue(), 0.0f);
    value->Update();
    EXPECT_EQ(Comp<ConstantValue>(value)->updates, 1);
    CES2Value bare;
    EXPECT_FLOAT_EQ(bare.GetValue(), 0.0f);
    bare.Reset();  // a reset does not fire a value node
    EXPECT_FALSE(bare.Fired);
}

TEST_F(ValueNodeTest, OnlyTheReadingTypeTakesLinkedIds) {
    CES2Value value;
    value.AddLinkedId(3);
    EXPECT_EQ(value.LinkedIdCount(), 0);
    // The type is checked when an id is added, so it has to be set first. The earlier attempt was
    // dropped and is not remembered.
    value.ValueType = CES2Value::kReadValueType;
    value.AddLinkedId(3);
    EXPECT_EQ(value.LinkedIdCount(), 1);
}

class CompoundValueTest : public GraphTest {
protected:
    // The system takes ownership, and the tests work through the pointer it returns.
    CES2CompoundValue* Compound() {
        auto node = std::make_unique<CES2CompoundValue>("compound", system);
        node->Id = 60;
        return system->AddCompoundValue(std::move(node));
    }
};

TEST_F(CompoundValueTest, SelectsTheMemberNamedByItsFirstLinkedId) {
    CES2CompoundValue* compound = Compound();
    CES2Value* a = Value(20, 2.0f);
    CES2Value* b = Value(21, 5.0f);
    b->Offset = -3.0f;  // the member's own transform first: 2
    // Passing true numbers the copies from the compound's own counter, starting at 0, so member
    // ids are separate from those of the system. Linked ids on the compound refer to these local
    // numbers.
    CES2Value* m0 = compound->AddMemberCopy(*a, true);
    CES2Value* m1 = compound->AddMemberCopy(*b, true);
    EXPECT_EQ(m0->Id, 0);
    EXPECT_EQ(m1->Id, 1);
    EXPECT_EQ(compound->get_NextLocalId(), 2);
    EXPECT_FLOAT_EQ(m1->Rect.x, b->Rect.x + 50.0f);
    EXPECT_FLOAT_EQ(m1->Rect.y, b->Rect.y + 50.0f);
    // Each copy has a component of its own, bound to the copy.
    ASSERT_TRUE(m1->Component);
    EXPECT_FALSE(m1->Component == b->Component);
    EXPECT_EQ(m1->Component->Node, m1);

    // Begins the members along with the compound, so they need no Begin of their own.
    compound->Begin();
    EXPECT_TRUE(compound->Fired);
    EXPECT_TRUE(m0->Fired && m1->Fired);
    EXPECT_FLOAT_EQ(compound->GetValue(), 0.0f);  // nothing selected
    compound->AddLinkedId(1);
    compound->Offset = 1.0f;
    // The member gives 5 - 3 = 2, and the compound's own offset makes it 3.
    EXPECT_FLOAT_EQ(compound->GetValue(), 3.0f);
    EXPECT_EQ(compound->FindValueNodeById(1), m1);
    compound->SetLinkedIds({7});
    EXPECT_FLOAT_EQ(compound->GetValue(), 0.0f);  // names no member
    compound->SetLinkedIds({1});
    compound->Stopped = true;
    EXPECT_FLOAT_EQ(compound->GetValue(), 0.0f);
}

TEST_F(CompoundValueTest, UpdateDrivesMemberComponentsAndRectFollowsExpansion) {
    CES2CompoundValue* compound = Compound();
    CES2Value* member = compound->AddMemberCopy(*Value(20, 1.0f), false);
    EXPECT_EQ(member->Id, 20);  // kept without a local id
    compound->Begin();
    // Members are reached through their compound: its Update passes on to their components.
    compound->Update();
    EXPECT_EQ(Comp<ConstantValue>(member)->updates, 1);
    EXPECT_FLOAT_EQ(compound->GetRect().x, compound->Rect.x);
    // While expanded, the node reports a fixed position in place of its stored Rect, and its link
    // point is exactly that corner rather than the middle of an edge.
    compound->Expanded = true;
    EXPECT_FLOAT_EQ(compound->GetRect().x, 200.0f);
    EXPECT_FLOAT_EQ(compound->GetRect().y, 500.0f);
    EXPECT_EQ(compound->GetLinkPoint(true), Vector2(200.0f, 500.0f));
}

TEST_F(CompoundValueTest, RelinkPointsComponentsBackToMembers) {
    CES2CompoundValue* compound = Compound();
    CES2Value* member = compound->AddMemberCopy(*Value(20, 1.0f), true);
    // Cuts the component's pointer back to its node. Relinking must restore it from the member
    // list, as the member still knows its component.
    member->Component->SetNode(nullptr);
    compound->RelinkMembers();
    EXPECT_EQ(member->Component->Node, member);
}

TEST_F(CompoundValueTest, CloneSharesTheMemberListUntilCleared) {
    CES2CompoundValue* compound = Compound();
    compound->AddMemberCopy(*Value(20, 1.0f), true);
    std::unique_ptr<CES2Object> copy = compound->Clone();
    auto* compoundCopy = static_cast<CES2CompoundValue*>(copy.get());
    EXPECT_EQ(compoundCopy->MemberCount(), 1);
    // The copy must let go of the shared list rather than empty it in place, or the source would
    // lose its member too.
    compoundCopy->ClearMembers();
    EXPECT_EQ(compound->MemberCount(), 1);
}

}  // namespace
}  // namespace cestest

namespace cestest {
namespace {

// Sets one field at each level, from the node's inputs and parameters through the value's offset
// to a nested member, so a level left out of storage would show up as a default after loading.
TEST(NodeStorage, CompoundRoundTripsThroughItsStoredFields) {
    CES2CompoundValue source;
    source.Id = 7;
    source.Offset = 1.5f;
    source.AddInput(3);
    source.SetParameter("k", "v");
    auto member = std::make_shared<CES2Value>();
    // Given by hand, since a member added directly is not numbered here. The lookup after loading
    // depends on it.
    member->Id = 0;
    member->Scale = 4.0f;
    source.AddMember(member);
    const Json stored = FieldTraits<CES2CompoundValue>::Save(source, {});
    CES2CompoundValue loaded;
    FieldTraits<CES2CompoundValue>::Load(loaded, stored, {});
    EXPECT_EQ(loaded.Id, 7);
    EXPECT_FLOAT_EQ(loaded.Offset, 1.5f);
    EXPECT_EQ(loaded.InputIds, (std::vector<int>{3}));
    EXPECT_EQ(*loaded.GetParameter("k"), "v");
    ASSERT_EQ(loaded.MemberCount(), 1);
    EXPECT_FLOAT_EQ(loaded.FindMember(0)->Scale, 4.0f);
    // Written although the test sets no such value on the source.
    EXPECT_EQ(stored["StopMode"], 7);
}

}  // namespace
}  // namespace cestest
