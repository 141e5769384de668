// Real X input reaches the viewer's event handlers: the view selects input on the host's window.

#include <gtest/gtest.h>

#include <osgGA/GUIEventHandler>

#include <chrono>
#include <thread>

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

} // namespace
