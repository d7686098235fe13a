// Calls by name reach only registered methods.
#include <any>

#include "engine/object/Reflection.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {
// Covers the three shapes of method used here: no argument, a float, and a string by const
// reference. A name reaches a method only through the r.Method calls in Reflect.
class Receiver : public MonoBehaviour {
    ENGINE_COMPONENT(Receiver, MonoBehaviour)
public:
    int hits = 0;
    float amount = 0;
    std::string text;
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Method("Hit", &Receiver::Hit);
        r.Method("Damage", &Receiver::Damage);
        r.Method("Say", &Receiver::Say);
    }
    void Hit() { ++hits; }
    void Damage(float a) { amount += a; }
    void Say(const std::string& s) { text = s; }
    // Public, but left out of Reflect, so sending its name finds no receiver.
    void NotRegistered() { hits = -100; }
};
using SendMessageTest = testsupport::EngineTest;
}  // namespace

TEST_F(SendMessageTest, ReachesRegisteredMethodsWithAndWithoutArgument) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Receiver>();
    go->SendMessage("Hit");
    go->SendMessage("Damage", 2.5f);
    go->SendMessage("Damage", 3);  // an int argument converts
    go->SendMessage("Say", std::string("hello"));
    // Sent through the component instead of the object. The literal arrives as a const char* and
    // still has to reach a method that takes a const std::string&. Say assigns, so this text
    // replaces "hello".
    r->SendMessage("Say", "from a literal");
    EXPECT_EQ(r->hits, 1);
    // Damage adds up: 2.5 from the float call plus 3 from the converted int gives 5.5.
    EXPECT_FLOAT_EQ(r->amount, 5.5f);
    EXPECT_EQ(r->text, "from a literal");
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(SendMessageTest, RequiredReceiverMissingIsAnError) {
    auto go = GameObject::Create("a");
    go->AddComponent<Receiver>();
    go->SendMessage("NotRegistered");
    EXPECT_TRUE(Debug::Contains("SendMessage NotRegistered has no receiver!"));
    // Clears the error logged by the first call, so the count of 0 below speaks for the second
    // call alone.
    Debug::ClearEntries();
    go->SendMessage("NotRegistered", SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(Debug::CountOf(LogType::Error), 0);
}

TEST_F(SendMessageTest, UpwardsAndBroadcast) {
    auto root = GameObject::Create("root");
    auto child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto a = root->AddComponent<Receiver>();
    auto b = child->AddComponent<Receiver>();
    child->SendMessageUpwards("Hit");
    // The upward call starts with the sending object itself and then climbs, so child and root
    // each get one hit.
    EXPECT_EQ(a->hits, 1);
    EXPECT_EQ(b->hits, 1);
    // A broadcast also includes the object it starts from, then goes down: both counts rise from 1
    // to 2.
    root->BroadcastMessage("Hit");
    EXPECT_EQ(a->hits, 2);
    EXPECT_EQ(b->hits, 2);
    child->SetActive(false);
    root->BroadcastMessage("Hit");
    EXPECT_EQ(b->hits, 2);  // inactive objects get no messages
}

TEST_F(SendMessageTest, WrongArgumentTypeIsLoggedNotThrown) {
    auto go = GameObject::Create("a");
    auto r = go->AddComponent<Receiver>();
    // A string cannot become a float, so Damage never runs and amount stays 0. The failure appears
    // as one log entry of type Exception, and SendMessage returns normally.
    go->SendMessage("Damage", std::string("lots"));
    EXPECT_FLOAT_EQ(r->amount, 0.0f);
    EXPECT_EQ(Debug::CountOf(LogType::Exception), 1);
}

namespace {
// Calls a receiver's neighbours: destroys the next one and adds another receiver.
class Meddler : public MonoBehaviour {
    ENGINE_COMPONENT(Meddler, MonoBehaviour)
public:
    void Reflect(Reflector& r) override {
        MonoBehaviour::Reflect(r);
        r.Method("Hit", &Meddler::Hit);
    }
    void Hit() {
        ++hits;
        // A list of Receivers only, so the Meddler is not in it and cannot destroy itself.
        const auto all = gameObject()->GetComponents<Receiver>();
        // Destroyed at once and not at the end of the frame, so the receiver is already dead while
        // the same message is still being delivered.
        if (!all.empty()) Object::DestroyImmediate(all.back());
        gameObject()->AddComponent<Receiver>();
    }
    int hits = 0;
};
}  // namespace

// The receivers are taken before the first call, however many there are: one destroyed by an
// earlier receiver is skipped, one added meanwhile waits for the next message.
TEST_F(SendMessageTest, ReceiversAreTakenBeforeTheFirstCall) {
    for (int count : {1, 8, 9, 20}) {
        auto go = GameObject::Create("many");
        // Added before the receivers so that it is called first. Were it last, the receiver it
        // destroys would already have had its hit.
        auto meddler = go->AddComponent<Meddler>();
        std::vector<Ref<Receiver>> receivers;
        for (int i = 0; i < count; ++i) receivers.push_back(go->AddComponent<Receiver>());
        go->SendMessage("Hit");
        EXPECT_EQ(meddler->hits, 1);
        // Stops one short because the last receiver has been destroyed, and reading hits through
        // its Ref would throw. With a count of 1 the loop does not run at all.
        for (int i = 0; i + 1 < count; ++i) EXPECT_EQ(receivers[size_t(i)]->hits, 1) << count << " receivers, #" << i;
        EXPECT_FALSE(receivers.back()) << count;  // destroyed before its turn
        const auto now = go->GetComponents<Receiver>();
        // One receiver was destroyed and one added, so the number is unchanged, but the last one
        // is now the newcomer.
        ASSERT_EQ(now.size(), size_t(count));
        EXPECT_EQ(now.back()->hits, 0) << count;  // added during the message
        Object::DestroyImmediate(go);
    }
}
