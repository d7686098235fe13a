#pragma once
// A data asset holding alternatives (prefab variants, clips) and handing out one per request,
// in turn or at random. Concrete kinds derive from SettingsAsset<T> with their own ENGINE_TYPE.
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/object/Reflection.h"
#include "engine/object/ScriptableObject.h"
#include "game/core/Prelude.h"
#include "game/core/platform/PlatformServicesManager.h"

namespace game {

template <class T>
class SettingsAsset : public ScriptableObject {
public:
    static constexpr int kInTurn = 0;
    static constexpr int kRandom = 1;  // random, never the same item twice in a row

    void Reflect(Reflector& r) override {
        ScriptableObject::Reflect(r);
        r.Field("items", items);
        r.Field("selectionMode", selectionMode);
    }

    // The list always exists here (a missing one loads as empty), so there is nothing to make.
    void EnsureItems() {}

    // Null without items; the only item without touching the last index; otherwise by mode.
    // Throws NotImplementedException for a mode other than the two above.
    Ref<T> PickNext() {
        const int n = static_cast<int>(items.size());
        if (n == 1) return items[0];
        if (n == 0) return Ref<T>();
        int i = 0;
        switch (selectionMode) {
            case kRandom: {
                const int previous = lastIndex_;
                do {
                    i = Random::Range(0, n);
                    lastIndex_ = i;
                } while (i == previous);
                break;
            }
            case kInTurn:
                i = lastIndex_ + 1 < n ? lastIndex_ + 1 : 0;
                lastIndex_ = i;
                break;
            default:
                throw NotImplementedException("settings asset selection mode " + std::to_string(selectionMode));
        }
        return items[static_cast<size_t>(i)];
    }

    int get_LastIndex() const { return lastIndex_; }

    std::vector<Ref<T>> items;
    int selectionMode = kRandom;

protected:
    SettingsAsset() = default;

private:
    // Kept for as long as the asset stays loaded, so picking in turn goes on where it stopped.
    int lastIndex_ = -1;
};

}  // namespace game
