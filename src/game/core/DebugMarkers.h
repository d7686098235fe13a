#pragma once
// Scene helpers of the debug tools: the status icon of editor path nodes, and the
// half-transparent box that shows a trigger volume's box collider.
#include "game/core/Prelude.h"
#include "engine/object/GameObject.h"

namespace game {

class GizmoStatusIcon final : public MonoBehaviour {
    ENGINE_COMPONENT(GizmoStatusIcon, MonoBehaviour)
public:
    static constexpr const char* kHighlightedIcon = "gizmo_highlighted.png";
    static constexpr const char* kSelectedIcon = "gizmo_selected.png";
    static constexpr const char* kPlainIcon = "gizmo_plain.png";

    void Reflect(Reflector& r) override;

    void ClearFlags();
    void set_Highlighted(bool on) { highlighted = on; }
    void set_IconEnabled(bool on) { iconEnabled = on; }
    // The icon the gizmo pass draws now, or null for none.
    const char* CurrentIcon() const;

    bool iconEnabled = true;
    bool selected = false;
    bool flagB = false;
    bool flagC = false;
    bool highlighted = false;

    void OnDrawGizmos() override;
};

class BoxColliderVisualizer final : public MonoBehaviour {
    ENGINE_COMPONENT(BoxColliderVisualizer, MonoBehaviour)
public:
    static constexpr const char* kVisualName = "Trigger Box Visual";
    static constexpr const char* kShaderName = "Transparent/Diffuse";
    static constexpr const char* kColorProperty = "_Color";

    void Reflect(Reflector& r) override;
    void Start() override { Show(); }
    void OnDestroy() override { Hide(); }

    void Show();
    void Hide();

    Ref<GameObject> visual;
};

}  // namespace game
