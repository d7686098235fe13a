/*
 * Gives the physics tests a one-call way to place a box collider and a component that records
 * physics messages. A test adds the log to an object, steps the world, then reads the vectors or
 * counts an event by its exact text. The log only appends, so a count covers everything since it
 * was added.
 */
#pragma once
// Scene helpers for the physics tests.
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace physicstest {

using namespace engine;

// Adds no Rigidbody; a test that wants a body adds one to the returned collider's object.
inline Ref<BoxCollider> MakeBox(const std::string& name, Vector3 pos, Vector3 size, int layer = 0) {
    Ref<GameObject> go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(pos);
    Ref<BoxCollider> box = go->AddComponent<BoxCollider>();
    box->set_size(size);
    return box;
}

// Records the physics messages its object receives, by kind and other object's name.
class MessageLog : public MonoBehaviour {
    ENGINE_COMPONENT(MessageLog, MonoBehaviour)
public:
    std::vector<std::string> events;
    // Filled on enter only, one normal per contact point; stay and exit add none.
    std::vector<Vector3> contactNormals;
    std::vector<float> jointBreaks;

    void OnTriggerEnter(Ref<Collider> other) override { events.push_back("TriggerEnter " + Name(other)); }
    void OnTriggerStay(Ref<Collider> other) override { events.push_back("TriggerStay " + Name(other)); }
    void OnTriggerExit(Ref<Collider> other) override { events.push_back("TriggerExit " + Name(other)); }
    void OnCollisionEnter(const Collision& c) override {
        events.push_back("CollisionEnter " + Name(c.collider));
        for (const auto& cp : c.contacts) contactNormals.push_back(cp.normal);
    }
    void OnCollisionStay(const Collision& c) override { events.push_back("CollisionStay " + Name(c.collider)); }
    void OnCollisionExit(const Collision& c) override { events.push_back("CollisionExit " + Name(c.collider)); }
    void OnJointBreak(float force) override { jointBreaks.push_back(force); }

    // Compares the whole string, kind and name, as in "CollisionEnter Floor"; each match adds 1.
    int Count(const std::string& e) const {
        int n = 0;
        for (const auto& x : events) n += x == e;
        return n;
    }

private:
    // Tests the Ref first, so a message about a collider that no longer exists is still logged.
    static std::string Name(const Ref<Collider>& c) { return c ? c->gameObject()->name() : std::string("<gone>"); }
};

}  // namespace physicstest
