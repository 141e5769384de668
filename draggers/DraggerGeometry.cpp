// The dragger geometry builders.

#include "draggers/DraggerGeometry.h"

#include <osg/BlendFunc>
#include <osg/LightModel>
#include <osg/Math>
#include <osg/PolygonMode>
#include <osg/ShapeDrawable>
#include <osgManipulator/Dragger>
#include <osgText/Text>

#include <cmath>

namespace osgDragger
{

namespace
{

// Builds the visible and grabbable parts of the draggers from stock shapes, line geometry and
// text. The arrow and the ring pair their thin visible parts with cylinders that are culled from
// drawing but still met by pick rays. Objects are held in a ref_ptr while they are built; where a
// raw pointer is returned, release() leaves the object without an owner, so the result must go
// into a parent or a ref_ptr at once. One helper makes the labels and one builder makes the
// circles.
const char* const kTimesFont = "font/times.ttf";
// Times New Roman is not shipped on Linux; Debian's fonts-liberation has a metric-compatible serif.
const char* const kLiberationSerif = "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf";

// Draggers are scaled to a screen size, which also scales their normals; GL_NORMALIZE brings these
// back to unit length so that the lighting stays even. Two-sided lighting also shades faces seen
// from behind.
void SetTwoSidedNormalized(osg::Drawable* drawable)
{
    osg::StateSet* state = drawable->getOrCreateStateSet();
    state->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    osg::ref_ptr<osg::LightModel> lightModel = new osg::LightModel;
    lightModel->setTwoSided(true);
    state->setAttributeAndModes(lightModel.get(), osg::StateAttribute::ON);
}

osgText::Text* CreateScreenText(const std::string& text, const osg::Vec3f& position, float size, unsigned resolution)
{
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    label->setText(text);
    label->setCharacterSize(size);
    // The size now counts in pixels, so the label stays equally readable at any zoom.
    label->setCharacterSizeMode(osgText::Text::SCREEN_COORDS);
    label->setFontResolution(resolution, resolution);
    label->setPosition(position);
    label->setAutoRotateToScreen(true);
    // The position is the middle of the text's lower edge, so the label stands above the point it
    // names.
    label->setAlignment(osgText::Text::CENTER_BOTTOM);
    return label.release();
}

} // namespace

osg::Geode* CreateArrowGeode(std::string label, osgText::Font* font)
{
    osg::ref_ptr<osg::Geode> rootGeode = new osg::Geode;

    // Centred at z = 0.5 with height 1, the shaft runs from z = 0 to 1.
    osg::ref_ptr<osg::ShapeDrawable> shaft = new osg::ShapeDrawable(new osg::Cylinder(osg::Vec3f(0, 0, 0.5f), 0.01f, 1.0f));
    SetTwoSidedNormalized(shaft.get());
    rootGeode->addDrawable(shaft.get());

    // The shaft alone is one pixel wide on screen: this invisible, wider cylinder is what the push
    // ray actually meets.
    osg::ref_ptr<osg::ShapeDrawable> pick = new osg::ShapeDrawable(new osg::Cylinder(osg::Vec3f(0, 0, 0.5f), 0.1f, 1.8f));
    // Culling affects drawing only; intersection tests still see the cylinder.
    osgManipulator::setDrawableToAlwaysCull(*pick);
    rootGeode->addDrawable(pick.get());

    // osg places a cone's centre a quarter of its height above the base, so this one spans z =
    // 0.925 to 1.225. It overlaps the shaft's end and stays below the label at 1.3.
    osg::ref_ptr<osg::ShapeDrawable> tip = new osg::ShapeDrawable(new osg::Cone(osg::Vec3f(0, 0, 1.0f), 0.06f, 0.3f));
    SetTwoSidedNormalized(tip.get());
    rootGeode->addDrawable(tip.get());

    osg::ref_ptr<osgText::Text> text = CreateScreenText(label, osg::Vec3f(0, 0, 1.3f), 26.0f, 50);
    // With a null font the call is skipped and the text keeps its default font.
    if (font)
        text->setFont(font);
    text->getOrCreateStateSet()->setMode(GL_NORMALIZE, osg::StateAttribute::ON);
    rootGeode->addDrawable(text.get());

    return rootGeode.release();
}

osg::Geode* CreateAxesGeode(float length)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    // Without normals the lines could not be lit sensibly; unlit, they show their vertex colours
    // unchanged.
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    const osg::Vec4f red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 1);
    // GL_LINES reads the vertices in pairs, so the origin is repeated for each axis.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(length, 0, 0));
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(0, length, 0));
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(0, 0, length));
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    // One colour for each of the six vertices, in the same order. Both ends of a line share a
    // colour, so nothing blends along it.
    for (const osg::Vec4f& colour : {red, red, green, green, blue, blue})
        colours->push_back(colour);

    osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
    lines->setVertexArray(vertices.get());
    lines->setColorArray(colours.get(), osg::Array::BIND_PER_VERTEX);
    lines->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 6));
    geode->addDrawable(lines.get());

    // A length of 1 puts the labels at 1.03, just past the line ends.
    const float labelAt = length + 0.03f;
    const struct
    {
        const char* text;
        osg::Vec4f colour;
        osg::Vec3f position;
    } labels[] = {
        {"x", red, osg::Vec3f(labelAt, 0, 0)},
        {"y", green, osg::Vec3f(0, labelAt, 0)},
        {"z", blue, osg::Vec3f(0, 0, labelAt)},
    };
    for (const auto& label : labels)
    {
        osgText::Text* text = CreateScreenText(label.text, label.position, 20.0f, 32);
        text->setColor(label.colour);
        // The geode takes its reference here; until then the text has no owner.
        geode->addDrawable(text);
    }
    return geode.release();
}

