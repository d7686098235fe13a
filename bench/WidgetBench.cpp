// The widget kit's frame against the same arithmetic as a plain loop: 1,000 anchored widgets
// (ten panels with a row of a hundred, each row anchored to the screen, each widget to a cell of its row)
// laid out and recorded for drawing in depth order, and 100 ping-pong tweens stepping, while
// the screen changes width every frame. Compare BM_WidgetKitFrame with BM_WidgetPlainFrame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"
#include "kits/widgets/UIPanel.h"
#include "kits/widgets/UISprite.h"
#include "kits/widgets/UITweener.h"
#include "kits/widgets/WidgetDrawList.h"

namespace {

using namespace engine;
using namespace kits::widgets;

constexpr int kRows = 10;
constexpr int kPerRow = 100;
constexpr int kTweens = 100;
constexpr float kDt = 1.0f / 60.0f;

// Where cell i of a row lies in the row, as relative parts (left, right, bottom, top).
Vector4 Cell(int i) {
    const float x = float(i % 25) / 25.0f, y = float(i / 25) / 4.0f;
    return {x, x + 1.0f / 25.0f, y, y + 0.25f};
}

// Odd frames are 1281 wide and even ones 1280, so no two frames in a row can reuse a layout made
// for the same width.
int ScreenWidthAt(int frame) { return 1280 + (frame & 1); }

// The 2D affine map of a placement, as the kit composes them.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // The result applies l first and this map second, so a parent's map goes on the left: a shift
    // of (640, 360) Then a shift of (10, 5) moves the origin to (650, 365).
    Affine Then(const Affine& l) const {
        return {a * l.a + c * l.b, b * l.a + d * l.b, a * l.c + c * l.d, b * l.c + d * l.d, a * l.tx + c * l.ty + tx,
                b * l.tx + d * l.ty + ty};
    }
    // Takes r as left, bottom, right, top, unlike Cell's order. Only a, d and the shift are used,
    // so the map must have no rotation or shear; the maps built in PlainScene are plain shifts.
    // The min and max keep the box ordered under a negative scale.
    Rect Box(const Vector4& r) const {
        const float x0 = a * r.x + tx, x1 = a * r.z + tx, y0 = d * r.y + ty, y1 = d * r.w + ty;
        return Rect::MinMaxRect(std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1));
    }
};

// The player is a member initializer, so it exists before the constructor body creates the first
// object.
struct KitScene {
    std::unique_ptr<Player> player = std::make_unique<Player>();
    int frame = 0;
    KitScene() {
        SystemInfo::SetProfile(DeviceProfile::Desktop());
        const Ref<GameObject> root = GameObject::Create("Root");
        root->AddComponent<UIRoot>();
        int tweens = 0;
        for (int r = 0; r < kRows; ++r) {
            const Ref<GameObject> panelObject = GameObject::Create("Panel" + std::to_string(r));
            panelObject->transform()->SetParent(root->transform(), false);
            // Depths repeat (rows 0, 3, 6 and 9 share depth 0), so sorting also has to settle ties
            // between panels.
            panelObject->AddComponent<UIPanel>()->set_depth(r % 3);
            const Ref<GameObject> rowObject = GameObject::Create("Row" + std::to_string(r));
            rowObject->transform()->SetParent(panelObject->transform(), false);
            const Ref<UIWidget> row = rowObject->AddComponent<UIWidget>();
            // Row r fills a tenth of the height: row 3 runs from 0.3 to 0.4, less the 2 unit
            // insets below.
            const float b = float(r) / float(kRows);
            row->leftAnchor.Set(root->transform(), 0, 4);
            row->rightAnchor.Set(root->transform(), 1, -4);
            row->bottomAnchor.Set(root->transform(), b, 2);
            row->topAnchor.Set(root->transform(), b + 1.0f / float(kRows), -2);
            for (int i = 0; i < kPerRow; ++i) {
                const Ref<GameObject> go = GameObject::Create("W" + std::to_string(r * kPerRow + i));
                go->transform()->SetParent(rowObject->transform(), false);
                const Ref<UISprite> s = go->AddComponent<UISprite>();
                s->set_depth(i % 7);
                const Vector4 c = Cell(i);
                s->leftAnchor.Set(rowObject->transform(), c.x, 1);
                s->rightAnchor.Set(rowObject->transform(), c.y, -1);
                s->bottomAnchor.Set(rowObject->transform(), c.z, 1);
                s->topAnchor.Set(rowObject->transform(), c.w, -1);
                // Every tenth widget gets a tween, ten in each row, so the limit of 100 is reached
                // in the last row.
                if (tweens < kTweens && i % 10 == 0) {
                    const Ref<TweenAlpha> t = go->AddComponent<TweenAlpha>();
                    t->from = 0.2f;
                    t->to = 1.0f;
                    // Durations run from 0.5 to 1.49 seconds, so the tweens turn round on
                    // different frames.
                    t->duration = 0.5f + 0.01f * float(tweens);
                    t->style = TweenStyle::PingPong;
                    ++tweens;
                }
            }
        }
        // The first frame runs here, which keeps its one-off work out of the timed loop.
        Step();
    }
    ~KitScene() {
        // The player goes first, while the device profile set in the constructor is still in
        // place.
        player.reset();
        SystemInfo::ResetForTests();
    }
    void Step() {
        Screen::SetResolution(ScreenWidthAt(++frame), 720, false);
        player->Step(kDt);
    }
};

