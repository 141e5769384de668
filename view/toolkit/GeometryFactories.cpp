/*
 * Builds small drawable pieces of an Open Scene Graph scene: outlines, points, lines, labels,
 * arrows and axes. The helpers at the top fill arrays, add primitive sets and set single render
 * states, and the factories below combine them. A factory mostly holds its new objects in
 * osg::ref_ptr while it works, hands arrays and state attributes to the object that will own them,
 * and ends with release, which gives up the local hold without deleting the result. Render state
 * is set without an override flag, so a value on a geometry wins over one on its geode.
 */
#include "view/toolkit/GeometryFactories.h"

#include <cmath>

#include <osg/AutoTransform>
#include <osg/BlendFunc>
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

namespace Grafel
{

namespace
{
const osg::Vec4f kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The array leaves here with a reference count of 0, so it must go straight to a geometry or an
// osg::ref_ptr. One entry is enough because callers bind it with BIND_OVERALL; a per-vertex
// binding would need one entry for each vertex.
osg::Vec4Array* OneColour(const osg::Vec4f& colour)
{
    osg::Vec4Array* colours = new osg::Vec4Array;
    colours->push_back(colour);
    return colours;
}

osg::Vec3Array* OneNormal(const osg::Vec3f& normal)
{
    osg::Vec3Array* normals = new osg::Vec3Array;
    normals->push_back(normal);
    return normals;
}

void SetOverallColour(osg::Geometry* geometry, const osg::Vec4f& colour)
{
    geometry->setColorArray(OneColour(colour), osg::Array::BIND_OVERALL);
}

void SetOverallNormal(osg::Geometry* geometry, const osg::Vec3f& normal)
{
    geometry->setNormalArray(OneNormal(normal), osg::Array::BIND_OVERALL);
}

// Drawing starts at vertex 0, so count must not exceed the length of the vertex array. The mode
// decides what the count means: 4 vertices give two separate segments with GL_LINES but four
// joined ones with GL_LINE_LOOP.
void DrawAll(osg::Geometry* geometry, GLenum mode, unsigned int count)
{
    geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(count)));
}

// getOrCreateStateSet adds to the state a node already has, so the state helpers can be called in
// any order. A setting made on a geode also reaches its drawables.
void LightingOff(osg::Node* node) { node->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF); }

void SetLineWidth(osg::Node* node, float width)
{
    node->getOrCreateStateSet()->setAttributeAndModes(new osg::LineWidth(width), osg::StateAttribute::ON);
}

void SetPolygonMode(osg::Node* node, osg::PolygonMode::Mode mode)
{
    node->getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, mode),
                                                      osg::StateAttribute::ON);
}

// The points are copied, so the caller's vector may change or go away afterwards.
osg::Vec3Array* Vertices(const std::vector<osg::Vec3f>& points) { return new osg::Vec3Array(points.begin(), points.end()); }

// Width, normal and lighting are left out so that each caller adds just the state it wants.
osg::Geometry* LineSegment(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour)
{
    osg::Geometry* geometry = new osg::Geometry;
    osg::Vec3Array* vertices = new osg::Vec3Array;
    vertices->push_back(p0);
    vertices->push_back(p1);
    geometry->setVertexArray(vertices);
    SetOverallColour(geometry, colour);
    DrawAll(geometry, GL_LINES, 2);
    return geometry;
}

// Both kinds of label share this set-up and differ only in draw mode, alignment and how the string
// is set. The box colour and margin show only when drawMode asks for a bounding box.
osgText::Text* LabelText(const osg::Vec3f& position, unsigned int drawMode, osgText::Text::AlignmentType alignment)
{
    // No font is set: the text keeps the library's built-in default font.
    osgText::Text* text = new osgText::Text;
    text->setPosition(position);
    // In SCREEN_COORDS the character size counts in pixels, so a label keeps its height of 20
    // however far the camera zooms.
    text->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
    text->setCharacterSize(20.0f);
    text->setDrawMode(drawMode);
    text->setAlignment(alignment);
    // SCREEN alignment also turns on rotation to the screen, so the text faces the viewer from any
    // direction.
    text->setAxisAlignment(osgText::Text::SCREEN);
    text->setColor(osg::Vec4f(1.0f, 0.0f, 0.0f, 1.0f));
    text->setBoundingBoxColor(kWhite);
    text->setBoundingBoxMargin(5.0f);
    LightingOff(text);
    return text;
}

