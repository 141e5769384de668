// A host that destroys its window before it deletes the view, as toolkits destroy their widgets'
// windows first: the view stops drawing into the window that is gone, quietly (no X error dump,
// no window of its own), and its commands and its teardown still work.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "support/CaseNames.h"
#include "support/HostViewWaits.h"
#include "support/SampleMap.h"
#include "support/TemporaryDirectory.h"

namespace
{

struct GoneCase
{
    const char* name;
    bool thread;
    // Destroyed before the view drew anything, or while it is drawing.
    bool beforeFirstFrame;
};

const GoneCase GONE_CASES[] = {
    {"RenderAfterFrames", false, false},
    {"RenderBeforeTheFirstFrame", false, true},
    {"ThreadAfterFrames", true, false},
    {"ThreadBeforeTheFirstFrame", true, true},
};

class HostWindowGone : public ::testing::TestWithParam<GoneCase>
{
};

/// The host window is black; the view's white background and the map are not.
bool IsNotBlack(const unsigned char* rgb)
{
    return rgb[0] + rgb[1] + rgb[2] > 60;
}

TEST_P(HostWindowGone, TheViewStopsDrawingQuietlyAndTearsDown)
{
    const GoneCase& c = GetParam();
    Platform::HostWindow window(320, 240);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    VLPeriodicLattice lattice(77);
    MakeSampleMap(lattice, 40, 40);
    TemporaryDirectory directory;
    const int windowsBefore = window.CountTopLevelWindows();

    // What the view and the GL driver print goes to these two streams.
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        view.UpdateObjectView(&lattice, OSG_UPDATE_ALL);
        view.SetProjView(VIEW_FROM_PLUS_Z);
        if (c.thread)
            view.StartRenderingThread();
        if (!c.beforeFirstFrame)
            DrawUntil(view, !c.thread, [&] { return CountPixels(window, 0, 0, 320, 240, IsNotBlack) > 1000; });
        window.Destroy();

        // Frames go on (the thread's, or the host's Render), and so do commands.
        for (int i = 0; i < 20; ++i)
        {
            view.RequestRedraw();
            if (!c.thread)
                CKWGrafel::Render(&view);
            view.DrawCircleOnWindow(100, 100, 20.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        view.EnableAntiAliasing(true);
        view.TakeObjectPicture({&lattice}, directory.File("after.png"), Point3D(500, 500, 0), Point3D(0, 0, 1),
                               Point3D(0, 1, 0), 500.0, 40, 30);
        CKWGrafel::Render(&view);
    }
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
    // The window is gone and nothing took its place: no window of the viewer's own.
    EXPECT_EQ(window.CountTopLevelWindows(), windowsBefore - 1);
}

INSTANTIATE_TEST_SUITE_P(Hosts, HostWindowGone, ::testing::ValuesIn(GONE_CASES), GrafelTest::NameField());

} // namespace
