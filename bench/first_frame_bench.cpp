// A view's first frame on a real window, drawn through Render by a host thread: its time and the
// peak resident memory it adds, on the sample lattice pushed as a host pushes it (built, then the
// display switches: the vertex layer hidden); and the frames of a second view that the same thread
// sets up after the first view has drawn. Needs an X display (run it under Xvfb).
//
// Each round runs on a host thread of its own that starts with the process's CPU mask, as a host's
// GUI thread does. Every benchmark checks that thread's mask before and after the round and fails
// when the view changed it; the error names the change and what was measured.

#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"
#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "VLPeriodicLattice.h"

namespace
{
const int WIDTH = 800;
const int HEIGHT = 600;
const int ROUNDS = 5;
const int SECOND_VIEW_FRAMES = 5;

/// The sample lattice of size × size nodes, made once per size: its data cost more than a frame.
VLPeriodicLattice& SampleLattice(unsigned size)
{
    static std::map<unsigned, std::unique_ptr<VLPeriodicLattice>> lattices;
    std::unique_ptr<VLPeriodicLattice>& lattice = lattices[size];
    if (!lattice)
    {
        lattice.reset(new VLPeriodicLattice(1));
        MakeSampleLattice(*lattice, BenchLatticeOptions(size));
    }
    return *lattice;
}

/// Pushes the lattice as a host does after loading it and looks at it from +z.
void ShowLattice(CKWGrafel& view, VLPeriodicLattice& lattice)
{
    lattice.SetShowVertex(false);
    view.UpdateObjectView(&lattice, OSG_UPDATE_ALL);
    view.UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY);
    view.SetProjView(VIEW_FROM_PLUS_Z);
}

/// One frame through Render, in seconds.
double DrawFrame(CKWGrafel& view)
{
    const auto start = std::chrono::steady_clock::now();
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// What one round measured on its host thread.
struct Round
{
    bool display = true;
    std::string affinityChange; // empty when the thread's mask stayed as it was
    double seconds = 0.0;
    double peakGrowthMB = 0.0;
};

/// Runs `body` on a new host thread and checks that thread's CPU mask before and after it.
template <class Body>
Round RunOnHostThread(Body body)
{
    Round round;
    std::thread host([&] {
        AffinityCheck affinity;
        body(round);
        if (!affinity.Kept())
            round.affinityChange = affinity.Change();
    });
    host.join();
    return round;
}

/// A first frame of a small lattice, untimed: the driver and the font are loaded once a process.
void WarmUpOnce()
{
    static bool warm = false;
    if (warm)
        return;
    warm = true;
    RunOnHostThread([](Round& round) {
        Platform::HostWindow window(WIDTH, HEIGHT);
        if (!(round.display = window.Valid()))
            return;
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        ShowLattice(view, SampleLattice(60));
        DrawFrame(view);
    });
}

/// Collects the rounds' figures, and the first change of a host thread's CPU mask, if any.
class Rounds
{
public:
    explicit Rounds(benchmark::State& state) : _state(state) {}

    /// False, the benchmark failed, when the round had no display.
    bool Add(const Round& round)
    {
        if (!round.display)
        {
            _state.SkipWithError("no X display");
            return false;
        }
        if (_change.empty())
            _change = round.affinityChange;
        _state.SetIterationTime(round.seconds);
        _milliseconds.push_back(round.seconds * 1e3);
        _peaksMB.push_back(round.peakGrowthMB);
        return true;
    }

    double MedianMilliseconds() const { return Median(_milliseconds); }
    double MedianPeakMB() const { return Median(_peaksMB); }

    /// Fails the benchmark when a round changed its thread's mask. The error replaces the figures,
    /// so it carries the median: a view that changes masks still says what it cost.
    void CheckAffinity(const char* what)
    {
        if (_change.empty())
            return;
        const std::string message =
            _change + " (" + what + ", median " + std::to_string(MedianMilliseconds()) + " ms)";
        _state.SkipWithError(message.c_str());
    }

private:
    benchmark::State& _state;
    std::string _change;
    std::vector<double> _milliseconds, _peaksMB;
};
} // namespace

static void BM_FirstFrame(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    VLPeriodicLattice& lattice = SampleLattice(size);
    WarmUpOnce();
    Rounds rounds(state);
    for (auto _ : state)
    {
        const Round round = RunOnHostThread([&](Round& result) {
            Platform::HostWindow window(WIDTH, HEIGHT);
            if (!(result.display = window.Valid()))
                return;
            CKWGrafel view(window.Handle(), 0);
            view.InitOSG("");
            ShowLattice(view, lattice);
            long baseKiB = 0;
            if (!StartPeakMeasurement(state, baseKiB))
                return;
            result.seconds = DrawFrame(view);
            result.peakGrowthMB = double(ProcStatusKiB("VmHWM:") - baseKiB) * 1024.0 / 1e6;
        });
        if (!rounds.Add(round))
            return;
    }
    state.counters["first_frame_ms"] = rounds.MedianMilliseconds();
    state.counters["peak_growth_MB"] = rounds.MedianPeakMB();
    rounds.CheckAffinity("first frame");
}
BENCHMARK(BM_FirstFrame)->Arg(1000)->Arg(2000)->Iterations(ROUNDS)->UseManualTime()->Unit(benchmark::kMillisecond);

static void BM_SecondViewFrame(benchmark::State& state)
{
    VLPeriodicLattice& lattice = SampleLattice(unsigned(state.range(0)));
    WarmUpOnce();
    Rounds rounds(state);
    for (auto _ : state)
    {
        // A host that opens a second view after its first has drawn: the second view's context,
        // and the driver's threads with it, are made by a thread that has drawn a frame.
        const Round round = RunOnHostThread([&](Round& result) {
            Platform::HostWindow firstWindow(WIDTH, HEIGHT), secondWindow(WIDTH, HEIGHT);
            if (!(result.display = firstWindow.Valid() && secondWindow.Valid()))
                return;
            CKWGrafel first(firstWindow.Handle(), 0);
            first.InitOSG("");
            ShowLattice(first, lattice);
            DrawFrame(first);
            CKWGrafel second(secondWindow.Handle(), 0);
            second.InitOSG("");
            ShowLattice(second, lattice);
            DrawFrame(second);
            std::vector<double> times;
            for (int frame = 0; frame < SECOND_VIEW_FRAMES; ++frame)
                times.push_back(DrawFrame(second));
            result.seconds = Median(times);
        });
        if (!rounds.Add(round))
            return;
    }
    state.counters["frame_ms"] = rounds.MedianMilliseconds();
    rounds.CheckAffinity("second view's frame");
}
BENCHMARK(BM_SecondViewFrame)->Arg(1000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
