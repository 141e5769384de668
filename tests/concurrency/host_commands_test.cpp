// Host commands of every family while the rendering thread draws at full speed: one view driven
// by a seeded random host for a few seconds, and two views with a thread each, fed by one host
// thread per view. Nothing may crash or race (the thread sanitizer build runs these), and
// afterwards each scene holds exactly what the host's last commands say.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <thread>

#include "HostScript.h"
#include "platform/HostWindow.h"
#include "support/ViewFixture.h"

using GrafelTest::ExpectSceneHoldsTheLiveKeys;
using GrafelTest::HostScript;

namespace
{

using Clock = std::chrono::steady_clock;

/// Frames drawn so far by the view; read under the scene lock, as the thread writes it.
unsigned FramesOf(CKWGrafel& view)
{
    Grafel::HostLock lock;
    auto* viewer = static_cast<CKWGrafelInternal*>(view.GetOSGInternal())->GetViewer();
    return viewer && viewer->getFrameStamp() ? viewer->getFrameStamp()->getFrameNumber() : 0;
}

/// Runs the script on the view until `seconds` have passed; the number of commands issued.
int RunFor(HostScript& script, CKWGrafel& view, double seconds)
{
    const Clock::time_point end = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                                     std::chrono::duration<double>(seconds));
    int commands = 0;
    while (Clock::now() < end)
    {
        script.Step(view);
        ++commands;
    }
    return commands;
}

class HostCommands : public ViewFixture
{
protected:
    void TearDown() override
    {
        // The view goes first (with its thread); the script's lattices outlive it.
        ViewFixture::TearDown();
        script.reset();
    }

    std::unique_ptr<HostScript> script{new HostScript(20240611u, 501, 4)};
};

TEST_F(HostCommands, SeededCommandsWhileTheThreadDrawsLeaveTheSceneTheyDescribe)
{
    view->SetRunMaxFrameRate(0.0);
    view->StartRenderingThread();
    const unsigned framesBefore = FramesOf(*view);
    const int commands = RunFor(*script, *view, 4.0);
    const unsigned framesDrawn = FramesOf(*view) - framesBefore;

    // The thread kept drawing while the host held the lock for its commands, and it let the
    // host in between its passes: each step makes a few calls, and each waits for at most the
    // pass in progress. Counted in frames, not seconds, so a loaded machine passes as well; a
    // thread that retakes the lock at once draws hundreds of frames per command.
    ASSERT_GT(commands, 0);
    EXPECT_GT(framesDrawn, 0u);
    EXPECT_LE(framesDrawn / static_cast<unsigned>(commands), 20u) << framesDrawn << " frames, " << commands
                                                                  << " commands";
    ExpectSceneHoldsTheLiveKeys(*view, *script);
}

TEST(TwoViews, EachWithItsThreadAndHostThreadKeepItsOwnScene)
{
    Platform::HostWindow firstWindow(320, 240, "first view");
    Platform::HostWindow secondWindow(320, 240, "second view");
    if (!firstWindow.Valid() || !secondWindow.Valid())
        GTEST_SKIP() << "no X display";
    HostScript firstScript(7u, 601, 3);
    HostScript secondScript(11u, 701, 3);
    {
        CKWGrafel first(firstWindow.Handle(), 0);
        CKWGrafel second(secondWindow.Handle(), 0);
        first.InitOSG("");
        second.InitOSG("");
        first.StartRenderingThread();
        second.StartRenderingThread();

        // One host thread per view: the process-wide state (the OSG key counter, the scene lock)
        // is shared between them.
        std::thread secondHost([&] { RunFor(secondScript, second, 3.0); });
        RunFor(firstScript, first, 3.0);
        secondHost.join();

        ExpectSceneHoldsTheLiveKeys(first, firstScript);
        ExpectSceneHoldsTheLiveKeys(second, secondScript);

        // OSG keys name one scene object process-wide, whichever view made it.
        Grafel::HostLock lock;
        std::set<int> osgKeys;
        std::size_t shown = 0;
        for (auto pair : {std::make_pair(&first, &firstScript), std::make_pair(&second, &secondScript)})
        {
            auto* internal = static_cast<CKWGrafelInternal*>(pair.first->GetOSGInternal());
            for (int key : pair.second->LiveKeys())
                if (CKWOSGObject* object = internal->FindOSGObjectByVlKey(key))
                {
                    osgKeys.insert(object->GetOsgKey());
                    ++shown;
                }
        }
        EXPECT_EQ(osgKeys.size(), shown);
    }
}

} // namespace
