/*
 * Finds out by dynamic_cast which UI roles a component's class has and where its interface
 * subobjects lie, then keeps the answer per type. ClassOf looks in a small cache, then in the map,
 * and runs Classify only for a type it has not met. IsEnabled builds on those flags, while RectOf
 * compares types directly.
 */
#include "engine/ui/UiTypes.h"

#include <unordered_map>

#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace engine::ui_detail {

namespace {
template <class I>
std::ptrdiff_t OffsetOf(Component* c, I* i) {
    // The distance in bytes that Interface in the header adds back to reach the subobject without
    // a cast. Zero can be a real offset, so the cap bit, not the offset, tells whether the
    // interface is there.
    return i ? reinterpret_cast<char*>(i) - reinterpret_cast<char*>(c) : 0;
}

UiClass Classify(const Component* cc) {
    auto* c = const_cast<Component*>(cc);
    UiClass k;
    auto flag = [&](bool on, Cap cap) {
        if (on) k.caps |= cap;
    };
    flag(dynamic_cast<RectTransform*>(c) != nullptr, kRect);
    flag(dynamic_cast<Behaviour*>(c) != nullptr, kBehaviour);
    flag(dynamic_cast<UIBehaviour*>(c) != nullptr, kUIBehaviour);
    flag(dynamic_cast<Graphic*>(c) != nullptr, kGraphic);
    flag(dynamic_cast<Canvas*>(c) != nullptr, kCanvas);
    flag(dynamic_cast<CanvasGroup*>(c) != nullptr, kCanvasGroup);
    flag(dynamic_cast<Mask*>(c) != nullptr, kMask);
    flag(dynamic_cast<RectMask2D*>(c) != nullptr, kRectMask);
    flag(dynamic_cast<ILayoutGroup*>(c) != nullptr, kLayoutGroup);
    flag(dynamic_cast<ILayoutSelfController*>(c) != nullptr, kLayoutSelfController);
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) {
        k.caps |= kLayoutElement;
        k.layoutElement = OffsetOf(c, e);
    }
    if (auto* e = dynamic_cast<ILayoutController*>(c)) {
        k.caps |= kLayoutController;
        k.layoutController = OffsetOf(c, e);
    }
    if (auto* e = dynamic_cast<ILayoutIgnorer*>(c)) {
        k.caps |= kLayoutIgnorer;
        k.layoutIgnorer = OffsetOf(c, e);
    }
    if (auto* e = dynamic_cast<ICanvasRaycastFilter*>(c)) {
        k.caps |= kRaycastFilter;
        k.raycastFilter = OffsetOf(c, e);
    }
    return k;
}
}  // namespace

const UiClass& ClassOf(const Component* c) {
    // Classes are few and live for the program: a map keyed by the type, fronted by a small
    // direct-mapped cache, since the walks ask many times per object.
    struct Slot {
        const TypeInfo* type = nullptr;
        const UiClass* klass = nullptr;
    };
    static std::unordered_map<const TypeInfo*, UiClass> classes;
    static Slot cache[64];
    const TypeInfo* t = &c->GetType();
    // Drops the low four address bits and keeps the next six: an address ending in 0x1230 gives
    // 0x123 & 63 = slot 35. Types that share a slot merely displace each other, since the map
    // keeps both.
    Slot& slot = cache[(reinterpret_cast<uintptr_t>(t) >> 4) & 63];
    if (slot.type == t) return *slot.klass;
    auto it = classes.find(t);
    // One object's result serves its whole class, so Classify must depend on the type alone, never
    // on the object's state. The cache slots hold pointers into this map, so its entries must not
    // be erased.
    if (it == classes.end()) it = classes.emplace(t, Classify(c)).first;  // nodes stay put
    slot = Slot{t, &it->second};
    return it->second;
}

bool IsEnabled(const Component* c) {
    if (c->IsDestroyPending()) return false;
    if (ClassOf(c).caps & kBehaviour) return static_cast<const Behaviour*>(c)->isActiveAndEnabled();
    return true;
}

RectTransform* RectOf(const GameObject* go) {
    if (!go) return nullptr;
    // Only the exact RectTransform type matches, and the first match ends the search, even when it
    // is being destroyed and the answer is null.
    for (Component* c : go->components_())
        if (&c->GetType() == &RectTransform::StaticType()) return c->IsDestroyPending() ? nullptr : static_cast<RectTransform*>(c);
    return nullptr;
}

}  // namespace engine::ui_detail
