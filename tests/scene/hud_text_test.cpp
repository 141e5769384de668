// The corner-text overlay: slot storage, placement in window pixels, style, alignment values and
// the resize callback.

#include <gtest/gtest.h>

#include <osgText/Text>

#include <string>

#include "HUDTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/HUDText.h"
#include "scene/KWWindowReSizeTextCallBack.h"

namespace
{

// Gives each test an 800 by 600 window, a viewer whose camera draws into it, and an overlay made
// from that camera. The graphics context is attached before the overlay is built, because text
// placement depends on the window size, and createText makes the node that Text reads from.
class HUDTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = new HUDTest::SizedWindow(800, 600);
        viewer = new SceneTest::CountingViewer;
        viewer->getCamera()->setGraphicsContext(window.get());
        hud = new HUDText(viewer->getCamera());
        hud->createText();
    }

    // Gives null when the drawable is not a text. Only the creation test checks for that; the
    // others dereference the result directly.
    osgText::Text* Text(unsigned index) const
    {
        return dynamic_cast<osgText::Text*>(hud->getTextNode()->getDrawable(index));
    }
    // Rebuilds a wide string from the character codes held by the drawable, so a test can compare
    // what is displayed with what getSlotText has stored.
    std::wstring Shown(unsigned index) const
    {
        const osgText::String& text = Text(index)->getText();
        std::wstring result;
        for (unsigned c : text)
            result.push_back(static_cast<wchar_t>(c));
        return result;
    }
    // Hands a resize event to the callback that the overlay itself carries. The failed assertion
    // on a missing callback leaves only this helper, not the calling test. A false result from
    // handle means the event stays available to other handlers.
    void SendResize()
    {
        osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
        event->setEventType(osgGA::GUIEventAdapter::RESIZE);
        osg::ref_ptr<KWWindowReSizeTextCallBack> callback =
            dynamic_cast<KWWindowReSizeTextCallBack*>(hud->getEventCallback());
        ASSERT_NE(callback, nullptr);
        EXPECT_FALSE(callback->handle(*event, *viewer, hud.get(), nullptr));
    }

    osg::ref_ptr<HUDTest::SizedWindow> window;
    osg::ref_ptr<SceneTest::CountingViewer> viewer;
    osg::ref_ptr<HUDText> hud;
};

