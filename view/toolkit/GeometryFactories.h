#pragma once
// Factories for the small pieces of scene graph that markup, temporary items, markers and rubber
// bands are drawn with: each builds one geode, group, geometry or text with its arrays, one
// primitive set and the render state it needs.
//
// A factory keeps no reference to what it returns: the result's reference count is 0 until the
// caller adds it to a parent or holds it in an osg::ref_ptr.

#include <string>
#include <vector>

#include <osg/Vec3f>
#include <osg/Vec4f>

namespace osg
{
class Geode;
class Geometry;
class Group;
} // namespace osg

namespace osgText
{
class Text;
}

namespace Grafel
{

/// Outline (line loop) of the rectangle (x0, y0)-(x1, y1) at height z; corners are not sorted.
osg::Geode* CreateRectangleGeode(float x0, float y0, float x1, float y1, float z, const osg::Vec4f& colour,
                                 float lineWidth);
/// One unlit point of the given size.
osg::Geode* CreatePointGeode(const osg::Vec3f& position, const osg::Vec4f& colour, float size);
/// A filled sphere shape; colour and lighting are left to the parent.
osg::Geode* CreateSphereGeode(const osg::Vec3f& centre, float radius);
/// An unlit line segment of the given width.
osg::Geometry* CreateLineGeometry(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour, float width);
/// A circle in the plane at height z as a line loop; width and lighting are the caller's.
osg::Geometry* CreateColorCircleGeometry(float radius, unsigned int segments, float z, const osg::Vec4f& colour);
/// A line strip through the points: blue for style 2, white otherwise, thin for style 1. Null for
/// fewer than 2 points.
osg::Geode* CreatePolylineGeode(const std::vector<osg::Vec3f>& points, int style);
/// Unlit points of the given size; null for an empty list.
osg::Geode* CreatePointSetGeode(const std::vector<osg::Vec3f>& points, const osg::Vec4f& colour, float size);

/// An unlit line segment with the normal (0, 0, 1).
osg::Geode* CreateLineGeodeWithNormal(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour);
/// An unlit dotted line segment bearing the name.
osg::Geometry* CreateStippledLineGeometry(const osg::Vec3f& p0, const osg::Vec3f& p1, const osg::Vec4f& colour,
                                          const char* name);
/// An unlit line strip bearing the name; null for fewer than 2 points.
osg::Geometry* CreateNamedLineStripGeometry(const std::vector<osg::Vec3f>& points, const osg::Vec4f& colour,
                                            const char* name);
/// A blended 0.35 square in the x–z plane, drawn in the transparent bin.
osg::Geode* CreateTranslucentQuadGeode();
/// A red screen-sized label on a white box, hanging below the position.
osgText::Text* CreateLabelText(const osg::Vec3f& position, std::string text);
/// A red screen-sized label centred on the position.
osgText::Text* CreateLabelTextW(const osg::Vec3f& position, const wchar_t* text);
/// A yellow arrow pointing at the origin along −x: a head of size a and a shaft to length b, as
/// two geometries of one geode.
osg::Geode* CreateFlatArrowGeode(float a, float b);
/// A green screen-scaled arrow (shaft and cone) along direction at the position.
osg::Group* CreateAxisArrowGroup(const osg::Vec3f& position, const osg::Vec3f& direction);
/// The point geometry that CreatePointGeode puts in its geode.
osg::Geometry* CreatePointGeometry(const osg::Vec3f& position, const osg::Vec4f& colour, float size);
/// Red, green and blue axes of the given length with the labels "x", "y" and "z".
osg::Geode* CreateAxisTripodGeode(float length);
/// A white unlit line strip through the first count points; null for a count below 2.
osg::Geode* CreateLineStripGeode(int count, const osg::Vec3f* points);

} // namespace Grafel
