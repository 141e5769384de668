// Lattice display costs: a full build against a memcpy of the bytes it produces, a dirty-rectangle
// colour update at two lattice sizes, and the peak memory of a build.
//
// Run the memory benchmark in a process of its own (see README.md): freed arrays of earlier
// benchmarks stay in the heap and would hide part of the peak.

#include <benchmark/benchmark.h>

#include <osg/Geode>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "OSGPeriodicLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
/// The sample lattice of size × size nodes, computed once per size, so that the benchmarks time
/// the display and not the contouring.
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

osg::ref_ptr<COSGPeriodicLattice> BuildDisplay(VLPeriodicLattice& lattice)
{
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice(&lattice);
    display->UpdateFromObject(&lattice);
    display->Build();
    return display;
}

std::size_t OutputBytes(unsigned size)
{
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(SampleLattice(size));
    ArrayBytes counter;
    display->accept(counter);
    return counter.bytes;
}

/// Best of a few timed memcpy runs over pre-touched buffers, in seconds.
double MemcpySeconds(std::size_t bytes)
{
    std::vector<char> source(bytes, 1), target(bytes, 0);
    double best = 1e9;
    for (int run = 0; run < 5; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace

static void BM_LatticeBuildPeakMemory(benchmark::State& state)
{
    VLPeriodicLattice& lattice = SampleLattice(1000);
    const std::size_t arrays = OutputBytes(1000);
    long peakKiB = 0, baseKiB = 0;
    for (auto _ : state)
    {
        if (!StartPeakMeasurement(state, baseKiB))
            return;
        osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
        peakKiB = ProcStatusKiB("VmHWM:");
        benchmark::DoNotOptimize(display.get());
    }
    const double peakBytes = double(peakKiB - baseKiB) * 1024.0;
    state.counters["arrays_MB"] = double(arrays) / 1e6;
    state.counters["peak_growth_MB"] = peakBytes / 1e6;
    state.counters["peak_per_array_byte"] = peakBytes / double(arrays);
}
BENCHMARK(BM_LatticeBuildPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

static void BM_LatticeBuild(benchmark::State& state)
{
    VLPeriodicLattice& lattice = SampleLattice(1000);
    const std::size_t bytes = OutputBytes(1000);
    const double memcpySeconds = MemcpySeconds(bytes);
    double buildSeconds = 0.0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(lattice);
        buildSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        benchmark::DoNotOptimize(display.get());
        state.PauseTiming();
        display = nullptr;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
    state.counters["output_MB"] = double(bytes) / 1e6;
    state.counters["memcpy_ms"] = memcpySeconds * 1e3;
    state.counters["x_memcpy"] = buildSeconds / double(state.iterations()) / memcpySeconds;
}
BENCHMARK(BM_LatticeBuild)->Unit(benchmark::kMillisecond)->MinTime(2.0);

static void BM_MemcpyOutputBytes(benchmark::State& state)
{
    const std::size_t bytes = OutputBytes(1000);
    std::vector<char> source(bytes, 1), target(bytes, 0);
    for (auto _ : state)
    {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(std::int64_t(bytes) * state.iterations());
}
BENCHMARK(BM_MemcpyOutputBytes)->Unit(benchmark::kMillisecond);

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
