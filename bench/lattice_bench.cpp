// Lattice display costs at 1000², 2000² and 4000² nodes: a full build against a memcpy of the
// bytes it produces, the first build of a process against a memcpy into fresh memory, the growth
// of the build's cost with the nodes, its peak memory, and a dirty-rectangle colour update.
//
// Other programs may load the machine while these run, so the ratios come from interleaved rounds
// in one process (a build, then a memcpy, and again) and their medians. The first-build and memory
// benchmarks need a process of their own each (see README.md): freed arrays of earlier builds stay
// in the heap and would hide part of what they measure.

#include <benchmark/benchmark.h>

#include <osg/Geode>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "scene/OSGPeriodicLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
/// Builds run so far in this process: the first-build and memory benchmarks must come first.
int buildsRun = 0;

/// The sample lattice of size × size nodes, computed outside the timings and kept until another
/// size is asked for (the 4000² one alone holds about 0.7 GB).
VLPeriodicLattice& SampleLattice(unsigned size)
{
    static std::unique_ptr<VLPeriodicLattice> lattice;
    static unsigned latticeSize = 0;
    if (!lattice || latticeSize != size)
    {
        lattice.reset();
        lattice.reset(new VLPeriodicLattice(1));
        MakeSampleLattice(*lattice, BenchLatticeOptions(size));
        latticeSize = size;
    }
    return *lattice;
}

osg::ref_ptr<COSGPeriodicLattice> BuildDisplay(VLPeriodicLattice& lattice)
{
    ++buildsRun;
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&lattice);
    display->UpdateFromObject(&lattice);
    display->Build();
    return display;
}

std::size_t ArrayBytesOf(osg::Node& node)
{
    ArrayBytes counter;
    node.accept(counter);
    return counter.bytes;
}

double Seconds(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

/// Minor page faults of the process so far: first touches of pages it was given.
long MinorFaults()
{
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

double TimedMemcpy(char* target, const char* source, std::size_t bytes)
{
    const auto start = std::chrono::steady_clock::now();
    std::memcpy(target, source, bytes);
    benchmark::DoNotOptimize(target);
    benchmark::ClobberMemory();
    return Seconds(start);
}

/// Whether `multiple` × the arrays of a size × size build (about 66 bytes a node), plus the sample
/// lattice itself (about 45 bytes a node), fit into the available memory; otherwise the benchmark
/// is skipped with a message that says so.
bool EnoughMemory(benchmark::State& state, unsigned size, double multiple)
{
    const double nodes = double(size) * size;
    const double needed = nodes * (66.0 * multiple + 45.0);
    const double available = AvailableMemoryBytes();
    if (available >= needed)
        return true;
    const std::string message = "skipped: " + std::to_string(size) + " x " + std::to_string(size) + " needs about " +
                                std::to_string(int(needed / 1e9 + 0.5)) + " GB of free memory, " +
                                std::to_string(available / 1e9).substr(0, 4) + " GB available";
    state.SkipWithError(message.c_str());
    return false;
}

/// Refuses to run after another build of this process (the heap would already hold its pages).
bool FirstInProcess(benchmark::State& state)
{
    if (buildsRun == 0)
        return true;
    state.SkipWithError("skipped: needs a process of its own (run it alone with --benchmark_filter)");
    return false;
}

} // namespace

// Repeated full builds against a memcpy of their output bytes between buffers touched beforehand,
// in alternating rounds. The old display is released between rounds, outside the timing.
static void BM_LatticeBuild(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    // The output twice for the memcpy buffers, once for the display, half again for the build.
    if (!EnoughMemory(state, size, 3.5))
        return;
    VLPeriodicLattice& lattice = SampleLattice(size);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
    const std::size_t bytes = ArrayBytesOf(*display);
    display = nullptr;
    std::vector<char> source(bytes, 1), target(bytes, 0);

    std::vector<double> builds, copies;
    long faults = 0;
    for (auto _ : state)
    {
        copies.push_back(TimedMemcpy(target.data(), source.data(), bytes));
        const long faultsBefore = MinorFaults();
        const auto start = std::chrono::steady_clock::now();
        display = BuildDisplay(lattice);
        const double seconds = Seconds(start);
        faults += MinorFaults() - faultsBefore;
        builds.push_back(seconds);
        state.SetIterationTime(seconds);
        benchmark::DoNotOptimize(display.get());
        display = nullptr;
    }
    const double build = Median(builds), copy = Median(copies);
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["output_MB"] = double(bytes) / 1e6;
    state.counters["build_ms"] = build * 1e3;
    state.counters["memcpy_ms"] = copy * 1e3;
    state.counters["x_memcpy"] = build / copy;
    state.counters["ns_per_node"] = build * 1e9 / (double(size) * size);
    state.counters["faults_per_build"] = double(faults) / double(state.iterations());
}
BENCHMARK(BM_LatticeBuild)->Arg(1000)->Iterations(31)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatticeBuild)->Arg(2000)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LatticeBuild)->Arg(4000)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