osg::ShapeDrawable* GreenArrowPart(osg::Shape* shape)
{
    osg::ShapeDrawable* drawable = new osg::ShapeDrawable(shape);
    drawable->setColor(osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f));
    osg::StateSet* state = drawable->getOrCreateStateSet();
    // The arrow is drawn under a transform that scales it, and its normals are scaled too.
    // GL_NORMALIZE brings them back to unit length; without it the brightness would change with
    // the zoom.
    state->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    osg::LightModel* lightModel = new osg::LightModel;
    lightModel->setTwoSided(true);
    state->setAttributeAndModes(lightModel, osg::StateAttribute::ON);
    return drawable;
}
} // namespace

osg::Geode* CreateRectangleGeode(float x0, float y0, float x1, float y1, float z, const osg::Vec4f& colour,
                                 float lineWidth)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setDataVariance(osg::Object::STATIC);
    // Display lists are turned off so that the outline is drawn from the vertex buffer objects
    // asked for next.
    geometry->setUseDisplayList(false);
    geometry->setUseVertexBufferObjects(true);

    osg::Vec3Array* vertices = new osg::Vec3Array;
    // The corners run round the edge and the line loop adds the closing side. For (0, 0) and (2,
    // 1) they are (0, 0), (0, 1), (2, 1), (2, 0); swapping the last two would draw a crossed
    // shape.
    vertices->push_back(osg::Vec3f(x0, y0, z));
    vertices->push_back(osg::Vec3f(x0, y1, z));
    vertices->push_back(osg::Vec3f(x1, y1, z));
    vertices->push_back(osg::Vec3f(x1, y0, z));
    geometry->setVertexArray(vertices);
    SetOverallColour(geometry.get(), colour);
    SetOverallNormal(geometry.get(), osg::Vec3f(0.0f, 0.0f, -1.0f));
    DrawAll(geometry.get(), GL_LINE_LOOP, 4);

    SetPolygonMode(geometry.get(), osg::PolygonMode::LINE);
    LightingOff(geometry.get());
    SetLineWidth(geometry.get(), lineWidth);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
}

osg::Geometry* CreatePointGeometry(const osg::Vec3f& position, const osg::Vec4f& colour, float size)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::Vec3Array* vertices = new osg::Vec3Array;
    vertices->push_back(position);
    geometry->setVertexArray(vertices);
    SetOverallColour(geometry.get(), colour);
    DrawAll(geometry.get(), GL_POINTS, 1);
    LightingOff(geometry.get());
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::Point(size), osg::StateAttribute::ON);
    return geometry.release();
}

osg::Geode* CreatePointGeode(const osg::Vec3f& position, const osg::Vec4f& colour, float size)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    // The geometry arrives without an owner; addDrawable makes the geode hold it.
    geode->addDrawable(CreatePointGeometry(position, colour, size));
    return geode.release();
}

osg::Geode* CreateSphereGeode(const osg::Vec3f& centre, float radius)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Sphere(centre, radius)));
    // An explicit FILL keeps the sphere solid below a parent that draws polygons as lines, unless
    // that parent overrides its children.
    SetPolygonMode(geode.get(), osg::PolygonMode::FILL);
    return geode.release();
}

osg::Geometry* CreateLineGeometry(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour, float width)
{
    osg::ref_ptr<osg::Geometry> geometry = LineSegment(p0, p1, colour);
    SetLineWidth(geometry.get(), width);
    LightingOff(geometry.get());
    return geometry.release();
}

