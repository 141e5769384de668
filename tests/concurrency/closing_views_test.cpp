// Views the host closes from where the scene lock is held: from an event handler of another view
// (inside Render, or on that view's rendering thread) and from a locked block of its own, while
// the closed view's rendering thread is waiting for the lock; and a view closed from its own
// handler, which is the host's error but must neither hang nor crash: one line on stderr, and the
// view goes once its frame has ended. Each test runs under a watchdog, so that a hang fails it.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "KWGrafel.h"
#include "KWMouseOperator.h"
#include "platform/HostWindow.h"
#include "support/Watchdog.h"
#include "view/KWGrafelInternal.h"

namespace
{

/// A host operator whose key handler deletes the view it was given, if it is still there.
class ClosingOperator : public Grafel::CKWMouseOperator
{
public:
    explicit ClosingOperator(std::atomic<CKWGrafel*>& victim) : _victim(victim) {}
    int OnKeyDown(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter&) override
    {
        if (CKWGrafel* view = _victim.exchange(nullptr))
        {
            delete view;
            closed = true;
        }
        return 0;
    }
    std::atomic<bool> closed{false};

protected:
    ~ClosingOperator() override = default;

private:
    std::atomic<CKWGrafel*>& _victim;
};

/// Hands the view a key press and release, as its window would.
void PressKey(CKWGrafel& view)
{
    CKWSceneLock lock;
    osgGA::EventQueue* queue = static_cast<CKWGrafelInternal*>(view.GetOSGInternal())->GetViewer()->getEventQueue();
    queue->keyPress('q');
    queue->keyRelease('q');
}

unsigned FramesOf(CKWGrafel& view)
{
    CKWSceneLock lock;
    const osg::FrameStamp* stamp = static_cast<CKWGrafelInternal*>(view.GetOSGInternal())->GetViewer()->getFrameStamp();
    return stamp ? stamp->getFrameNumber() : 0;
}

/// Runs `step` until `done` holds. A wait that never ends is the fixture's watchdog's to end.
void WaitUntil(const std::function<bool()>& done, const std::function<void()>& step)
{
    while (!done())
        step();
}

void Pause()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

/// One frame of the view through Render, as a host's loop draws it.
void Draw(CKWGrafel& view)
{
    view.RequestRedraw();
    CKWGrafel::Render(&view);
}

/// Occurrences of `text` in `output`.
int Count(const std::string& output, const std::string& text)
{
    int count = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1))
        ++count;
    return count;
}

/// What the view prints when the host deletes it from its own handler.
const char* const OWN_HANDLER_MESSAGE = "deleted from inside its own event handler";

/// Two views on windows of their own, drawn once each: `closed`, which the tests close, and
/// `closer`, whose handler does it in the tests that close from another view. The watchdog
/// watches the whole test, its teardown included.
class ClosingViews : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!closedWindow.Valid() || !closerWindow.Valid())
            GTEST_SKIP() << "no X display";
        closed = new CKWGrafel(closedWindow.Handle(), 0);
        closer.reset(new CKWGrafel(closerWindow.Handle(), 0));
        for (CKWGrafel* view : {closed.load(), closer.get()})
        {
            view->InitOSG("");
            Draw(*view);
        }
        ASSERT_EQ(closedWindow.CountChildWindows(), 1);
    }

    void TearDown() override
    {
        delete closed.exchange(nullptr);
        closer.reset();
    }

    /// Installs an operator on `view` whose key handler deletes the closed view.
    osg::ref_ptr<ClosingOperator> InstallCloser(CKWGrafel& view)
    {
        osg::ref_ptr<ClosingOperator> op = new ClosingOperator(closed);
        view.ActivateEventOperator(op.get());
        return op;
    }

    Watchdog watchdog{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Platform::HostWindow closedWindow{240, 180, "closed view"};
    Platform::HostWindow closerWindow{240, 180, "closing view"};
    std::atomic<CKWGrafel*> closed{nullptr};
    std::unique_ptr<CKWGrafel> closer;
};

TEST_F(ClosingViews, AHandlerInsideRenderOfAnotherViewClosesAViewWhoseThreadRuns)
{
    closed.load()->StartRenderingThread();
    osg::ref_ptr<ClosingOperator> op = InstallCloser(*closer);
    testing::internal::CaptureStderr();
    PressKey(*closer);
    WaitUntil([&] { return op->closed.load(); }, [&] { Draw(*closer); });
    EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), OWN_HANDLER_MESSAGE), 0);
    EXPECT_EQ(closedWindow.CountChildWindows(), 0);
    // The view whose handler closed the other goes on drawing.
    const unsigned frames = FramesOf(*closer);
    Draw(*closer);
    EXPECT_EQ(FramesOf(*closer), frames + 1);
}

TEST_F(ClosingViews, AHandlerOnAnotherViewsRenderingThreadClosesAViewWhoseThreadRuns)
{
    closed.load()->StartRenderingThread();
    osg::ref_ptr<ClosingOperator> op = InstallCloser(*closer);
    closer->StartRenderingThread();
    PressKey(*closer);
    WaitUntil([&] { return op->closed.load(); }, Pause);
    EXPECT_EQ(closedWindow.CountChildWindows(), 0);
    const unsigned frames = FramesOf(*closer);
    WaitUntil([&] { return FramesOf(*closer) > frames; }, Pause);
}

TEST_F(ClosingViews, ALockedBlockOfTheHostClosesAViewWhoseThreadRuns)
{
    closed.load()->StartRenderingThread();
    // Let the thread draw, so that it waits for the lock when the block takes it.
    const unsigned frames = FramesOf(*closed);
    WaitUntil([&] { return FramesOf(*closed) > frames + 2; }, Pause);
    {
        CKWSceneLock lock;
        delete closed.exchange(nullptr);
    }
    EXPECT_EQ(closedWindow.CountChildWindows(), 0);
}

struct OwnHandlerCase
{
    const char* name;
    bool threaded;
};

TEST_F(ClosingViews, AViewClosedFromItsOwnHandlerSaysSoAndGoesWhenItsFrameEnds)
{
    const OwnHandlerCase cases[] = {{"drawn by Render", false}, {"drawn by its rendering thread", true}};
    for (const OwnHandlerCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!closed.load())
        {
            closed = new CKWGrafel(closedWindow.Handle(), 0);
            closed.load()->InitOSG("");
        }
        CKWGrafel& view = *closed.load();
        osg::ref_ptr<ClosingOperator> op = InstallCloser(view);
        Draw(view);
        ASSERT_EQ(closedWindow.CountChildWindows(), 1);
        testing::internal::CaptureStderr();
        if (c.threaded)
            view.StartRenderingThread();
        PressKey(view);
        if (c.threaded)
        {
            WaitUntil([&] { return op->closed.load(); }, Pause);
            // Torn down after the pass, off the thread that is being ended.
            WaitUntil([&] { return closedWindow.CountChildWindows() == 0; }, Pause);
        }
        else
        {
            // The step that closes the view is the last: `view` is gone after it.
            WaitUntil([&] { return op->closed.load(); }, [&] { Draw(view); });
            // Torn down by the Render whose frame it was, before it returned.
            EXPECT_EQ(closedWindow.CountChildWindows(), 0);
        }
        EXPECT_EQ(Count(testing::internal::GetCapturedStderr(), OWN_HANDLER_MESSAGE), 1);
    }
}

} // namespace
