#pragma once
// osgUtil::KWDynamicPickUpIntersector: a polytope intersector for picking line work. It reads the
// vertex array of each geometry as one chain of segments in vertex order, whatever its primitive
// sets say, and clips those segments against the volume; each geometry gives at most one hit, the
// first segment along the chain that meets the volume.
//
// Everything but the drawable test is KWPolytopeIntersector's (frames, clones, bounding-sphere
// test, hit records and their order). Held in an osg::ref_ptr by whoever runs the visit.

#include "interaction/KWPolytopeIntersector.h"

namespace osgUtil
{

class KWDynamicPickUpIntersector : public KWPolytopeIntersector
{
public:
    /// A polytope in MODEL coordinates.
    KWDynamicPickUpIntersector(const osg::Polytope& polytope);
    /// A polytope in the given coordinate frame.
    KWDynamicPickUpIntersector(CoordinateFrame cf, const osg::Polytope& polytope);
    /// The five-sided box around a rectangle, as KWPolytopeIntersector's.
    KWDynamicPickUpIntersector(CoordinateFrame cf, double xMin, double yMin, double xMax, double yMax);

    /// When on, only geometries with a line (or quad) primitive set are read; off by default.
    void setLineFilter(bool on) { _lineFilter = on; }
    /// Whether only geometries with line primitive sets are read.
    bool getLineFilter() const { return _lineFilter; }

    virtual void intersect(IntersectionVisitor& iv, osg::Drawable* drawable) override;

protected:
    virtual ~KWDynamicPickUpIntersector() = default;

    virtual KWPolytopeIntersector* createClone(const osg::Polytope& polytope) const override;

    bool _lineFilter = false;
};

} // namespace osgUtil
