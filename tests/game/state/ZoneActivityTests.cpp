/*
 * Checks which objects still count as active in their zone when something above them is switched
 * off, and the helpers that collect or visit components by that rule. An object hidden by a
 * switched-off activation volume counts; one switched off itself, or hidden by an ordinary object,
 * does not. The visiting helpers borrow one cached list per component type, so the tests also
 * cover nested walks, changes to the scene during a walk and actions that throw. The last test
 * turns to the zone manager, its default level and its announcements.
 */
#include "game/state/ZoneActivity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/Transform.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameRoot.h"
#include "game/level/culling/ActivationVolume.h"
#include "game/state/ZoneManager.h"
#include "support/EngineFixture.h"
#include "support/RootServices.h"

using namespace game;

namespace {

// An empty marker: the collections look for this type, so an object without it is part of the
// hierarchy but never appears in a result.
class ZonePart : public MonoBehaviour {
    ENGINE_COMPONENT(ZonePart, MonoBehaviour)
};

class ZoneActivityTest : public testsupport::EngineTest {
protected:
    Ref<GameObject> Make(const std::string& name, const Ref<GameObject>& parent = {}, bool part = true) {
        Ref<GameObject> go = GameObject::Create(name);
        if (parent) go->transform()->SetParent(parent->transform(), false);
        if (part) go->AddComponent<ZonePart>();
        return go;
    }
    static std::vector<std::string> Names(const std::vector<Ref<ZonePart>>& parts) {
        std::vector<std::string> out;
        // Reads the name through each component, so no entry may have been destroyed.
        for (const auto& p : parts) out.push_back(p->gameObject()->name());
        return out;
    }
};

TEST_F(ZoneActivityTest, OnlyASwitchedOffVolumeKeepsAnObjectInItsZone) {
    const Ref<GameObject> level = Make("level", {}, false);
    const Ref<GameObject> volume = Make("volume", level, false);
    volume->AddComponent<ActivationVolume>();
    const Ref<GameObject> crate = Make("crate", volume);
    const Ref<GameObject> plain = Make("plain", level, false);
    const Ref<GameObject> lamp = Make("lamp", plain);
    // Two levels below plain, so the search for a switched-off ancestor has to pass lamp, which is
    // on.
    const Ref<GameObject> deep = Make("deep", lamp);

    EXPECT_TRUE(ZoneActivity::IsActiveInZone(crate));
    volume->SetActive(false);
    EXPECT_TRUE(ZoneActivity::IsActiveInZone(crate)) << "hidden only by the volume";
    crate->SetActive(false);
    EXPECT_FALSE(ZoneActivity::IsActiveInZone(crate)) << "switched off itself";
    plain->SetActive(false);
    EXPECT_FALSE(ZoneActivity::IsActiveInZone(deep)) << "below an ordinary switched-off object";
    // With volume and crate on again, level is the one object switched off. It carries no
    // activation volume, so the crate no longer counts.
    volume->SetActive(true);
    level->SetActive(false);
    crate->SetActive(true);
    EXPECT_FALSE(ZoneActivity::IsActiveInZone(crate)) << "the nearest switched-off ancestor decides";
    EXPECT_FALSE(ZoneActivity::IsComponentActiveInZone(volume->GetComponent<ActivationVolume>()));
    // An empty reference is an error and not a quiet "inactive".
    EXPECT_THROW(ZoneActivity::IsActiveInZone(Ref<GameObject>()), NullReferenceException);
}

TEST_F(ZoneActivityTest, CollectionsKeepTheZoneActiveInHierarchyOrder) {
    // root -> a -> a1; root -> volume (off) -> v1; root -> off -> o1; root -> b
    const Ref<GameObject> root = Make("root");
    const Ref<GameObject> a = Make("a", root);
    Make("a1", a);
    const Ref<GameObject> volume = Make("volume", root);
    volume->AddComponent<ActivationVolume>();
    Make("v1", volume);
    const Ref<GameObject> off = Make("off", root);
    Make("o1", off);
    Make("b", root);
    volume->SetActive(false);
    off->SetActive(false);

    // Seeded with one entry: if the call appended instead of starting afresh, root would appear
    // twice.
    std::vector<Ref<ZonePart>> list = {root->GetComponent<ZonePart>()};
    ZoneActivity::FillInZone<ZonePart>(root, list);
    // The volume has a part too but is switched off itself, so it drops out while v1 below it
    // stays. Off is no volume, so both off and o1 are missing.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"root", "a", "a1", "v1", "b"})) << "emptied first";
    ZoneActivity::CollectInZone<ZonePart>(a->GetComponent<ZonePart>(), list);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "a1"}));

    std::vector<std::string> seen;
    ZoneActivity::ForEachInChildren<ZonePart>(root, list, [&](const Ref<ZonePart>& p) { seen.push_back(p->gameObject()->name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "volume", "v1", "off", "o1", "b"})) << "no zone test";
    seen.clear();
    ZoneActivity::ForEachInZone<ZonePart>(root, [&](const Ref<ZonePart>& p) { seen.push_back(p->gameObject()->name()); });
    EXPECT_EQ(seen, (std::vector<std::string>{"root", "a", "a1", "v1", "b"}));
    // The search starts with the object itself: volume is switched off, so v1 is the first that
    // counts. Below off nothing does, hence null.
    EXPECT_EQ(ZoneActivity::GetFirstInZone<ZonePart>(volume)->gameObject()->name(), "v1");
    EXPECT_EQ(ZoneActivity::GetFirstInZone<ZonePart>(off), nullptr);
    seen.clear();
    ZoneActivity::ForFirstInZone<ZonePart>(root->GetComponent<ZonePart>(),
                                           [&](const Ref<ZonePart>& p) { seen.push_back(p->gameObject()->name()); });
    EXPECT_EQ(seen, std::vector<std::string>{"root"});
}

