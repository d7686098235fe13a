#include "kits/widgets/WidgetDrawList.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <unordered_set>

#include "engine/io/Device.h"
#include "engine/object/Debug.h"
#include "engine/object/Transform.h"
#include "engine/physics/Collider.h"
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
    std::array<Vector2, 4> Corners(const Vector4& r) const {
        return {Apply(r.x, r.y), Apply(r.x, r.w), Apply(r.z, r.w), Apply(r.z, r.y)};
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

// A visible widget as the layout pass found it: what its command is made of, but for the
// widget's own part (text, sprite, texture), which is filled in when the list is read.
struct Placed {
    Ref<UIWidget> widget;
    Rect rect, clip;
    std::array<Vector2, 4> corners;
    Color color;  // with the final alpha
    int panelDepth = 0;
    float pixelScale = 1.0f;
    SortKey key;
};

struct PanelContext {
    int depth = 0;
    int order = 0;
    Rect clip;
};

// One transform of a root's tree, as the last walk found it. The tree is walked again only when
// a rect or root was enabled or disabled since (every change of the kit's components does one
// or the other) or when a transform of it was destroyed, moved to another parent, reordered or
// given another child; in between the pass runs down this list.
struct Node {
    Ref<Transform> transform;
    const void* self = nullptr;  // the transform's identity
    Ref<engine::GameObject> object;
    Ref<UIWidget> widget;        // enabled when walked: disabling one walks again
    Ref<UIPanel> panel;
    // A touchable widget's box collider, found when walked: it is the widget's hit area then
    // (its size may change between walks; a collider added later counts from the next walk).
    Ref<engine::BoxCollider> collider;
    int parent = -1;
    int next = 0;         // the index after this node's subtree
    int childCount = 0;   // the transform's children when walked (inactive ones are leaves here)
    bool active = true;
};

struct RootTree {
    const void* root = nullptr;
    uint64_t version = 0;
    std::vector<Node> nodes;
};

struct State {
    std::vector<WidgetDrawCommand> commands, unsorted;
    std::vector<SortKey> keys;
    std::vector<uint32_t> orderIndex;
    std::vector<Placed> placed;
    bool commandsDue = false;  // `placed` is newer than `commands`
    std::vector<HitArea> hits, lastHits;
    uint64_t hitsVersion = 0;
    std::vector<RootTree> trees;
    // Per node of the tree being laid out: its map to the screen, its alpha and its panel.
    std::vector<Affine> affine;
    std::vector<float> alpha;
    std::vector<PanelContext> context;
    int screenW = 0, screenH = 0;
    // Widgets enabled since the last pass (to check that a root holds them), and those named.
    std::vector<Ref<UIWidget>> enabledSince;
    std::unordered_set<const void*> named;
    int pass = 0;
    int panelOrder = 0;
    int order = 0;
};

State& state() {
    static State s;
    return s;
}

void Walk(std::vector<Node>& nodes, Transform& t, int parent) {
    const int index = int(nodes.size());
    Node& n = nodes.emplace_back();
    n.transform = Ref<Transform>(&t);
    n.self = &t;
    engine::GameObject* go = t.gameObject().get();
    n.object = Ref<engine::GameObject>(go);
    n.parent = parent;
    n.childCount = t.childCount();
    n.active = go != nullptr && go->activeSelf();
    if (n.active) {
        if (UIRect* first = go->GetComponent<UIRect>().get()) {
            // Type checks by the engine's type table: cheaper than dynamic casts.
            UIWidget* w = nullptr;
            UIPanel* p = nullptr;
            if (first->GetType().IsA(UIWidget::StaticType())) {
                w = static_cast<UIWidget*>(first);
                p = go->GetComponent<UIPanel>().get();
            } else if (first->GetType().IsA(UIPanel::StaticType())) {
                p = static_cast<UIPanel*>(first);
                w = go->GetComponent<UIWidget>().get();
            }
            if (w && w->isActiveAndEnabled()) {
                n.widget = Ref<UIWidget>(w);
                if (w->touchable()) n.collider = go->GetComponent<engine::BoxCollider>();
            }
            if (p && p->isActiveAndEnabled()) n.panel = Ref<UIPanel>(p);
        }
        const int count = n.childCount;  // `n` moves as the list grows
        for (int i = 0; i < count; ++i) Walk(nodes, *t.GetChild(i), index);
    }
    nodes[size_t(index)].next = int(nodes.size());
}

// The objects of a node a few steps ahead are asked into the cache while this one is laid out:
// the pass is bound by memory, the objects lying apart on the heap. A hint only, nothing is read.
constexpr size_t kPrefetchAhead = 8;
void Prefetch(const Node& n) {
    const auto* t = static_cast<const char*>(n.self);
    const auto* w = static_cast<const char*>(n.widget.identity());
    __builtin_prefetch(t);
    __builtin_prefetch(t + 64);
    if (w != nullptr)
        for (int line = 0; line < 6; ++line) __builtin_prefetch(w + 64 * line);
}

// Whether a node still matches its transform: the same children in the same order. (A child
// moved elsewhere changes the children of its old parent, so parents need no check of their own.)
bool Matches(const std::vector<Node>& nodes, size_t i, Transform& t) {
    const Node& n = nodes[i];
    if (t.childCount() != n.childCount) return false;
    if (!n.active || n.childCount == 0) return true;
    size_t child = i + 1;
    for (int k = 0; k < n.childCount; ++k) {
        if (child >= nodes.size() || nodes[child].parent != int(i) || t.GetChild(k).identity() != nodes[child].self) return false;
        child = size_t(nodes[child].next);
    }
    return true;
}

// Lays out and records one root's tree; false (nothing recorded) when the tree has changed.
bool LayOut(State& s, RootTree& tree, const Affine& toScreen, const Rect& screen) {
    const size_t n = tree.nodes.size();
    s.affine.resize(n);
    s.alpha.resize(n);
    s.context.resize(n);
    const size_t placedBefore = s.placed.size(), hitsBefore = s.hits.size();
    const int panelOrderBefore = s.panelOrder, orderBefore = s.order;
    const auto fail = [&] {
        s.placed.resize(placedBefore);
        s.hits.resize(hitsBefore);
        s.panelOrder = panelOrderBefore;
        s.order = orderBefore;
        return false;
    };
    for (size_t i = 0; i < n; i = size_t(tree.nodes[i].active ? i + 1 : size_t(tree.nodes[i].next))) {
        if (i + kPrefetchAhead < n) Prefetch(tree.nodes[i + kPrefetchAhead]);
        const Node& node = tree.nodes[i];
        Transform* t = node.transform.get();
        if (t == nullptr || !Matches(tree.nodes, i, *t)) return fail();
        if (!node.active) continue;
        const bool isRoot = node.parent < 0;
        const Transform* parentTransform = isRoot ? nullptr : tree.nodes[size_t(node.parent)].transform.get();
        UIPanel* panel = node.panel.IsSet() ? node.panel.get() : nullptr;
        UIWidget* widget = node.widget.IsSet() ? node.widget.get() : nullptr;
        if ((node.panel.IsSet() && panel == nullptr) || (node.widget.IsSet() && widget == nullptr)) return fail();

        // Anchors first: they may move this node.
        if (panel && panel->isAnchored()) panel->LayoutAnchors_(s.pass, *t, parentTransform);
        if (widget && widget->isAnchored()) widget->LayoutAnchors_(s.pass, *t, parentTransform);
        const Affine m = isRoot ? toScreen : s.affine[size_t(node.parent)].Then(Affine::Local(*t));
        const bool hasChildren = node.childCount > 0;  // only parents are read back
        if (hasChildren) s.affine[i] = m;

        PanelContext inner;
        float alpha = 1.0f;
        if (isRoot) {
            inner.order = ++s.panelOrder;
            inner.clip = screen;
        } else {
            inner = s.context[size_t(node.parent)];
            alpha = s.alpha[size_t(node.parent)];
        }
        if (panel) {
            inner.depth = panel->depth();
            inner.order = ++s.panelOrder;
            alpha *= panel->alpha();
            if (panel->hasClipping()) {
                const Vector4 c = panel->finalClipRegion();
                inner.clip = Intersect(inner.clip, m.Box({c.x - c.z * 0.5f, c.y - c.w * 0.5f, c.x + c.z * 0.5f, c.y + c.w * 0.5f}));
            }
        }
        if (widget) {
            alpha *= widget->alpha();
            widget->BeforeDraw_();
            if (alpha > 0.001f) {
                const SortKey key{inner.depth, inner.order, widget->depth(), ++s.order};
                const Vector4 dims = widget->drawingDimensions();
                const Rect box = m.Box(dims);
                if (widget->touchable()) {
                    Rect area = box;
                    if (const engine::BoxCollider* collider = node.collider.IsSet() ? node.collider.get() : nullptr;
                        collider != nullptr && collider->enabled()) {
                        const Vector3 c = collider->center(), size = collider->size();
                        area = m.Box({c.x - size.x * 0.5f, c.y - size.y * 0.5f, c.x + size.x * 0.5f, c.y + size.y * 0.5f});
                    }
                    s.hits.push_back({node.object, area, inner.clip, node.object->layer(), key});
                }
                Color color = widget->color();
                color.a = alpha;
                s.placed.push_back({node.widget, box, inner.clip, m.Corners(dims), color, inner.depth, m.ScaleY(), key});
            }
        }
        if (hasChildren) {
            s.alpha[i] = alpha;
            s.context[i] = inner;
        }
    }
    return true;
}

const bool hooks = [] {
    engine::Runtime::AddStaticHook(engine::FramePhase::GUI, [] { WidgetDrawList::Rebuild(); });
    engine::Runtime::AddStaticHook(engine::FramePhase::Reset, [] { WidgetDrawList::Clear(); });
    return true;
}();

// Named once each: a widget enabled where no enabled root holds it draws nothing, which is easy
// to miss in content.
void WarnAboutRootlessWidgets(State& s) {
    if (s.enabledSince.empty()) return;
    std::vector<Ref<UIWidget>> due;
    due.swap(s.enabledSince);
    for (const Ref<UIWidget>& ref : due) {
        UIWidget* w = ref.get();
        if (w == nullptr || !w->isActiveAndEnabled() || s.named.count(w) != 0) continue;
        const Ref<UIRoot> root = w->root();
        if (root && root->enabled()) continue;
        s.named.insert(w);
        engine::Debug::LogWarning("the widget '" + w->gameObject()->name() + "' (" + w->GetType().name +
                                      ") is enabled outside any UIRoot: it is not drawn and takes no pointer",
                                  engine::Ref<engine::Object>(w->gameObject().get()));
    }
}

}  // namespace

