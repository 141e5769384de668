// Picking costs on the 1000 × 1000 sample lattice in an 800 × 600 view seen from +z: the hover
// selector's pass (ViewerSelector::DetectDynamicObject) and the view's PickObject, each at a fixed
// set of mouse positions spread over the window. Needs an X display (run it under Xvfb).

#include <benchmark/benchmark.h>

#include <osgGA/GUIEventAdapter>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "VLPeriodicLattice.h"
#include "interaction/ViewerSelector.h"
#include "view/KWGrafelInternal.h"

namespace
{
const int WIDTH = 800;
const int HEIGHT = 600;

/// One view on a real window showing the sample lattice as the host shows it after loading it
/// (update type 0: the vertex layer hidden), drawn twice so that the camera is set.
class HoverScene
{
public:
    HoverScene() : _lattice(1), _window(WIDTH, HEIGHT)
    {
        if (!_window.Valid())
            return;
        MakeSampleLattice(_lattice, BenchLatticeOptions(1000));
        _view.reset(new CKWGrafel(_window.Handle(), 0));
        _view->InitOSG("");
        _view->UpdateObjectView(&_lattice, OSG_UPDATE_ALL);
        _view->SetProjView(VIEW_FROM_PLUS_Z);
        for (int frame = 0; frame < 2; ++frame)
        {
            _view->RequestRedraw();
            CKWGrafel::Render(_view.get());
        }
    }

    bool Valid() const { return bool(_view); }
    CKWGrafel& View() { return *_view; }
    CKWGrafelInternal& Internal() { return *static_cast<CKWGrafelInternal*>(_view->GetOSGInternal()); }

    /// Mouse positions on a 13 × 9 grid of the window, off the pixel centres so that they hit
    /// quads, edges and lines alike.
    static std::vector<osg::Vec2d> Positions()
    {
        std::vector<osg::Vec2d> positions;
        for (int i = 0; i < 13; ++i)
            for (int j = 0; j < 9; ++j)
                positions.emplace_back(30.0 + i * 57.3, 20.0 + j * 63.7);
        return positions;
    }

private:
    VLPeriodicLattice _lattice;
    Platform::HostWindow _window;
    std::unique_ptr<CKWGrafel> _view;
};

/// The main thread's CPUs before any view exists: the benchmarks run on it and the scene draws its
/// frames on it, and neither may change its mask.
const AffinityCheck& MainThreadAffinity()
{
    static const AffinityCheck check;
    return check;
}

HoverScene& Scene()
{
    MainThreadAffinity();
    static HoverScene scene;
    return scene;
}
} // namespace

static void BM_HoverPass(benchmark::State& state)
{
    HoverScene& scene = Scene();
    if (!scene.Valid())
    {
        state.SkipWithError("no X display");
        return;
    }
    ViewerSelector* selector = scene.Internal().GetViewerSelector();
    osgViewer::View* viewer = scene.Internal().GetViewer();
    const std::vector<osg::Vec2d> positions = HoverScene::Positions();
    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    std::size_t next = 0, picked = 0;
    for (auto _ : state)
    {
        const osg::Vec2d& position = positions[next++ % positions.size()];
        event->setX(float(position.x()));
        event->setY(float(position.y()));
        selector->DetectDynamicObject(*event, *viewer);
        picked += std::size_t(selector->GetSelectedCount());
    }
    state.counters["picked_per_pass"] = double(picked) / double(state.iterations());
}
BENCHMARK(BM_HoverPass)->Unit(benchmark::kMillisecond);

static void BM_PickObject(benchmark::State& state)
{
    HoverScene& scene = Scene();
    if (!scene.Valid())
    {
        state.SkipWithError("no X display");
        return;
    }
    const std::vector<osg::Vec2d> positions = HoverScene::Positions();
    std::size_t next = 0, hits = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const osg::Vec2d& position = positions[next++ % positions.size()];
        hits += scene.View().PickObject(int(position.x()), int(position.y()), false, true) >= 0 ? 1 : 0;
    }
    state.counters["hit_fraction"] = double(hits) / double(state.iterations());
    if (!MainThreadAffinity().Kept())
    {
        // The error replaces the figures: it carries the mean time, so that a run on a view that
        // pinned the thread still says what picking cost.
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::string message = MainThreadAffinity().Change() + " (PickObject " +
                                    std::to_string(seconds * 1e3 / double(state.iterations())) + " ms)";
        state.SkipWithError(message.c_str());
    }
}
BENCHMARK(BM_PickObject)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