// The same data as plain structs: the arithmetic of anchoring, tweening and recording.
struct PlainScene {
    struct Node {
        // An index into nodes, which must be lower than the node's own: Step lays nodes out in one
        // pass and reads the parent's finished size and map.
        int parent = -1;      // -1: the screen
        Vector4 relative;     // left, right, bottom, top
        Vector4 absolute;
        float x = 0, y = 0;   // position in the parent
        int width = 100, height = 100;
        int depth = 0, panelDepth = 0;
        float alpha = 1;
        std::string name;
        Affine toScreen;
    };
    struct Tween {
        int node;
        float factor = 0, rate;
        bool reverse = false;
    };
    struct Key {
        int panelDepth, panelOrder, depth, order;
        // The last field differs for every command, so no two keys are equal and std::sort gives
        // one fixed result although it isn't stable.
        bool operator<(const Key& o) const {
            if (panelDepth != o.panelDepth) return panelDepth < o.panelDepth;
            if (panelOrder != o.panelOrder) return panelOrder < o.panelOrder;
            if (depth != o.depth) return depth < o.depth;
            return order < o.order;
        }
    };
    std::vector<Node> nodes;
    std::vector<Tween> tweens;
    AnimationCurve curve = UITweener::DefaultCurve();
    std::vector<WidgetDrawCommand> unsorted, commands;
    std::vector<Key> keys;
    std::vector<uint32_t> order;
    int frame = 0;

    PlainScene() {
        for (int r = 0; r < kRows; ++r) {
            const float b = float(r) / float(kRows);
            Node row;
            row.parent = -1;
            row.relative = {0, 1, b, b + 1.0f / float(kRows)};
            row.absolute = {4, -4, 2, -2};
            row.panelDepth = r % 3;
            row.name = "Row" + std::to_string(r);
            const int rowIndex = int(nodes.size());
            nodes.push_back(row);
            for (int i = 0; i < kPerRow; ++i) {
                Node n;
                n.parent = rowIndex;
                n.relative = Cell(i);
                n.absolute = {1, -1, 1, -1};
                n.depth = i % 7;
                n.panelDepth = row.panelDepth;
                n.name = "W" + std::to_string(r * kPerRow + i);
                // nodes.size() is the index that n receives in the push_back below, so the tween
                // must be added first. The rate is one over the duration: 2 per second for the
                // first tween.
                if (int(tweens.size()) < kTweens && i % 10 == 0)
                    tweens.push_back({int(nodes.size()), 0, 1.0f / (0.5f + 0.01f * float(tweens.size()))});
                nodes.push_back(n);
            }
        }
    }

