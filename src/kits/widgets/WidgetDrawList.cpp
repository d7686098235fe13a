#include "kits/widgets/WidgetDrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/io/Device.h"
#include "engine/object/Transform.h"
#include "engine/scene/Runtime.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UIWidget.h"

namespace kits::widgets {
namespace {

using engine::Transform;

// A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty): what an orthographic UI view
// needs of a transform chain, one small product per node.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Affine Then(const Affine& l) const {
        return {a * l.a + c * l.b, b * l.a + d * l.b, a * l.c + c * l.d, b * l.c + d * l.d,
                a * l.tx + c * l.ty + tx, b * l.tx + d * l.ty + ty};
    }
    static Affine Local(const Transform& t) {
        const Vector3 p = t.localPosition(), s = t.localScale();
        const engine::Quaternion q = t.localRotation();
        if (q.x == 0 && q.y == 0 && q.z == 0) return {s.x, 0, 0, s.y, p.x, p.y};
        const Vector3 right = q * Vector3(s.x, 0, 0), up = q * Vector3(0, s.y, 0);
        return {right.x, right.y, up.x, up.y, p.x, p.y};
    }
    // The box around a local rect (x0, y0, x1, y1) once mapped.
    Rect Box(const Vector4& r) const {
        if (b == 0 && c == 0) {
            const float x0 = a * r.x + tx, x1 = a * r.z + tx, y0 = d * r.y + ty, y1 = d * r.w + ty;
            return Rect::MinMaxRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
        }
        const Vector2 p[4] = {Apply(r.x, r.y), Apply(r.x, r.w), Apply(r.z, r.w), Apply(r.z, r.y)};
        float xmin = p[0].x, xmax = p[0].x, ymin = p[0].y, ymax = p[0].y;
        for (const Vector2& v : p) {
            xmin = std::min(xmin, v.x);
            xmax = std::max(xmax, v.x);
            ymin = std::min(ymin, v.y);
            ymax = std::max(ymax, v.y);
        }
        return Rect::MinMaxRect(xmin, ymin, xmax, ymax);
    }
    float ScaleY() const { return std::sqrt(c * c + d * d); }
};

Rect Intersect(const Rect& p, const Rect& q) {
    const float x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
    const float x1 = std::min(p.xMax(), q.xMax()), y1 = std::min(p.yMax(), q.yMax());
    return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

bool Inside(const Rect& r, const Vector2& p) { return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax(); }

// Painting order: panels by depth, then the panel's order in the trees, widget depth, tree order.
struct SortKey {
    int panelDepth, panelOrder, depth, order;
    bool operator<(const SortKey& o) const {
        if (panelDepth != o.panelDepth) return panelDepth < o.panelDepth;
        if (panelOrder != o.panelOrder) return panelOrder < o.panelOrder;
        if (depth != o.depth) return depth < o.depth;
        return order < o.order;
    }
};

struct HitArea {
    Ref<engine::GameObject> object;
    Rect rect, clip;
    int layer;
    SortKey key;
};

struct PanelContext {
    int depth = 0;
    int order = 0;
    Rect clip;
};

struct State {
    std::vector<WidgetDrawCommand> commands, unsorted;
    std::vector<SortKey> keys;
    std::vector<uint32_t> orderIndex;
    std::vector<HitArea> hits;
    int screenW = 0, screenH = 0;
    int pass = 0;
    int panelOrder = 0;
    int order = 0;
};

State& state() {
    static State s;
    return s;
}

void Visit(State& s, Transform* t, const Affine& parent, float parentAlpha, const PanelContext& ctx, bool isRoot) {
    engine::GameObject* go = t->gameObject().get();
    if (go == nullptr || !go->activeSelf()) return;
    UIPanel* panel = nullptr;
    UIWidget* widget = nullptr;
    if (UIRect* first = go->GetComponent<UIRect>().get()) {
        if ((widget = dynamic_cast<UIWidget*>(first)) != nullptr) panel = go->GetComponent<UIPanel>().get();
        else if ((panel = dynamic_cast<UIPanel*>(first)) != nullptr) widget = go->GetComponent<UIWidget>().get();
    }
    if (panel && !panel->enabled()) panel = nullptr;
    if (widget && !widget->enabled()) widget = nullptr;

    // Anchors first: they may move this node.
    if (panel) panel->LayoutAnchors_(s.pass);
    if (widget) widget->LayoutAnchors_(s.pass);
    const Affine m = isRoot ? parent : parent.Then(Affine::Local(*t));

    PanelContext inner = ctx;
    float alpha = parentAlpha;
    if (panel) {
        inner.depth = panel->depth();
        inner.order = ++s.panelOrder;
        alpha *= panel->alpha();
        if (panel->hasClipping()) {
            const Vector4 c = panel->finalClipRegion();
            inner.clip = Intersect(ctx.clip, m.Box({c.x - c.z * 0.5f, c.y - c.w * 0.5f, c.x + c.z * 0.5f, c.y + c.w * 0.5f}));
        }
    }
    if (widget) {
        alpha *= widget->alpha();
        widget->BeforeDraw_();
        if (alpha > 0.001f) {
            const SortKey key{inner.depth, inner.order, widget->depth(), ++s.order};
            const Rect box = m.Box(widget->drawingDimensions());
            if (widget->touchable()) s.hits.push_back({Ref<engine::GameObject>(go), box, inner.clip, go->layer(), key});
            WidgetDrawCommand& cmd = s.unsorted.emplace_back();
            cmd.rect = box;
            cmd.clip = inner.clip;
            cmd.color = widget->color();
            cmd.color.a = alpha;
            cmd.panelDepth = inner.depth;
            cmd.depth = widget->depth();
            if (widget->FillCommand_(cmd, m.ScaleY())) {
                cmd.widget = Ref<UIWidget>(widget);
                cmd.name = go->name();
                s.keys.push_back(key);
            } else {
                s.unsorted.pop_back();
            }
        }
    }
    const int n = t->childCount();
    for (int i = 0; i < n; ++i) Visit(s, t->GetChild(i).get(), m, alpha, inner, false);
}

const bool hooks = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::GUI, [] { WidgetDrawList::Rebuild(); });
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { WidgetDrawList::Clear(); });
    return true;
}();

}  // namespace

