// Contouring speed of the lattice data: a full isopleth computation on a large sample lattice, and
// the local recompute after a host changes a small patch of nodes.

#include <benchmark/benchmark.h>

#include "SampleLattice.h"

namespace
{
// Fills the lattice on the first call and returns the same one afterwards, so its callers share
// their data: what one benchmark writes, a later one reads. They call it before their timed loops,
// which keeps the million-node setup out of the figures.
VLPeriodicLattice& LargeSample()
{
    static VLPeriodicLattice lattice(1);
    static bool made = false;
    if (!made)
    {
        SampleLatticeOptions options;
        options.rows = 1000;
        options.columns = 1000;
        options.isoplethLayers = 40;
        MakeSampleLattice(lattice, options);
        made = true;
    }
    return lattice;
}

void BM_ContourAllLevels(benchmark::State& state)
{
    TsPeriodicLattice& data = LargeSample().Data();
    // Start and spacing come from layers 0 and 1 before the loop, so every round asks for the same
    // 40 levels.
    const double first = data.GetLayZValue(0);
    const double interval = data.GetLayZValue(1) - first;
    for (auto _ : state)
    {
        data.SetIsoplethLevels(first, interval, 40, 5);
        benchmark::DoNotOptimize(data.GetLayCount());
    }
    // Counted after the timed loop, so fetching the lines adds nothing to the figure.
    std::size_t points = 0;
    for (unsigned L = 0; L < data.GetLayCount(); ++L)
    {
        TsPolylines lines;
        data.GetDirtyPlineEdges(L, lines);
        for (const TsPolyline& line : lines)
            points += line.size();
    }
    state.counters["points"] = double(points);
}
BENCHMARK(BM_ContourAllLevels)->Unit(benchmark::kMillisecond);

void BM_LocalNodeChange(benchmark::State& state)
{
    TsPeriodicLattice& data = LargeSample().Data();
    // One flat value for the patch of rows and columns 495 to 504, which contains node (500, 500).
    const std::vector<double> raised(10 * 10, data.GetNodeValue(500, 500) + 5.0);
    std::vector<double> original;
    for (unsigned r = 0; r < 10; ++r)
        for (unsigned c = 0; c < 10; ++c)
            original.push_back(data.GetNodeValue(495 + r, 495 + c));
    bool up = true;
    for (auto _ : state)
    {
        // Raised and original values take turns, so each write differs from the one before it.
        data.SetNodeValues(495, 495, 10, 10, up ? raised : original);
        up = !up;
    }
}
BENCHMARK(BM_LocalNodeChange)->Unit(benchmark::kMillisecond);

void BM_MakeSampleLattice(benchmark::State& state)
{
    SampleLatticeOptions options;
    options.rows = 1000;
    options.columns = 1000;
    options.isoplethLayers = 40;
    for (auto _ : state)
    {
        // Constructed and destroyed inside the round, so the timing covers both along with the
        // filling.
        VLPeriodicLattice lattice(2);
        MakeSampleLattice(lattice, options);
        benchmark::DoNotOptimize(lattice.GetData()->GetLayCount());
    }
}
BENCHMARK(BM_MakeSampleLattice)->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();
