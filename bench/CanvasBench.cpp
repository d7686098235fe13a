// The canvas UI: a canvas of 500 elements in nested layout groups (a vertical group of 20 rows,
// each a horizontal group of 24 images), rebuilt after one change and raycast once per frame,
// beside the same rectangle arithmetic as a plain loop over the same sizes. The ratio of the
// pair is the UI system's overhead for a frame of that work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/input/ScriptedInput.h"
#include "engine/io/Device.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"
#include "engine/scene/Player.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"

namespace {

using namespace engine;

constexpr int kRows = 20;
constexpr int kColumns = 24;
constexpr float kSpacing = 2.0f;
constexpr float kWidth = 800.0f, kHeight = 600.0f;

// The preferred sizes every cell asks for (the same numbers for both sides of the pair).
float CellWidth(int row, int column) { return 20.0f + float((row * 7 + column * 3) % 11); }
float CellHeight(int row, int column) { return 12.0f + float((row + column) % 5); }

void BM_CanvasRebuildAndRaycast(benchmark::State& state) {
    Player player;
    ScriptedInput& input = ScriptedInput::Install();
    Screen::SetResolution(int(kWidth), int(kHeight), false);
    Ref<GameObject> canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<GraphicRaycaster>();
    Ref<GameObject> es = GameObject::Create("EventSystem");
    es->AddComponent<EventSystem>();
    es->AddComponent<PointerInputModule>();

    Ref<GameObject> column = GameObject::Create("Column");
    column->transform()->SetParent(canvasObject->transform(), false);
    Ref<RectTransform> columnRect = column->AddComponent<RectTransform>();
    columnRect->set_anchorMin(Vector2::zero);
    columnRect->set_anchorMax(Vector2::one);
    columnRect->set_sizeDelta(Vector2::zero);
    Ref<VerticalLayoutGroup> vertical = column->AddComponent<VerticalLayoutGroup>();
    vertical->set_spacing(kSpacing);
    vertical->set_childForceExpandHeight(false);
    std::vector<Ref<LayoutElement>> cells;
    for (int r = 0; r < kRows; ++r) {
        Ref<GameObject> row = GameObject::Create("Row");
        row->transform()->SetParent(column->transform(), false);
        row->AddComponent<RectTransform>();
        row->AddComponent<HorizontalLayoutGroup>()->set_spacing(kSpacing);
        for (int c = 0; c < kColumns; ++c) {
            Ref<GameObject> cell = GameObject::Create("Cell");
            cell->transform()->SetParent(row->transform(), false);
            cell->AddComponent<Image>();
            Ref<LayoutElement> le = cell->AddComponent<LayoutElement>();
            le->set_preferredWidth(CellWidth(r, c));
            le->set_preferredHeight(CellHeight(r, c));
            cells.push_back(le);
        }
    }
    input.MoveMouse({kWidth * 0.5f, kHeight * 0.5f});
    player.Step(1.0f / 60.0f);
    Ref<LayoutElement> changed = cells[cells.size() / 2];
    bool wide = false;
    for (auto _ : state) {
        // One change; the frame rebuilds the layout of the whole column and raycasts the mouse.
        wide = !wide;
        changed->set_preferredWidth(wide ? 40.0f : 24.0f);
        input.MoveMouse({kWidth * 0.5f + (wide ? 1.0f : 0.0f), kHeight * 0.5f});
        player.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(es->GetComponent<PointerInputModule>()->GetPointerData(-1)->pointerEnter.identity());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_CanvasRebuildAndRaycast);

// The same sizes laid out by hand: rows stacked from the top at their preferred heights, cells
// across each row sharing the spare width equally (the groups' expand rule), then the first
// rectangle from the top of the drawing order that holds the point.
void BM_PlainRectLoop(benchmark::State& state) {
    std::vector<float> prefW(size_t(kRows * kColumns)), prefH(prefW.size());
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            prefW[size_t(r * kColumns + c)] = CellWidth(r, c);
            prefH[size_t(r * kColumns + c)] = CellHeight(r, c);
        }
    struct Box {
        float x, y, w, h;
    };
    std::vector<Box> boxes(prefW.size());
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        prefW[prefW.size() / 2] = wide ? 40.0f : 24.0f;
        float top = kHeight;
        for (int r = 0; r < kRows; ++r) {
            float rowPref = 0, rowHeight = 0;
            for (int c = 0; c < kColumns; ++c) {
                rowPref += prefW[size_t(r * kColumns + c)] + kSpacing;
                rowHeight = std::max(rowHeight, prefH[size_t(r * kColumns + c)]);
            }
            rowPref -= kSpacing;
            const float extra = std::max(0.0f, kWidth - rowPref) / float(kColumns);
            float x = 0;
            for (int c = 0; c < kColumns; ++c) {
                const float w = prefW[size_t(r * kColumns + c)] + extra;
                boxes[size_t(r * kColumns + c)] = Box{x, top - rowHeight, w, rowHeight};
                x += w + kSpacing;
            }
            top -= rowHeight + kSpacing;
        }
        const float px = kWidth * 0.5f + (wide ? 1.0f : 0.0f), py = kHeight * 0.5f;
        int hit = -1;
        for (int i = int(boxes.size()) - 1; i >= 0; --i) {
            const Box& b = boxes[size_t(i)];
            if (px >= b.x && px <= b.x + b.w && py >= b.y && py <= b.y + b.h) {
                hit = i;
                break;
            }
        }
        benchmark::DoNotOptimize(hit);
        benchmark::DoNotOptimize(boxes.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows * kColumns);
}
BENCHMARK(BM_PlainRectLoop);

}  // namespace