// The vertices run counter-clockwise from (radius, 0). The first is not repeated at the end,
// because the line loop joins the last one back to it. With radius 2 and 4 segments the step is a
// quarter turn, and the points are about (2, 0), (0, 2), (-2, 0) and (0, -2).
osg::Geometry* CreateColorCircleGeometry(float radius, unsigned int segments, float z, const osg::Vec4f& colour)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::Vec3Array* vertices = new osg::Vec3Array;
    osg::Vec3Array* normals = new osg::Vec3Array;

    // The angle is accumulated in single precision rather than recomputed per vertex, so the
    // last vertices sit slightly off the exact multiples of the step.
    const float step = static_cast<float>(2.0 * osg::PI / static_cast<double>(static_cast<float>(segments)));
    float t = 0.0f;
    for (unsigned int i = 0; i < segments; ++i)
    {
        const float c = std::cos(t);
        const float s = std::sin(t);
        vertices->push_back(osg::Vec3f(radius * c, radius * s, z));
        // The normal points away from the centre and leaves the radius out, so it has unit length
        // for a circle of any size.
        normals->push_back(osg::Vec3f(c, s, 0.0f));
        t += step;
    }
    geometry->setVertexArray(vertices);
    geometry->setNormalArray(normals, osg::Array::BIND_PER_VERTEX);
    SetOverallColour(geometry.get(), colour);
    DrawAll(geometry.get(), GL_LINE_LOOP, segments);
    return geometry.release();
}

osg::Geode* CreatePolylineGeode(const std::vector<osg::Vec3f>& points, int style)
{
    // A strip needs two points to form a segment. The test comes before anything is allocated.
    if (points.size() < 2) return nullptr;

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    SetLineWidth(geode.get(), 2.0f);

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(Vertices(points));
    DrawAll(geometry.get(), GL_LINE_STRIP, static_cast<unsigned int>(points.size()));

    if (style == 1)
    {
        // The geometry's own width overrides the geode's 2.0 for this line only.
        osg::LineWidth* thin = new osg::LineWidth(1.0f);
        // This replaces the width given to the constructor, so 0.1 is what gets requested; OpenGL
        // draws the thinnest line it supports when that is wider.
        thin->setWidth(0.1f);
        geometry->getOrCreateStateSet()->setAttributeAndModes(thin, osg::StateAttribute::ON);
    }

    SetOverallColour(geometry.get(), style == 2 ? osg::Vec4f(0.0f, 0.0f, 1.0f, 1.0f) : kWhite);
    SetOverallNormal(geometry.get(), osg::Vec3f(0.0f, 0.0f, 1.0f));
    LightingOff(geometry.get());

    geode->addDrawable(geometry.get());
    return geode.release();
}

osg::Geode* CreatePointSetGeode(const std::vector<osg::Vec3f>& points, const osg::Vec4f& colour, float size)
{
    if (points.empty()) return nullptr;

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(Vertices(points));
    SetOverallColour(geometry.get(), colour);

    osg::StateSet* state = new osg::StateSet;
    osg::Point* point = new osg::Point;
    point->setSize(size);
    state->setAttributeAndModes(point, osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    // setStateSet replaces the whole state set of the geometry. State added earlier through
    // getOrCreateStateSet would be lost, so any further state has to come after this line.
    geometry->setStateSet(state);

    DrawAll(geometry.get(), GL_POINTS, static_cast<unsigned int>(points.size()));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
}

// The line width is not set here and comes from the state of the parents.
osg::Geode* CreateLineGeodeWithNormal(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour)
{
    osg::ref_ptr<osg::Geometry> geometry = LineSegment(p0, p1, colour);
    SetOverallNormal(geometry.get(), osg::Vec3f(0.0f, 0.0f, 1.0f));
    LightingOff(geometry.get());

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
}

osg::Geometry* CreateStippledLineGeometry(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour,
                                          const char* name)
{
    osg::ref_ptr<osg::Geometry> geometry = LineSegment(p0, p1, colour);
    // The pattern 0xAAAA has every second bit set and the factor 1 gives each bit one pixel, so
    // drawn and skipped pixels alternate. A factor of 2 would make dots and gaps two pixels long.
    geometry->getOrCreateStateSet()->setAttributeAndModes(new osg::LineStipple(1, 0xAAAA), osg::StateAttribute::ON);
    LightingOff(geometry.get());
    // The name lets a search such as FindDrawableByName pick this line out of its geode later; a
    // null name leaves it unnamed.
    if (name) geometry->setName(name);
    return geometry.release();
}

osg::Geometry* CreateNamedLineStripGeometry(const std::vector<osg::Vec3f>& points, const osg::Vec4f& colour,
                                            const char* name)
{
    if (points.size() < 2) return nullptr;

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(Vertices(points));
    SetOverallColour(geometry.get(), colour);
    LightingOff(geometry.get());
    // The strip stays open, so n points give n - 1 segments: 3 points draw 2.
    DrawAll(geometry.get(), GL_LINE_STRIP, static_cast<unsigned int>(points.size()));
    if (name) geometry->setName(name);
    return geometry.release();
}

osg::Geode* CreateTranslucentQuadGeode()
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    LightingOff(geode.get());

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::Vec3Array* vertices = new osg::Vec3Array;
    // The corners go down, across and up again. This winding agrees with the normal (0, -1, 0) set
    // below, so the front of the square looks towards negative y.
    vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.35f));
    vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
    vertices->push_back(osg::Vec3f(0.35f, 0.0f, 0.0f));
    vertices->push_back(osg::Vec3f(0.35f, 0.0f, 0.35f));
    geometry->setVertexArray(vertices);
    DrawAll(geometry.get(), GL_QUADS, 4);
    SetOverallNormal(geometry.get(), osg::Vec3f(0.0f, -1.0f, 0.0f));

    osg::StateSet* state = geometry->getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    // The transparent bin is drawn after the opaque one. Without it the square could be blended
    // before the objects behind it are drawn, and they would then be missing from the mix.
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);

    geode->addDrawable(geometry.get());
    return geode.release();
}

