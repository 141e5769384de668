#pragma once
// KWLineIntersector: picks line work by distance. For each geometry with line primitives it walks
// the vertex array as a chain of consecutive vertex pairs and reports the first vertex whose
// pair's (infinite) line passes within a tolerance of the (infinite) pick line.
//
// An osgUtil::LineSegmentIntersector: hits go into the base's set, ordered by their line
// distance, which they carry as ratio. Held in an osg::ref_ptr by whoever runs the visit; clones
// write into its hit set but keep their own hit index list.

#include <osgUtil/LineSegmentIntersector>

#include <cstdint>
#include <vector>

namespace osg
{
class Geometry;
}

class KWLineIntersector : public osgUtil::LineSegmentIntersector
{
public:
    /// A pick line through the MODEL origin, as the base's (MODEL, 0, 0).
    KWLineIntersector();
    /// A pick line in MODEL coordinates.
    KWLineIntersector(const osg::Vec3f& start, const osg::Vec3f& end);
    /// A pick line through the window or projection point (x, y).
    KWLineIntersector(CoordinateFrame cf, double x, double y);
    /// A pick line in the given frame.
    KWLineIntersector(CoordinateFrame cf, const osg::Vec3d& start, const osg::Vec3d& end);

    /// Largest line distance that still counts as a hit; 0.05 by default.
    void setTolerance(float tolerance) { _tolerance = tolerance; }
    /// Largest line distance that still counts as a hit.
    float getTolerance() const { return _tolerance; }
    /// The first and last vertex index this object found; both -1 when it found none.
    void getHitIndexRange(int32_t& first, int32_t& last) const;

    virtual osgUtil::Intersector* clone(osgUtil::IntersectionVisitor& iv) override;
    using osgUtil::LineSegmentIntersector::intersect;
    virtual void intersect(osgUtil::IntersectionVisitor& iv, osg::Drawable* drawable) override;

    /// Whether any primitive set of the geometry draws lines or quads.
    virtual bool hasLinePrimitives(osg::Geometry* geometry);
    /// Distance between the infinite lines s-e and a-b; 1 when they are parallel or a-b is a point.
    static double computeLineDistance(const osg::Vec3d& s, const osg::Vec3d& e, const osg::Vec3d& a,
                                      const osg::Vec3d& b);

protected:
    virtual ~KWLineIntersector() = default;

    float _tolerance = 0.05f;
    std::vector<unsigned int> _hitIndexList;
};
