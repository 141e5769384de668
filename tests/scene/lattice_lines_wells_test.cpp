// Fault, footwall, boundary and other lines, and the wells with their texts.

#include <osg/AutoTransform>
#include <osg/LineWidth>
#include <osg/PrimitiveSet>

#include "LatticeTestSupport.h"
#include "support/CaseNames.h"

using namespace LatticeTest;

namespace
{
// The first point is repeated at the end, so the square has five points. Whether a fault counts as
// closed comes from a separate flag, and one fill case passes this same square as open.
const TsPolyline kSquare{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const TsPolyline kOpen{{0, 0}, {5, 5}, {10, 0}};

// Returns 0 when the geometry, its state set or the width attribute is missing, so a test can also
// use it to show that no width was set.
float LineWidthOf(osg::Geometry* geometry)
{
    osg::StateSet* state = geometry ? geometry->getStateSet() : nullptr;
    auto* width = state ? dynamic_cast<osg::LineWidth*>(state->getAttribute(osg::StateAttribute::LINEWIDTH)) : nullptr;
    return width ? width->getWidth() : 0.0f;
}

// Returns null for a missing group, an index past the last child or a child that is not a geode.
// The index is checked before getChild is called with it.
osg::Geode* ChildGeode(COSGPeriodicLattice& display, unsigned layer, unsigned child)
{
    osg::Group* group = LayerGroup(display, layer);
    return group && child < group->getNumChildren() ? group->getChild(child)->asGeode() : nullptr;
}

// Whether a closed fault gets its fill: only a closed fault, and only with the fill switched on.
struct FillCase
{
    bool filled;
    bool closed;
    unsigned drawables;
};

class FaultFill : public ::testing::TestWithParam<FillCase>
{
};

TEST_P(FaultFill, LineAloneOrLineThenFill)
{
    const FillCase& c = GetParam();
    auto lattice = MakeLattice(2, 2);
    // The fill switch and the fault data both have to be set before BuildDisplay, which creates
    // the drawables from them.
    lattice->SetShowFilledFault(c.filled);
    lattice->Data().SetFaults({kSquare}, {c.closed});
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    osg::Geode* geode = ChildGeode(*display, COSGPeriodicLattice::FAULT_LAYER, 0);
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), c.drawables);
    osg::Geometry* line = geode->getDrawable(0)->asGeometry();
    ASSERT_EQ(Vertices(line)->size(), kSquare.size());
    // The line lies at 0.01 and its fill at 0.009, so the outline stays above the filled area
    // instead of competing with it for the same depth.
    EXPECT_FLOAT_EQ(Vertices(line)->front().z(), 0.01f);
    EXPECT_EQ(line->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_STRIP));
    ExpectColor((*Colors(line))[0], osg::Vec4f(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(LineWidthOf(line), 2.0f);
    EXPECT_EQ(line->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::OFF);
    // The cases with the line alone end here, because there is no second drawable to fetch.
    if (c.drawables < 2)
        return;

    osg::Geometry* fill = geode->getDrawable(1)->asGeometry();
    ASSERT_NE(fill, nullptr);
    // The components are kept above 1 as given; nothing clamps them when they are stored in the
    // colour array.
    ExpectColor((*Colors(fill))[0], osg::Vec4f(1.2f, 1.2f, 1.2f, 1.2f));
    EXPECT_FLOAT_EQ(Vertices(fill)->front().z(), 0.009f);
    // The zero means that the fill has no line width attribute; the width of 2 belongs to the
    // outline alone.
    EXPECT_EQ(LineWidthOf(fill), 0.0f);
    // The tessellator leaves triangles, not the polygon.
    ASSERT_GT(fill->getNumPrimitiveSets(), 0u);
    // The loop would pass on a fill without primitive sets, so it relies on the assertion before
    // it.
    for (unsigned i = 0; i < fill->getNumPrimitiveSets(); ++i)
        EXPECT_NE(fill->getPrimitiveSet(i)->getMode(), GLenum(GL_POLYGON));
}

INSTANTIATE_TEST_SUITE_P(Flags, FaultFill,
                         ::testing::Values(FillCase{true, true, 2}, FillCase{false, true, 1},
                                           FillCase{true, false, 1}),
                         [](const ::testing::TestParamInfo<FillCase>& info) {
                             // Builds names such as FilledClosed and FilledOpen. They must differ
                             // for every case, or the test framework rejects the instantiation.
                             return std::string(info.param.filled ? "Filled" : "Unfilled") +
                                    (info.param.closed ? "Closed" : "Open");
                         });

TEST(FaultLayer, FaultGeodesComeBeforeFootwalls)
{
    auto lattice = MakeLattice(2, 2);
    lattice->SetShowFilledFault(true);
    lattice->Data().SetFaults({kSquare, kOpen}, {true, false});
    lattice->Data().SetFaultFootwalls({kOpen, kOpen, kSquare});
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    // Two faults and three footwalls share one group, 2 + 3 = 5 children. Footwall i is therefore
    // child 2 + i, and child 4 is the third footwall, the square.
    ASSERT_EQ(LayerGroup(*display, COSGPeriodicLattice::FAULT_LAYER)->getNumChildren(), 5u);
    EXPECT_EQ(ChildGeode(*display, COSGPeriodicLattice::FAULT_LAYER, 0)->getNumDrawables(), 2u);
    // The open fault keeps its single line although the fill is switched on.
    EXPECT_EQ(ChildGeode(*display, COSGPeriodicLattice::FAULT_LAYER, 1)->getNumDrawables(), 1u);
    osg::Geometry* footwall = FirstGeometry(ChildGeode(*display, COSGPeriodicLattice::FAULT_LAYER, 4));
    ASSERT_NE(footwall, nullptr);
    EXPECT_EQ(Vertices(footwall)->size(), kSquare.size());
    // Footwalls lie at 0.011, just above the fault lines at 0.01, so they stay visible where the
    // two coincide.
    EXPECT_FLOAT_EQ(Vertices(footwall)->front().z(), 0.011f);
    ExpectColor((*Colors(footwall))[0], osg::Vec4f(0, 0, 1, 1));
    EXPECT_FLOAT_EQ(LineWidthOf(footwall), 2.0f);
}

TEST(LineLayers, BoundaryAndOtherLinesOneGeodePerPolyline)
{
    auto lattice = MakeLattice(2, 2);
    lattice->Data().SetBoundary({kSquare});
    lattice->Data().SetOtherLines({kOpen, kSquare});
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    // Each kind of line has its own group, so the boundary square is not counted among the other
    // lines even though both use the same points.
    ASSERT_EQ(LayerGroup(*display, COSGPeriodicLattice::BOUNDARY_LAYER)->getNumChildren(), 1u);
    ASSERT_EQ(LayerGroup(*display, COSGPeriodicLattice::OTHER_LINE_LAYER)->getNumChildren(), 2u);
    osg::Geometry* boundary = FirstGeometry(ChildGeode(*display, COSGPeriodicLattice::BOUNDARY_LAYER, 0));
    osg::Geometry* other = FirstGeometry(ChildGeode(*display, COSGPeriodicLattice::OTHER_LINE_LAYER, 0));
    ExpectColor((*Colors(boundary))[0], osg::Vec4f(1, 0, 0, 1));
    ExpectColor((*Colors(other))[0], osg::Vec4f(0, 0, 0.2f, 1));
    EXPECT_EQ(Vertices(other)->size(), kOpen.size());
    EXPECT_FLOAT_EQ(Vertices(other)->back().z(), 0.01f);
    EXPECT_FLOAT_EQ(LineWidthOf(other), 2.0f);
}

TEST(LineLayers, NoDataGivesEmptyGroups)
{
    auto lattice = MakeLattice(2, 2);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    // Each group must exist even when it is empty, because the child count is read through the
    // returned pointer.
    for (unsigned layer : {COSGPeriodicLattice::FAULT_LAYER, COSGPeriodicLattice::WELL_LAYER,
                           COSGPeriodicLattice::BOUNDARY_LAYER, COSGPeriodicLattice::OTHER_LINE_LAYER})
        EXPECT_EQ(LayerGroup(*display, layer)->getNumChildren(), 0u) << "layer " << layer;
}

// Well texts: precision is the decimal count, scientific only above 1e8 in magnitude.
struct WellTextCase
{
    float z, dz;
    int decimals;
    const char* name;
    const char* text;
};

class WellTexts : public ::testing::TestWithParam<WellTextCase>
{
};

// The expected text is a space, the value, the delta in brackets, a line break, another space and
// the name. The case with a non-ASCII name checks that its UTF-8 bytes come back unchanged from
// the displayed text.
TEST_P(WellTexts, ValueDeltaAndNameOnTwoLines)
{
    const WellTextCase& c = GetParam();
    auto lattice = MakeLattice(2, 2);
    lattice->Data().SetControlPoints({ControlPoint2d(Point2D(3, 4), c.z, c.dz, c.name)});
    lattice->Data().SetDecimalNumber(c.decimals);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    EXPECT_EQ(TextOf(WellText(*display, 0)), c.text);
}

// The value 1234.5 with two decimals gives 1234.50. At exactly 1e8 the limit is not yet exceeded,
// so all digits are written, while 1.5e8 and -2e8 turn scientific. The delta 0.5 next to 1.5e+08
// remains in plain notation.
INSTANTIATE_TEST_SUITE_P(Values, WellTexts,
                         ::testing::Values(WellTextCase{1234.5f, -2.25f, 2, "W1", " 1234.50(-2.25)\n W1"},
                                           WellTextCase{1.5e8f, 0.5f, 1, "W2", " 1.5e+08(0.5)\n W2"},
                                           WellTextCase{1e8f, 0.0f, 1, "W3", " 100000000.0(0.0)\n W3"},
                                           WellTextCase{-2e8f, 3.0f, 0, "W4", " -2e+08(3)\n W4"},
                                           WellTextCase{7.0f, 1.0f, 0, "Brunnen-\xC3\x84", " 7(1)\n Brunnen-\xC3\x84"}),
                         [](const ::testing::TestParamInfo<WellTextCase>& info) {
                             // The value goes through NumberName because test names cannot contain
                             // the point or minus sign that a number may have.
                             return "Value" + GrafelTest::NumberName(info.param.z) + "Decimals" +
                                    std::to_string(info.param.decimals);
                         });

TEST(WellLayer, CrossAndTextAtTheWell)
{
    auto lattice = MakeLattice(2, 2);
    // The three coordinates serve as red, green and blue. The checks below expect them on both the
    // cross and the text, with an alpha of 1.
    lattice->SetWellColor(Point3D(0.25, 0.5, 0.75));
    lattice->SetWellTxtSize(14.0f);
    lattice->Data().SetControlPoints({ControlPoint2d(Point2D(3, 4), 1.0f, 0.0f, "A"),
                                      ControlPoint2d(Point2D(8, 9), 2.0f, 0.0f, "B")});
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    ASSERT_EQ(LayerGroup(*display, COSGPeriodicLattice::WELL_LAYER)->getNumChildren(), 2u);
    // Looks at the second well, so a position or text taken from the first one would be noticed.
    osg::Group* well = WellGroup(*display, 1);
    ASSERT_EQ(well->getNumChildren(), 2u);
    auto* place = dynamic_cast<osg::AutoTransform*>(well->getChild(0));
    ASSERT_NE(place, nullptr);
    // With scaling to the screen the cross keeps its size in pixels at any zoom. Without automatic
    // rotation it turns with the scene instead of facing the viewer.
    EXPECT_TRUE(place->getAutoScaleToScreen());
    EXPECT_EQ(place->getAutoRotateMode(), osg::AutoTransform::NO_ROTATION);
    ExpectVec(place->getPosition(), 8.0f, 9.0f, 0.1f);
    osg::Geometry* cross = FirstGeometry(place->getChild(0));
    ASSERT_NE(cross, nullptr);
    ASSERT_EQ(Vertices(cross)->size(), 4u);
    // The vertices are relative to the transform, which supplies the position of the well. The
    // left arm is 5 units long, and four vertices drawn as GL_LINES make two strokes.
    ExpectVec((*Vertices(cross))[1], -5.0f, 0.0f, 0.1f);
    EXPECT_EQ(cross->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    ExpectColor((*Colors(cross))[0], osg::Vec4f(0.25f, 0.5f, 0.75f, 1));

    osgText::Text* text = WellText(*display, 1);
    ASSERT_NE(text, nullptr);
    // The text is not below the transform, so it carries the position of the well itself.
    ExpectVec(text->getPosition(), 8.0f, 9.0f, 0.1f);
    EXPECT_FLOAT_EQ(text->getCharacterHeight(), 14.0f);
    EXPECT_EQ(text->getAlignment(), osgText::TextBase::LEFT_BOTTOM);
    EXPECT_EQ(text->getAxisAlignment(), osgText::TextBase::SCREEN);
    ExpectColor(text->getColor(), osg::Vec4f(0.25f, 0.5f, 0.75f, 1));
}

TEST(WellLayer, BuildClearsTheDirtyMarks)
{
    auto lattice = MakeLattice(2, 2);
    lattice->Data().SetControlPoints({ControlPoint2d(Point2D(3, 4), 1.0f, 0.0f, "A")});
    // Confirms that a new control point starts out dirty; otherwise the check after the build
    // would prove nothing.
    ASSERT_TRUE(lattice->GetData()->GetControlPointData()[0].IsDirty());
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);
    // Building the display writes to the lattice's own data, so it is not a read-only step: the
    // mark is gone when the same control point is read again.
    EXPECT_FALSE(lattice->GetData()->GetControlPointData()[0].IsDirty());
}

TEST(StringToWString, ConvertsMultibyteText)
{
    EXPECT_EQ(StringToWString(""), std::wstring());
    EXPECT_EQ(StringToWString("W1"), std::wstring(L"W1"));
    // The first two bytes are one character in UTF-8, so three bytes become two wide characters.
    // The escape ends before the g because that is not a hexadecimal digit.
    EXPECT_EQ(StringToWString("\xC3\x84g"), std::wstring(L"\u00C4g"));
}
} // namespace
