/*
 * Loads small graphs written as JSON text, lets them begin, and checks the number that a value
 * node answers through GetValue. A test picks the component by its ValueType number, fills in that
 * component's fields and, where the component looks at something in the scene, adds objects for it
 * to refer to. Some tests also set state outside the graph before reading, such as a camera push,
 * a body's velocity or game variables. A test that loads several graphs reads each one and then
 * unloads it before loading the next.
 */
#include "game/ces/values/CES2Values.h"

#include <gtest/gtest.h>

#include "game/ces/CESSceneSupport.h"
#include "game/core/VelocityTracker.h"
#include "game/presentation/camera/CameraZone.h"
#include "game/state/GameStateVariables.h"
#include "support/RootServices.h"

namespace cestest {
namespace {

// Reduces a case to a type number and JSON fragments going in and one node coming out, whose
// answer the test then checks.
class ValueComponentTest : public SceneGraphTest {
protected:
    // One value node of the type with inline component fields, `node` more node fields and
    // `objects` more objects of the file; the graph has begun when it returns.
    CES2Value* LoadValue(int type, const std::string& fields, const std::string& node = "", const std::string& objects = "") {
        // The fragments are pasted in as text. `fields` lands inside braces and takes no leading
        // comma, while `node` follows the type number and has to start with one.
        LoadGraph(R"("values": [{"Id": 1, "Name": "v", "ValueType": )" + std::to_string(type) + node +
                      R"(, "Component": {"fields": {)" + fields + "}}}]",
                  objects);
        // The file holds a single value node, so front() is the one asked for. The pointer is
        // borrowed from the system and must not be used after UnloadGraph.
        return system->GetValues().front().get();
    }
};

// A constant value node record, for the combining value to read.
std::string Constant(int id, float value, const std::string& more = "") {
    // Type 9 answers its `value` field. `more` lands on the node rather than in the component,
    // which is where Scale and CompoundId are read, and it needs a leading comma.
    return R"({"Id": )" + std::to_string(id) + R"(, "Name": "k", "ValueType": 9)" + more +
           R"(, "Component": {"fields": {"value": )" + std::to_string(value) + "}}}";
}

// ---- 5: combine ----

TEST_F(ValueComponentTest, CombineWithoutInputsIsTheEmptySumOrProduct) {
    // Nothing is linked, so the neutral element comes back: 1 for a product, 0 for a sum.
    EXPECT_FLOAT_EQ(LoadValue(5, R"("multiply": true)")->GetValue(), 1.0f);
    UnloadGraph();
    EXPECT_FLOAT_EQ(LoadValue(5, R"("multiply": false)")->GetValue(), 0.0f);
}

TEST_F(ValueComponentTest, CombineSkipsUnknownIdsAndReadsTransformedInputs) {
    // Node 3 holds 4 with a Scale of 2, so the combining node must see 8: the sum is 3 + 8 = 11
    // and the product 3 * 8 = 24. Reading the raw 4 would give 7 and 12.
    const std::string rest = ", " + Constant(2, 3.0f) + ", " + Constant(3, 4.0f, R"(, "Scale": 2.0)");
    struct Case {
        bool multiply;
        float expected;
    } cases[] = {{false, 11.0f}, {true, 24.0f}};
    for (const Case& k : cases) {
        // Id 42 names no node. It has to be left out rather than read as 0, which would turn the
        // product into 0.
        LoadGraph(std::string(R"("values": [{"Id": 1, "Name": "sum", "ValueType": 5, "LinkedIds": [2, 42, 3], "Component": {"fields": {"multiply": )") +
                  (k.multiply ? "true" : "false") + "}}}" + rest + "]");
        EXPECT_FLOAT_EQ(system->GetValues().front()->GetValue(), k.expected) << k.multiply;
        UnloadGraph();
    }
}

TEST_F(ValueComponentTest, CombineInACompoundReadsItsMembers) {
    // The compound answers its member 1, the product of members 0 and 2 (and a top-level 2
    // that the members must not read).
    LoadGraph(R"("values": [)" + Constant(2, 100.0f) + R"(], "compoundValues": [{"Id": 5, "Name": "compound", "ValueType": 9, "LinkedIds": [1],
        "Members": [)" + Constant(0, 3.0f, R"(, "CompoundId": 5)") + ", " + Constant(2, 5.0f, R"(, "CompoundId": 5)") +
              R"(, {"Id": 1, "Name": "product", "ValueType": 5, "CompoundId": 5, "LinkedIds": [0, 2, 9], "Component": {"fields": {"multiply": true}}}]}])");
    // 3 * 5 = 15. Taking the top-level node 2 instead of the member with the same id would give 3
    // * 100 = 300, and the unknown id 9 must not zero the product.
    EXPECT_FLOAT_EQ(system->GetCompoundValues().front()->GetValue(), 15.0f);
}

TEST_F(ValueComponentTest, CombineReadingItselfOrInACircleEnds) {
    // Node 1 links to itself and to node 2, which links back to node 1. A node that is already
    // being read has to answer without reading its inputs again, or GetValue would recurse without
    // end.
    LoadGraph(R"("values": [{"Id": 1, "Name": "a", "ValueType": 5, "LinkedIds": [1, 2], "Component": {"fields": {}}},
                            {"Id": 2, "Name": "b", "ValueType": 5, "LinkedIds": [1, 3], "Component": {"fields": {}}},)" +
              Constant(3, 2.0f) + "]");
    EXPECT_FLOAT_EQ(system->GetValues()[0]->GetValue(), 2.0f) << "a = b = (a, read again inside, counts nothing) + 2";
}

// ---- 4: distance ----

TEST_F(ValueComponentTest, DistanceWholeAndOnOneAxisWithZones) {
    // From A to B the positions differ by (3, 4, 7), while the zones' centres differ by 10 on x,
    // so a result tells which of the two was measured.
    const std::string objects = R"(,
        {"id": 2, "name": "A", "transform": {"position": [1, 1, 0]}, "components": [{"type": "CameraZone", "fields": {"Centre": [10, 0, 0]}}]},
        {"id": 3, "name": "B", "transform": {"position": [4, 5, 7]}, "components": [{"type": "CameraZone", "fields": {"Centre": [20, 0, 0]}}]})";
    // The push is static and shared by all zones. Moving both centres by 1 leaves their difference
    // alone: (20 + 1) - (10 + 1) = 10.
    CameraZone::SmoothedPush = Vector3(1.0f, 0.0f, 0.0f);
    struct Case {
        const char* fields;
        float expected;
        const char* why;
    } cases[] = {
        {R"("ignoreZ": false)", std::sqrt(9.0f + 16.0f + 49.0f), "the length of the difference"},
        {R"("ignoreZ": true)", 5.0f, "without z"},
        {R"("ignoreZ": true, "useCameraZone": true)", 5.0f, "the zones only count on one axis"},
        {R"("singleAxis": true, "axis": 1)", 4.0f, "second minus first on y"},
        {R"("singleAxis": true, "axis": 0, "useCameraZone": true)", 10.0f, "the zones' centres"},
        {R"("singleAxis": true, "axis": 0, "useCameraZone": true, "zoneWithDefault": true)", 10.0f, "both pushed alike"},
        {R"("singleAxis": true, "axis": 3)", 0.0f, "no such axis"},
    };
    // The whole distance is the root of 74, about 8.6, and without z it is the root of 9 + 16,
    // which is 5. On y alone it is 5 - 1 = 4.
    for (const Case& k : cases) {
        CES2Value* v = LoadValue(4, std::string(R"("target": {"ref": 2, "component": "Transform"}, "otherTarget": {"ref": 3, "component": "Transform"}, )") + k.fields,
                                 "", objects);
        EXPECT_NEAR(v->GetValue(), k.expected, 1e-5f) << k.why;
        UnloadGraph();
    }
    // Static state outlives the graph and the test, so it is put back here for whatever runs next.
    CameraZone::SmoothedPush = Vector3::zero;
    // A missing second object gives 0.
    EXPECT_FLOAT_EQ(LoadValue(4, R"("target": {"ref": 2, "component": "Transform"})", "", objects)->GetValue(), 0.0f);
}