TEST_F(ZoneActivityTest, TheCachedListIsReusedAndSurvivesActionsThatChangeTheScene) {
    const Ref<GameObject> root = Make("root");
    const Ref<GameObject> second = Make("second", root);
    const Ref<GameObject> third = Make("third", root);
    int visits = 0;
    ZoneActivity::ForEachInZone<ZonePart>(root, [&](const Ref<ZonePart>&) { ++visits; });
    // A reference to the shared list itself, so the later checks see what each walk leaves in it.
    const std::vector<Ref<ZonePart>>& cached = ZoneActivity::CachedListOf<ZonePart>();
    const size_t capacity = cached.capacity();
    EXPECT_TRUE(cached.empty()) << "emptied after the call";
    EXPECT_GE(capacity, 3u);

    // An action that adds a component, destroys a later one and walks the same type again.
    std::vector<std::string> outer, inner;
    ZoneActivity::ForEachInZone<ZonePart>(root, [&](const Ref<ZonePart>& p) {
        outer.push_back(p->gameObject()->name());
        // Only the visit to root changes the scene; otherwise every visit would add one more
        // object and start another nested walk.
        if (p->gameObject() != root) return;
        Make("added", root);
        // Destroys the component and leaves its object. The outer walk collected root, second and
        // third before the first action, so it meets a dead reference in second's place and must
        // pass over it.
        Object::DestroyImmediate(second->GetComponent<ZonePart>());
        // The outer walk is still reading its entries here, so the nested one must not disturb
        // them. It collects anew and therefore sees the added object, last because it is the
        // youngest child.
        ZoneActivity::ForEachInZone<ZonePart>(root, [&](const Ref<ZonePart>& q) { inner.push_back(q->gameObject()->name()); });
    });
    EXPECT_EQ(outer, (std::vector<std::string>{"root", "third"})) << "the added is not seen, the destroyed is skipped";
    EXPECT_EQ(inner, (std::vector<std::string>{"root", "third", "added"}));
    EXPECT_EQ(cached.capacity(), capacity) << "the same list, not a new one";
    EXPECT_TRUE(cached.empty());

    EXPECT_THROW(ZoneActivity::ForEachInZone<ZonePart>(root, [](const Ref<ZonePart>&) { throw ArgumentException("x"); }),
                 ArgumentException);
    EXPECT_TRUE(cached.empty()) << "a fault empties the list too";
    // The first walk already counted three visits, so the counter starts again. Third has no
    // children, which leaves third itself as the one visit.
    visits = 0;
    ZoneActivity::ForEachInZoneOfComponentB<ZonePart>(third->GetComponent<ZonePart>(), [&](const Ref<ZonePart>&) { ++visits; });
    EXPECT_EQ(visits, 1);
}

TEST_F(ZoneActivityTest, ZoneManagerAnswersWithoutMakingTheRootAndAnnouncesEveryZoneSet) {
    // Has to come before the root is made: asking for the manager must return null and must not
    // create the root as a side effect.
    EXPECT_EQ(ZoneManager::Get(), nullptr);
    EXPECT_FALSE(GameRoot::get_HasInstance());
    testsupport::MakeGameRoot();
    GameManager::get_Instance();
    ZoneManager* zones = ZoneManager::Get();
    ASSERT_NE(zones, nullptr);
    int announced = 0;
    testsupport::Bus()->AddListener(
        GameEventHandler::Handler([&](GameEventId, Ref<GameObject>, GameEventArgs*) { ++announced; }),
        GameEventId::ZoneSet);
    EXPECT_EQ(zones->get_CurrentZoneId(), -1);
    EXPECT_TRUE(zones->IsOnDefaultLevel());
    for (int id : {3, 3, -1}) zones->SetZone(id);
    // Read right after the calls without stepping a frame, so the announcement has to be delivered
    // inside SetZone.
    EXPECT_EQ(announced, 3) << "also for the same id and for none";
    // The last id set was -1, which stands for no zone and counts as the default level; 4 below
    // does not.
    EXPECT_TRUE(zones->IsOnDefaultLevel());
    zones->SetZone(4);
    EXPECT_FALSE(zones->IsOnDefaultLevel());
}

}  // namespace
