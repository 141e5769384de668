// The isopleth layer: one group per isopleth layer with its line segments and value labels.

#include "scene/OSGPeriodicLattice.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/Quat>

#include "scene/IsoplethLabelPlacement.h"
#include "scene/LatticeLayout.h"
#include "TsPeriodicLattice.h"

namespace
{
// Shared by the lines and by the text of the value labels, so changing it recolours both.
const osg::Vec4f ISOPLETH_COLOR(0.0f, 0.0f, 0.0f, 1.0f);

// Returns a new state set that nothing references yet, so the caller must attach it at once.
// setStateSet replaces any state the geometry already has, so settings made through
// getOrCreateStateSet belong after it.
osg::StateSet* CreateIsoplethLineState()
{
    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    state->setAttributeAndModes(new osg::LineWidth(1.0f), osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    return state.release();
}

osg::Group* CreateIsoplethLayer(const TsPeriodicLattice& data, unsigned layer)
{
    std::vector<std::vector<Point2D>> polylines;
    data.GetDirtyPlineEdges(layer, polylines);
    const float value = float(data.GetLayZValue(layer));
    const bool marked = data.IsLayMarked(layer);

    osg::ref_ptr<osg::Group> group = new osg::Group;
    osg::ref_ptr<osg::Geode> lineGeode = new osg::Geode;
    osg::ref_ptr<osg::Geode> labelGeode = new osg::Geode;
    // UpdateIsoplethLayer finds these by position: child 0 must stay the lines and child 1 the
    // labels.
    group->addChild(lineGeode.get());
    group->addChild(labelGeode.get());

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->reserve(IsoplethLabelPlacement::EdgeVertexCapacity(polylines));
    for (const std::vector<Point2D>& polyline : polylines)
    {
        IsoplethLabelPlacement::AppendEdges(polyline, *vertices);
        osg::Vec3f anchor, direction;
        // Lines are drawn for every layer, but a label needs both a marked layer and a polyline on
        // which PlaceLabel succeeds.
        if (marked && IsoplethLabelPlacement::PlaceLabel(polyline, anchor, direction))
            labelGeode->addDrawable(COSGPeriodicLattice::CreateIsoplethLabel(anchor, direction, value));
    }

    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices.get());
    // UpdateIsoplethLayer later refills this vertex array in place, which is why the geometry is
    // set up as dynamic.
    LatticeLayout::MakeDynamic(geometry.get());
    LatticeLayout::SetOverallColor(geometry.get(), ISOPLETH_COLOR);
    geometry->setStateSet(CreateIsoplethLineState());
    // GL_LINES takes vertices in pairs, so all polylines can share one array without a stroke
    // joining the end of one to the start of the next.
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(vertices->size())));
    lineGeode->addDrawable(geometry.get());
    return group.release();
}
} // namespace

osg::Switch* COSGPeriodicLattice::CreateIsopleth()
{
    osg::ref_ptr<osg::Switch> isopleths = new osg::Switch;
    // Has to come before the loop, because addChild gives each new child this value.
    isopleths->setNewChildDefaultValue(true);
    const TsPeriodicLattice* data = GetData();
    // Without data the result is an empty switch, not null, so UpdateIsopleth still has a node to
    // put in the layer's place.
    if (!data)
        return isopleths.release();

    std::vector<unsigned> layers;
    data->GetDirtyLays(layers);
    for (unsigned layer : layers)
        isopleths->addChild(CreateIsoplethLayer(*data, layer));
    return isopleths.release();
}

osgText::Text* COSGPeriodicLattice::CreateIsoplethLabel(const osg::Vec3f& position, const osg::Vec3f& direction,
                                                        float value)
{
    osg::ref_ptr<osgText::Text> label = new osgText::Text;
    label->setPosition(position);
    osg::Quat rotation;
    // Turns the text's x axis onto the line direction: (0, 1, 0) gives a quarter turn about z. A
    // zero vector has no direction to turn to, so the text then stays unrotated.
    if (direction.length2() > 0.0f)
        rotation.makeRotate(osg::Vec3f(1.0f, 0.0f, 0.0f), direction);
    label->setRotation(rotation);

    // 1250 becomes "1250.0" followed by a second line that holds one space.
    label->setText(LatticeLayout::FormatFixed(value, 1) + "\n ", osgText::String::ENCODING_SIGNATURE);
    // The character size counts in screen pixels, so labels keep their size while zooming.
    label->setCharacterSizeMode(osgText::TextBase::SCREEN_COORDS);
    label->setCharacterSize(10.0f);
    label->setDrawMode(osgText::TextBase::TEXT);
    label->setAlignment(osgText::TextBase::CENTER_CENTER);
    // The plane alignments set a rotation of their own and would overwrite the one set above.
    label->setAxisAlignment(osgText::TextBase::USER_DEFINED_ROTATION);
    label->setColor(ISOPLETH_COLOR);
    label->setBoundingBoxColor(osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f));
    label->setBoundingBoxMargin(10.0f);
    LatticeLayout::DisableLighting(label.get());
    return label.release();
}

// Adds one strip geometry per polyline, with its label right after it, to the caller's geode.
// Drawables already there are kept, so calling it twice draws everything twice.
void COSGPeriodicLattice::CreateIsoplethByPolyline(osg::Geode* geode, float value, bool marked,
                                                   const std::vector<std::vector<Point2D>>& polylines)
{
    if (!geode)
        return;
    for (const std::vector<Point2D>& polyline : polylines)
    {
        // One point makes no segment, so such a polyline gets neither line nor label.
        if (polyline.size() < 2)
            continue;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->reserve(polyline.size());
        for (const Point2D& point : polyline)
            vertices->push_back(osg::Vec3f(float(point.x()), float(point.y()), 0.0f));
        geometry->setVertexArray(vertices.get());
        LatticeLayout::SetOverallColor(geometry.get(), ISOPLETH_COLOR);
        geometry->setStateSet(CreateIsoplethLineState());
        geometry->addPrimitiveSet(new osg::DrawArrays(GL_LINE_STRIP, 0, GLsizei(polyline.size())));
        geode->addDrawable(geometry.get());

        osg::Vec3f anchor, direction;
        if (marked && IsoplethLabelPlacement::PlaceLabel(polyline, anchor, direction))
            geode->addDrawable(CreateIsoplethLabel(anchor, direction, value));
    }
}
