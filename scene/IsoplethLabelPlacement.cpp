/*
 * Computes label anchors and reading directions from the points of a polyline, and flattens
 * polylines into vertex pairs for drawing as separate line segments.
 */
#include "scene/IsoplethLabelPlacement.h"

#include <cfloat>

namespace IsoplethLabelPlacement
{

bool PlaceLabel(const std::vector<Point2D>& polyline, osg::Vec3f& anchor, osg::Vec3f& direction)
{
    const std::size_t n = polyline.size();
    if (n == 0)
        return false;

    if (polyline.front() == polyline.back())
    {
        anchor.set(-FLT_MAX, -FLT_MAX, 0.0f);
        direction.set(0.0f, 0.0f, 0.0f);
        for (const Point2D& point : polyline)
        {
            if (point.y() > anchor.y())
            {
                anchor.set(float(point.x()), float(point.y()), 0.0f);
                direction.set(1.0f, 0.0f, 0.0f);
            }
        }
    }
    else
    {
        // Five points give the segment from 2 to 3. With two points k is 1 and j wraps to 0, so
        // the direction runs backwards until the flip below.
        const std::size_t k = n / 2;
        const std::size_t j = (k + 1) % n;
        const Point2D middle = polyline[j] * 0.5 + polyline[k] * 0.5;
        Point2D along = polyline[j] - polyline[k];
        along.Normalize();
        anchor.set(float(middle.x()), float(middle.y()), 0.0f);
        direction.set(float(along.x()), float(along.y()), 0.0f);
    }

    // A zero direction (a middle segment of no length) has no rotation onto it; read along x.
    if (direction.x() == 0.0f && direction.y() == 0.0f)
        direction.set(1.0f, 0.0f, 0.0f);
    // For (0, 0) and (4, 0) the direction (-1, 0) becomes (1, 0). Vertical labels end up reading
    // downwards.
    if (direction.x() < 0.0f || (direction.x() == 0.0f && direction.y() > 0.0f))
        direction = -direction;
    return true;
}

void AppendEdges(const std::vector<Point2D>& polyline, osg::Vec3Array& vertices)
{
    // Starting at 1 avoids size() - 1, which would wrap for an empty polyline.
    for (std::size_t l = 1; l < polyline.size(); ++l)
    {
        vertices.push_back(osg::Vec3f(float(polyline[l - 1].x()), float(polyline[l - 1].y()), 0.0f));
        vertices.push_back(osg::Vec3f(float(polyline[l].x()), float(polyline[l].y()), 0.0f));
    }
}

std::size_t EdgeVertexCapacity(const std::vector<std::vector<Point2D>>& polylines)
{
    std::size_t points = 0;
    for (const std::vector<Point2D>& polyline : polylines)
        points += polyline.size();
    // An upper bound: polylines of 3 and 5 points reserve 16 vertices and fill 12.
    return 2 * points;
}

} // namespace IsoplethLabelPlacement
