#pragma once
// The pieces the composite draggers are made of: a labelled arrow with an invisible, wider pick
// cylinder, an axes tripod, a circle, the ring of a rotation handle, the screen-facing circles
// around a rotation dragger, and the font of the arrow labels.
//
// Free functions without state. A builder keeps no reference to what it returns: the caller adds
// the result to a parent, which takes the reference. All sizes are in handle units (the composite
// draggers scale one unit to 80 screen pixels).

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LineWidth>
#include <osg/ref_ptr>
#include <osgText/Font>

#include <string>

namespace osgDragger
{

/// An arrow along +z from the origin, length 1 plus a cone tip, with `label` above its tip. A
/// culled pick cylinder of radius 0.1 from z = -0.4 to 1.4 makes it easy to grab. A null font
/// means the text library's default font.
osg::Geode* CreateArrowGeode(std::string label, osgText::Font* font);

/// Unlit red, green and blue lines of `length` along x, y and z, labelled "x", "y", "z" 0.03 beyond
/// their tips in 20-pixel text.
osg::Geode* CreateAxesGeode(float length);

/// A circle of `segments` vertices in the z = 0 plane as one closed line loop, with per-vertex
/// outward normals and no colours; 0 segments give no vertices.
osg::Geometry* CreateCircleGeometry(float radius, unsigned int segments);

/// A 0.35 x 0.35 square outline in the x-z plane, unlit and blended.
osg::Geode* CreateTranslucentWireQuad();

/// The ring of a rotation handle about z: a culled pick cylinder of `pickHeight` (capped when
/// `capped`) and a visible circle of `radius`, unlit, drawn `lineWidth` wide.
osg::Geode* CreateRingGeode(float pickHeight, bool capped, float radius, osg::LineWidth* lineWidth);

/// Two unlit circles of radius 1 and 1.2 in rosy brown, drawn `lineWidth` wide; hung under a
/// screen-facing transform they frame a rotation dragger.
osg::Geode* CreateScreenCirclesGeode(osg::LineWidth* lineWidth);

/// A line width of `width` pixels.
osg::LineWidth* CreateLineWidth(float width);

/// The font of the arrow labels: "font/times.ttf" through the file search, else Liberation Serif
/// (the Linux stand-in for Times); null when neither can be read.
osg::ref_ptr<osgText::Font> ReadDraggerFont();

} // namespace osgDragger
