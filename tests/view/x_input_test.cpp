// Real X input reaches the viewer's event handlers: the view selects input on its window, hands
// waiting events over without drawing, and reports double clicks as Windows does.

#include <gtest/gtest.h>

#include <osgGA/GUIEventHandler>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "KWMouseOperator.h"
#include "support/ViewFixture.h"

namespace
{

class RecordingHandler : public osgGA::GUIEventHandler
{
public:
    bool handle(const osgGA::GUIEventAdapter& event, osgGA::GUIActionAdapter&) override
    {
        if (event.getEventType() == osgGA::GUIEventAdapter::PUSH)
        {
            ++pushes;
            lastX = event.getX();
            lastY = event.getY();
            button = event.getButton();
        }
        if (event.getEventType() == osgGA::GUIEventAdapter::KEYDOWN)
            lastKey = event.getKey();
        return false;
    }
    int pushes = 0;
    float lastX = -1.0f, lastY = -1.0f;
    int button = 0;
    int lastKey = 0;
};

using XInput = ViewFixture;

TEST_F(XInput, ButtonAndKeyEventsReachAHandler)
{
    osg::ref_ptr<RecordingHandler> handler = new RecordingHandler;
    Viewer()->addEventHandler(handler.get());
    DrawFrames(2);

    ASSERT_TRUE(window->MovePointer(120, 100));
    ASSERT_TRUE(window->Button(1, true));
    ASSERT_TRUE(window->Button(1, false));
    // The click gives the view the keyboard; keys typed from then on are the view's.
    for (int i = 0; i < 50 && window->FocusInside() != 1; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CKWGrafel::Render(view.get());
    }
    ASSERT_TRUE(window->Key(0x61 /* XK_a */, true));
    ASSERT_TRUE(window->Key(0x61, false));
    for (int i = 0; i < 50 && (handler->pushes == 0 || handler->lastKey == 0); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        CKWGrafel::Render(view.get());
    }
    EXPECT_EQ(handler->pushes, 1);
    EXPECT_EQ(handler->button, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON);
    // OpenSceneGraph counts window y upward from the bottom edge.
    EXPECT_NEAR(handler->lastX, 120.0f, 1.0f);
    EXPECT_NEAR(handler->lastY, HEIGHT - 1 - 100.0f, 1.5f);
    EXPECT_EQ(handler->lastKey, 'a');
}

/// A host operator that writes down each button event it is handed: "L down", "R dbl", "M up".
class ClickRecorder : public Grafel::CKWMouseOperator
{
public:
    using GUIEventAdapter = osgGA::GUIEventAdapter;
    using GUIActionAdapter = osgGA::GUIActionAdapter;
    int OnLButtonDown(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("L down"); }
    int OnLButtonUp(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("L up"); }
    int OnLButtonDblClk(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("L dbl"); }
    int OnMButtonDown(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("M down"); }
    int OnMButtonUp(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("M up"); }
    int OnMButtonDblClk(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("M dbl"); }
    int OnRButtonDown(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("R down"); }
    int OnRButtonUp(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("R up"); }
    int OnRButtonDblClk(const GUIEventAdapter&, GUIActionAdapter&) override { return Note("R dbl"); }
    std::vector<std::string> notes;

protected:
    ~ClickRecorder() override = default;

private:
    int Note(const char* what)
    {
        notes.push_back(what);
        return 0;
    }
};

class XClicks : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        recorder = new ClickRecorder;
        view->ActivateEventOperator(recorder.get());
        DrawFrames(2);
        ASSERT_TRUE(window->MovePointer(200, 150));
    }

    void Click(int button)
    {
        ASSERT_TRUE(window->Button(button, true));
        ASSERT_TRUE(window->Button(button, false));
    }

    /// Runs `step` (a frame or an event pass) until `count` notes are in or about a second passes.
    bool Until(std::size_t count, const std::function<void()>& step)
    {
        for (int i = 0; i < 100 && recorder->notes.size() < count; ++i)
        {
            step();
            if (recorder->notes.size() < count)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return recorder->notes.size() >= count;
    }

    void Frames(std::size_t count)
    {
        EXPECT_TRUE(Until(count, [&] { CKWGrafel::Render(view.get()); })) << recorder->notes.size() << " notes";
    }

    osg::ref_ptr<ClickRecorder> recorder;
};

TEST_F(XClicks, RunEventHandleHandsOverWaitingInputWithoutDrawing)
{
    // Let what setting up left in the window's queue be taken first.
    for (int i = 0; i < 20; ++i)
        CKWGrafel::Render(view.get());
    const unsigned frames = FrameNumber();
    Click(1);
    EXPECT_TRUE(Until(2, [&] { view->runEventHandle(); })) << "the click did not reach the operator";
    EXPECT_EQ(recorder->notes, (std::vector<std::string>{"L down", "L up"}));
    EXPECT_EQ(FrameNumber(), frames);
}

struct DoubleClickCase
{
    int button;
    std::vector<std::string> notes;
};

TEST_F(XClicks, TwoQuickClicksOfEachButtonAreADoubleClick)
{
    const DoubleClickCase cases[] = {
        {1, {"L down", "L up", "L dbl", "L up"}},
        {2, {"M down", "M up", "M dbl", "M up"}},
        {3, {"R down", "R up", "R dbl", "R up"}},
    };
    for (const DoubleClickCase& c : cases)
    {
        recorder->notes.clear();
        Click(c.button);
        Click(c.button);
        Frames(4);
        // Each case presses another button, so its first click starts anew.
        EXPECT_EQ(recorder->notes, c.notes) << "button " << c.button;
    }
}

TEST_F(XClicks, TwoSlowClicksStayTwoPresses)
{
    Click(1);
    Frames(2);
    // No frame looks at the window meanwhile, so the second press is read long after the last
    // check of the window's events; only the server's times tell the two apart.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    Click(1);
    Frames(4);
    EXPECT_EQ(recorder->notes, (std::vector<std::string>{"L down", "L up", "L down", "L up"}));
}

} // namespace
