// The key toggle: each press of its key hides or shows the target node through its node mask.

#include <gtest/gtest.h>

#include <osg/Group>
#include <osgGA/EventQueue>
#include <osgViewer/Viewer>

#include "interaction/PromptionHandler.h"

namespace
{

// The key is set whatever the type, so a mouse event can carry it too and show that the handler
// looks at the type as well.
osg::ref_ptr<osgGA::GUIEventAdapter> KeyEvent(osgGA::GUIEventAdapter::EventType type, int key, bool handled = false)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    event->setEventType(type);
    event->setKey(key);
    event->setHandled(handled);
    return event;
}

/// An action adapter that is no viewer.
class PlainActionAdapter : public osgGA::GUIActionAdapter
{
public:
    // The requests do nothing; they are there only because the interface requires them.
    void requestRedraw() override {}
    void requestContinuousUpdate(bool) override {}
    void requestWarpPointer(float, float) override {}
};

class PromptionHandlerTest : public ::testing::Test
{
protected:
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    osg::ref_ptr<osg::Group> target = new osg::Group;
    // Must stay below target: members are initialised in the order of their declaration, and this
    // one reads target.
    osg::ref_ptr<PromptionHandler> handler = new PromptionHandler(target.get());

    bool Press(int key = 's', bool handled = false)
    {
        // The temporary event lives until the end of the full expression, so it outlasts the call.
        return handler->handle(*KeyEvent(osgGA::GUIEventAdapter::KEYDOWN, key, handled), *viewer);
    }
};

TEST_F(PromptionHandlerTest, EachPressOfSFlipsTheTargetsMask)
{
    EXPECT_TRUE(handler->isShown());
    EXPECT_TRUE(Press());
    EXPECT_EQ(target->getNodeMask(), 0u);
    EXPECT_FALSE(handler->isShown());
    EXPECT_TRUE(Press());
    // Showing sets all bits of the mask.
    EXPECT_EQ(target->getNodeMask(), 0xffffffffu);
    EXPECT_TRUE(handler->isShown());
}

TEST_F(PromptionHandlerTest, OtherEventsPassThroughUnchanged)
{
    // A mask that is neither 0 nor all ones, so writing either state would be noticed.
    target->setNodeMask(4);
    EXPECT_FALSE(handler->handle(*KeyEvent(osgGA::GUIEventAdapter::KEYUP, 's'), *viewer));
    EXPECT_FALSE(Press('a'));
    // The comparison is case sensitive: a capital S is a different key.
    EXPECT_FALSE(Press('S'));
    EXPECT_FALSE(Press('s', true));
    EXPECT_FALSE(handler->handle(*KeyEvent(osgGA::GUIEventAdapter::PUSH, 's'), *viewer));
    EXPECT_EQ(target->getNodeMask(), 4u);
    EXPECT_TRUE(handler->isShown());
}

TEST_F(PromptionHandlerTest, WithoutATargetPressesStillFlipAndAreConsumed)
{
    // The shown state is kept in the handler, so it flips and the key is consumed even with no
    // node to write to.
    handler->setTarget(nullptr);
    EXPECT_TRUE(Press());
    EXPECT_FALSE(handler->isShown());
    EXPECT_TRUE(Press());
    EXPECT_TRUE(handler->isShown());
}

TEST_F(PromptionHandlerTest, AReleasedTargetIsForgotten)
{
    // The handler only observes its target. With the last reference gone the getter returns null,
    // and the next press must not touch the dead node.
    target = nullptr;
    EXPECT_EQ(handler->getTarget(), nullptr);
    EXPECT_TRUE(Press());
}

TEST_F(PromptionHandlerTest, AnAdapterThatIsNoViewerIsIgnored)
{
    PlainActionAdapter adapter;
    // The right key alone is not enough: without a viewer the event is neither consumed nor
    // allowed to flip the state.
    EXPECT_FALSE(handler->handle(*KeyEvent(osgGA::GUIEventAdapter::KEYDOWN, 's'), adapter));
    EXPECT_EQ(target->getNodeMask(), 0xffffffffu);
    EXPECT_TRUE(handler->isShown());
}

TEST_F(PromptionHandlerTest, TheToggleKeyCanBeChanged)
{
    // 115 is the character code of 's'.
    EXPECT_EQ(handler->getToggleKey(), 115);
    handler->setToggleKey('h');
    // The new key replaces the old one instead of joining it.
    EXPECT_FALSE(Press('s'));
    EXPECT_TRUE(Press('h'));
    EXPECT_EQ(target->getNodeMask(), 0u);
}

} // namespace
