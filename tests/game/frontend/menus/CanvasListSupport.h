#pragma once
// Building and reading the developer canvas screens in tests: a screen-space canvas, named
// texts, buttons and toggles under it, row templates under an inactive holder, and what the
// canvas paints (texts in drawing order, one object's colour).
#include <string>
#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace canvastest {

using namespace engine;

inline Ref<GameObject> Box(const Ref<GameObject>& parent, const std::string& name) {
    const Ref<GameObject> go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent->transform(), false);
    go->AddComponent<RectTransform>()->set_sizeDelta({300, 30});
    return go;
}

inline Ref<GameObject> MakeCanvas(const std::string& name = "Developer canvas") {
    const Ref<GameObject> go = GameObject::Create(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>();
    return go;
}

inline Ref<Text> TextBox(const Ref<GameObject>& parent, const std::string& name) {
    const Ref<Text> text = Box(parent, name)->AddComponent<Text>();
    text->set_fontSize(14);
    return text;
}

// A button on its own object, with a text child.
inline Ref<Button> ButtonBox(const Ref<GameObject>& parent, const std::string& name) {
    const Ref<GameObject> go = Box(parent, name);
    TextBox(go, name + " text");
    return go->AddComponent<Button>();
}

// Templates lie under an inactive holder, so that they do not run; their copies do.
inline Ref<GameObject> TemplateHolder() {
    const Ref<GameObject> go = GameObject::Create("Templates");
    go->SetActive(false);
    return go;
}

// The texts the canvas paints, in drawing order (empty ones left out).
inline std::vector<std::string> CanvasTexts() {
    std::vector<std::string> out;
    for (const CanvasDrawCommand& c : CanvasDrawList::Build())
        if (c.kind == CanvasDrawCommand::Kind::Text && !c.text.empty() && c.color.a > 0.01f) out.push_back(c.text);
    return out;
}

// The painted text of the named object; empty when it is not painted.
inline std::string CanvasText(const std::string& name) {
    CanvasDrawList::Build();
    const CanvasDrawCommand* c = CanvasDrawList::Find(name);
    return c != nullptr ? c->text : std::string();
}

// The colour the named object is painted with; transparent when it is not painted.
inline Color CanvasColour(const std::string& name) {
    CanvasDrawList::Build();
    const CanvasDrawCommand* c = CanvasDrawList::Find(name);
    return c != nullptr ? c->color : Color(0, 0, 0, 0);
}

}  // namespace canvastest