namespace {

// The commands of the last layout pass, made when first read after it: the painter reads them
// every frame, headless nobody may.
const std::vector<WidgetDrawCommand>& Recorded() {
    State& s = state();
    if (!s.commandsDue) return s.commands;
    s.commandsDue = false;
    s.unsorted.clear();
    s.keys.clear();
    for (const Placed& p : s.placed) {
        UIWidget* widget = p.widget.get();
        if (widget == nullptr) continue;  // destroyed since the pass
        WidgetDrawCommand& cmd = s.unsorted.emplace_back();
        cmd.rect = p.rect;
        cmd.corners = p.corners;
        cmd.clip = p.clip;
        cmd.color = p.color;
        cmd.panelDepth = p.panelDepth;
        cmd.depth = p.key.depth;
        if (widget->FillCommand_(cmd, p.pixelScale)) {
            cmd.widget = p.widget;
            s.keys.push_back(p.key);
        } else {
            s.unsorted.pop_back();
        }
    }
    // Sort indices, then move the commands into painting order.
    s.orderIndex.resize(s.keys.size());
    std::iota(s.orderIndex.begin(), s.orderIndex.end(), 0u);
    std::sort(s.orderIndex.begin(), s.orderIndex.end(), [&](uint32_t x, uint32_t y) { return s.keys[x] < s.keys[y]; });
    s.commands.resize(s.unsorted.size());
    for (size_t i = 0; i < s.orderIndex.size(); ++i) s.commands[i] = std::move(s.unsorted[s.orderIndex[i]]);
    return s.commands;
}

bool SameAreas(const std::vector<HitArea>& a, const std::vector<HitArea>& b) {
    const auto same = [](const HitArea& x, const HitArea& y) {
        return x.object.identity() == y.object.identity() && x.layer == y.layer && x.rect == y.rect && x.clip == y.clip;
    };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same);
}

}  // namespace

