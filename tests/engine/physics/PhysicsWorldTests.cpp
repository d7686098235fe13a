#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/object/Reflection.h"
#include "engine/physics/PhysicsTestSupport.h"

namespace {

using namespace engine;
using namespace physicstest;

// ---- destruction inside physics messages -------------------------------------------------

struct Entry {
    int frame;
    std::string receiver, kind, other;
};

// Records every physics message its object gets into a shared journal; on the first message of
// the chosen kind it runs its sabotage.
class Saboteur : public MonoBehaviour {
    ENGINE_COMPONENT(Saboteur, MonoBehaviour)
public:
    std::vector<Entry>* journal = nullptr;
    const int* frame = nullptr;
    std::string actOn;  // "Enter", "Stay" or "Exit"
    std::function<void(Saboteur&, const Ref<Collider>&)> act;
    bool acted = false;

    void OnTriggerEnter(Ref<Collider> other) override { Heard("Enter", other); }
    void OnTriggerStay(Ref<Collider> other) override { Heard("Stay", other); }
    void OnTriggerExit(Ref<Collider> other) override { Heard("Exit", other); }
    void OnCollisionEnter(const Collision& c) override { Heard("Enter", c.collider); }
    void OnCollisionStay(const Collision& c) override { Heard("Stay", c.collider); }
    void OnCollisionExit(const Collision& c) override { Heard("Exit", c.collider); }

private:
    void Heard(const std::string& kind, const Ref<Collider>& other) {
        if (!other) {
            ADD_FAILURE() << gameObject()->name() << " heard " << kind << " about a destroyed collider";
            return;
        }
        journal->push_back({*frame, gameObject()->name(), kind, other->gameObject()->name()});
        if (kind == actOn && act && !acted) {
            acted = true;
            act(*this, other);
        }
    }
};

enum class Action { DestroyNow, DestroyAtFrameEnd, Deactivate, DisableCollider };
enum class Target { Other, Self };

struct DestructionCase {
    bool trigger;      // a trigger volume with visitors, or a floor with resting crates
    bool actorIsHost;  // the volume/floor acts (else the first visitor/crate)
    const char* kind;  // the message that acts
    Action action;
    Target target;
};

std::string Describe(const DestructionCase& c) {
    static const char* actions[] = {"DestroyImmediate", "Destroy", "SetActive(false)", "collider off"};
    return std::string(c.trigger ? "trigger " : "collision ") + c.kind + ": " + (c.actorIsHost ? "host" : "visitor") +
           " does " + actions[int(c.action)] + " on " + (c.target == Target::Self ? "itself" : "the other");
}

class DestructionInMessagesTest : public testsupport::EngineTest {
protected:
    // Hosts V and W (trigger volumes, or two floor slabs meeting under the crates) each touch the
    // visitors A, B and C; all are created in that order, so each host's pairs come in A, B, C order.
    void Build(bool trigger) {
        const char* hostNames[] = {"V", "W"};
        for (int i = 0; i < 2; ++i) {
            Ref<BoxCollider> host = trigger ? MakeBox(hostNames[i], {0, 0, 0}, {8.0f + 2 * i, 4, 4})
                                            : MakeBox(hostNames[i], {0, -0.5f, i == 0 ? -5.0f : 5.0f}, {20, 1, 10});
            host->set_isTrigger(trigger);
            objects.push_back(host->gameObject());
        }
        const char* visitorNames[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            Ref<GameObject> go;
            if (trigger) {
                go = GameObject::Create(visitorNames[i]);
                go->transform()->set_position({float(i) * 2 - 2, 0, 0});
                go->AddComponent<SphereCollider>();
                go->AddComponent<Rigidbody>()->set_isKinematic(true);
            } else {
                go = MakeBox(visitorNames[i], {float(i) * 2 - 2, 0.5f, 0}, {1, 1, 1})->gameObject();
                go->AddComponent<Rigidbody>();
            }
            objects.push_back(go);
        }
        for (auto& go : objects) {
            Ref<Saboteur> s = go->AddComponent<Saboteur>();
            s->journal = &journal;
            s->frame = &frame;
        }
    }
    void Frame() {
        ++frame;
        Step(1, 0.02f);  // one fixed step
    }
    Ref<GameObject> Named(const std::string& name) {
        for (auto& go : objects)
            if (go && go->name() == name) return go;
        return {};
    }

