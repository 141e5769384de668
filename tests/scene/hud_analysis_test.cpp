// The analysis legend: label and title texts of both modes, the layout in window pixels, the
// colour bar of each mode and the resize callback.

#include <gtest/gtest.h>

#include <osg/Geometry>
#include <osgText/Text>

#include <string>

#include "HUDTestSupport.h"
#include "SceneTestSupport.h"
#include "scene/AnalysisWinReSizeCB.h"
#include "scene/HUDAnalysis.h"

namespace
{

// Each test gets a new legend that is already built. Its drawables have fixed places which the
// helpers rely on: texts 0 to 6 are the value labels from top to bottom, text 8 is the title, and
// the bar lies between them.
class HUDAnalysisTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        legend = new HUDAnalysis;
        legend->createLegend();
    }

    // Gives null for the bar, which is no text.
    osgText::Text* Text(unsigned index) const
    {
        return dynamic_cast<osgText::Text*>(legend->getLegendNode()->getDrawable(index));
    }
    // Does not check for null, so the index must be that of a text.
    std::string Shown(unsigned index) const { return Text(index)->getText().createUTF8EncodedString(); }
    osg::Geometry* Bar() const { return legend->getLegendNode()->getDrawable(HUDAnalysis::BAR_INDEX)->asGeometry(); }
    const osg::Vec3Array& BarVertices() const { return *static_cast<const osg::Vec3Array*>(Bar()->getVertexArray()); }
    /// The y values of the tick vertices (z = 1) on the bar's left edge, top to bottom.
    std::vector<float> TickHeights() const
    {
        std::vector<float> heights;
        const osg::Vec3Array& vertices = BarVertices();
        // Both ends of a tick share one height. Taking only heights strictly below the last one
        // keeps a single entry per tick, so 14 tick vertices give 7 heights. Band vertices are
        // left out by their z.
        for (unsigned i = 0; i < vertices.size(); ++i)
            if (vertices[i].z() == 1.0f && (heights.empty() || vertices[i].y() < heights.back()))
                heights.push_back(vertices[i].y());
        return heights;
    }

    osg::ref_ptr<HUDAnalysis> legend;
};

