/*
 * Turns the active UI hierarchy into a flat list of draw commands in drawing order. Build takes
 * the sorting roots one by one and walks each tree from parent to child, passing canvas, group
 * alpha and clip rectangle down by value, so that siblings do not affect each other. Each visited
 * graphic becomes a command in screen coordinates unless it turns out to draw nothing. The result
 * stays in one shared list, which the lookups read until the next Build or a reset.
 */
#include "engine/ui/CanvasDrawList.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"
#include "engine/ui/UiTypes.h"

namespace engine {

namespace {
std::vector<CanvasDrawCommand>& Last() {
    static std::vector<CanvasDrawCommand> list;
    return list;
}

const bool drawListHooks = [] {
    Runtime::AddStaticHook(FramePhase::Reset, [] { Last().clear(); });
    return true;
}();

// Rectangles that do not meet give a size of zero, not a negative one: x ranges 0 to 10 and 20 to
// 30 give x 20, width 0. Build drops commands with such a clip.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

// The upright box around the four projected corners, so a rotated mask clips to its bounds: a 100
// x 100 square turned by 45 degrees gives about 141 x 141.
Rect ScreenBounds(const RectTransform& rt, const Rect& local, const Ref<Camera>& cam) {
    const Matrix4x4 m = rt.owner_()->transformPtr_()->localToWorldMatrix();
    const Vector3 corners[4] = {{local.xMin(), local.yMin(), 0}, {local.xMin(), local.yMax(), 0},
                                {local.xMax(), local.yMax(), 0}, {local.xMax(), local.yMin(), 0}};
    Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity);
    for (const Vector3& c : corners) {
        const Vector2 s = RectTransformUtility::WorldToScreenPoint(cam, m.MultiplyPoint3x4(c));
        lo = Vector2::Min(lo, s);
        hi = Vector2::Max(hi, s);
    }
    return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

// Visitors are engine code that reads (draws or collects): the walk takes no copies.
void WalkNode(Transform* t, bool isRoot, CanvasDrawList::WalkState state, const Ref<Camera>& cam, int& depth,
              const std::function<void(Graphic&, const CanvasDrawList::WalkState&)>& visit) {
    using namespace ui_detail;
    GameObject* go = t->owner_();
    if (!go->activeInHierarchy()) return;
    const auto& comps = go->components_();
    bool hidesGraphic = false;
    // State is gathered from all components before a graphic is visited, so a group or mask listed
    // after the graphic on the same object still counts.
    for (Component* c : comps) {
        const uint32_t caps = ClassOf(c).caps;
        if (caps & kCanvas) {
            auto* cv = static_cast<Canvas*>(c);
            // A disabled canvas is passed over, and the graphics below it belong to the canvas
            // above.
            if (!cv->enabled()) continue;
            if (!isRoot && cv->overrideSorting()) return;  // drawn as a canvas of its own
            state.canvas = cv;
        } else if (caps & kCanvasGroup) {
            auto* g = static_cast<CanvasGroup*>(c);
            if (g->enabled()) state.alpha = g->ignoreParentGroups() ? g->alpha() : state.alpha * g->alpha();
        } else if (caps & kMask) {
            auto* m = static_cast<Mask*>(c);
            if (m->IsActive() && !m->showMaskGraphic()) hidesGraphic = true;
        }
    }
    for (Component* c : comps) {
        if (!(ClassOf(c).caps & kGraphic)) continue;
        auto* g = static_cast<Graphic*>(c);
        if (!g->IsActive()) continue;
        if (Ref<CanvasRenderer> cr = g->GetComponent<CanvasRenderer>(); cr && cr->cull()) continue;
        g->set_depth_(depth++);
        CanvasDrawList::WalkState s = state;
        s.showGraphic = !hidesGraphic;
        visit(*g, s);
    }
    // Masks are applied after the object's own graphics were visited, so they clip only the
    // children. Nested masks narrow the clip further.
    for (Component* c : comps) {
        const uint32_t caps = ClassOf(c).caps;
        Rect local;
        if (caps & kMask) {
            auto* m = static_cast<Mask*>(c);
            if (!m->IsActive()) continue;
            local = m->rectTransform()->rect();
        } else if (caps & kRectMask) {
            auto* m = static_cast<RectMask2D*>(c);
            if (!m->IsActive()) continue;
            local = m->clipRect();
        } else {
            continue;
        }
        RectTransform* rt = RectOf(go);
        if (!rt) continue;
        const Rect screen = ScreenBounds(*rt, local, cam);
        state.clip = state.clipped ? Intersect(state.clip, screen) : screen;
        state.clipped = true;
    }
    // Children come after their parent and in sibling order, so later ones draw on top. The depth
    // counter is shared by reference and runs on through the whole tree.
    for (Transform* kid : t->children_()) WalkNode(kid, false, state, cam, depth, visit);
}
}  // namespace

void CanvasDrawList::Walk(const Canvas& canvas, const std::function<void(Graphic&, const WalkState&)>& visit) {
    int depth = 0;
    WalkState state;
    // Groups above a nested canvas still fade and disable it.
    if (Transform* parent = canvas.owner_()->transformPtr_()->parentPtr_())
        state.alpha = CanvasGroup::Evaluate(parent->owner_()).alpha;
    // WalkNode applies the groups on the canvas's own object, which is why the alpha above starts
    // from the parent; starting here would multiply them in twice.
    WalkNode(canvas.owner_()->transformPtr_(), true, state, canvas.eventCamera(), depth, visit);
}

const std::vector<CanvasDrawCommand>& CanvasDrawList::Build() {
    std::vector<CanvasDrawCommand>& out = Last();
    out.clear();
    int depth = 0;
    for (const Ref<Canvas>& canvasRef : Canvas::SortingRoots()) {
        const Canvas* canvas = canvasRef.get();
        if (!canvas) continue;
        const Ref<Camera> cam = canvas->eventCamera();
        Walk(*canvas, [&](Graphic& g, const WalkState& s) {
            if (!s.showGraphic) return;
            CanvasDrawCommand cmd;
            cmd.graphic = Ref<Graphic>(&g);
            cmd.name = g.gameObject()->name();
            cmd.canvas = canvasRef;
            cmd.sortingOrder = canvas->sortingOrder();
            Ref<RectTransform> rt = g.rectTransform();
            const Rect local = rt->rect();
            std::array<Vector3, 4> world;
            rt->GetWorldCorners(world);
            Vector2 lo(Mathf::Infinity, Mathf::Infinity), hi(-Mathf::Infinity, -Mathf::Infinity);
            for (int i = 0; i < 4; ++i) {
                cmd.corners[size_t(i)] = RectTransformUtility::WorldToScreenPoint(cam, world[size_t(i)]);
                lo = Vector2::Min(lo, cmd.corners[size_t(i)]);
                hi = Vector2::Max(hi, cmd.corners[size_t(i)]);
            }
            cmd.rect = Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
            const float across = Vector2::Distance(cmd.corners[0], cmd.corners[3]);
            const float up = Vector2::Distance(cmd.corners[0], cmd.corners[1]);
            // Screen pixels per local unit: a width of 100 that spans 200 pixels gives 2. The
            // height stands in when the width is zero, and the canvas's factor when both are.
            cmd.scale = local.width > 0.0f ? across / local.width : local.height > 0.0f ? up / local.height : canvas->scaleFactor();
            Ref<CanvasRenderer> cr = g.canvasRenderer();
            cmd.color = g.color() * cr->GetColor();
            cmd.color.a *= s.alpha;
            cmd.clipped = s.clipped;
            cmd.clip = s.clip;
            // Runs before the two tests below because it receives the command by reference, so
            // they judge the colour and clip it leaves behind.
            if (!g.FillDrawCommand(cmd)) return;
            if (cmd.color.a <= 0.0f) return;
            if (cmd.clipped && (cmd.clip.width <= 0.0f || cmd.clip.height <= 0.0f)) return;
            // Numbered only once the command is sure to be kept, so depths have no gaps and equal
            // the index in the list, across all canvases.
            cmd.depth = depth++;
            cr->set_absoluteDepth_(cmd.depth);
            out.push_back(std::move(cmd));
        });
    }
    return out;
}

const std::vector<CanvasDrawCommand>& CanvasDrawList::Commands() { return Last(); }

std::vector<std::string> CanvasDrawList::DrawnTexts() {
    std::vector<std::string> out;
    for (const auto& c : Last())
        if (c.kind == CanvasDrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

// With duplicate names the first one drawn is returned. The pointer goes into the shared list, so
// it must not be held past the next Build.
const CanvasDrawCommand* CanvasDrawList::Find(const std::string& name) {
    for (const auto& c : Last())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace engine