    std::vector<Ref<GameObject>> objects;
    std::vector<Entry> journal;
    int frame = 0;
};

TEST_F(DestructionInMessagesTest, HandlersThatEndObjectsLeaveTheRestOfTheStepToTheLiving) {
    std::vector<DestructionCase> cases;
    for (bool trigger : {true, false})
        for (bool host : {true, false})
            for (const char* kind : {"Enter", "Stay", "Exit"})
                for (Action a : {Action::DestroyNow, Action::DestroyAtFrameEnd, Action::Deactivate, Action::DisableCollider})
                    for (Target t : {Target::Other, Target::Self}) cases.push_back({trigger, host, kind, a, t});

    for (const DestructionCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        player.reset();
        player = std::make_unique<Player>();
        objects.clear();
        journal.clear();
        frame = 0;
        Build(c.trigger);
        const std::string actorName = c.actorIsHost ? "V" : "A";
        const std::string victimName = c.target == Target::Self ? actorName : (c.actorIsHost ? "A" : "V");
        Ref<Saboteur> actor = Named(actorName)->GetComponent<Saboteur>();
        actor->actOn = c.kind;
        Action action = c.action;
        Target target = c.target;
        size_t actedAt = 0;
        actor->act = [&, action, target](Saboteur& self, const Ref<Collider>& other) {
            actedAt = journal.size();
            Ref<GameObject> victim = target == Target::Self ? self.gameObject() : other->gameObject();
            switch (action) {
                case Action::DestroyNow: Object::DestroyImmediate(victim); break;
                case Action::DestroyAtFrameEnd: Object::Destroy(victim); break;
                case Action::Deactivate: victim->SetActive(false); break;
                case Action::DisableCollider: victim->GetComponent<Collider>()->set_enabled(false); break;
            }
        };

        Frame();  // enter
        if (std::string(c.kind) != "Enter") Frame();  // stay
        if (std::string(c.kind) == "Exit") {
            // The visitors leave: teleported far away (crates are lifted off the floor).
            for (const char* name : {"A", "B", "C"})
                if (Ref<GameObject> go = Named(name)) go->transform()->set_position(go->transform()->position() + Vector3(0, 50, 0));
            Frame();
        }
        ASSERT_TRUE(!actor || actor->acted) << "the sabotage never ran";
        const int actFrame = frame;
        const bool removedAtOnce = action != Action::DestroyAtFrameEnd;

        // Everyone else still got the step's message from every pair that did not lose a collider.
        std::set<std::string> heard;
        for (const Entry& e : journal)
            if (e.frame == actFrame && e.kind == c.kind) heard.insert(e.receiver + "<" + e.other);
        for (const char* host : {"V", "W"})
            for (const char* visitor : {"A", "B", "C"}) {
                if (removedAtOnce && (victimName == host || victimName == visitor)) continue;
                EXPECT_TRUE(heard.count(std::string(host) + "<" + visitor)) << host << " from " << visitor;
                EXPECT_TRUE(heard.count(std::string(visitor) + "<" + host)) << visitor << " from " << host;
            }

        for (int i = 0; i < 3; ++i) Frame();
        // Nothing reaches or names the victim once it is gone, and its pairs end without an exit.
        for (size_t i = actedAt; i < journal.size(); ++i) {
            const Entry& e = journal[i];
            bool gone = removedAtOnce || e.frame > actFrame;
            if (!gone) continue;
            EXPECT_NE(e.receiver, victimName) << "frame " << e.frame << ": " << e.receiver << " " << e.kind << " " << e.other;
            EXPECT_NE(e.other, victimName) << "frame " << e.frame << ": " << e.receiver << " " << e.kind << " " << e.other;
        }

        // Switched back on while still touching, it starts again with a fresh enter.
        if ((action == Action::Deactivate || action == Action::DisableCollider) && std::string(c.kind) != "Exit") {
            Ref<GameObject> victim = Named(victimName);
            ASSERT_TRUE(victim);
            if (action == Action::Deactivate) victim->SetActive(true);
            else victim->GetComponent<Collider>()->set_enabled(true);
            actor->act = nullptr;
            Frame();
            int enters = 0;
            for (const Entry& e : journal)
                if (e.frame == frame && e.kind == "Enter" && (e.receiver == victimName || e.other == victimName)) ++enters;
            // The victim and each of its two partners hear the enter of their pair (a crate whose
            // floor was off may have sunk onto the other slab only: at least one pair restarts).
            if (c.trigger) EXPECT_EQ(enters, victimName == "V" ? 6 : 4);
            else EXPECT_GE(enters, 2);
        }
    }
}

// ---- who hears -----------------------------------------------------------------------------

class ListenerTest : public testsupport::EngineTest {};

TEST_F(ListenerTest, PairsNobodyListensToAreNotTrackedUntilSomeoneDoes) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> crate = MakeBox("Crate", {0, 0.5f, 0}, {1, 1, 1});
    crate->gameObject()->AddComponent<Rigidbody>();
    Step(5, 0.02f);
    // A listener added while they touch starts with an enter, then stays; only its side hears.
    Ref<MessageLog> log = crate->gameObject()->AddComponent<MessageLog>();
    Step(1, 0.02f);
    EXPECT_EQ(log->events, (std::vector<std::string>{"CollisionEnter Floor"}));
    Step(2, 0.02f);
    EXPECT_EQ(log->Count("CollisionStay Floor"), 2);
    EXPECT_EQ(log->contactNormals.size(), 4u);  // the enter's contacts: the crate's four bottom corners
}