// How the build's cost grows with the nodes: 1000² and 4000² builds in alternating rounds, and the
// ratio of their medians (16 × the nodes).
static void BM_LatticeBuildScaling(benchmark::State& state)
{
    if (!EnoughMemory(state, 4000, 1.5))
        return;
    VLPeriodicLattice small(1), large(2);
    MakeSampleLattice(small, BenchLatticeOptions(1000));
    MakeSampleLattice(large, BenchLatticeOptions(4000));
    BuildDisplay(small);
    BuildDisplay(large);

    std::vector<double> smallBuilds, largeBuilds;
    for (auto _ : state)
    {
        for (VLPeriodicLattice* lattice : {&small, &large})
        {
            const auto start = std::chrono::steady_clock::now();
            osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
            (lattice == &small ? smallBuilds : largeBuilds).push_back(Seconds(start));
            benchmark::DoNotOptimize(display.get());
        }
    }
    state.counters["build_1000_ms"] = Median(smallBuilds) * 1e3;
    state.counters["build_4000_ms"] = Median(largeBuilds) * 1e3;
    state.counters["ratio"] = Median(largeBuilds) / Median(smallBuilds);
}
BENCHMARK(BM_LatticeBuildScaling)->Iterations(7)->Unit(benchmark::kMillisecond);

// The first build of a process, against a memcpy of as many bytes into memory never touched before
// (fresh from the system, as the build's own arrays are). Both start from a trimmed heap.
static void BM_LatticeFirstBuild(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    if (!FirstInProcess(state) || !EnoughMemory(state, size, 2.5))
        return;
    VLPeriodicLattice& lattice = SampleLattice(size);
    double build = 0.0;
    std::size_t bytes = 0;
    for (auto _ : state)
    {
        malloc_trim(0);
        const auto start = std::chrono::steady_clock::now();
        osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
        build = Seconds(start);
        bytes = ArrayBytesOf(*display);
    }
    malloc_trim(0);
    std::vector<char> source(bytes, 1);
    std::vector<double> copies;
    for (int round = 0; round < 5; ++round)
    {
        // As large as this, malloc maps new pages from the system for every call.
        char* fresh = static_cast<char*>(std::malloc(bytes));
        copies.push_back(TimedMemcpy(fresh, source.data(), bytes));
        std::free(fresh);
    }
    state.counters["output_MB"] = double(bytes) / 1e6;
    state.counters["first_build_ms"] = build * 1e3;
    state.counters["fresh_memcpy_ms"] = Median(copies) * 1e3;
    state.counters["x_fresh_memcpy"] = build / Median(copies);
}
BENCHMARK(BM_LatticeFirstBuild)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Growth of the peak resident size (VmHWM, reset after handing freed heap back) during one build.
static void BM_LatticeBuildPeakMemory(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    if (!FirstInProcess(state) || !EnoughMemory(state, size, 1.5))
        return;
    VLPeriodicLattice& lattice = SampleLattice(size);
    long peakKiB = 0, baseKiB = 0;
    std::size_t arrays = 0;
    for (auto _ : state)
    {
        if (!StartPeakMeasurement(state, baseKiB))
            return;
        osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
        peakKiB = ProcStatusKiB("VmHWM:");
        arrays = ArrayBytesOf(*display);
    }
    const double peakBytes = double(peakKiB - baseKiB) * 1024.0;
    state.counters["arrays_MB"] = double(arrays) / 1e6;
    state.counters["peak_growth_MB"] = peakBytes / 1e6;
    state.counters["peak_per_array_byte"] = peakBytes / double(arrays);
}
BENCHMARK(BM_LatticeBuildPeakMemory)->Arg(1000)->Arg(2000)->Arg(4000)->Iterations(1)->Unit(benchmark::kMillisecond);

// memcpy of a build's output bytes between buffers touched beforehand, on its own.
static void BM_MemcpyOutputBytes(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    if (!EnoughMemory(state, size, 3.0))
        return;
    std::size_t bytes = 0;
    {
        osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(SampleLattice(size));
        bytes = ArrayBytesOf(*display);
    }
    std::vector<char> source(bytes, 1), target(bytes, 0);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["output_MB"] = double(bytes) / 1e6;
}
BENCHMARK(BM_MemcpyOutputBytes)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A 21 × 11 dirty rectangle inside the first tile: the work must not grow with the lattice.
static void BM_LatticeDirtyColorUpdate(benchmark::State& state)
{
    const unsigned size = unsigned(state.range(0));
    VLPeriodicLattice& lattice = SampleLattice(size);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
    std::vector<float> colors(21 * 11 * 4, 0.5f);
    lattice.Data().SetDirtyColorData(200, 220, 100, 110, colors);
    for (auto _ : state)
        display->Update(OSG_UPDATE_COLOR);
    lattice.Data().ClearDirty();
}
BENCHMARK(BM_LatticeDirtyColorUpdate)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
