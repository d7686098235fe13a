#pragma once
// What a component is to the UI (a rectangle, a behaviour, a layout element, a graphic, ...),
// worked out once per class and kept, so the per-frame walks over hundreds of elements make no
// failing dynamic_cast. Engine-internal.
#include <cstddef>
#include <cstdint>

#include "engine/object/Component.h"

namespace engine {

class RectTransform;
class UIBehaviour;
class Graphic;
class Canvas;
class CanvasGroup;
class Mask;
class RectMask2D;
struct ILayoutElement;
struct ILayoutController;
struct ILayoutIgnorer;
struct ICanvasRaycastFilter;

namespace ui_detail {

enum Cap : uint32_t {
    kRect = 1u << 0,
    kBehaviour = 1u << 1,
    kUIBehaviour = 1u << 2,
    kLayoutElement = 1u << 3,
    kLayoutController = 1u << 4,
    kLayoutGroup = 1u << 5,
    kLayoutSelfController = 1u << 6,
    kLayoutIgnorer = 1u << 7,
    kGraphic = 1u << 8,
    kCanvas = 1u << 9,
    kCanvasGroup = 1u << 10,
    kMask = 1u << 11,
    kRectMask = 1u << 12,
    kRaycastFilter = 1u << 13,
};

struct UiClass {
    uint32_t caps = 0;
    // Offsets of the interface subobjects from the component (the same for every object of a class).
    std::ptrdiff_t layoutElement = 0, layoutController = 0, layoutIgnorer = 0, raycastFilter = 0;
};

const UiClass& ClassOf(const Component* c);
inline bool Has(const Component* c, uint32_t caps) { return (ClassOf(c).caps & caps) != 0; }

// An enabled component: an active and enabled behaviour, or any other component not being destroyed.
bool IsEnabled(const Component* c);

template <class T>
T* Interface(Component* c, std::ptrdiff_t UiClass::*offset, uint32_t cap) {
    const UiClass& k = ClassOf(c);
    if (!(k.caps & cap)) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + k.*offset);
}
inline ILayoutElement* AsLayoutElement(Component* c) {
    return Interface<ILayoutElement>(c, &UiClass::layoutElement, kLayoutElement);
}
inline ILayoutController* AsLayoutController(Component* c) {
    return Interface<ILayoutController>(c, &UiClass::layoutController, kLayoutController);
}
inline ILayoutIgnorer* AsLayoutIgnorer(Component* c) {
    return Interface<ILayoutIgnorer>(c, &UiClass::layoutIgnorer, kLayoutIgnorer);
}
inline ICanvasRaycastFilter* AsRaycastFilter(Component* c) {
    return Interface<ICanvasRaycastFilter>(c, &UiClass::raycastFilter, kRaycastFilter);
}

// Class casts along the Object hierarchy (single, non-virtual inheritance): a cap check and a
// static cast.
template <class T>
T* As(Component* c, uint32_t cap) {
    return c && (ClassOf(c).caps & cap) ? static_cast<T*>(c) : nullptr;
}

// The object's RectTransform, or null.
RectTransform* RectOf(const GameObject* go);

}  // namespace ui_detail
}  // namespace engine