osgText::Text* CreateLabelText(const osg::Vec3f& position, std::string text)
{
    osgText::Text* label =
        LabelText(position, osgText::Text::TEXT | osgText::Text::FILLEDBOUNDINGBOX, osgText::Text::CENTER_TOP);
    // ASCII takes each byte as one character, so a letter stored as two UTF-8 bytes would show as
    // two characters.
    label->setText(text, osgText::String::ENCODING_ASCII);
    return label;
}

osgText::Text* CreateLabelTextW(const osg::Vec3f& position, const wchar_t* text)
{
    // The draw mode has no box bit, so the white box prepared in LabelText is not drawn for this
    // label.
    osgText::Text* label = LabelText(position, osgText::Text::TEXT, osgText::Text::CENTER_CENTER);
    // A null text still yields a label, only an empty one, so the caller can set the string later.
    if (text) label->setText(text);
    return label;
}

osg::Geode* CreateFlatArrowGeode(float a, float b)
{
    // Head and shaft share one colour entry, so recolouring the arrow is one change.
    osg::ref_ptr<osg::Vec4Array> yellow = OneColour(osg::Vec4f(1.0f, 1.0f, 0.0f, 1.0f));

    osg::ref_ptr<osg::Geometry> head = new osg::Geometry;
    osg::Vec3Array* headVertices = new osg::Vec3Array;
    // The tip is at the origin, and the base lies at x = a, reaching a to either side. With a = 1
    // and b = 10 the base corners are (1, -1) and (1, 1), and the shaft runs from x = 1 to x = 9.
    headVertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
    headVertices->push_back(osg::Vec3f(a, -a, 0.0f));
    headVertices->push_back(osg::Vec3f(a, a, 0.0f));
    head->setVertexArray(headVertices);
    head->setColorArray(yellow.get(), osg::Array::BIND_OVERALL);
    DrawAll(head.get(), GL_TRIANGLES, 3);
    SetPolygonMode(head.get(), osg::PolygonMode::FILL);

    osg::ref_ptr<osg::Geometry> shaft = new osg::Geometry;
    osg::Vec3Array* shaftVertices = new osg::Vec3Array;
    shaftVertices->push_back(osg::Vec3f(a, 0.0f, 0.0f));
    shaftVertices->push_back(osg::Vec3f(b - a, 0.0f, 0.0f));
    shaft->setVertexArray(shaftVertices);
    shaft->setColorArray(yellow.get(), osg::Array::BIND_OVERALL);
    DrawAll(shaft.get(), GL_LINES, 2);
    LightingOff(shaft.get());

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(head.get());
    geode->addDrawable(shaft.get());
    return geode.release();
}

