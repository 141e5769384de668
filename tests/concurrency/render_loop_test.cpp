// A host that draws a view's frames itself, looping Render on one thread, while another thread
// issues commands, on another view and on the same view. The scene lock is one for the process,
// so the loop must let the other thread's commands in between its passes, whichever view they
// are for. Now and then the loop calls Render while its thread holds the lock already, from a
// locked block of its own and from inside an event handler of the view; that must never block.

#include <gtest/gtest.h>

#include <osgGA/GUIEventHandler>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "view/KWGrafelInternal.h"
#include "view/SceneLock.h"

namespace
{

/// Calls Render on its view from inside the view's own frame, once every few frames.
class RenderingHandler : public osgGA::GUIEventHandler
{
public:
    explicit RenderingHandler(CKWGrafel& view) : _view(view) {}
    bool handle(const osgGA::GUIEventAdapter& event, osgGA::GUIActionAdapter&) override
    {
        if (event.getEventType() == osgGA::GUIEventAdapter::FRAME && ++_frames % 5 == 0)
            CKWGrafel::Render(&_view);
        return false;
    }

private:
    CKWGrafel& _view;
    unsigned _frames = 0;
};

/// The host's frame loop on its own thread: a redraw request and a Render per pass, every
/// eighth pass inside a locked block of the host. Stops when asked or after `cap` passes.
class RenderLoop
{
public:
    RenderLoop(CKWGrafel& view, unsigned cap)
        : _thread([this, &view, cap] {
              for (unsigned pass = 0; !_stop && pass < cap; ++pass)
              {
                  view.RequestRedraw();
                  if (pass % 8 == 7)
                  {
                      Grafel::HostLock hold;
                      CKWGrafel::Render(&view);
                  }
                  else
                      CKWGrafel::Render(&view);
                  ++_passes;
              }
          })
    {
    }
    ~RenderLoop() { Stop(); }

    unsigned Passes() const { return _passes; }
    void Stop()
    {
        _stop = true;
        if (_thread.joinable())
            _thread.join();
    }

private:
    std::atomic<bool> _stop{false};
    std::atomic<unsigned> _passes{0};
    std::thread _thread;
};

struct LoopCase
{
    const char* name;
    bool sameView;
};

TEST(RenderLoop, LetsTheCommandsOfAnotherThreadIn)
{
    Platform::HostWindow loopedWindow(320, 240, "looped view");
    Platform::HostWindow otherWindow(320, 240, "commanded view");
    if (!loopedWindow.Valid() || !otherWindow.Valid())
        GTEST_SKIP() << "no X display";
    CKWGrafel looped(loopedWindow.Handle(), 0);
    CKWGrafel other(otherWindow.Handle(), 0);
    looped.InitOSG("");
    other.InitOSG("");
    osg::ref_ptr<RenderingHandler> handler = new RenderingHandler(looped);
    {
        Grafel::HostLock lock;
        Grafel::KWV3D_Viewer* viewer = static_cast<CKWGrafelInternal*>(looped.GetOSGInternal())->GetViewer();
        viewer->addEventHandler(handler.get());
    }

    const LoopCase cases[] = {{"commands on another view", false}, {"commands on the looped view", true}};
    // Each command waits for at most the pass in progress. A loop that takes the lock back at
    // once makes a command wait for hundreds of passes, though not in every run: which thread
    // wins the released lock depends on where the scheduler put them, so each case runs a few
    // loops. Past its cap a loop stops, so that a starved host gets in and the test ends.
    const unsigned commands = 40;
    const unsigned rounds = 3;
    const unsigned longestAllowedWait = 20;
    for (const LoopCase& c : cases)
        for (unsigned round = 0; round < rounds; ++round)
        {
            SCOPED_TRACE(std::string(c.name) + ", loop " + std::to_string(round + 1));
            CKWGrafel& commanded = c.sameView ? looped : other;
            RenderLoop loop(looped, 2 * longestAllowedWait * commands);
            while (loop.Passes() < 2)
                std::this_thread::yield();
            // The passes that ended while one command waited for the lock, at most.
            unsigned longestWait = 0;
            for (unsigned i = 0; i < commands; ++i)
            {
                const unsigned before = loop.Passes();
                if (i % 2)
                    commanded.ZoomView();
                else
                    commanded.SetProjView(static_cast<KWViewType>(i % 6));
                longestWait = std::max(longestWait, loop.Passes() - before);
            }
            loop.Stop();
            EXPECT_LE(longestWait, longestAllowedWait);
        }
}

} // namespace
