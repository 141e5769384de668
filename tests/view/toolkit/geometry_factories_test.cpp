/*
 * Calls the functions that build small OSG nodes and geometries with known input and reads back
 * the vertices, primitive sets, colours, normals and render state. No viewer is opened, so the
 * tests compare scene graph data and not drawn pixels. The helpers at the top unwrap a geode to
 * its geometry and then to its arrays or state attributes, and the tests build on them. Each test
 * holds its results in ref_ptr, because the raw pointers that the helpers return are borrowed and
 * last only as long as the owning node. The tests share nothing but constants and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightModel>
#include <osg/LineStipple>
#include <osg/LineWidth>
#include <osg/Point>
#include <osg/PolygonMode>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgText/Text>

#include "support/CaseNames.h"
#include "view/toolkit/GeometryFactories.h"

namespace
{

using namespace Grafel;

// Differs from the white that the polyline and line strip factories choose themselves, so finding
// it in a result shows that the colour argument was used.
const osg::Vec4f kRed(1, 0, 0, 1);

// The cast is unchecked, so the geometry must have a vertex array of type Vec3Array. The reference
// points into the geometry and must not outlive it.
const osg::Vec3Array& Vertices(const osg::Geometry* geometry)
{
    return *static_cast<const osg::Vec3Array*>(geometry->getVertexArray());
}

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void. After a wrong
// count it therefore carries on and returns drawable 0, so the geode needs at least one drawable.
// The geode keeps ownership of the result.
osg::Geometry* OnlyGeometry(osg::Geode* geode)
{
    EXPECT_EQ(geode->getNumDrawables(), 1u);
    return geode->getDrawable(0)->asGeometry();
}

// The single draw-arrays set: its mode, first and count.
void ExpectDrawArrays(const osg::Geometry* geometry, GLenum mode, unsigned int count)
{
    // A failed ASSERT leaves this helper only; the calling test goes on with its next line. The
    // same holds for the other Expect helpers.
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    const osg::DrawArrays* arrays = dynamic_cast<const osg::DrawArrays*>(geometry->getPrimitiveSet(0));
    ASSERT_NE(arrays, nullptr);
    EXPECT_EQ(arrays->getMode(), mode);
    EXPECT_EQ(arrays->getFirst(), 0);
    EXPECT_EQ(static_cast<unsigned int>(arrays->getCount()), count);
}

// BIND_OVERALL applies one entry to the whole geometry, so the array must hold exactly one colour,
// whatever the number of vertices.
void ExpectOverallColour(const osg::Geometry* geometry, const osg::Vec4f& colour)
{
    const osg::Vec4Array* colours = dynamic_cast<const osg::Vec4Array*>(geometry->getColorArray());
    ASSERT_NE(colours, nullptr);
    ASSERT_EQ(colours->size(), 1u);
    EXPECT_EQ((*colours)[0], colour);
    EXPECT_EQ(colours->getBinding(), osg::Array::BIND_OVERALL);
}

// The normal counterpart of ExpectOverallColour. Values are compared exactly, which suits the
// axis-aligned unit normals that the tests pass in.
void ExpectOverallNormal(const osg::Geometry* geometry, const osg::Vec3f& normal)
{
    const osg::Vec3Array* normals = dynamic_cast<const osg::Vec3Array*>(geometry->getNormalArray());
    ASSERT_NE(normals, nullptr);
    ASSERT_EQ(normals->size(), 1u);
    EXPECT_EQ((*normals)[0], normal);
    EXPECT_EQ(normals->getBinding(), osg::Array::BIND_OVERALL);
}

// Looks only at the object's own state set, not at what it would inherit from a parent. Without a
// state set, or for an object that is not a node, the answer is false. A mode that was never set
// reads as INHERIT, which is not OFF either, and OFF combined with a flag such as OVERRIDE does
// not count.
bool LightingIsOff(const osg::Object* object)
{
    const osg::StateSet* state = dynamic_cast<const osg::Node*>(object)
                                     ? static_cast<const osg::Node*>(object)->getStateSet()
                                     : nullptr;
    return state && state->getMode(GL_LIGHTING) == osg::StateAttribute::OFF;
}

// Gives null when the node has no state set, when the attribute is not set, or when it is of
// another class. The type argument has to be the one that belongs to Attribute, otherwise the cast
// yields null.
template <class Attribute>
const Attribute* AttributeOf(const osg::Node* node, osg::StateAttribute::Type type)
{
    const osg::StateSet* state = node->getStateSet();
    return state ? dynamic_cast<const Attribute*>(state->getAttribute(type)) : nullptr;
}

// Answers -1 when the node sets no width itself. No real width is negative, so the tests can use
// -1 to expect that the width is absent.
float LineWidthOf(const osg::Node* node)
{
    const osg::LineWidth* width = AttributeOf<osg::LineWidth>(node, osg::StateAttribute::LINEWIDTH);
    return width ? width->getWidth() : -1.0f;
}

// ---- Used factories ------------------------------------------------------------------------------

TEST(RectangleGeode, KeepsTheCornerOrderWhateverTheSigns)
{
    // The two corners are given in rising order, in falling order, and with a first corner that is
    // left of and above the second.
    struct Case
    {
        float x0, y0, x1, y1;
    } cases[] = {{0, 0, 4, 3}, {4, 3, 0, 0}, {-1, 5, 2, -5}};
    for (const Case& c : cases)
    {
        osg::ref_ptr<osg::Geode> geode = CreateRectangleGeode(c.x0, c.y0, c.x1, c.y1, 0.5f, kRed, 3.0f);
        const osg::Geometry* geometry = OnlyGeometry(geode.get());
        const osg::Vec3Array& v = Vertices(geometry);
        ASSERT_EQ(v.size(), 4u);
        // The corners are used as given and not sorted into minimum and maximum. For {4, 3, 0, 0}
        // the loop runs (4, 3), (4, 0), (0, 0), (0, 3): it starts at the first corner and changes
        // y before x.
        EXPECT_EQ(v[0], osg::Vec3f(c.x0, c.y0, 0.5f));
        EXPECT_EQ(v[1], osg::Vec3f(c.x0, c.y1, 0.5f));
        EXPECT_EQ(v[2], osg::Vec3f(c.x1, c.y1, 0.5f));
        EXPECT_EQ(v[3], osg::Vec3f(c.x1, c.y0, 0.5f));
    }
}

TEST(RectangleGeode, IsAnUnlitLineLoopOfTheGivenWidth)
{
    osg::ref_ptr<osg::Geode> geode = CreateRectangleGeode(0, 0, 1, 1, 0, kRed, 2.5f);
    const osg::Geometry* geometry = OnlyGeometry(geode.get());
    // A line loop joins the last vertex to the first, so four vertices are enough for four sides.
    ExpectDrawArrays(geometry, GL_LINE_LOOP, 4);
    ExpectOverallColour(geometry, kRed);
    // This factory's normal points along -z, whereas the polyline, the line strip and the line
    // with a normal use +z.
    ExpectOverallNormal(geometry, osg::Vec3f(0, 0, -1));
    EXPECT_EQ(geometry->getDataVariance(), osg::Object::STATIC);
    EXPECT_FALSE(geometry->getUseDisplayList());
    EXPECT_TRUE(geometry->getUseVertexBufferObjects());
    EXPECT_TRUE(LightingIsOff(geometry));
    EXPECT_FLOAT_EQ(LineWidthOf(geometry), 2.5f);
    const osg::PolygonMode* mode = AttributeOf<osg::PolygonMode>(geometry, osg::StateAttribute::POLYGONMODE);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
    // The whole render state sits on the geometry, so it stays with the geometry and the geode
    // adds nothing.
    EXPECT_EQ(geode->getStateSet(), nullptr);
}

TEST(PointFactories, BuildOneUnlitPointOfTheGivenSize)
{
    osg::ref_ptr<osg::Geode> geode = CreatePointGeode(osg::Vec3f(1, 2, 3), kRed, 7.0f);
    osg::ref_ptr<osg::Geometry> bare = CreatePointGeometry(osg::Vec3f(1, 2, 3), kRed, 7.0f);
    // The geode variant and the bare geometry go through the same checks, so the two factories
    // have to agree in vertices, colour and state.
    for (const osg::Geometry* geometry : {static_cast<const osg::Geometry*>(OnlyGeometry(geode.get())),
                                          static_cast<const osg::Geometry*>(bare.get())})
    {
        ASSERT_EQ(Vertices(geometry).size(), 1u);
        EXPECT_EQ(Vertices(geometry)[0], osg::Vec3f(1, 2, 3));
        ExpectDrawArrays(geometry, GL_POINTS, 1);
        ExpectOverallColour(geometry, kRed);
        EXPECT_TRUE(LightingIsOff(geometry));
        const osg::Point* point = AttributeOf<osg::Point>(geometry, osg::StateAttribute::POINT);
        ASSERT_NE(point, nullptr);
        EXPECT_FLOAT_EQ(point->getSize(), 7.0f);
    }
}

TEST(SphereGeode, IsFilledAndLeavesLightingToTheParent)
{
    osg::ref_ptr<osg::Geode> geode = CreateSphereGeode(osg::Vec3f(1, 0, 0), 2.0f);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    const osg::ShapeDrawable* shape = dynamic_cast<const osg::ShapeDrawable*>(geode->getDrawable(0));
    ASSERT_NE(shape, nullptr);
    const osg::Sphere* sphere = dynamic_cast<const osg::Sphere*>(shape->getShape());
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(sphere->getCenter(), osg::Vec3f(1, 0, 0));
    EXPECT_FLOAT_EQ(sphere->getRadius(), 2.0f);
    // Without hints of its own the shape is drawn at OSG's default level of detail.
    EXPECT_EQ(shape->getTessellationHints(), nullptr);

    ASSERT_NE(geode->getStateSet(), nullptr);
    // INHERIT means that the geode imposes no lighting value. getMode gives the same answer for a
    // mode that is not in the set. The state set has to exist all the same, because it carries the
    // polygon mode checked next.
    EXPECT_EQ(geode->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::INHERIT);
    const osg::PolygonMode* mode = AttributeOf<osg::PolygonMode>(geode.get(), osg::StateAttribute::POLYGONMODE);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::FILL);
}

TEST(LineFactories, SegmentsHoldTheirEndsInOrder)
{
    const osg::Vec3f p0(0, 1, 2), p1(3, 4, 5);
    osg::ref_ptr<osg::Geometry> line = CreateLineGeometry(p0, p1, kRed, 4.0f);
    osg::ref_ptr<osg::Geode> withNormal = CreateLineGeodeWithNormal(p0, p1, kRed);
    osg::ref_ptr<osg::Geometry> stippled = CreateStippledLineGeometry(p0, p1, kRed, "Dotted");
    // The three factories share the vertex order, the primitive, the colour and the unlit state.
    // What sets each apart (width, normal, name and stipple) is checked after the loop.
    for (const osg::Geometry* geometry : {static_cast<const osg::Geometry*>(line.get()),
                                          static_cast<const osg::Geometry*>(OnlyGeometry(withNormal.get())),
                                          static_cast<const osg::Geometry*>(stippled.get())})
    {
        ASSERT_EQ(Vertices(geometry).size(), 2u);
        EXPECT_EQ(Vertices(geometry)[0], p0);
        EXPECT_EQ(Vertices(geometry)[1], p1);
        ExpectDrawArrays(geometry, GL_LINES, 2);
        ExpectOverallColour(geometry, kRed);
        EXPECT_TRUE(LightingIsOff(geometry));
    }
    EXPECT_FLOAT_EQ(LineWidthOf(line.get()), 4.0f);
    ExpectOverallNormal(OnlyGeometry(withNormal.get()), osg::Vec3f(0, 0, 1));

    EXPECT_EQ(stippled->getName(), "Dotted");
    const osg::LineStipple* stipple = AttributeOf<osg::LineStipple>(stippled.get(), osg::StateAttribute::LINESTIPPLE);
    ASSERT_NE(stipple, nullptr);
    EXPECT_EQ(stipple->getFactor(), 1);
    // In binary the pattern is 1010101010101010, and factor 1 uses each bit for one pixel, so
    // every other pixel along the line is drawn.
    EXPECT_EQ(stipple->getPattern(), 0xAAAA);
}

TEST(ColorCircle, HasOneVertexPerSegmentWithFlatNormals)
{
    // The cases cover a fine circle above z = 0, a coarse one below it, and a single segment, for
    // which only the starting vertex exists.
    struct Case
    {
        float radius;
        unsigned int segments;
        float z;
    } cases[] = {{2.0f, 150, 3.0f}, {1.0f, 4, -1.0f}, {0.5f, 1, 0.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.segments);
        osg::ref_ptr<osg::Geometry> circle = CreateColorCircleGeometry(c.radius, c.segments, c.z, kRed);
        const osg::Vec3Array& v = Vertices(circle.get());
        // The start is not repeated at the end, since the line loop closes the circle. The vertex
        // count therefore equals the segment count, not one more.
        ASSERT_EQ(v.size(), c.segments);
        EXPECT_EQ(v[0], osg::Vec3f(c.radius, 0, c.z));
        const osg::Vec3Array* normals = static_cast<const osg::Vec3Array*>(circle->getNormalArray());
        ASSERT_EQ(normals->size(), c.segments);
        EXPECT_EQ(normals->getBinding(), osg::Array::BIND_PER_VERTEX);
        for (unsigned int i = 0; i < c.segments; ++i)
        {
            // The normals lie in the plane of the circle, so their z is exactly zero at whatever
            // height the circle is drawn.
            EXPECT_EQ((*normals)[i].z(), 0.0f);
            // The length is measured from the origin, so it includes the height as well as the
            // radius. For radius 2 and z 3 each vertex must give 4 + 9 = 13, within the rounding
            // of the sine and cosine.
            EXPECT_NEAR(v[i].length2(), c.radius * c.radius + c.z * c.z, 1e-4);
        }
        ExpectDrawArrays(circle.get(), GL_LINE_LOOP, c.segments);
        ExpectOverallColour(circle.get(), kRed);
        // Unlike the line factories, this one attaches no state, so lighting and line width come
        // from whatever node the circle is put under.
        EXPECT_EQ(circle->getStateSet(), nullptr);
    }
}

// Four segments give steps of 360 / 4 = 90 degrees, starting on +x and turning towards +y. The
// distance is compared with a tolerance because the computed sine and cosine need not be exactly 0
// at the quarter turns.
TEST(ColorCircle, QuarterStepsLandOnTheAxes)
{
    osg::ref_ptr<osg::Geometry> circle = CreateColorCircleGeometry(2.0f, 4, 1.0f, kRed);
    const osg::Vec3Array& v = Vertices(circle.get());
    const osg::Vec3f expected[] = {{2, 0, 1}, {0, 2, 1}, {-2, 0, 1}, {0, -2, 1}};
    for (int i = 0; i < 4; ++i) EXPECT_LT((v[i] - expected[i]).length(), 1e-5f) << i;
}

// Zero segments still give a geometry, with an empty vertex array and a draw count of 0. Callers
// get no null here, unlike from the factories that take a list of points.
TEST(ColorCircle, ZeroSegmentsGiveNoVertices)
{
    osg::ref_ptr<osg::Geometry> circle = CreateColorCircleGeometry(1.0f, 0, 0.0f, kRed);
    EXPECT_EQ(Vertices(circle.get()).size(), 0u);
    ExpectDrawArrays(circle.get(), GL_LINE_LOOP, 0);
}

// One style number with the colour and line width that the geometry inside the geode must then
// have.
struct PolylineCase
{
    int style;
    osg::Vec4f colour;
    float geometryWidth; // -1: no width of its own
};

// gtest finds this overload through the parameter's namespace and uses it in failure messages in
// place of a dump of the object's bytes.
void PrintTo(const PolylineCase& c, std::ostream* os) { *os << "style " << c.style; }

class PolylineStyle : public ::testing::TestWithParam<PolylineCase>
{
};

TEST_P(PolylineStyle, ColoursAndWidthsFollowTheStyle)
{
    const PolylineCase& c = GetParam();
    const std::vector<osg::Vec3f> points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    osg::ref_ptr<osg::Geode> geode = CreatePolylineGeode(points, c.style);
    ASSERT_NE(geode, nullptr);
    // The geode carries width 2 in each tested style. A width on the geometry lies nearer to the
    // drawable and takes over unless the outer one is set to override, which is why both levels
    // are checked.
    EXPECT_FLOAT_EQ(LineWidthOf(geode.get()), 2.0f);

    const osg::Geometry* geometry = OnlyGeometry(geode.get());
    EXPECT_EQ(std::vector<osg::Vec3f>(Vertices(geometry).begin(), Vertices(geometry).end()), points);
    ExpectDrawArrays(geometry, GL_LINE_STRIP, 3);
    ExpectOverallColour(geometry, c.colour);
    ExpectOverallNormal(geometry, osg::Vec3f(0, 0, 1));
    EXPECT_TRUE(LightingIsOff(geometry));
    EXPECT_FLOAT_EQ(LineWidthOf(geometry), c.geometryWidth);
}

// Style 1 differs from style 0 only in the geometry's own width of 0.1, and style 2 only in its
// blue. Style 5 expects the same result as style 0.
INSTANTIATE_TEST_SUITE_P(GeometryFactories, PolylineStyle,
                         ::testing::Values(PolylineCase{0, {1, 1, 1, 1}, -1.0f}, PolylineCase{1, {1, 1, 1, 1}, 0.1f},
                                           PolylineCase{2, {0, 0, 1, 1}, -1.0f},
                                           PolylineCase{5, {1, 1, 1, 1}, -1.0f}),
                         [](const ::testing::TestParamInfo<PolylineCase>& info) {
                             // Test names must be unique within the suite and free of spaces and
                             // punctuation; the style number meets both needs as long as no style
                             // is listed twice.
                             return "Style" + std::to_string(info.param.style);
                         });

// A strip needs at least two points and a point set at least one. Below that the factories return
// null rather than an empty geode, so callers have to check the result before they add it to a
// node.
TEST(TooFewPoints, GiveNullResults)
{
    const std::vector<osg::Vec3f> none;
    const std::vector<osg::Vec3f> one = {{1, 2, 3}};
    EXPECT_EQ(CreatePolylineGeode(none, 0), nullptr);
    EXPECT_EQ(CreatePolylineGeode(one, 0), nullptr);
    EXPECT_EQ(CreatePointSetGeode(none, kRed, 2.0f), nullptr);
    EXPECT_EQ(CreateNamedLineStripGeometry(one, kRed, "Strip"), nullptr);
    EXPECT_EQ(CreateLineStripGeode(1, one.data()), nullptr);
    // With a count of 0 the pointer may be null, so the count has to be tested before the points
    // are read.
    EXPECT_EQ(CreateLineStripGeode(0, nullptr), nullptr);
}

TEST(PointSetGeode, CopiesThePointsInOrder)
{
    // A list with a single point is valid here, whereas the line factories turn it down.
    const std::vector<std::vector<osg::Vec3f>> lists = {{{1, 2, 3}}, {{0, 0, 0}, {5, 5, 5}, {-1, 0, 2}}};
    for (const auto& points : lists)
    {
        osg::ref_ptr<osg::Geode> geode = CreatePointSetGeode(points, kRed, 6.0f);
        ASSERT_NE(geode, nullptr);
        const osg::Geometry* geometry = OnlyGeometry(geode.get());
        EXPECT_EQ(std::vector<osg::Vec3f>(Vertices(geometry).begin(), Vertices(geometry).end()), points);
        ExpectDrawArrays(geometry, GL_POINTS, static_cast<unsigned int>(points.size()));
        ExpectOverallColour(geometry, kRed);
        EXPECT_TRUE(LightingIsOff(geometry));
        const osg::Point* point = AttributeOf<osg::Point>(geometry, osg::StateAttribute::POINT);
        ASSERT_NE(point, nullptr);
        EXPECT_FLOAT_EQ(point->getSize(), 6.0f);
    }
}

// ---- Other factories -----------------------------------------------------------------------------

TEST(LineStrips, HoldTheirPointsAndColours)
{
    const osg::Vec3f points[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {9, 9, 9}};
    osg::ref_ptr<osg::Geode> geode = CreateLineStripGeode(3, points);
    ASSERT_NE(geode, nullptr);
    const osg::Geometry* strip = OnlyGeometry(geode.get());
    ASSERT_EQ(Vertices(strip).size(), 3u); // only the first count points
    EXPECT_EQ(Vertices(strip)[2], points[2]);
    ExpectDrawArrays(strip, GL_LINE_STRIP, 3);
    // This factory takes no colour argument and uses opaque white.
    ExpectOverallColour(strip, osg::Vec4f(1, 1, 1, 1));
    ExpectOverallNormal(strip, osg::Vec3f(0, 0, 1));
    EXPECT_TRUE(LightingIsOff(strip));

    // The named variant returns a bare geometry and takes the colour and the name from the caller.
    // Two points are the shortest list that it accepts.
    osg::ref_ptr<osg::Geometry> named = CreateNamedLineStripGeometry({points[0], points[1]}, kRed, "Strip");
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->getName(), "Strip");
    ExpectDrawArrays(named.get(), GL_LINE_STRIP, 2);
    ExpectOverallColour(named.get(), kRed);
    EXPECT_TRUE(LightingIsOff(named.get()));
}

TEST(TranslucentQuad, IsABlendedSquareInTheTransparentBin)
{
    osg::ref_ptr<osg::Geode> geode = CreateTranslucentQuadGeode();
    EXPECT_TRUE(LightingIsOff(geode.get()));
    const osg::Geometry* quad = OnlyGeometry(geode.get());
    // The square lies in the plane y = 0 with sides of 0.35. Its first two edges, (0, 0, -0.35)
    // and (0.35, 0, 0), have a cross product along -y, so the winding agrees with the normal
    // checked below. Reversing the order would turn the front face away from that normal.
    const osg::Vec3f expected[] = {{0, 0, 0.35f}, {0, 0, 0}, {0.35f, 0, 0}, {0.35f, 0, 0.35f}};
    ASSERT_EQ(Vertices(quad).size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Vertices(quad)[i], expected[i]);
    ExpectDrawArrays(quad, GL_QUADS, 4);
    ExpectOverallNormal(quad, osg::Vec3f(0, -1, 0));
    EXPECT_EQ(quad->getColorArray(), nullptr);
    EXPECT_EQ(quad->getStateSet()->getMode(GL_BLEND), osg::StateAttribute::ON);
    // OSG draws the transparent bin after the opaque one and sorts it from back to front, so that
    // blending finds the colours behind the quad already in place.
    EXPECT_EQ(quad->getStateSet()->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
}

TEST(LabelText, NarrowAndWideLabelsDifferInDrawModeAndAlignment)
{
    // Holds only what differs between the two label functions. The ref_ptr member keeps each text
    // alive while the loop reads it.
    struct Case
    {
        osg::ref_ptr<osgText::Text> text;
        // A bit mask: the narrow label adds a filled box to the text, the wide label draws the
        // text alone.
        unsigned int drawMode;
        osgText::Text::AlignmentType alignment;
        std::string content;
    } cases[] = {
        {CreateLabelText(osg::Vec3f(1, 2, 3), "Well A"), osgText::Text::TEXT | osgText::Text::FILLEDBOUNDINGBOX,
         osgText::Text::CENTER_TOP, "Well A"},
        {CreateLabelTextW(osg::Vec3f(1, 2, 3), L"Well B"), osgText::Text::TEXT, osgText::Text::CENTER_CENTER,
         "Well B"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.content);
        EXPECT_EQ(c.text->getPosition(), osg::Vec3f(1, 2, 3));
        EXPECT_EQ(c.text->getText().createUTF8EncodedString(), c.content);
        // With screen coordinates the character height of 20 is measured in pixels, so a label
        // keeps its size at any zoom.
        EXPECT_EQ(c.text->getCharacterSizeMode(), osgText::Text::SCREEN_COORDS);
        EXPECT_FLOAT_EQ(c.text->getCharacterHeight(), 20.0f);
        EXPECT_EQ(c.text->getDrawMode(), c.drawMode);
        EXPECT_EQ(c.text->getAlignment(), c.alignment);
        EXPECT_EQ(c.text->getAxisAlignment(), osgText::Text::SCREEN);
        EXPECT_EQ(c.text->getColor(), osg::Vec4f(1, 0, 0, 1));
        // The box colour and margin are set on both labels, although only the narrow one has the
        // box in its draw mode.
        EXPECT_EQ(c.text->getBoundingBoxColor(), osg::Vec4f(1, 1, 1, 1));
        EXPECT_FLOAT_EQ(c.text->getBoundingBoxMargin(), 5.0f);
        EXPECT_TRUE(LightingIsOff(c.text.get()));
    }
}

TEST(FlatArrow, HeadAndShaftShareTheYellow)
{
    osg::ref_ptr<osg::Geode> geode = CreateFlatArrowGeode(1.0f, 5.0f);
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    const osg::Geometry* head = geode->getDrawable(0)->asGeometry();
    const osg::Geometry* shaft = geode->getDrawable(1)->asGeometry();

    ASSERT_EQ(Vertices(head).size(), 3u);
    // The head's base is the edge from (1, -1) to (1, 1), and the shaft starts at its middle, (1,
    // 0), so the two parts meet without a gap.
    EXPECT_EQ(Vertices(head)[1], osg::Vec3f(1, -1, 0));
    EXPECT_EQ(Vertices(head)[2], osg::Vec3f(1, 1, 0));
    ExpectDrawArrays(head, GL_TRIANGLES, 3);
    ASSERT_NE(AttributeOf<osg::PolygonMode>(head, osg::StateAttribute::POLYGONMODE), nullptr);

    ASSERT_EQ(Vertices(shaft).size(), 2u);
    EXPECT_EQ(Vertices(shaft)[0], osg::Vec3f(1, 0, 0));
    EXPECT_EQ(Vertices(shaft)[1], osg::Vec3f(4, 0, 0));
    ExpectDrawArrays(shaft, GL_LINES, 2);
    EXPECT_TRUE(LightingIsOff(shaft));

    ExpectOverallColour(head, osg::Vec4f(1, 1, 0, 1));
    // Compares the pointers, not the values: both parts hold the same array object, so a change to
    // its contents recolours head and shaft together.
    EXPECT_EQ(head->getColorArray(), shaft->getColorArray());
}

TEST(AxisArrow, ShapesLieAlongTheDirectionUnderAScreenScaledTransform)
{
    const osg::Vec3f direction(1, 0, 0);
    osg::ref_ptr<osg::Group> group = CreateAxisArrowGroup(osg::Vec3f(5, 6, 7), direction);
    // The shapes sit two levels down, under the group and then its transform. The transform holds
    // the arrow's origin, so the shapes themselves are placed relative to (0, 0, 0).
    ASSERT_EQ(group->getNumChildren(), 1u);
    osg::AutoTransform* transform = dynamic_cast<osg::AutoTransform*>(group->getChild(0));
    ASSERT_NE(transform, nullptr);
    EXPECT_EQ(transform->getAutoRotateMode(), osg::AutoTransform::NO_ROTATION);
    EXPECT_TRUE(transform->getAutoScaleToScreen());
    EXPECT_EQ(transform->getPosition(), osg::Vec3d(5, 6, 7));

    osg::Geode* geode = transform->getChild(0)->asGeode();
    ASSERT_NE(geode, nullptr);
    ASSERT_EQ(geode->getNumDrawables(), 2u);
    const osg::ShapeDrawable* shaft = dynamic_cast<const osg::ShapeDrawable*>(geode->getDrawable(0));
    const osg::ShapeDrawable* tip = dynamic_cast<const osg::ShapeDrawable*>(geode->getDrawable(1));
    ASSERT_TRUE(shaft && tip);
    const osg::Cylinder* cylinder = dynamic_cast<const osg::Cylinder*>(shaft->getShape());
    const osg::Cone* cone = dynamic_cast<const osg::Cone*>(tip->getShape());
    ASSERT_TRUE(cylinder && cone);
    // The centre is half the height along the direction: with centre 30 and height 60 the shaft
    // runs from 0, the arrow's origin, to 60. As the transform scales to the screen, these lengths
    // act as pixels and not as world units.
    EXPECT_EQ(cylinder->getCenter(), osg::Vec3f(30, 0, 0));
    EXPECT_FLOAT_EQ(cylinder->getRadius(), 1.0f);
    EXPECT_FLOAT_EQ(cylinder->getHeight(), 60.0f);
    EXPECT_EQ(cone->getCenter(), osg::Vec3f(70, 0, 0));
    EXPECT_FLOAT_EQ(cone->getRadius(), 4.0f);
    EXPECT_FLOAT_EQ(cone->getHeight(), 30.0f);
    // OSG cylinders stand along z by default, so the rotation has to carry (0, 0, 1) onto the
    // direction. The tolerance covers the rounding in the quaternion.
    EXPECT_LT((cylinder->getRotation() * osg::Vec3d(0, 0, 1) - osg::Vec3d(direction)).length(), 1e-6);

    for (const osg::ShapeDrawable* part : {shaft, tip})
    {
        EXPECT_EQ(part->getColor(), osg::Vec4f(0, 1, 0, 1));
        // The scaling of the transform changes the length of the normals as well. GL_NORMALIZE
        // brings them back to unit length, without which the brightness would vary with the zoom.
        EXPECT_EQ(part->getStateSet()->getMode(GL_NORMALIZE), osg::StateAttribute::ON);
        const osg::LightModel* model = dynamic_cast<const osg::LightModel*>(
            part->getStateSet()->getAttribute(osg::StateAttribute::LIGHTMODEL));
        ASSERT_NE(model, nullptr);
        EXPECT_TRUE(model->getTwoSided());
    }
}

TEST(AxisTripod, DrawsThreeColouredAxesWithTheirLabels)
{
    osg::ref_ptr<osg::Geode> geode = CreateAxisTripodGeode(2.0f);
    EXPECT_TRUE(LightingIsOff(geode.get()));
    // Drawable 0 holds the three axes as one geometry and drawables 1 to 3 are the labels x, y and
    // z, hence the k + 1 in the loop below.
    ASSERT_EQ(geode->getNumDrawables(), 4u);

    const osg::Geometry* axes = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(axes, nullptr);
    ExpectDrawArrays(axes, GL_LINES, 6);
    // The vertices go in pairs, one pair to an axis, so the far ends are at the odd indices 1, 3
    // and 5.
    EXPECT_EQ(Vertices(axes)[1], osg::Vec3f(2, 0, 0));
    EXPECT_EQ(Vertices(axes)[3], osg::Vec3f(0, 2, 0));
    EXPECT_EQ(Vertices(axes)[5], osg::Vec3f(0, 0, 2));
    const osg::Vec4Array* colours = static_cast<const osg::Vec4Array*>(axes->getColorArray());
    EXPECT_EQ(colours->getBinding(), osg::Array::BIND_PER_VERTEX);
    ASSERT_EQ(colours->size(), 6u);

    const char* const labels[] = {"x", "y", "z"};
    const osg::Vec3f positions[] = {{2.03f, 0, 0}, {0, 2.03f, 0}, {0, 0, 2.03f}};
    for (int k = 0; k < 3; ++k)
    {
        const osgText::Text* text = dynamic_cast<const osgText::Text*>(geode->getDrawable(k + 1));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getText().createUTF8EncodedString(), labels[k]);
        // Axis k owns colours 2k and 2k + 1; for y, with k = 1, these are entries 2 and 3. Both
        // must equal the label's colour, so each axis has one colour from end to end and its
        // letter matches it.
        EXPECT_EQ(text->getColor(), (*colours)[2 * k]);
        EXPECT_EQ(text->getColor(), (*colours)[2 * k + 1]);
        // The labels stand 0.03 beyond the axis ends at 2. A tolerance is used because that sum is
        // rounded in float and may differ in the last bit from the literal 2.03f.
        EXPECT_LT((text->getPosition() - positions[k]).length(), 1e-6f);
        EXPECT_EQ(text->getCharacterSizeMode(), osgText::Text::SCREEN_COORDS);
        EXPECT_EQ(text->getAlignment(), osgText::Text::CENTER_BOTTOM);
        // The letters turn to face the screen, so they stay readable from any side while the axes
        // rotate with the scene.
        EXPECT_TRUE(text->getAutoRotateToScreen());
        EXPECT_EQ(text->getFontWidth(), 32u);
        EXPECT_EQ(text->getFontHeight(), 32u);
    }
}

} // namespace