osg::Group* CreateAxisArrowGroup(const osg::Vec3f& position, const osg::Vec3f& direction)
{
    // The shapes are built along z; the direction is not normalised, so only a unit one keeps
    // the sizes below.
    osg::Quat rotation;
    // The centres below already follow direction, but the shapes themselves would still stand
    // along z without this rotation.
    rotation.makeRotate(osg::Vec3f(0.0f, 0.0f, 1.0f), direction);

    // A cylinder is placed by its centre, so a height of 60 centred 30 along a unit direction
    // starts at the origin and ends at 60. With the direction (0, 0, 2) the centre moves to 60
    // while the height stays 60, and the shaft spans 30 to 90.
    osg::ref_ptr<osg::Cylinder> cylinder = new osg::Cylinder(direction * 30.0f, 1.0f, 60.0f);
    cylinder->setRotation(rotation);
    osg::ref_ptr<osg::Cone> cone = new osg::Cone(direction * 70.0f, 4.0f, 30.0f);
    cone->setRotation(rotation);

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(GreenArrowPart(cylinder.get()));
    geode->addDrawable(GreenArrowPart(cone.get()));

    osg::ref_ptr<osg::AutoTransform> autoTransform = new osg::AutoTransform;
    autoTransform->setAutoRotateMode(osg::AutoTransform::NO_ROTATION);
    // Scaling to the screen makes the sizes above count in pixels, and it works about the origin
    // of the transform. The position therefore belongs on the transform; added to the shape
    // centres, it would be scaled as well.
    autoTransform->setAutoScaleToScreen(true);
    autoTransform->setPosition(position);
    autoTransform->addChild(geode.get());

    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(autoTransform.get());
    return group.release();
}

osg::Geode* CreateAxisTripodGeode(float length)
{
    const osg::Vec4f colours[3] = {osg::Vec4f(1.0f, 0.0f, 0.0f, 1.0f), osg::Vec4f(0.0f, 1.0f, 0.0f, 1.0f),
                                   osg::Vec4f(0.0f, 0.0f, 1.0f, 1.0f)};
    const osg::Vec3f directions[3] = {osg::X_AXIS, osg::Y_AXIS, osg::Z_AXIS};
    const char* const labels[3] = {"x", "y", "z"};

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    LightingOff(geode.get());

    osg::ref_ptr<osg::Geometry> axes = new osg::Geometry;
    osg::Vec3Array* vertices = new osg::Vec3Array;
    osg::Vec4Array* vertexColours = new osg::Vec4Array;
    // Each axis adds the origin and its tip, with its colour twice, because the binding is per
    // vertex. A single shared origin could carry only one colour and would blend the axes. Three
    // passes give the 6 vertices drawn below.
    for (int k = 0; k < 3; ++k)
    {
        vertices->push_back(osg::Vec3f(0.0f, 0.0f, 0.0f));
        vertices->push_back(directions[k] * length);
        vertexColours->push_back(colours[k]);
        vertexColours->push_back(colours[k]);
    }
    axes->setVertexArray(vertices);
    axes->setColorArray(vertexColours, osg::Array::BIND_PER_VERTEX);
    DrawAll(axes.get(), GL_LINES, 6);
    geode->addDrawable(axes.get());

    for (int k = 0; k < 3; ++k)
    {
        osg::ref_ptr<osgText::Text> text = new osgText::Text;
        text->setText(labels[k]);
        text->setColor(colours[k]);
        text->setCharacterSize(20.0f);
        text->setFontResolution(32, 32);
        // The label sits 0.03 scene units past the tip, at 1.03 for a length of 1. This gap does
        // not grow with the length.
        text->setPosition(directions[k] * (length + 0.03f));
        text->setAutoRotateToScreen(true);
        text->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
        text->setAlignment(osgText::Text::CENTER_BOTTOM);
        geode->addDrawable(text.get());
    }
    return geode.release();
}

osg::Geode* CreateLineStripGeode(int count, const osg::Vec3f* points)
{
    // The count is signed, so this also rejects negative values before the cast to unsigned
    // further down.
    if (count < 2 || !points) return nullptr;

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    // The caller must supply at least count readable points, as the length cannot be checked here.
    // They are copied, and the caller keeps its array.
    geometry->setVertexArray(new osg::Vec3Array(points, points + count));
    SetOverallColour(geometry.get(), kWhite);
    SetOverallNormal(geometry.get(), osg::Vec3f(0.0f, 0.0f, 1.0f));
    LightingOff(geometry.get());
    DrawAll(geometry.get(), GL_LINE_STRIP, static_cast<unsigned int>(count));

    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode.release();
}

} // namespace Grafel