const std::vector<WidgetDrawCommand>& WidgetDrawList::Commands() { return state().commands; }

std::vector<std::string> WidgetDrawList::Texts() {
    std::vector<std::string> out;
    for (const WidgetDrawCommand& c : state().commands)
        if (c.kind == WidgetDrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

const WidgetDrawCommand* WidgetDrawList::Find(const std::string& objectName) {
    for (const WidgetDrawCommand& c : state().commands)
        if (c.name == objectName) return &c;
    return nullptr;
}

int WidgetDrawList::screenWidth() { return state().screenW; }
int WidgetDrawList::screenHeight() { return state().screenH; }

void WidgetDrawList::Rebuild() {
    State& s = state();
    ++s.pass;
    s.panelOrder = 0;
    s.order = 0;
    s.unsorted.clear();
    s.keys.clear();
    s.hits.clear();
    s.screenW = engine::Screen::width();
    s.screenH = engine::Screen::height();
    const Rect screen(0, 0, float(s.screenW), float(s.screenH));
    for (const Ref<UIRoot>& rootRef : UIRoot::list()) {
        UIRoot* root = rootRef.get();
        if (root == nullptr || !root->isActiveAndEnabled()) continue;
        // Root-local units to pixels, the root's origin at the screen's centre.
        const float k = float(s.screenH) / float(root->activeHeight());
        const Affine toScreen{k, 0, 0, k, float(s.screenW) * 0.5f, float(s.screenH) * 0.5f};
        PanelContext ctx;
        ctx.order = ++s.panelOrder;
        ctx.clip = screen;
        Visit(s, root->transform().get(), toScreen, 1.0f, ctx, true);
    }
    // Sort indices, then move the commands into painting order.
    s.orderIndex.resize(s.keys.size());
    std::iota(s.orderIndex.begin(), s.orderIndex.end(), 0u);
    std::sort(s.orderIndex.begin(), s.orderIndex.end(), [&](uint32_t x, uint32_t y) { return s.keys[x] < s.keys[y]; });
    s.commands.resize(s.unsorted.size());
    for (size_t i = 0; i < s.orderIndex.size(); ++i) s.commands[i] = std::move(s.unsorted[s.orderIndex[i]]);
    std::sort(s.hits.begin(), s.hits.end(), [](const HitArea& x, const HitArea& y) { return x.key < y.key; });
}

Ref<engine::GameObject> WidgetDrawList::HitTest(const Vector2& p, int layerMask) {
    const std::vector<HitArea>& hits = state().hits;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if ((layerMask & (1 << it->layer)) && Inside(it->rect, p) && Inside(it->clip, p) && it->object) return it->object;
    return {};
}

std::vector<Ref<engine::GameObject>> WidgetDrawList::HitTestAll(const Vector2& p, int layerMask) {
    std::vector<Ref<engine::GameObject>> out;
    const std::vector<HitArea>& hits = state().hits;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if ((layerMask & (1 << it->layer)) && Inside(it->rect, p) && Inside(it->clip, p) && it->object)
            out.push_back(it->object);
    return out;
}

void WidgetDrawList::Clear() { state() = State{}; }

}  // namespace kits::widgets
