// Isopleth layers: line segments per layer, value labels, their texts and where they sit.

#include <osg/PrimitiveSet>

#include <locale>

#include "scene/IsoplethLabelPlacement.h"
#include "LatticeTestSupport.h"
#include "support/CaseNames.h"

using namespace LatticeTest;

namespace
{
typedef std::vector<Point2D> Line;

// Where a label lands and which way it reads.
struct PlacementCase
{
    // Becomes part of the test's name, so it must be unique among the cases and consist of
    // letters, digits and underscores.
    const char* name;
    Line polyline;
    osg::Vec3f anchor;
    osg::Vec3f direction;
};

// Covers the two placement rules. A closed line, whose last point repeats the first, is labelled
// at its highest point and reads along x. An open line is labelled halfway along a middle segment,
// in the direction of that segment as a unit vector.
class LabelPlacement : public ::testing::TestWithParam<PlacementCase>
{
};

TEST_P(LabelPlacement, AnchorAndDirection)
{
    const PlacementCase& c = GetParam();
    osg::Vec3f anchor, direction;
    ASSERT_TRUE(IsoplethLabelPlacement::PlaceLabel(c.polyline, anchor, direction));
    // The z of the expected vectors is not read: both results must lie in the plane z = 0.
    ExpectVec(anchor, c.anchor.x(), c.anchor.y(), 0.0f);
    ExpectVec(direction, c.direction.x(), c.direction.y(), 0.0f);
}

// In the open cases with three or more points the segment starts at the index of half the point
// count. Three points give index 1, so the diagonal uses (3, 4) to (6, 8), with the middle (4.5,
// 6) and the direction (3, 4) / 5 = (0.6, 0.8). Four points give index 2, the last segment. Two
// points have only one segment to choose.
INSTANTIATE_TEST_SUITE_P(
    Polylines, LabelPlacement,
    ::testing::Values(
        // Of the two highest points the earlier wins.
        PlacementCase{"closed_square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {10, 10, 0}, {1, 0, 0}},
        // A vertical segment reads downward.
        PlacementCase{"open_vertical", {{0, 0}, {0, 10}, {0, 20}}, {0, 15, 0}, {0, -1, 0}},
        PlacementCase{"open_two_points", {{10, 0}, {0, 0}}, {5, 0, 0}, {1, 0, 0}},
        // A leftward middle segment is turned round so that the label never reads backwards.
        PlacementCase{"open_leftward", {{30, 0}, {20, 0}, {10, 0}, {0, 0}}, {5, 0, 0}, {1, 0, 0}},
        PlacementCase{"open_diagonal", {{0, 0}, {3, 4}, {6, 8}}, {4.5f, 6, 0}, {0.6f, 0.8f, 0}},
        PlacementCase{"single_point", {{4, 5}}, {4, 5, 0}, {1, 0, 0}},
        // A middle segment of no length has no direction of its own.
        PlacementCase{"open_zero_middle", {{0, 0}, {1, 1}, {5, 5}, {5, 5}}, {5, 5, 0}, {1, 0, 0}}),
    GrafelTest::NameField());

TEST(LabelPlacement, EmptyPolylineHasNoLabel)
{
    osg::Vec3f anchor, direction;
    // False tells the caller that there is no place for a label, so the two outputs are not
    // examined.
    EXPECT_FALSE(IsoplethLabelPlacement::PlaceLabel(Line(), anchor, direction));
}

// A numpunct that writes ',' as the decimal point, as a German host locale would.
class CommaDecimal : public std::numpunct<char>
{
protected:
    char do_decimal_point() const override { return ','; }
};

// The global locale belongs to the whole process. TearDown also runs after a failed assertion, so
// a changed locale does not leak into later tests.
class IsoplethLabel : public ::testing::Test
{
protected:
    void TearDown() override { std::locale::global(_saved); }
    // A default-constructed locale is a copy of the current global one, taken here before the test
    // body can replace it.
    std::locale _saved = std::locale();
};

TEST_F(IsoplethLabel, TextIsTheValueWithOneDecimalOverASpace)
{
    osg::ref_ptr<osgText::Text> label =
        COSGPeriodicLattice::CreateIsoplethLabel(osg::Vec3f(1, 2, 0), osg::Vec3f(1, 0, 0), 1250.0f);
    EXPECT_EQ(TextOf(label.get()), "1250.0\n ");
    ExpectVec(label->getPosition(), 1.0f, 2.0f, 0.0f);
    EXPECT_EQ(label->getCharacterSizeMode(), osgText::TextBase::SCREEN_COORDS);
    EXPECT_FLOAT_EQ(label->getCharacterHeight(), 10.0f);
    EXPECT_EQ(label->getAlignment(), osgText::TextBase::CENTER_CENTER);
    EXPECT_EQ(label->getAxisAlignment(), osgText::TextBase::USER_DEFINED_ROTATION);
    EXPECT_EQ(label->getDrawMode(), unsigned(osgText::TextBase::TEXT));
    ExpectColor(label->getColor(), osg::Vec4f(0, 0, 0, 1));
}

TEST_F(IsoplethLabel, DecimalPointIgnoresTheHostLocale)
{
    // The locale takes ownership of the facet, so nothing deletes it here. It must be installed
    // before the label is created, because the number is formatted at that moment.
    std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    osg::ref_ptr<osgText::Text> label =
        COSGPeriodicLattice::CreateIsoplethLabel(osg::Vec3f(), osg::Vec3f(1, 0, 0), -7.25f);
    // The value -7.25 is exact in binary, so rounding to one decimal is a tie and goes to the even
    // digit, giving -7.2.
    EXPECT_EQ(TextOf(label.get()), "-7.2\n ");
}

TEST_F(IsoplethLabel, RotationTurnsXOntoTheDirection)
{
    osg::ref_ptr<osgText::Text> label =
        COSGPeriodicLattice::CreateIsoplethLabel(osg::Vec3f(), osg::Vec3f(0, -1, 0), 1.0f);
    // Applying the rotation to the x axis, along which text runs, checks its effect instead of its
    // quaternion components. Here it is a quarter turn clockwise.
    const osg::Vec3f turned = label->getRotation() * osg::Vec3f(1, 0, 0);
    ExpectVec(turned, 0.0f, -1.0f, 0.0f);
}

// The isopleth layer built from hand-made layers.
class IsoplethLayer : public ::testing::Test
{
protected:
    // Starts with a lattice that has no isopleth layers. A test adds its layers first and then
    // calls Build, which makes the display from the data present at that time.
    void SetUp() override { _lattice = MakeLattice(2, 2); }

    osg::ref_ptr<COSGPeriodicLattice> Build() { return BuildDisplay(*_lattice); }

    std::unique_ptr<VLPeriodicLattice> _lattice;
};

TEST_F(IsoplethLayer, MarkedClosedSquareHasOneLabelOnItsTopLeftCorner)
{
    _lattice->Data().SetLayer(0, 7.5, true, {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}});
    osg::ref_ptr<COSGPeriodicLattice> display = Build();
    osg::Geode* labels = LabelGeode(*display, 0);
    ASSERT_NE(labels, nullptr);
    ASSERT_EQ(labels->getNumDrawables(), 1u);
    osgText::Text* label = Label(*display, 0, 0);
    EXPECT_EQ(TextOf(label), "7.5\n ");
    // The same corner that PlaceLabel chooses for this square when called directly.
    ExpectVec(label->getPosition(), 10.0f, 10.0f, 0.0f);
}

TEST_F(IsoplethLayer, SegmentsPerEdgeAndNoLabelsWhenUnmarked)
{
    _lattice->Data().SetLayer(0, 3.0, false, {{{0, 0}, {1, 0}, {2, 0}}, {{0, 1}, {1, 1}, {2, 1}, {3, 1}}});
    osg::ref_ptr<COSGPeriodicLattice> display = Build();
    osg::Group* group = IsoplethGroup(*display, 0);
    ASSERT_NE(group, nullptr);
    // Child 0 holds the lines and child 1 the labels. The label geode exists even for an unmarked
    // layer and is then empty.
    ASSERT_EQ(group->getNumChildren(), 2u);
    osg::Geometry* lines = FirstGeometry(group->getChild(0));
    ASSERT_NE(lines, nullptr);
    osg::Vec3Array* vertices = Vertices(lines);
    // Each segment stores both of its ends: three points make 2 segments and four points make 3,
    // so 5 * 2 = 10 vertices. Inner points appear twice, which is why entries 1 and 2 are equal,
    // and no segment joins the two polylines.
    ASSERT_EQ(vertices->size(), 10u);
    ExpectVec((*vertices)[0], 0, 0, 0);
    ExpectVec((*vertices)[1], 1, 0, 0);
    ExpectVec((*vertices)[2], 1, 0, 0);
    ExpectVec((*vertices)[9], 3, 1, 0);
    auto* draw = dynamic_cast<osg::DrawArrays*>(lines->getPrimitiveSet(0));
    ASSERT_NE(draw, nullptr);
    EXPECT_EQ(draw->getMode(), GLenum(GL_LINES));
    EXPECT_EQ(draw->getCount(), 10);
    ExpectColor((*Colors(lines))[0], osg::Vec4f(0, 0, 0, 1));
    EXPECT_TRUE(lines->getUseVertexBufferObjects());
    EXPECT_EQ(lines->getDataVariance(), osg::Object::DYNAMIC);
    EXPECT_EQ(LabelGeode(*display, 0)->getNumDrawables(), 0u);
}

TEST_F(IsoplethLayer, OnePointPolylineGetsALabelButNoVertices)
{
    // One point makes no segment but can still carry a label, while the empty polyline gives
    // neither. That leaves a single label for two polylines.
    _lattice->Data().SetLayer(0, 2.0, true, {{{4, 5}}, {}});
    osg::ref_ptr<COSGPeriodicLattice> display = Build();
    EXPECT_EQ(Vertices(FirstGeometry(IsoplethGroup(*display, 0)->getChild(0)))->size(), 0u);
    ASSERT_EQ(LabelGeode(*display, 0)->getNumDrawables(), 1u);
    ExpectVec(Label(*display, 0, 0)->getPosition(), 4, 5, 0);
}

TEST_F(IsoplethLayer, OneGroupPerListedLayerInOrder)
{
    _lattice->Data().SetLayer(0, 1.0, false, {{{0, 0}, {1, 1}}});
    _lattice->Data().SetLayer(1, 2.0, true, {{{0, 0}, {1, 1}}, {{2, 2}, {3, 3}}});
    // A layer without polylines still gets its group, so group indices keep matching layer
    // indices.
    _lattice->Data().SetLayer(2, 3.0, false, {});
    osg::ref_ptr<COSGPeriodicLattice> display = Build();
    osg::Group* isopleths = LayerGroup(*display, COSGPeriodicLattice::ISOPLETH_LAYER);
    ASSERT_EQ(isopleths->getNumChildren(), 3u);
    EXPECT_EQ(LabelGeode(*display, 1)->getNumDrawables(), 2u);
    EXPECT_EQ(TextOf(Label(*display, 1, 1)), "2.0\n ");
    EXPECT_EQ(Vertices(FirstGeometry(IsoplethGroup(*display, 2)->getChild(0)))->size(), 0u);
}

TEST_F(IsoplethLayer, NoLayersGiveAnEmptySwitch)
{
    osg::ref_ptr<COSGPeriodicLattice> display = Build();
    // The isopleth node itself must exist without any layers, since its child count is read
    // through the returned pointer.
    EXPECT_EQ(LayerGroup(*display, COSGPeriodicLattice::ISOPLETH_LAYER)->getNumChildren(), 0u);
}

TEST(IsoplethByPolyline, OneStripPerPolylineThenItsLabel)
{
    osg::ref_ptr<COSGPeriodicLattice> display = new COSGPeriodicLattice;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    display->CreateIsoplethByPolyline(geode.get(), 4.0f, true, {{{0, 0}, {0, 10}, {0, 20}}, {{1, 1}}, {{5, 0}, {0, 0}}});
    // Four drawables are two each, strip then label, for the polylines with at least two points.
    // The single point adds nothing here, unlike in the layer build, where it gets a label.
    ASSERT_EQ(geode->getNumDrawables(), 4u);
    osg::Geometry* strip = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(Vertices(strip)->size(), 3u);
    EXPECT_EQ(strip->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_STRIP));
    auto* label = dynamic_cast<osgText::Text*>(geode->getDrawable(1));
    ASSERT_NE(label, nullptr);
    // Three points select the segment from (0, 10) to (0, 20), whose middle is (0, 15).
    ExpectVec(label->getPosition(), 0, 15, 0);
    EXPECT_EQ(TextOf(label), "4.0\n ");
}
} // namespace