osg::Geometry* CreateCircleGeometry(float radius, unsigned int segments)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;

    // Accumulated in single precision, not recomputed per vertex: the last vertices sit slightly off
    // the exact multiples of the step.
    const float step = static_cast<float>(2.0 * osg::PI / static_cast<double>(static_cast<float>(segments)));
    float angle = 0.0f;
    // With 0 segments the step is infinite, but the loop does not run and so never uses it.
    for (unsigned int i = 0; i < segments; ++i)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        vertices->push_back(osg::Vec3f(radius * c, radius * s, 0.0f));
        // The unit direction from the centre, independent of the radius.
        normals->push_back(osg::Vec3f(c, s, 0.0f));
        angle += step;
    }
    geometry->setVertexArray(vertices.get());
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_VERTEX);
    // The loop mode joins the last vertex to the first, so the start point is not stored twice.
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, static_cast<GLsizei>(segments)));
    return geometry.release();
}

// Draws one quad in line mode, so its edges show and its interior stays empty. One corner sits at
// the origin, and the sides follow +x and +z.
osg::Geode* CreateTranslucentWireQuad()
{
    osg::ref_ptr<osg::Geode> root = new osg::Geode;
    root->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0, 0, 0.35f));
    vertices->push_back(osg::Vec3f(0, 0, 0));
    vertices->push_back(osg::Vec3f(0.35f, 0, 0));
    vertices->push_back(osg::Vec3f(0.35f, 0, 0.35f));
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    // A single normal is enough because it is bound to the quad as a whole.
    normals->push_back(osg::Vec3f(0, -1, 0));

    osg::ref_ptr<osg::Geometry> quad = new osg::Geometry;
    quad->setVertexArray(vertices.get());
    quad->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    quad->addPrimitiveSet(new osg::DrawArrays(GL_QUADS, 0, 4));
    osg::StateSet* state = quad->getOrCreateStateSet();
    state->setMode(GL_BLEND, osg::StateAttribute::ON);
    // Blending needs what lies behind to be drawn first; this bin comes after the opaque geometry
    // and is sorted by depth.
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
                                osg::StateAttribute::ON);
    root->addDrawable(quad.get());
    return root.release();
}

osg::Geode* CreateRingGeode(float pickHeight, bool capped, float radius, osg::LineWidth* lineWidth)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);

    // One flag sets both lids and the back face. Without lids, a pick ray through the ring's open
    // middle meets no cap there.
    osg::ref_ptr<osg::TessellationHints> hints = new osg::TessellationHints;
    hints->setCreateTop(capped);
    hints->setCreateBottom(capped);
    hints->setCreateBackFace(capped);

    // The ring is a thin line; the user grabs this invisible cylinder around it.
    osg::ref_ptr<osg::Cylinder> cylinder = new osg::Cylinder;
    // Only the height is set, so the cylinder keeps osg's default radius of 1, centred on the
    // origin. The radius argument shapes the visible circle alone.
    cylinder->setHeight(pickHeight);
    osg::ref_ptr<osg::ShapeDrawable> pick = new osg::ShapeDrawable(cylinder.get(), hints.get());
    geode->addDrawable(pick.get());
    osgManipulator::setDrawableToAlwaysCull(*pick);

    geode->addDrawable(CreateCircleGeometry(radius, 150));
    // The state set takes its own reference, so one line width object can be shared by several
    // rings. Null leaves the width to the inherited state.
    if (lineWidth)
        geode->getOrCreateStateSet()->setAttributeAndModes(lineWidth, osg::StateAttribute::ON);
    return geode.release();
}

osg::Geode* CreateScreenCirclesGeode(osg::LineWidth* lineWidth)
{
    // Both circles lie in the z = 0 plane; turning them towards the screen is left to the parent
    // transform.
    osg::ref_ptr<osg::Geode> clipGeode = new osg::Geode;
    osg::StateSet* state = clipGeode->getOrCreateStateSet();
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    if (lineWidth)
        state->setAttributeAndModes(lineWidth, osg::StateAttribute::ON);
    clipGeode->addDrawable(CreateCircleGeometry(1.0f, 150));
    clipGeode->addDrawable(CreateCircleGeometry(1.2f, 150));
    osgManipulator::setMaterialColor(osg::Vec4f(188.0f / 255.0f, 143.0f / 255.0f, 143.0f / 255.0f, 1.0f), *clipGeode);
    return clipGeode.release();
}

osg::LineWidth* CreateLineWidth(float width)
{
    osg::ref_ptr<osg::LineWidth> lineWidth = new osg::LineWidth(1.0f);
    lineWidth->setWidth(width);
    return lineWidth.release();
}

osg::ref_ptr<osgText::Font> ReadDraggerFont()
{
    // A failed read gives null, which leads to the second font. If that fails too, the null is
    // returned, and CreateArrowGeode accepts it.
    osg::ref_ptr<osgText::Font> font = osgText::readRefFontFile(kTimesFont);
    if (!font.valid())
        font = osgText::readRefFontFile(kLiberationSerif);
    return font;
}

} // namespace osgDragger