    void Step() {
        const int w = ScreenWidthAt(++frame), h = 720;
        for (Tween& t : tweens) {
            t.factor += (t.reverse ? -t.rate : t.rate) * kDt;
            if (t.factor > 1) {
                // An overshoot is reflected back into the range: 1.03 becomes 0.97 and the
                // direction flips. Below zero, -0.03 becomes 0.03 in the same way.
                t.factor = 1 - (t.factor - std::floor(t.factor));
                t.reverse = !t.reverse;
            } else if (t.factor < 0) {
                t.factor = -t.factor - std::floor(-t.factor);
                t.reverse = !t.reverse;
            }
            const float v = curve.Evaluate(std::clamp(t.factor, 0.0f, 1.0f));
            // The same range as the kit's tweens, from 0.2 to 1.0.
            nodes[size_t(t.node)].alpha = 0.2f + 0.8f * v;
        }
        unsorted.clear();
        keys.clear();
        int panelOrder = 0, drawOrder = 0;
        const Rect screen(0, 0, float(w), float(h));
        // Layout has its origin at the screen's centre; this shift moves it to the corner, by
        // (640, 360) at 1280 by 720.
        const Affine toScreen{1, 0, 0, 1, w * 0.5f, h * 0.5f};
        for (Node& n : nodes) {
            // The target's sides in the node's parent space: the screen centred, or the row's rect.
            Vector4 t;
            if (n.parent < 0) {
                t = {-w * 0.5f, w * 0.5f, -h * 0.5f, h * 0.5f};
            } else {
                const Node& p = nodes[size_t(n.parent)];
                t = {-0.5f * float(p.width), 0.5f * float(p.width), -0.5f * float(p.height), 0.5f * float(p.height)};
            }
            // A side is the parent's side plus a share of its extent plus an offset. At width 1280
            // a row spans -640 + 4 to 640 - 4, so 1272 wide; its first cell then runs from -635 to
            // -586.12.
            const float l = t.x + (t.y - t.x) * n.relative.x + n.absolute.x;
            const float r = t.x + (t.y - t.x) * n.relative.y + n.absolute.y;
            const float b = t.z + (t.w - t.z) * n.relative.z + n.absolute.z;
            const float tp = t.z + (t.w - t.z) * n.relative.w + n.absolute.w;
            // Rounded to the nearest whole unit and never negative: 48.88 becomes 49. The centre
            // below comes from the unrounded sides.
            n.width = std::max(int(std::floor(r - l + 0.5f)), 0);
            n.height = std::max(int(std::floor(tp - b + 0.5f)), 0);
            n.x = l + 0.5f * (r - l);
            n.y = b + 0.5f * (tp - b);
            // On screen: the chain of placements, as 2D affine maps.
            const Affine local{1, 0, 0, 1, n.x, n.y};
            n.toScreen = (n.parent < 0 ? toScreen : nodes[size_t(n.parent)].toScreen).Then(local);
            // Rows give no draw command. They only advance panelOrder, so it is 1 for the widgets
            // of the first row, and 1,010 nodes yield 1,000 commands.
            if (n.parent < 0) {
                ++panelOrder;
                continue;
            }
            const float hw = 0.5f * float(n.width), hh = 0.5f * float(n.height);
            WidgetDrawCommand& cmd = unsorted.emplace_back();
            cmd.rect = n.toScreen.Box({-hw, -hh, hw, hh});
            cmd.clip = screen;
            // Tweens point at widgets only, so the row's alpha stays 1, but the product is still
            // worked out for each widget.
            cmd.color = Color(1, 1, 1, nodes[size_t(n.parent)].alpha * n.alpha);
            cmd.panelDepth = n.panelDepth;
            cmd.depth = n.depth;
            // Pushed once per command, so keys[i] describes unsorted[i]; the index sort below
            // depends on that pairing.
            keys.push_back({n.panelDepth, panelOrder, n.depth, ++drawOrder});
        }
        order.resize(keys.size());
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return keys[x] < keys[y]; });
        commands.resize(unsorted.size());
        // order[i] names the command that belongs in place i. Each index occurs once, so no
        // command is moved from twice.
        for (size_t i = 0; i < order.size(); ++i) commands[i] = std::move(unsorted[order[i]]);
    }
};

void BM_WidgetKitFrame(benchmark::State& state) {
    KitScene scene;
    for (auto _ : state) {
        scene.Step();
        // Reading the last command needs a list that isn't empty, and keeps the frame's result in
        // use.
        benchmark::DoNotOptimize(WidgetDrawList::Commands().back().rect.x);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
    state.counters["commands"] = double(WidgetDrawList::Commands().size());
}
BENCHMARK(BM_WidgetKitFrame);

void BM_WidgetPlainFrame(benchmark::State& state) {
    PlainScene scene;
    for (auto _ : state) {
        scene.Step();
        benchmark::DoNotOptimize(scene.commands.back().rect.x);
    }
    state.SetItemsProcessed(state.iterations() * kRows * kPerRow);
    // Reported by both benchmarks, so a difference in the number of recorded commands shows beside
    // the times.
    state.counters["commands"] = double(scene.commands.size());
}
BENCHMARK(BM_WidgetPlainFrame);

}  // namespace