TEST_F(HUDAnalysisTest, CreateLegendBuildsNineDrawablesBehindASwitch)
{
    ASSERT_NE(legend->getLegendSwitch(), nullptr);
    ASSERT_EQ(legend->getNumChildren(), 1u);
    EXPECT_EQ(legend->getChild(0), legend->getLegendSwitch());
    EXPECT_EQ(legend->getLegendSwitch()->getChild(0), legend->getLegendNode());
    EXPECT_EQ(legend->getLegendNode()->getNodeMask(), 8u);
    ASSERT_EQ(legend->getLegendNode()->getNumDrawables(), 9u);
    for (unsigned k = 0; k < 7; ++k)
    {
        ASSERT_NE(Text(k), nullptr) << k;
        EXPECT_EQ(Text(k)->getAlignment(), osgText::TextBase::RIGHT_CENTER);
        EXPECT_FLOAT_EQ(Text(k)->getCharacterHeight(), 12.0f);
    }
    EXPECT_NE(Bar(), nullptr);
    ASSERT_NE(Text(8), nullptr);
    EXPECT_EQ(Text(8)->getAlignment(), osgText::TextBase::LEFT_CENTER);
    EXPECT_STREQ(legend->className(), "HUDAnalysis");
    EXPECT_EQ(legend->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(legend->getRenderOrderNum(), 1);
    // Clears depth but not colour: the scene stays visible around the legend, yet its depth values
    // cannot hide the legend.
    EXPECT_EQ(legend->getClearMask(), static_cast<GLbitfield>(GL_DEPTH_BUFFER_BIT));
    EXPECT_NE(dynamic_cast<AnalysisWinReSizeCB*>(legend->getEventCallback()), nullptr);
}

TEST_F(HUDAnalysisTest, MeanAndDeviationLabelThreeDeviationsEachWay)
{
    legend->setMeanStdDev(10.0f, 2.0f);
    // Label k is mean + (3 - k) × deviation: 10 + 3 × 2 = 16 at the top, 10 at k = 3 and 10 - 3 ×
    // 2 = 4 at the bottom.
    const char* labels[] = {"16.0000", "14.0000", "12.0000", "10.0000", "8.0000", "6.0000", "4.0000"};
    for (unsigned k = 0; k < 7; ++k)
        EXPECT_EQ(Shown(k), labels[k]) << k;
    EXPECT_EQ(Shown(8), "Mean: 10.0000\nStd Dev: 2.0000");
    EXPECT_EQ(legend->getMode(), 1);
}

TEST_F(HUDAnalysisTest, ElementRangeLabelsMaximumDownToMinimum)
{
    // Label k is maximum - k × (maximum - minimum) / 6, here 6 - k. The mean of 2.5 and the
    // deviation of 1 go into the title only and do not move the labels.
    legend->setElementRange(3, 0.0f, 6.0f, 2.5f, 1.0f);
    const char* labels[] = {"6.0000", "5.0000", "4.0000", "3.0000", "2.0000", "1.0000", "0.0000"};
    for (unsigned k = 0; k < 7; ++k)
        EXPECT_EQ(Shown(k), labels[k]) << k;
    EXPECT_EQ(Shown(8), "Element: 3\nMean: 2.5000\nStd Dev: 1.0000");
    EXPECT_EQ(legend->getMode(), 0);
}

TEST_F(HUDAnalysisTest, LayoutPlacesBarLabelsAndTitleFromTheTopRightCorner)
{
    legend->setMeanStdDev(0.0f, 1.0f);
    // Distances are fixed in pixels from the top right corner. The bar's right edge is 1000 - 20 =
    // 980 and its left edge 960; its top is 800 - 100 = 700 and its bottom 300 lower. Labels end 5
    // pixels left of the bar, and the title sits 30 above it.
    legend->layoutLegend(1000, 800);

    osg::BoundingBox box;
    for (const osg::Vec3& v : BarVertices())
        box.expandBy(v);
    EXPECT_FLOAT_EQ(box.xMin(), 960.0f);
    EXPECT_FLOAT_EQ(box.xMax(), 980.0f);
    EXPECT_FLOAT_EQ(box.yMin(), 400.0f);
    EXPECT_FLOAT_EQ(box.yMax(), 700.0f);
    EXPECT_EQ(Text(0)->getPosition(), osg::Vec3(955, 700, 0));
    EXPECT_EQ(Text(6)->getPosition(), osg::Vec3(955, 400, 0));
    EXPECT_EQ(Text(8)->getPosition(), osg::Vec3(860, 730, 0));
    double left, right, bottom, top, zNear, zFar;
    // The projection spans the window size, so one unit is one pixel and the positions above can
    // be read as pixels.
    ASSERT_TRUE(legend->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_DOUBLE_EQ(right, 1000.0);
    EXPECT_DOUBLE_EQ(top, 800.0);
    EXPECT_EQ(legend->getViewport()->width(), 1000);
}

TEST_F(HUDAnalysisTest, EachModeHasItsBandsAndTheSameSevenTicks)
{
    struct Case
    {
        int mode;
        unsigned vertices;
        unsigned bandIndices;
        osg::Vec4 bottomColor;
    };
    // Both modes have 7 ticks of 2 vertices, 14 in all. Mode 1 adds 5 colour stops on two edges,
    // 24 vertices, and its 4 bands of 4 corners take 16 indices. Mode 0 has 3 stops, so 20
    // vertices and 8 indices. Running both rows on one legend also shows that the larger bar is
    // replaced and not added to.
    const Case cases[] = {{1, 24, 16, osg::Vec4(0, 0, 1, 1)}, {0, 20, 8, osg::Vec4(0, 1, 0, 1)}};
    for (const Case& c : cases)
    {
        if (c.mode == 1)
            legend->setMeanStdDev(0.0f, 1.0f);
        else
            legend->setElementRange(1, 0.0f, 1.0f, 0.5f, 0.1f);
        legend->layoutLegend(1000, 800);
        ASSERT_EQ(BarVertices().size(), c.vertices) << c.mode;
        ASSERT_EQ(Bar()->getNumPrimitiveSets(), 2u) << c.mode;
        EXPECT_EQ(Bar()->getPrimitiveSet(0)->getMode(), static_cast<GLenum>(GL_QUADS));
        EXPECT_EQ(Bar()->getPrimitiveSet(0)->getNumIndices(), c.bandIndices) << c.mode;
        EXPECT_EQ(Bar()->getPrimitiveSet(1)->getMode(), static_cast<GLenum>(GL_LINES));
        EXPECT_EQ(Bar()->getPrimitiveSet(1)->getNumIndices(), 14u);
        const auto& colors = *static_cast<const osg::Vec4Array*>(Bar()->getColorArray());
        EXPECT_EQ(colors[0], osg::Vec4(1, 0, 0, 1)) << c.mode;
        // Taking off the tick vertices and halving for the two edges gives (24 - 14) / 2 = 5 or
        // (20 - 14) / 2 = 3. Colours run down one edge first, so index stops - 1 is the bottom
        // stop.
        const unsigned stops = (c.vertices - 14) / 2;
        EXPECT_EQ(colors[stops - 1], c.bottomColor) << c.mode;
        EXPECT_EQ(colors[c.vertices - 1], osg::Vec4(0, 0, 0, 1));
        // Six equal steps over 300 pixels put the ticks 50 apart, at the heights of the seven
        // labels in either mode.
        EXPECT_EQ(TickHeights(), (std::vector<float>{700, 650, 600, 550, 500, 450, 400})) << c.mode;
    }
}

TEST_F(HUDAnalysisTest, VisibilitySwitchesTheLegendNode)
{
    legend->setVisible(false);
    EXPECT_FALSE(legend->getLegendSwitch()->getValue(0));
    legend->setVisible(true);
    EXPECT_TRUE(legend->getLegendSwitch()->getValue(0));
}

TEST(HUDAnalysisWithoutLegend, ValueCallsOnlyLayTheCameraOut)
{
    // createLegend is left out on purpose, so there is no switch, text or bar, and the value calls
    // must cope with that.
    osg::ref_ptr<HUDAnalysis> legend = new HUDAnalysis;
    legend->setVisible(true);
    legend->setMeanStdDev(1.0f, 1.0f);
    legend->setElementRange(0, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(legend->getNumChildren(), 0u);
    // A new camera has no viewport, so finding one shows that the layout still reached the camera.
    EXPECT_NE(legend->getViewport(), nullptr);
}

TEST_F(HUDAnalysisTest, ResizeKeepsTheTextsAndRebuildsTheBarForTheWindow)
{
    osg::ref_ptr<HUDTest::SizedWindow> window = new HUDTest::SizedWindow(640, 480);
    osg::ref_ptr<SceneTest::CountingViewer> viewer = new SceneTest::CountingViewer;
    // The window must be attached to the main camera, since the callback is handed only the viewer
    // and has to find the size from there.
    viewer->getCamera()->setGraphicsContext(window.get());
    legend->setElementRange(2, 0.0f, 6.0f, 1.0f, 1.0f);

    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    // The event is given a type but no size, so the 640 by 480 expected below must come from the
    // window.
    event->setEventType(osgGA::GUIEventAdapter::RESIZE);
    // Drops requests made during set-up, so that the count below belongs to the callback alone.
    viewer->ResetRedraws();
    auto* callback = dynamic_cast<AnalysisWinReSizeCB*>(legend->getEventCallback());
    ASSERT_NE(callback, nullptr);
    // Returning false leaves the event unhandled, so other handlers can respond to the same
    // resize.
    EXPECT_FALSE(callback->handle(*event, *viewer, legend.get(), nullptr));

    EXPECT_EQ(legend->getWidth(), 640);
    EXPECT_EQ(legend->getHeight(), 480);
    EXPECT_EQ(Shown(0), "6.0000");
    // 20 vertices is the bar of mode 0, so the resize kept the mode as well as the texts.
    EXPECT_EQ(BarVertices().size(), 20u);
    // The same margins apply to the new size: 640 - 45 = 595 and 480 - 100 = 380.
    EXPECT_EQ(Text(0)->getPosition(), osg::Vec3(595, 380, 0));
    EXPECT_EQ(viewer->Redraws(), 1);
}

} // namespace
