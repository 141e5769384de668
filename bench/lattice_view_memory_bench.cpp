// Peak resident memory of a view that builds and draws a 1000 × 1000 lattice, against the bytes
// of the vertex, colour and index arrays its scene object holds. Needs an X display (scripts/demo
// and scripts/test start Xvfb; run this under one, e.g. `xvfb-run`).
//
// Drawing with vertex buffer objects gives the driver its own copy of every array (Mesa's llvmpipe
// keeps it in system memory), so this counts both copies.

#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "VLPeriodicLattice.h"
#include "scene/KWOSGObject.h"
#include "view/KWGrafelInternal.h"

static void BM_LatticeViewPeakMemory(benchmark::State& state)
{
    VLPeriodicLattice lattice(1);
    const SampleLatticeOptions options = BenchLatticeOptions(1000);
    MakeSampleLattice(lattice, options);

    Platform::HostWindow window(800, 600);
    if (!window.Valid())
    {
        state.SkipWithError("no X display");
        return;
    }
    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");

    // The driver compiles its shaders for every kind of drawable (face, lines, points, texts) on
    // first use, whatever their size: draw a small lattice of the same kinds first, so that the
    // measurement holds what grows with the lattice.
    VLPeriodicLattice warmUp(2);
    SampleLatticeOptions small = options;
    small.rows = small.columns = 60;
    MakeSampleLattice(warmUp, small);
    view.UpdateObjectView(&warmUp, OSG_UPDATE_ALL);
    view.SetProjView(VIEW_FROM_PLUS_Z);
    for (int frame = 0; frame < 3; ++frame)
    {
        view.RequestRedraw();
        CKWGrafel::Render(&view);
    }
    view.UpdateObjectView(&warmUp, OSG_UPDATE_REMOVE);
    view.RequestRedraw();
    CKWGrafel::Render(&view);

    long baseKiB = 0, peakKiB = 0, buildPeakKiB = 0;
    std::size_t arrays = 0;
    for (auto _ : state)
    {
        if (!StartPeakMeasurement(state, baseKiB))
            return;
        view.UpdateObjectView(&lattice, OSG_UPDATE_ALL);
        buildPeakKiB = ProcStatusKiB("VmHWM:");
        view.SetProjView(VIEW_FROM_PLUS_Z);
        for (int frame = 0; frame < 3; ++frame)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        peakKiB = ProcStatusKiB("VmHWM:");
        auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
        ArrayBytes counter;
        if (CKWOSGObject* object = internal->FindOSGObjectByVlKey(1))
            object->accept(counter);
        arrays = counter.bytes;
    }
    const double peakBytes = double(peakKiB - baseKiB) * 1024.0;
    state.counters["arrays_MB"] = double(arrays) / 1e6;
    state.counters["build_peak_growth_MB"] = double(buildPeakKiB - baseKiB) * 1024.0 / 1e6;
    state.counters["rss_after_MB"] = double(ProcStatusKiB("VmRSS:") - baseKiB) * 1024.0 / 1e6;
    state.counters["peak_growth_MB"] = peakBytes / 1e6;
    state.counters["peak_per_array_byte"] = arrays ? peakBytes / double(arrays) : 0.0;
}
BENCHMARK(BM_LatticeViewPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