TEST_F(HUDTextTest, MainConstructorMakesADepthOnlyPostRenderCamera)
{
    EXPECT_EQ(hud->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(hud->getRenderOrderNum(), 1);
    // Clearing depth but not colour keeps the rendered scene visible and lets the overlay draw
    // over it.
    EXPECT_EQ(hud->getClearMask(), static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(hud->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_TRUE(hud->getViewMatrix().isIdentity());
    // getMode returns the complete value, so both the OFF and the OVERRIDE bits have to match.
    EXPECT_EQ(hud->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    EXPECT_NE(dynamic_cast<KWWindowReSizeTextCallBack*>(hud->getEventCallback()), nullptr);
    EXPECT_STREQ(hud->className(), "HUDText");
    EXPECT_STREQ(hud->libraryName(), "osg");
    EXPECT_EQ(hud->getColor(), osg::Vec4(1, 1, 1, 1));
    EXPECT_FLOAT_EQ(hud->getCharacterSize(), 12.0f);
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(hud->getSlotAlignment(slot), 0);
}

TEST_F(HUDTextTest, CreateTextMakesThreeEmptyTextsUnderAMaskedNode)
{
    osg::Geode* texts = hud->getTextNode();
    ASSERT_NE(texts, nullptr);
    EXPECT_EQ(texts->getNodeMask(), 8u);
    ASSERT_EQ(texts->getNumDrawables(), 3u);
    ASSERT_EQ(hud->getNumChildren(), 1u);
    EXPECT_EQ(hud->getChild(0), texts);
    for (unsigned i = 0; i < 3; ++i)
    {
        ASSERT_NE(Text(i), nullptr);
        EXPECT_TRUE(Text(i)->getText().empty());
        // DYNAMIC tells the library that these texts change while the viewer runs, so that drawing
        // and updating them do not overlap.
        EXPECT_EQ(Text(i)->getDataVariance(), osg::Object::DYNAMIC);
    }
    EXPECT_FLOAT_EQ(Text(0)->getCharacterHeight(), 12.0f);
}

TEST_F(HUDTextTest, SlotsSitInTheirCornersAndEverySetTextReappliesAll)
{
    hud->setText(L"upper left", 0, 0);
    hud->setText(L"upper right", 1, 6);
    hud->setText(L"lower left", 2, 2);
    // The alignment numbers are values of the osgText enumeration: 0 is left top, 2 left bottom
    // and 6 right top. Each text here therefore extends from its corner into the window.
    struct Slot
    {
        unsigned index;
        const wchar_t* text;
        osg::Vec3 position;
        int alignment;
    };
    // The margin is 3 pixels, measured from an origin at the lower left: 800 - 3 = 797 and 600 - 3
    // = 597.
    const Slot slots[] = {
        {0, L"upper left", osg::Vec3(3, 597, 0), 0},
        {1, L"upper right", osg::Vec3(797, 597, 0), 6},
        {2, L"lower left", osg::Vec3(3, 3, 0), 2},
    };
    // The checks run after all three calls, so a later setText that disturbed an earlier slot
    // would be noticed.
    for (const Slot& slot : slots)
    {
        EXPECT_EQ(Shown(slot.index), slot.text) << slot.index;
        EXPECT_EQ(Text(slot.index)->getPosition(), slot.position) << slot.index;
        EXPECT_EQ(Text(slot.index)->getAlignment(), slot.alignment) << slot.index;
        EXPECT_EQ(hud->getSlotText(slot.index), slot.text);
    }
}

TEST_F(HUDTextTest, StyleShowsWithTheNextSetTextAndTheFirstTextKeepsItsSize)
{
    hud->setText(L"a", 0, 0);
    // setStyle only stores the values. The drawables keep their old look until the next setText,
    // as the white colour below shows.
    hud->setStyle(20.0f, osg::Vec4(1, 0, 0, 1), "");
    EXPECT_EQ(Text(0)->getColor(), osg::Vec4(1, 1, 1, 1));

    // Writing slot 2 restyles all three slots. The colour reaches each of them, but the new height
    // of 20 reaches only slots 1 and 2, while slot 0 stays at 12.
    hud->setText(L"c", 2, 0);
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(Text(i)->getColor(), osg::Vec4(1, 0, 0, 1)) << i;
    EXPECT_FLOAT_EQ(Text(0)->getCharacterHeight(), 12.0f);
    EXPECT_FLOAT_EQ(Text(1)->getCharacterHeight(), 20.0f);
    EXPECT_FLOAT_EQ(Text(2)->getCharacterHeight(), 20.0f);
    EXPECT_EQ(Shown(0), L"a");
}

TEST(HUDTextAlignment, ValuesOutsideTheTextLibrarysRangeBecomeLeftBaseLine)
{
    // Values 0 to 14 are the library's range and pass unchanged; 9 is left base line. The cases 15
    // and -1 lie just outside its two ends.
    const int cases[][2] = {{0, 0}, {9, 9}, {14, 14}, {15, 9}, {-1, 9}, {1000, 9}};
    for (const auto& c : cases)
        EXPECT_EQ(HUDText::toAlignment(c[0]), c[1]) << c[0];
}

TEST_F(HUDTextTest, RefusedCallsChangeNothing)
{
    hud->setText(L"kept", 1, 4);
    struct Case
    {
        const char* what;
        const wchar_t* text;
        int slot;
    };
    // Slot 1 already holds a text, so the null case would show if it erased that text or replaced
    // alignment 4 with 7.
    const Case cases[] = {{"slot -1", L"x", -1}, {"slot 3", L"x", 3}, {"null text", nullptr, 1}};
    for (const Case& c : cases)
    {
        hud->setText(c.text, c.slot, 7);
        EXPECT_EQ(hud->getSlotText(1), L"kept") << c.what;
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(hud->getSlotAlignment(slot), slot == 1 ? 4 : 0) << c.what;
    }
}

TEST_F(HUDTextTest, WithoutAGraphicsWindowSetTextChangesNothing)
{
    // Without a graphics context there is no window size to place the text by, so the call must
    // return before it stores the text or the alignment.
    viewer->getCamera()->setGraphicsContext(nullptr);
    hud->setText(L"x", 0, 3);
    EXPECT_EQ(hud->getSlotText(0), L"");
    EXPECT_EQ(hud->getSlotAlignment(0), 0);
}

TEST_F(HUDTextTest, ALongTextIsCutToTheSlotSize)
{
    // Of the 300 characters 255 remain, and the stored text and the drawable must agree on that
    // cut.
    const std::wstring longText(300, L'w');
    hud->setText(longText.c_str(), 0, 0);
    EXPECT_EQ(hud->getSlotText(0), longText.substr(0, HUDText::MAX_TEXT_LENGTH));
    EXPECT_EQ(Text(0)->getText().size(), 255u);
}

TEST_F(HUDTextTest, ResizeFitsTheProjectionAndMovesOnlyTheUpperTexts)
{
    hud->setText(L"a", 0, 0);
    hud->setText(L"b", 1, 0);
    hud->setText(L"c", 2, 0);
    // The new size has to be in the window before the event is sent, since SendResize sets nothing
    // but the event's type.
    window->SetSize(1024, 768);
    // Drops the redraws counted so far, so that the single one expected below belongs to the
    // resize.
    viewer->ResetRedraws();
    SendResize();

    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(hud->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_DOUBLE_EQ(right, 1024.0);
    EXPECT_DOUBLE_EQ(top, 768.0);
    ASSERT_NE(hud->getViewport(), nullptr);
    EXPECT_EQ(hud->getViewport()->width(), 1024);
    EXPECT_EQ(hud->getViewport()->height(), 768);
    // The upper texts follow the new edges, 768 - 3 = 765 and 1024 - 3 = 1021. The lower left text
    // stays at (3, 3), which does not depend on the size.
    EXPECT_EQ(Text(0)->getPosition(), osg::Vec3(3, 765, 0));
    EXPECT_EQ(Text(1)->getPosition(), osg::Vec3(1021, 765, 0));
    EXPECT_EQ(Text(2)->getPosition(), osg::Vec3(3, 3, 0));
    EXPECT_EQ(viewer->Redraws(), 1);
}

TEST_F(HUDTextTest, ResizeThroughAnAdapterThatIsNoViewerDoesNothing)
{
    // Implements just what GUIActionAdapter demands and is no viewer, so the callback finds no
    // viewer to work with and must leave before it asks for a redraw.
    struct CountingAdapter : osgGA::GUIActionAdapter
    {
        void requestRedraw() override { ++redraws; }
        void requestContinuousUpdate(bool) override {}
        void requestWarpPointer(float, float) override {}
        int redraws = 0;
    } adapter;
    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    event->setEventType(osgGA::GUIEventAdapter::RESIZE);
    const osg::Matrixd before = hud->getProjectionMatrix();
    osg::ref_ptr<KWWindowReSizeTextCallBack> callback = new KWWindowReSizeTextCallBack;
    EXPECT_FALSE(callback->handle(*event, adapter, hud.get(), nullptr));
    EXPECT_EQ(hud->getProjectionMatrix(), before);
    EXPECT_EQ(adapter.redraws, 0);
}

TEST_F(HUDTextTest, ResizeOfAnotherNodeOnlyAsksForARedraw)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    event->setEventType(osgGA::GUIEventAdapter::RESIZE);
    // A plain camera is not a HUDText, so its projection must stay as it was. The redraw is still
    // requested because the adapter is a viewer.
    osg::ref_ptr<osg::Camera> other = new osg::Camera;
    const osg::Matrixd before = other->getProjectionMatrix();
    osg::ref_ptr<KWWindowReSizeTextCallBack> callback = new KWWindowReSizeTextCallBack;
    viewer->ResetRedraws();
    EXPECT_FALSE(callback->handle(*event, *viewer, other.get(), nullptr));
    EXPECT_EQ(other->getProjectionMatrix(), before);
    EXPECT_EQ(viewer->Redraws(), 1);
}

TEST_F(HUDTextTest, ClonesCarryTheCameraButNoTexts)
{
    // The overlay's own members are not carried over: the copy has no text node, its alignment is
    // -1 instead of the 0 of a constructed overlay, and its colour is all zero.
    osg::ref_ptr<HUDText> copy = static_cast<HUDText*>(hud->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->getTextNode(), nullptr);
    EXPECT_EQ(copy->getSlotAlignment(0), -1);
    EXPECT_EQ(copy->getColor(), osg::Vec4(0, 0, 0, 0));
    // cloneType makes an object of the same class without copying this one, so neither the resize
    // callback nor any child is present.
    osg::ref_ptr<osg::Object> blank = hud->cloneType();
    auto* blankHud = dynamic_cast<HUDText*>(blank.get());
    ASSERT_NE(blankHud, nullptr);
    EXPECT_EQ(blankHud->getEventCallback(), nullptr);
    EXPECT_EQ(blankHud->getNumChildren(), 0u);
}

} // namespace