// ---- what sync re-reads ------------------------------------------------------------------

class PhysicsSyncTest : public testsupport::EngineTest {};

TEST_F(PhysicsSyncTest, QueriesSeeMovesThroughParentsAndChildrenAtOnce) {
    // A static box under a plain parent, and a body whose child collider moves relative to it.
    Ref<GameObject> parent = GameObject::Create("Parent");
    Ref<BoxCollider> box = MakeBox("Box", {3, 0, 0}, {1, 1, 1});
    box->transform()->SetParent(parent->transform());
    Ref<GameObject> body = GameObject::Create("Body");
    body->transform()->set_position({0, 5, 0});
    Ref<Rigidbody> rb = body->AddComponent<Rigidbody>();
    rb->set_isKinematic(true);
    Ref<BoxCollider> hand = MakeBox("Hand", {0, 5, 3}, {1, 1, 1});
    hand->transform()->SetParent(body->transform());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    parent->transform()->set_position({-1, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, Vector3::right, hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    hand->transform()->set_localPosition({0, 0, 2});
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::forward, hit));
    EXPECT_EQ(hit.collider, hand);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    body->transform()->set_rotation(Quaternion::Euler(0, 90, 0));  // the hand swings to +x
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::right, hit));
    EXPECT_EQ(hit.collider, hand);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
}

TEST_F(PhysicsSyncTest, CollidersJoinTheBodyTheyAreUnder) {
    MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20});
    Ref<BoxCollider> crate = MakeBox("Crate", {0, 3, 0}, {1, 1, 1});
    Ref<Rigidbody> rb = crate->gameObject()->AddComponent<Rigidbody>();
    Ref<BoxCollider> lid = MakeBox("Lid", {0, 3.6f, 0}, {1, 0.1f, 1});
    Step(1, 0.02f);
    EXPECT_NEAR(rb->centerOfMass().y, 0.0f, 1e-4f);
    // A static box put under a body at run time becomes part of it: the centre of mass moves up
    // by its share of the volume (0.1 of 1.1, 0.6 m up).
    lid->transform()->SetParent(crate->transform());
    Step(1, 0.02f);
    const float withLid = rb->centerOfMass().y;
    EXPECT_NEAR(withLid, 0.6f * 0.1f / 1.1f, 2e-3f);
    Step(60, 0.02f);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(lid->bounds().center.y, 1.1f, 0.02f);
    // A body added below takes its colliders over; removed, they go back to the body above.
    Ref<GameObject> inner = GameObject::Create("Inner");
    inner->transform()->SetParent(crate->transform(), false);
    inner->transform()->set_localPosition({0, 2, 0});
    Ref<SphereCollider> ball = inner->AddComponent<SphereCollider>();
    Ref<Rigidbody> innerRb = inner->AddComponent<Rigidbody>();
    innerRb->set_isKinematic(true);
    Step(1, 0.02f);
    EXPECT_NEAR(rb->centerOfMass().y, withLid, 2e-3f);
    EXPECT_NEAR(innerRb->centerOfMass().y, 0.0f, 1e-4f);
    Object::DestroyImmediate(innerRb);
    // The ball's box volume (1) at 2 m joins crate (1) and lid (0.1).
    EXPECT_NEAR(rb->centerOfMass().y, (0.6f * 0.1f + 2.0f) / 2.1f, 2e-3f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down, hit));
    EXPECT_EQ(hit.collider, ball);
    EXPECT_EQ(hit.rigidbody(), rb);
}

TEST_F(PhysicsSyncTest, FieldsWrittenByReflectionApplyAtTheNextStep) {
    Ref<BoxCollider> volume = MakeBox("Volume", {0, 0, 0}, {1, 1, 1});
    volume->set_isTrigger(true);
    Ref<MessageLog> log = volume->gameObject()->AddComponent<MessageLog>();
    Ref<GameObject> visitor = GameObject::Create("Visitor");
    visitor->transform()->set_position({3, 0, 0});
    visitor->AddComponent<SphereCollider>();
    visitor->AddComponent<Rigidbody>()->set_isKinematic(true);
    Step(1, 0.02f);
    EXPECT_TRUE(log->events.empty());
    // An animation curve or the console writes the size without the setter.
    Reflection::SetField(*volume, "m_Size", nlohmann::json::array({8, 1, 1}));
    Step(1, 0.02f);
    EXPECT_EQ(log->Count("TriggerEnter Visitor"), 1);
    EXPECT_NEAR(volume->bounds().size().x, 8.0f, 1e-3f);
}

}  // namespace
