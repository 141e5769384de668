#pragma once
// Hand-made geometry and scene objects for the picking tests: drawables of one primitive kind from
// a list of vertices, and a scene object that counts its hover highlights.

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Switch>

#include <vector>

#include "scene/KWOSGObject.h"

namespace PickTest
{

/// A geometry drawing the vertices with one DrawArrays of the mode.
inline osg::ref_ptr<osg::Geometry> MakeGeometry(GLenum mode, const std::vector<osg::Vec3>& points)
{
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(new osg::Vec3Array(points.begin(), points.end()));
    geometry->addPrimitiveSet(new osg::DrawArrays(mode, 0, static_cast<GLsizei>(points.size())));
    return geometry;
}

/// A geode holding the geometries.
inline osg::ref_ptr<osg::Geode> MakeGeode(const std::vector<osg::ref_ptr<osg::Geometry>>& geometries)
{
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (const auto& geometry : geometries)
        geode->addDrawable(geometry.get());
    return geode;
}

/// A scene object of a chosen type whose drawing is one geometry below its switch, as the real
/// scene objects hang theirs; it counts how often its hover highlight is switched.
class CountingObject : public CKWOSGObject
{
public:
    CountingObject(int type, osg::Geometry* geometry)
    {
        _objectType = type;
        osg::ref_ptr<osg::Switch> layers = new osg::Switch;
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(geometry);
        layers->addChild(geode.get());
        addChild(layers.get());
    }

    osg::Node* Build() override { return this; }
    void HighlightDynamic() override { ++highlights; }
    void UnhighlightDynamic() override { ++unhighlights; }

    int highlights = 0;
    int unhighlights = 0;

protected:
    ~CountingObject() override = default;
};

} // namespace PickTest
