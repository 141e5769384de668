#pragma once
// Where an isopleth label sits on its polyline and which way it reads; shared by the isopleth
// build and the incremental update so that a moved label lands where a rebuilt one would.

#include <osg/Array>
#include <osg/Vec3f>

#include <vector>

#include "Point2D.h"

namespace IsoplethLabelPlacement
{

/// Anchor and reading direction of the label of `polyline` (at least one point; false and
/// nothing written for an empty one). A closed polyline (equal first and last points, a single
/// point included) is labelled on its first point of greatest y, along x; an open one on the
/// middle of its middle segment, along it. The direction never points towards -x, so labels
/// never read right to left.
bool PlaceLabel(const std::vector<Point2D>& polyline, osg::Vec3f& anchor, osg::Vec3f& direction);

/// Appends one vertex pair per edge of the polyline, at z 0.
void AppendEdges(const std::vector<Point2D>& polyline, osg::Vec3Array& vertices);

/// 2 · the sum of the point counts: room for every edge of every polyline.
std::size_t EdgeVertexCapacity(const std::vector<std::vector<Point2D>>& polylines);

} // namespace IsoplethLabelPlacement
