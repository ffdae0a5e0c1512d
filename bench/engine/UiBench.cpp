// What the interface model costs: laying out a leaderboard-sized list, a frame of a scrolling list
// (layout change checks included), element rectangles deep in a tree, and parsing label markup.
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>
#include <string>

using namespace engine;
using namespace engine::ui;

namespace {

// A scroll view whose content is a vertical list of `rows` rows: an image with rank, name and score
// labels laid out in a row.
struct ListScene {
    World world;
    RectTransform* content = nullptr;
    ScrollRect* scroll = nullptr;

    explicit ListScene(int rows) {
        World::CreationBatch batch(world);
        GameObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        canvas.AddComponent<RectTransform>();
        GameObject& view = world.CreateObject("View", &canvas);
        view.AddComponent<RectTransform>().SetSizeDelta({900, 1400});
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        GameObject& list = world.CreateObject("Content", &view);
        content = &list.AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 0});
        auto& group = list.AddComponent<VerticalLayoutGroup>();
        group.SetSpacing(10);
        group.SetChildForceExpand(true, false);
        list.AddComponent<ContentSizeFitter>().SetVerticalFit(ContentSizeFitter::FitMode::PreferredSize);
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        for (int i = 0; i < rows; ++i) {
            GameObject& row = world.CreateObject("Row", &list);
            row.AddComponent<RectTransform>();
            row.AddComponent<Image>().SetSprite("RowBackground");
            row.AddComponent<LayoutElement>().SetPreferredSize(-1, 120);
            auto& h = row.AddComponent<HorizontalLayoutGroup>();
            h.SetPadding({20, 20, 10, 10});
            h.SetSpacing(16);
            for (const std::string& text : {std::to_string(i + 1), std::string("Player") + std::to_string(i),
                                            std::to_string(1000 * (rows - i)) + " pts"})
                world.CreateObject("Label", &row).AddComponent<Label>(text);
        }
    }
};

void BM_ListRebuild(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
        LayoutRebuilder::ForceRebuildLayoutImmediate(*scene.content);
    benchmark::DoNotOptimize(scene.content->Size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ListRebuild)->Arg(12)->Arg(100);

// One frame of a list gliding after a fling: inertia, scroll bar and value updates, and every layout
// group checking whether its inputs changed.
void BM_ScrollingListFrame(benchmark::State& state) {
    ListScene scene(static_cast<int>(state.range(0)));
    scene.world.Step(1.0f / 60);
    float direction = 1;
    for (auto _ : state) {
        if (scene.scroll->Velocity().y == 0) {
            direction = -direction;
            scene.scroll->SetVelocity({0, 3000 * direction});
        }
        scene.world.Step(1.0f / 60);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollingListFrame)->Arg(12)->Arg(100);

// The world rectangle of an element `depth` levels below the canvas.
void BM_WorldRectAtDepth(benchmark::State& state) {
    World world;
    GameObject* parent = &world.CreateObject("Canvas");
    parent->AddComponent<Canvas>();
    parent->AddComponent<RectTransform>();
    RectTransform* leaf = nullptr;
    for (int i = 0; i < state.range(0); ++i) {
        parent = &world.CreateObject("E", parent);
        leaf = &parent->AddComponent<RectTransform>();
        leaf->Stretch(4, 4, 4, 4);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetWorldRect());
}
BENCHMARK(BM_WorldRectAtDepth)->Arg(4)->Arg(8)->Arg(16);

void BM_RichTextParse(benchmark::State& state) {
    const std::string text =
        "<color=\"yellow\">Mark's</color> Turn - Wins (against <color=red>Hard Bot</color>): 1 250\n"
        "Reward: 150 <sprite name=\"Crystals\"> and 20 <sprite name=RankingPoints>";
    size_t runs = 0;
    for (auto _ : state)
        runs += RichText::Parse(text, Color::White()).size();
    benchmark::DoNotOptimize(runs);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_RichTextParse);

} // namespace
