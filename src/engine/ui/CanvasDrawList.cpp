#include "engine/ui/CanvasDrawList.h"

#include <algorithm>

#include "engine/object/Transform.h"
#include "engine/render/Camera.h"
#include "engine/scene/Runtime.h"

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

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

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

void WalkNode(Transform* t, bool isRoot, CanvasDrawList::WalkState state, const Ref<Camera>& cam, int& depth,
              const std::function<void(Graphic&, const CanvasDrawList::WalkState&)>& visit) {
    GameObject* go = t->owner_();
    if (!go->activeInHierarchy()) return;
    const Ref<Transform> self(t);
    std::vector<Ref<Component>> comps(go->components_().begin(), go->components_().end());
    bool hidesGraphic = false;
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c); cv && cv->enabled()) {
            if (!isRoot && cv->overrideSorting()) return;
            state.canvas = cv;
        }
        if (auto* g = dynamic_cast<CanvasGroup*>(c); g && g->enabled())
            state.alpha = g->ignoreParentGroups() ? g->alpha() : state.alpha * g->alpha();
        if (auto* m = dynamic_cast<Mask*>(c); m && m->IsActive() && !m->showMaskGraphic()) hidesGraphic = true;
    }
    for (auto& ref : comps) {
        auto* g = dynamic_cast<Graphic*>(ref.get());
        if (!g || !g->IsActive()) continue;
        if (Ref<CanvasRenderer> cr = g->GetComponent<CanvasRenderer>(); cr && cr->cull()) continue;
        g->set_depth_(depth++);
        CanvasDrawList::WalkState s = state;
        s.showGraphic = !hidesGraphic;
        visit(*g, s);
        if (!self) return;  // a visitor destroyed the object
    }
    for (auto& ref : comps) {
        Component* c = ref.get();
        if (!c) continue;
        Rect local;
        if (auto* m = dynamic_cast<Mask*>(c); m && m->IsActive()) local = m->rectTransform()->rect();
        else if (auto* m2 = dynamic_cast<RectMask2D*>(c); m2 && m2->IsActive()) local = m2->clipRect();
        else continue;
        const Rect screen = ScreenBounds(*RectTransform::Of(Ref<GameObject>(go)), local, cam);
        state.clip = state.clipped ? Intersect(state.clip, screen) : screen;
        state.clipped = true;
    }
    std::vector<Ref<Transform>> kids(t->children_().begin(), t->children_().end());
    for (auto& k : kids)
        if (Transform* kt = k.get()) WalkNode(kt, false, state, cam, depth, visit);
}
}  // namespace

void CanvasDrawList::Walk(const Canvas& canvas, const std::function<void(Graphic&, const WalkState&)>& visit) {
    int depth = 0;
    WalkState state;
    // Groups above a nested canvas still fade and disable it.
    if (Transform* parent = canvas.owner_()->transformPtr_()->parentPtr_())
        state.alpha = CanvasGroup::Evaluate(parent->owner_()).alpha;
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
            cmd.scale = local.width > 0.0f ? across / local.width : local.height > 0.0f ? up / local.height : canvas->scaleFactor();
            Ref<CanvasRenderer> cr = g.canvasRenderer();
            cmd.color = g.color() * cr->GetColor();
            cmd.color.a *= s.alpha;
            cmd.clipped = s.clipped;
            cmd.clip = s.clip;
            if (!g.FillDrawCommand(cmd)) return;
            if (cmd.color.a <= 0.0f) return;
            if (cmd.clipped && (cmd.clip.width <= 0.0f || cmd.clip.height <= 0.0f)) return;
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

const CanvasDrawCommand* CanvasDrawList::Find(const std::string& name) {
    for (const auto& c : Last())
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace engine