// ---- 12: axis angle ----

TEST_F(ValueComponentTest, AxisAngleBetweenTwoObjects) {
    // B is turned a quarter about y, which puts its x axis at a right angle to A's.
    const std::string objects = R"(,
        {"id": 2, "name": "A", "transform": {"rotation": [0, 0, 0]}},
        {"id": 3, "name": "B", "transform": {"rotation": [0, 90, 0]}})";
    // With worldAxis false the second direction is taken from the other object, so axis 0 and
    // otherAxis 0 compare the two x axes.
    const std::string refs = R"("target": {"ref": 2, "component": "Transform"}, "otherTarget": {"ref": 3, "component": "Transform"}, "worldAxis": false, "axis": 0, "otherAxis": 0)";
    EXPECT_NEAR(LoadValue(12, refs, "", objects)->GetValue(), 90.0f, 1e-3f);
    UnloadGraph();
    EXPECT_NEAR(LoadValue(12, refs + R"(, "radians": true)", "", objects)->GetValue(), 1.5707964f, 1e-5f);
    UnloadGraph();
    // Against the world's up; a direction number that names none gives 90.
    EXPECT_NEAR(LoadValue(12, R"("target": {"ref": 2, "component": "Transform"}, "axis": 0, "otherAxis": 1)", "", objects)->GetValue(), 90.0f, 1e-3f);
    UnloadGraph();
    // A is not rotated, so its own z axis coincides with the world's and the angle is 0.
    EXPECT_NEAR(LoadValue(12, R"("target": {"ref": 2, "component": "Transform"}, "axis": 2, "otherAxis": 2)", "", objects)->GetValue(), 0.0f, 1e-2f);
    UnloadGraph();
    EXPECT_NEAR(LoadValue(12, R"("target": {"ref": 2, "component": "Transform"}, "axis": 7)", "", objects)->GetValue(), 90.0f, 1e-3f);
    UnloadGraph();
    EXPECT_FLOAT_EQ(LoadValue(12, R"("target": {"ref": 2, "component": "Transform"}, "worldAxis": false)", "", objects)->GetValue(), 0.0f)
        << "no other object to measure against";
}

