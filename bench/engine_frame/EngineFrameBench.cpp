// A steady scene: 2,000 objects with an updating component each, 500 running tweens, 200 waiting
// frame tasks. Reports the cost of one frame, the nanoseconds per object update, heap allocations per
// frame after warm-up (target 0), and the ratio of the engine's update pass to a plain loop calling the
// same 2,000 update functions (target within 2x).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "bench/common/AllocationCounter.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/harness/HeadlessHarness.h"
#include "engine/task/TaskScheduler.h"
#include "engine/tween/Tween.h"

namespace {
constexpr int kObjects = 2000;
constexpr int kTweens = 500;
constexpr int kTasks = 200;

// A typical small per-frame job: drift the object and keep a running total.
class Drifter : public engine::Component {
public:
    void Update() override {
        engine::Transform& t = GetTransform();
        engine::Vector3 p = t.LocalPosition();
        p.x += speed * engine::Time::DeltaTime();
        if (p.x > 10.0f) p.x = -10.0f;
        t.SetLocalPosition(p);
        total += p.x;
    }
    float speed = 1.0f;
    float total = 0.0f;
};

engine::Task WaitForever() {
    for (;;) co_await engine::WaitSeconds(1.0e6f);
}

struct Scene {
    explicit Scene(bool withTweensAndTasks) {
        for (int i = 0; i < kObjects; ++i) {
            auto* o = harness.GetEngine().GetWorld().CreateObject("drifter");
            drifters.push_back(o->AddComponent<Drifter>());
        }
        if (withTweensAndTasks) {
            for (int i = 0; i < kTweens; ++i) {
                engine::Tween::Scale(drifters[static_cast<std::size_t>(i)]->GetTransform(), 2.0f, 1.0e6f);
            }
            for (int i = 0; i < kTasks; ++i) {
                engine::TaskScheduler::Get().Start(drifters[static_cast<std::size_t>(i)], WaitForever());
            }
        }
        harness.Step(120);  // warm-up: starts, pools and lists reach their steady size
    }
    engine::HeadlessHarness harness;
    std::vector<Drifter*> drifters;
};

void BM_EngineFrame(benchmark::State& state) {
    Scene scene(true);
    long long allocationsBefore = bench::AllocationCount();
    long long frames = 0;
    for (auto _ : state) {
        scene.harness.Step();
        ++frames;
    }
    double perFrame = static_cast<double>(bench::AllocationCount() - allocationsBefore) / static_cast<double>(frames);
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(frames) * kObjects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_UpdatePassOnly(benchmark::State& state) {
    Scene scene(false);
    for (auto _ : state) scene.harness.Step();
}

void BM_PlainLoop(benchmark::State& state) {
    Scene scene(false);
    std::vector<engine::Component*> components(scene.drifters.begin(), scene.drifters.end());
    for (auto _ : state) {
        for (engine::Component* c : components) c->Update();
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UpdatePassOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMicrosecond);

// Prints the ratio lines after the table, from the runs' own timings.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            double t = run.GetAdjustedRealTime();
            if (name.rfind("BM_EngineFrame", 0) == 0) mFrame = t;
            if (name.rfind("BM_UpdatePassOnly", 0) == 0) mUpdatePass = t;
            if (name.rfind("BM_PlainLoop", 0) == 0) mPlain = t;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (mPlain > 0.0) {
            std::printf("engine frame (2000 objects, 500 tweens, 200 tasks): %.1f us; per object update %.1f ns\n",
                        mFrame, mFrame * 1000.0 / kObjects);
            std::printf("update pass vs plain loop of the same 2000 updates: %.2fx (target <= 2x)\n",
                        mUpdatePass / mPlain);
            std::printf("full frame vs plain loop: %.2fx\n", mFrame / mPlain);
        }
    }

private:
    double mFrame = 0.0;
    double mUpdatePass = 0.0;
    double mPlain = 0.0;
};
}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