const std::vector<WidgetDrawCommand>& WidgetDrawList::Commands() { return Recorded(); }

uint64_t WidgetDrawList::touchableAreasVersion() { return state().hitsVersion; }

std::vector<std::string> WidgetDrawList::Texts() {
    std::vector<std::string> out;
    for (const WidgetDrawCommand& c : Recorded())
        if (c.kind == WidgetDrawCommand::Kind::Text) out.push_back(c.text);
    return out;
}

const WidgetDrawCommand* WidgetDrawList::Find(const std::string& objectName) {
    for (const WidgetDrawCommand& c : Recorded())
        if (const UIWidget* w = c.widget.get(); w && w->gameObject()->name() == objectName) return &c;
    return nullptr;
}

int WidgetDrawList::screenWidth() { return state().screenW; }
int WidgetDrawList::screenHeight() { return state().screenH; }

void WidgetDrawList::Rebuild() {
    State& s = state();
    s.panelOrder = 0;
    s.order = 0;
    s.placed.clear();
    std::swap(s.hits, s.lastHits);
    s.hits.clear();
    s.screenW = engine::Screen::width();
    s.screenH = engine::Screen::height();
    const Rect screen(0, 0, float(s.screenW), float(s.screenH));
    const std::vector<Ref<UIRoot>>& roots = UIRoot::live_();
    s.pass = UIRect::BeginLayoutPass_();
    s.trees.resize(roots.size());
    for (size_t r = 0; r < roots.size() && r < s.trees.size(); ++r) {
        UIRoot* root = roots[r].get();
        if (root == nullptr || !root->isActiveAndEnabled()) continue;
        Transform& rootTransform = *root->transform();
        // Root-local units to pixels, the root's origin at the screen's centre.
        const float k = float(s.screenH) / float(root->activeHeight());
        const Affine toScreen{k, 0, 0, k, float(s.screenW) * 0.5f, float(s.screenH) * 0.5f};
        RootTree& tree = s.trees[r];
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (tree.root != root || tree.version != UIRect::version_() || attempt > 0) {
                tree.root = root;
                tree.version = UIRect::version_();
                tree.nodes.clear();
                Walk(tree.nodes, rootTransform, -1);
            }
            if (LayOut(s, tree, toScreen, screen)) break;
        }
    }
    UIRect::EndLayoutPass_();
    WarnAboutRootlessWidgets(s);
    s.commandsDue = true;
    std::sort(s.hits.begin(), s.hits.end(), [](const HitArea& x, const HitArea& y) { return x.key < y.key; });
    if (!SameAreas(s.hits, s.lastHits)) ++s.hitsVersion;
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

std::vector<WidgetDrawList::Hit> WidgetDrawList::HitTestAreas(const Vector2& p, int layerMask) {
    std::vector<Hit> out;
    const std::vector<HitArea>& hits = state().hits;
    for (auto it = hits.rbegin(); it != hits.rend(); ++it)
        if ((layerMask & (1 << it->layer)) && Inside(it->rect, p) && Inside(it->clip, p) && it->object)
            out.push_back({it->object, it->key.panelDepth, it->layer});
    return out;
}

void WidgetDrawList::NoteEnabled_(UIWidget* widget) { state().enabledSince.emplace_back(widget); }

void WidgetDrawList::Clear() {
    const uint64_t areas = state().hitsVersion + 1;  // what was hit-tested before is gone
    state() = State{};
    state().hitsVersion = areas;
}

}  // namespace kits::widgets
