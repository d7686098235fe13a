/*
 * Keeps two objects of the value list in play and fades between them through material alpha. The
 * pushes choose which objects are start and end, and Blend then sets their weights. Activation and
 * alpha are separate: a pushed object is active at alpha 0 until a blend raises it.
 */
#include "game/fx/timeofday/ObjectSwitchReaction.h"

#include "engine/object/Transform.h"
#include "engine/object/Reflection.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace game {

void ObjectSwitchReaction::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("startObject", startObject);
    r.Field("endObject", endObject);
}

void ObjectSwitchReaction::OnInit() {
    Super::OnInit();
    for (const Ref<GameObject>& object : Values)
        if (object) object->SetActive(false);
}

void ObjectSwitchReaction::Resync() {
    ++applyCount_;
    Super::Resync();
}

void ObjectSwitchReaction::PushForward(const Ref<GameObject>& object) {
    // Hiding comes before the handover so that an object can return at once. With A as start and B
    // as end, pushing A hides it, makes B the start and shows A again as the end at alpha 0.
    if (startObject) startObject->SetActive(false);
    startObject = endObject;
    endObject = object;
    if (startObject) startObject->SetActive(true);
    if (endObject) {
        endObject->SetActive(true);
        SetObjectActive(endObject, 0.0f);
    }
}

void ObjectSwitchReaction::PushBackward(const Ref<GameObject>& object) {
    if (endObject) endObject->SetActive(false);
    endObject = startObject;
    startObject = object;
    if (startObject) {
        startObject->SetActive(true);
        SetObjectActive(startObject, 0.0f);
    }
    if (endObject) endObject->SetActive(true);
}

void ObjectSwitchReaction::Blend(float t) {
    // At t = 0.25 the start gets 0.75 and the end 0.25. At t = 1 the start is fully transparent
    // but still active, until a push hides it.
    SetObjectActive(startObject, 1.0f - t);
    SetObjectActive(endObject, t);
    lastBlend = t;
}

void ObjectSwitchReaction::SetObjectActive(const Ref<GameObject>& object, float alpha) {
    if (!object) return;
    if (alpha > 0.01f && !object->activeSelf()) object->SetActive(true);
    for (const Ref<Renderer>& renderer : object->GetComponentsInChildren<Renderer>()) {
        if (!renderer) continue;
        for (const Ref<Material>& material : renderer->materials()) SetMaterialAlpha(material, alpha);
    }
}

void ObjectSwitchReaction::SetMaterialAlpha(const Ref<Material>& material, float alpha) {
    if (!material) return;
    for (const char* property : {kMainColor, kTintColor}) {
        // A material may have either colour property, both or neither, so each one is tested
        // before it is read.
        if (!material->HasProperty(property)) continue;
        Color c = material->GetColor(property);
        c.a = alpha;
        material->SetColor(property, c);
    }
}

}  // namespace game
