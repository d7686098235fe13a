#pragma once
// Whether a scene object takes part in the game in its zone, and the collections of the
// components of a hierarchy that do.
//
// An object takes part when it is switched on and either active in the hierarchy or hidden only
// by a switched-off activation volume above it (the volume culling keeps it in its zone).
//
// The cached operations keep one reusable list per component type, empty between calls, so a
// hot path allocates nothing once its list is large enough. An action that calls a cached
// operation of the same type again gets a list of its own, so the walk it is in goes on intact.
// Actions may destroy components: entries destroyed by then are skipped.
#include <cstddef>
#include <vector>

#include "engine/object/GameObject.h"
#include "game/core/Prelude.h"

namespace game {

class ZoneActivity {
public:
    // The object must be given (null throws NullReferenceException).
    static bool IsActiveInZone(const Ref<GameObject>& go);
    static bool IsGameObjectActiveInZone(const Ref<GameObject>& go) { return IsActiveInZone(go); }
    static bool IsComponentActiveInZone(const Ref<Component>& c) { return IsActiveInZone(c->gameObject()); }

    // Empties the list, then fills it with the components T of the object and below it
    // (inactive ones included, the object first) that take part in their zone, in order.
    template <class T>
    static void FillInZone(const Ref<GameObject>& go, std::vector<Ref<T>>& list) {
        go->GetComponentsInChildren<T>(true, list);
        for (std::size_t i = list.size(); i-- > 0;)
            if (!IsActiveInZone(list[i]->gameObject())) list.erase(list.begin() + std::ptrdiff_t(i));
    }
    template <class T>
    static void CollectInZoneOfObject(const Ref<GameObject>& go, std::vector<Ref<T>>& list) {
        FillInZone<T>(go, list);
    }
    template <class T>
    static void CollectInZone(const Ref<Component>& c, std::vector<Ref<T>>& list) {
        FillInZone<T>(c->gameObject(), list);
    }

    // FillInZone, then the action on each entry in order.
    template <class T, class F>
    static void ForEachInList(const Ref<GameObject>& go, std::vector<Ref<T>>& list, F&& action) {
        FillInZone<T>(go, list);
        Walk(list, action);
    }
    template <class T, class F>
    static void ForEachInList(const Ref<Component>& c, std::vector<Ref<T>>& list, F&& action) {
        ForEachInList<T>(c->gameObject(), list, action);
    }
    // Every component T of the object and below it (inactive ones included), without the zone
    // test, then the action on each.
    template <class T, class F>
    static void ForEachInChildren(const Ref<GameObject>& go, std::vector<Ref<T>>& list, F&& action) {
        go->GetComponentsInChildren<T>(true, list);
        Walk(list, action);
    }
    template <class T, class F>
    static void ForEachInChildren(const Ref<Component>& c, std::vector<Ref<T>>& list, F&& action) {
        ForEachInChildren<T>(c->gameObject(), list, action);
    }

    // The action on each component T of the hierarchy that takes part in its zone (cached).
    template <class T, class F>
    static void ForEachInZone(const Ref<GameObject>& go, F&& action) {
        WithCachedList<T>([&](std::vector<Ref<T>>& list) { ForEachInList<T>(go, list, action); });
    }
    template <class T, class F>
    static void ForEachInZoneOfComponent(const Ref<Component>& c, F&& action) {
        ForEachInZone<T>(c->gameObject(), action);
    }
    // Another name of ForEachInZone that some components call.
    template <class T, class F>
    static void ForEachInZoneB(const Ref<GameObject>& go, F&& action) {
        ForEachInZone<T>(go, action);
    }
    template <class T, class F>
    static void ForEachInZoneOfComponentB(const Ref<Component>& c, F&& action) {
        ForEachInZoneB<T>(c->gameObject(), action);
    }
    // The action on the first component T of the hierarchy that takes part in its zone, if any.
    template <class T, class F>
    static void ForFirstInZone(const Ref<GameObject>& go, F&& action) {
        WithCachedList<T>([&](std::vector<Ref<T>>& list) {
            FillInZone<T>(go, list);
            if (!list.empty()) action(list.front());
        });
    }
    template <class T, class F>
    static void ForFirstInZone(const Ref<Component>& c, F&& action) {
        ForFirstInZone<T>(c->gameObject(), action);
    }
    template <class T>
    static Ref<T> GetFirstInZone(const Ref<GameObject>& go) {
        Ref<T> first;
        WithCachedList<T>([&](std::vector<Ref<T>>& list) {
            FillInZone<T>(go, list);
            if (!list.empty()) first = list.front();
        });
        return first;
    }
    template <class T>
    static Ref<T> GetFirstInZone(const Ref<Component>& c) {
        return GetFirstInZone<T>(c->gameObject());
    }

    // The cached list of T (empty between calls); for tests.
    template <class T>
    static const std::vector<Ref<T>>& CachedListOf() {
        return Cache<T>().items;
    }

private:
    template <class T>
    struct CachedList {
        std::vector<Ref<T>> items;
        bool inUse = false;
    };
    template <class T>
    static CachedList<T>& Cache() {
        static CachedList<T> cache;
        return cache;
    }
    // Runs op on the cached list of T and empties it afterwards (after a fault too); a nested
    // call, made from an action while the list is being walked, uses a list of its own.
    template <class T, class Op>
    static void WithCachedList(Op&& op) {
        CachedList<T>& cache = Cache<T>();
        if (cache.inUse) {
            std::vector<Ref<T>> own;
            op(own);
            return;
        }
        struct Release {
            CachedList<T>& cache;
            ~Release() {
                cache.items.clear();
                cache.inUse = false;
            }
        } release{cache};
        cache.inUse = true;
        op(cache.items);
    }
    // Entries are taken one by one, so an action that changes the list leaves the walk safe.
    template <class T, class F>
    static void Walk(const std::vector<Ref<T>>& list, F& action) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Ref<T> entry = list[i];
            if (entry) action(entry);
        }
    }
};

}  // namespace game
