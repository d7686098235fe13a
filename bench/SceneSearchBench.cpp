// Two lookups the game makes every frame, each against plain code doing the same work: a
// world position at depth N against reading a stored one, and the search for every instance of
// a type against copying a list of the same instances. Beside each, the way it was done before
// (the parent chain walked, every object of the scene walked), measured inline.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

// ---- world position at depth N ----------------------------------------------------------

// A chain of N transforms under a root, each turned, scaled and offset; the last one.
Transform* Chain(int depth) {
    Ref<GameObject> go = GameObject::Create("root");
    Transform* t = go->transformPtr_();
    t->set_localPosition({1, 2, 3});
    for (int i = 0; i < depth; ++i) {
        Ref<GameObject> child = GameObject::Create("link");
        child->transform()->SetParent(t->transform(), false);
        t = child->transformPtr_();
        t->set_localPosition({0.5f, float(i), -1});
        t->set_localEulerAngles({10.0f * float(i), 20, 5});
        t->set_localScale({1, 1.5f, 1});
    }
    return t;
}

void BM_TransformPosition(benchmark::State& state) {
    Player player;
    Transform* leaf = Chain(int(state.range(0)));
    benchmark::DoNotOptimize(leaf);
    for (auto _ : state) {
        const Vector3 p = leaf->position();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_TransformPosition)->Arg(2)->Arg(4);

// The baseline: a position kept in an object, read by value through a getter.
struct StoredPose {
    Vector3 position_;
    Quaternion rotation_;
    Vector3 position() const { return position_; }
};
void BM_CachedPositionRead(benchmark::State& state) {
    Player player;
    Transform* leaf = Chain(int(state.range(0)));
    StoredPose stored{leaf->position(), leaf->rotation()};
    StoredPose* pose = &stored;
    benchmark::DoNotOptimize(pose);
    for (auto _ : state) {
        const Vector3 p = pose->position();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_CachedPositionRead)->Arg(2)->Arg(4);

// Before the cache: every read worked the parent chain out from the local poses.
Matrix4x4 ChainMatrix(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->localPosition(), t->localRotation(), t->localScale());
    return t->parentPtr_() ? ChainMatrix(t->parentPtr_()) * local : local;
}
void BM_TransformPositionUncached(benchmark::State& state) {
    Player player;
    Transform* leaf = Chain(int(state.range(0)));
    benchmark::DoNotOptimize(leaf);
    for (auto _ : state) {
        const Transform* parent = leaf->parentPtr_();
        const Vector3 p = parent ? ChainMatrix(parent).MultiplyPoint3x4(leaf->localPosition()) : leaf->localPosition();
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_TransformPositionUncached)->Arg(2)->Arg(4);

// ---- every instance of a type -----------------------------------------------------------

class SearchedGust : public MonoBehaviour {
    ENGINE_COMPONENT(SearchedGust, MonoBehaviour)
};
class SearchFiller : public MonoBehaviour {
    ENGINE_COMPONENT(SearchFiller, MonoBehaviour)
};
class SearchMarker : public MonoBehaviour {
    ENGINE_COMPONENT(SearchMarker, MonoBehaviour)
};

// A scene of the demo's size: 300 objects of three components, 16 of them with a SearchedGust as well.
std::vector<Ref<SearchedGust>> DemoSizedScene() {
    std::vector<Ref<SearchedGust>> gusts;
    for (int i = 0; i < 300; ++i) {
        Ref<GameObject> go = GameObject::Create("object");
        go->AddComponent<SearchFiller>();
        go->AddComponent<SearchMarker>();
        if (i % 19 == 7) gusts.push_back(go->AddComponent<SearchedGust>());
    }
    return gusts;
}

void BM_FindObjectsOfType(benchmark::State& state) {
    Player player;
    const std::vector<Ref<SearchedGust>> gusts = DemoSizedScene();
    for (auto _ : state) {
        std::vector<Ref<SearchedGust>> found = Object::FindObjectsOfType<SearchedGust>();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["found"] = double(Object::FindObjectsOfType<SearchedGust>().size());
}
BENCHMARK(BM_FindObjectsOfType);

// The baseline: a new list of the same instances, copied from one kept ready.
void BM_CopyInstanceList(benchmark::State& state) {
    Player player;
    const std::vector<Ref<SearchedGust>> gusts = DemoSizedScene();
    for (auto _ : state) {
        std::vector<Ref<SearchedGust>> copy = gusts;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_CopyInstanceList);

// Before the lists: every object of every loaded scene walked, every component's type tested,
// and the typed result made from the untyped one.
void BM_FindObjectsOfTypeWalk(benchmark::State& state) {
    Player player;
    const std::vector<Ref<SearchedGust>> gusts = DemoSizedScene();
    const TypeInfo& type = SearchedGust::StaticType();
    for (auto _ : state) {
        std::vector<Ref<Object>> untyped;
        Runtime& rt = Runtime::Get();
        auto visit = [&](Scene* s) {
            for (GameObject* go : s->objects) {
                if (!go->activeInHierarchy() || go->IsDestroyPending()) continue;
                for (Component* c : go->components_())
                    if (c->GetType().IsA(type)) untyped.emplace_back(static_cast<Object*>(c));
            }
        };
        for (auto& s : rt.Scenes()) visit(s.get());
        visit(rt.DontDestroyScene());
        std::vector<Ref<SearchedGust>> found;
        for (auto& o : untyped) found.push_back(o.As<SearchedGust>());
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindObjectsOfTypeWalk);

}  // namespace
