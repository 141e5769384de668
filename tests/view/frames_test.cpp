// Frames: the on-demand Render, the rendering thread and its rate cap, and host commands that run
// while the thread draws.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/NodeCallback>

#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "support/ViewFixture.h"
#include "view/RenderingThread.h"
#include "view/SceneLock.h"

namespace
{

using Frames = ViewFixture;

TEST_F(Frames, RenderDrawsOnlyWhenAFrameIsNeeded)
{
    DrawFrames(2);
    // Let pending window events (map, expose) be taken by frames until none is needed.
    for (int i = 0; i < 20; ++i)
        CKWGrafel::Render(view.get());
    const unsigned before = FrameNumber();
    CKWGrafel::Render(view.get());
    CKWGrafel::Render(view.get());
    EXPECT_EQ(FrameNumber(), before);
    view->RequestRedraw();
    CKWGrafel::Render(view.get());
    EXPECT_EQ(FrameNumber(), before + 1);
    CKWGrafel::Render(view.get());
    EXPECT_EQ(FrameNumber(), before + 1);
}

struct SleepCase
{
    double rate;
    double elapsed;
    unsigned long micros;
};

TEST(RenderingThreadPace, SleepsWhatIsLeftOfTheFrameTime)
{
    const unsigned long longest = std::numeric_limits<unsigned int>::max();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const SleepCase cases[] = {
        {50.0, 0.005, 15000}, {50.0, 0.025, 0}, {50.0, 0.020, 0}, {0.0, 0.0, 0}, {-10.0, 0.001, 0}, {1.0, 0.25, 750000},
        // Caps so low that the sleep does not fit the microseconds the thread's sleep takes.
        {1e-6, 0.0, longest}, {1e-300, 0.0, longest}, {std::numeric_limits<double>::denorm_min(), 0.0, longest},
        {nan, 0.0, 0}, {inf, 0.0, 0},
    };
    for (const SleepCase& c : cases)
    {
        const unsigned long sleep = CRenderingThread::ComputeSleepMicroseconds(c.rate, c.elapsed);
        EXPECT_NEAR(static_cast<double>(sleep), static_cast<double>(c.micros), 1.0) << c.rate << " " << c.elapsed;
    }
}

TEST_F(Frames, ThreadKeepsTheCapReadAtStartAndASecondStartAddsNoThread)
{
    view->SetRunMaxFrameRate(25.0);
    const unsigned before = FrameNumber();
    view->StartRenderingThread();
    view->StartRenderingThread();
    // The cap is read once at the start; a later change does not reach the running thread.
    view->SetRunMaxFrameRate(0.0);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    unsigned drawn = 0;
    {
        Grafel::HostLock lock;
        drawn = FrameNumber() - before;
    }
    // About 20 at the cap; an uncapped or a second thread would draw far more. The lower bound
    // stays loose: under the thread sanitizer a new context's first frames take most of the time.
    EXPECT_GE(drawn, 1u);
    EXPECT_LE(drawn, 26u);
}

TEST_F(Frames, DestroyingAViewWaitsForItsThread)
{
    view->SetRunMaxFrameRate(2.0);
    view->StartRenderingThread();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const auto start = std::chrono::steady_clock::now();
    view.reset();
    // The pass in progress ends with its sleep of up to half a second before the view goes.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST_F(Frames, HostCommandsWhileTheThreadDrawsAtFullSpeed)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0)));
    view->StartRenderingThread();
    for (int i = 0; i < 3000; ++i)
    {
        switch (i % 6)
        {
        case 0: view->SetProjView(static_cast<KWViewType>(i % 6)); break;
        case 1: view->StartPerspectProjection(); break;
        case 2: view->StartOrthoProjection(); break;
        case 3: view->ZoomView(); break;
        case 4: view->RequestRedraw(); break;
        case 5:
        {
            Grafel::HostLock lock;
            osg::Switch* layer = Internal()->GetModelLayer();
            if (layer->getNumChildren() == 0)
                layer->addChild(geode.get());
            else
                layer->removeChildren(0, layer->getNumChildren());
            break;
        }
        }
    }
    view.reset();
    SUCCEED();
}

} // namespace
