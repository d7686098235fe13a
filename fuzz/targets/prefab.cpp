// Prefabs: the file is loaded by name from the resources folder as the game does, becomes a
// template, is copied in each form of Instantiate, runs a frame, and the copies are destroyed.
#include <cstdint>
#include <string>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/object/GameObject.h"
#include "engine/object/Object.h"
#include "engine/object/Transform.h"
#include "engine/scene/Resources.h"
#include "support/FuzzSupport.h"

using engine::GameObject;
using engine::Object;
using engine::Ref;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzz::Bytes(data, size);
    fuzz::WriteAsset("Resources/Fuzz.prefab.json", text);
    fuzz::Session session;
    Ref<GameObject> prefab = engine::Resources::Load<GameObject>("Fuzz");
    if (!prefab) return 0;  // a broken file is logged and gives no prefab
    fuzz::Check(engine::Prefabs::IsTemplateRoot(prefab.get()), "a loaded prefab is a template root");

    Ref<GameObject> holder = GameObject::Create("Holder");
    Ref<GameObject> copies[] = {
        Object::Instantiate(prefab),
        Object::Instantiate(prefab, engine::Vector3(1, 2, 0), engine::Quaternion::Euler(0, 0, 45)),
        Object::Instantiate(prefab, holder->transform(), false),
    };
    // A copy of a copy goes through the same path as a copy of the template.
    Ref<GameObject> second = copies[0] ? Object::Instantiate(copies[0]) : Ref<GameObject>();
    session.Step(2);
    for (const Ref<GameObject>& copy : copies)
        if (copy) Object::Destroy(copy);
    if (second) Object::Destroy(second);
    Object::Destroy(holder);
    session.Step(2);
    fuzz::Check(static_cast<bool>(prefab), "destroying copies leaves the template");
    return 0;
}