// ---- 1: velocity ----

TEST_F(ValueComponentTest, VelocityOfBodiesAndTrackers) {
    const std::string objects = R"(,
        {"id": 2, "name": "Kinematic", "components": [{"type": "Rigidbody", "fields": {"m_IsKinematic": true}}]},
        {"id": 3, "name": "Loose", "components": [{"type": "Rigidbody", "fields": {"m_UseGravity": false}}]})";
    CES2Value* v = LoadValue(1, R"("target": {"ref": 2})", "", objects);
    // The body arrives with the graph's file, so it is looked up and given its velocity after each
    // load. The value is read straight away, with no frame stepped in between.
    GameObject::Find("Kinematic")->GetComponent<Rigidbody>()->set_velocity(Vector3(3.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(v->GetValue(), 0.0f) << "a kinematic body without a tracker";
    UnloadGraph();
    v = LoadValue(1, R"("target": {"ref": 3})", "", objects);
    GameObject::Find("Loose")->GetComponent<Rigidbody>()->set_velocity(Vector3(-3.0f, 4.0f, 0.0f));
    // The length of (-3, 4) is 5, and the negative x makes it -5.
    EXPECT_NEAR(v->GetValue(), -5.0f, 1e-4f) << "the speed, signed by the horizontal direction";
    UnloadGraph();
    v = LoadValue(1, R"("target": {"ref": 3}, "singleAxis": true, "axis": 1)", "", objects);
    // On a single axis the component is returned as it is: y is 4, and the negative x no longer
    // affects the sign.
    GameObject::Find("Loose")->GetComponent<Rigidbody>()->set_velocity(Vector3(-3.0f, 4.0f, 0.0f));
    EXPECT_NEAR(v->GetValue(), 4.0f, 1e-4f);
    UnloadGraph();
    EXPECT_FLOAT_EQ(LoadValue(1, "")->GetValue(), 0.0f) << "no target";
}

// ---- The small ones ----

TEST_F(ValueComponentTest, ConstantRandomGameVariableAndPosition) {
    // The node's Offset is added to the component's answer: 2.5 + 1 = 3.5.
    EXPECT_FLOAT_EQ(LoadValue(9, R"("value": 2.5)", R"(, "Offset": 1.0)")->GetValue(), 3.5f);
    UnloadGraph();
    CES2Value* random = LoadValue(6, "");
    const float a = random->GetValue(), b = random->GetValue();
    EXPECT_NE(a, b) << "a new number on every read";
    EXPECT_GE(a, 0.0f);
    EXPECT_LE(a, 1.0f);
    UnloadGraph();
    testsupport::RootManager<GameStateVariables>()->SetFloat("dist", false, 6.5f);
    // The flag comes last here but before the number in SetFloat. Swapped arguments would still
    // compile through implicit conversions and store another number.
    testsupport::RootManager<GameStateVariables>()->SetInt("count", 2, false);
    EXPECT_FLOAT_EQ(LoadValue(13, R"("variableName": "dist")")->GetValue(), 6.5f);
    UnloadGraph();
    // The variable exists as an int holding 2, yet the node looks for a float and answers 0
    // instead of converting.
    EXPECT_FLOAT_EQ(LoadValue(13, R"("variableName": "count")")->GetValue(), 0.0f) << "another kind";
    UnloadGraph();
    const std::string objects = R"(, {"id": 2, "name": "P", "transform": {"position": [1, 2, 3]}})";
    EXPECT_FLOAT_EQ(LoadValue(0, R"("target": {"ref": 2, "component": "Transform"}, "axis": 2, "useCameraZone": true)", "", objects)->GetValue(), 3.0f)
        << "without a zone, the position";
}

TEST_F(ValueComponentTest, MissingTargetsGiveZeroThroughTheTransform) {
    // The missing target makes the component answer 0, and the node's Offset still applies: 0 +
    // 0.25. A plain 0 would mean that the node's own transform had been skipped.
    for (int type : {0, 2, 3, 8, 10, 11}) {
        EXPECT_FLOAT_EQ(LoadValue(type, "", R"(, "Offset": 0.25)")->GetValue(), 0.25f) << type;
        UnloadGraph();
    }
}

}  // namespace
}  // namespace cestest
