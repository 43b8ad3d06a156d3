// The widget tree's cost per frame, headless (layout, touch hit-testing, text layout and
// the quads handed to the overlay batch; the GL draw itself is in bench/render): a match
// scoreboard of 60 rows in a masked scroll view (a panel, an avatar, four labels with
// colour markup each) over the test HUD, with two fingers down, one dragging the list.
// Reports milliseconds per frame and the quads drawn.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputFeed.h"
#include "engine/render/OverlayBatch.h"
#include "engine/render/Screen.h"
#include "engine/ui/DefaultControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/Text.h"

namespace {

constexpr int kRows = 60;
using DC = DefaultControls;

void BuildScoreboard() {
    GameObject* hud = DC::CreateCanvas("Scoreboard", {1280, 720});
    ScrollRect* list = DC::CreateScrollView(hud, "Players");
    DC::Place(list->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {900, 560});
    GameObject* content = list->content->gameObject();
    for (int i = 0; i < kRows; ++i) {
        Image* row = DC::CreatePanel(content, "Row", DC::kControlColor, 10);
        row->gameObject()->AddComponent<LayoutElement>()->preferredHeightValue = 44;
        Image* avatar = DC::CreateImage(row->gameObject(), "Avatar", Color::white);
        avatar->SetSprite(SpriteFactory::Get().Circle(64));
        DC::Place(avatar->gameObject(), {0, 0.5f}, {0, 0.5f}, {10, 0}, {32, 32});
        const std::string n = std::to_string(i + 1);
        const char* labels[] = {"Name", "Kills", "Deaths", "Ping"};
        const std::string texts[] = {"<color=#ffd54a>#" + n + "</color> Player " + n,
                                     std::to_string(30 - i % 30), std::to_string(i % 11),
                                     "<color=#7dff8a>" + std::to_string(40 + i) + "</color> ms"};
        for (int k = 0; k < 4; ++k) {
            Text* t = DC::CreateText(row->gameObject(), labels[k], texts[k], 20);
            DC::Place(t->gameObject(), {0, 0.5f}, {0, 0.5f}, {60.f + k * 200.f, 0}, {190, 30});
        }
    }
}

void BM_ScoreboardFrame(benchmark::State& state) {
    Engine engine;
    Engine::Scope scope(engine);
    Screen::ReportSize(1280, 720);
    BuildScoreboard();
    for (int i = 0; i < 3; ++i) engine.Step(1.f / 60.f);  // glyphs baked, layout settled
    InputFeed::PointerDown(1, {1100, 100});                // a finger resting on the side
    InputFeed::PointerDown(2, {640, 300});
    engine.Step(1.f / 60.f);
    double totalMs = 0;
    float y = 300;
    for (auto _ : state) {
        y = y > 600 ? 300 : y + 4;  // drags the list up and starts again
        InputFeed::PointerMove(2, {640, y});
        const auto start = std::chrono::steady_clock::now();
        engine.Step(1.f / 60.f);
        totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    const std::size_t quads = OverlayBatch::lastFrame().size();
    state.counters["ms_per_frame"] = benchmark::Counter(totalMs, benchmark::Counter::kAvgIterations);
    state.counters["quads"] = static_cast<double>(quads);
    std::printf("ui: %.2f ms per frame (%d scoreboard rows, %zu quads drawn)\n",
                totalMs / static_cast<double>(state.iterations()), kRows, quads);
    engine.DestroyAllObjects();
}

}  // namespace

BENCHMARK(BM_ScoreboardFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
