// The demo host: opens a real X11 window, puts a view on it, shows the sample lattice fitted in
// the window from above, draws a few frames and writes a screenshot.
//
//   grafel_demo [output.png] [--seconds N]   (N > 0 keeps the window open and drawing for N s)

#include <osgDB/WriteFile>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
/// Map view of the whole lattice with a margin: the window's top-left corner and world units per
/// pixel, whichever of width and height needs more.
void FitInWindow(CKWGrafel& view, VLPeriodicLattice& lattice, int width, int height)
{
    const Point2D min = lattice.GetData()->GetMinPoint();
    const Point2D max = lattice.GetData()->GetMaxPoint();
    const double margin = 0.04;
    const double spanX = (max.x() - min.x()) * (1.0 + 2.0 * margin);
    const double spanY = (max.y() - min.y()) * (1.0 + 2.0 * margin);
    const double scale = std::max(spanX / width, spanY / height);
    const double centerX = 0.5 * (min.x() + max.x());
    const double centerY = 0.5 * (min.y() + max.y());
    view.SetViewPos(centerX - 0.5 * width * scale, centerY + 0.5 * height * scale, scale);
}
} // namespace

int main(int argc, char** argv)
{
    std::string output = "demo.png";
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
        else
            output = argv[i];
    }

    Platform::HostWindow window(1024, 768, "Grafel demo");
    if (!window.Valid())
    {
        std::fprintf(stderr, "grafel_demo: no X display (set DISPLAY or run scripts/demo)\n");
        return 1;
    }

    VLPeriodicLattice lattice(1);
    SampleLatticeOptions options;
    options.rows = 200;
    options.columns = 300;
    options.width = 3000.0;
    options.height = 2000.0;
    options.isoplethLayers = 24;
    options.markEvery = 4;
    MakeSampleLattice(lattice, options);
    lattice.SetShowVertex(false);

    {
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        if (view.UpdateObjectView(&lattice, OSG_UPDATE_ALL) != 0)
            std::fprintf(stderr, "grafel_demo: the lattice could not be shown\n");
        // A new scene object shows every part; the lattice's own switches apply from here on.
        view.UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY);
        lattice.Data().ClearDirty();
        view.SetProjView(VIEW_FROM_PLUS_Z);
        FitInWindow(view, lattice, window.Width(), window.Height());
        std::string font = "font/times.ttf";
        view.setHUDTextProperties(20.0f, 0x202020, font);
        std::wstring title = L"Sample lattice, 300 x 200 nodes";
        view.setHUDText(&title[0], HUD_TEXT_TOP_LEFT, LEFT_TOP);
        for (int i = 0; i < 10; ++i)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        if (seconds > 0.0)
        {
            view.SetRunMaxFrameRate(30.0);
            view.StartRenderingThread();
            std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        }

        osg::ref_ptr<osg::Image> image = window.ReadPixels();
        if (!image.valid() || !osgDB::writeImageFile(*image, output))
        {
            std::fprintf(stderr, "grafel_demo: could not write %s\n", output.c_str());
            return 1;
        }
    }
    std::printf("wrote %s\n", output.c_str());
    return 0;
}
