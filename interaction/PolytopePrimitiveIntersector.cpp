/*
 * Clips points, segments, triangles and quads against a packed copy of a polytope's active planes
 * and records those that meet the volume. setPolytope comes first, as it fills the planes and the
 * mask. The segment and triangle handlers gather candidate points, each with the bits of the
 * planes it lies on, let checkCandidatePoints drop those outside, and record the rest through
 * addIntersection. Bit i of a mask stands for _planes[i], and a distance of zero counts as inside.
 * The handlers share one candidate list and one primitive counter, so an object works on one
 * primitive at a time.
 */
#include "interaction/PolytopePrimitiveIntersector.h"

#include <cmath>

namespace PolytopeIntersectorUtils
{

namespace
{
/// The point where segment a-b crosses the plane, for distances da, db of opposite signs.
osg::Vec3d Crossing(const osg::Vec3d& a, const osg::Vec3d& b, double da, double db)
{
    // With opposite signs neither divisor can be zero. For da = -1 and db = 3 the point is a + (b
    // - a) * 1/4; for da = 3 and db = -1 it is a + (b - a) * 3/4.
    if (da < 0.0)
        return a - (b - a) * (da / (db - da));
    return a + (b - a) * (da / (da - db));
}
} // namespace

PolytopeIntersection::PolytopeIntersection(unsigned int primitiveIndex,
                                           const std::vector<std::pair<unsigned int, osg::Vec3d>>& candidates,
                                           const osg::Plane& referencePlane)
    : index(primitiveIndex)
{
    osg::Vec3d sum;
    for (const auto& candidate : candidates)
    {
        // Mask 0 marks a candidate that checkCandidatePoints has dropped.
        if (candidate.first == 0)
            continue;
        points[numPoints++] = candidate.second;
        sum += candidate.second;
        const double d = referencePlane.distance(candidate.second);
        if (d > maxDistance)
            maxDistance = d;
        // Leaving right after the sixth store keeps the next write inside the array; later
        // candidates count neither in the mean nor in maxDistance.
        if (numPoints == MaxNumIntesectionPoints)
            break;
    }
    if (numPoints > 0)
        distance = referencePlane.distance(sum / static_cast<double>(numPoints));
}

void PolytopePrimitiveIntersector::setPolytope(osg::Polytope& polytope, const osg::Plane& referencePlane)
{
    _referencePlane = referencePlane;
    const osg::Polytope::ClippingMask currentMask = polytope.getCurrentMask();
    _planeMask = 0;
    _planes.clear();
    // getPolytopeLines takes a non-empty list as already computed, so the lines of the former
    // planes must go.
    _lines.clear();
    const osg::Polytope::PlaneList& planes = polytope.getPlaneList();
    for (unsigned int k = 0; k < planes.size(); ++k)
    {
        if (currentMask & (1u << k))
        {
            // The active planes are packed, so bits here differ from the polytope's own: with
            // three planes and a current mask of binary 101, _planes holds planes 0 and 2 and
            // _planeMask is binary 11.
            _planes.push_back(planes[k]);
            _planeMask = (_planeMask << 1) | 1;
        }
    }
}

bool PolytopePrimitiveIntersector::skip(unsigned int dimension) const
{
    return (_dimensionMask & dimension) == 0 || (_limitOneIntersection && !_intersections.empty());
}

void PolytopePrimitiveIntersector::operator()(const osg::Vec3d& v1, bool)
{
    // Counted before skip, so a primitive that is passed over still uses up an index and later
    // hits keep their true position in the drawable.
    ++_index;
    if (skip(1))
        return;
    for (const osg::Plane& plane : _planes)
    {
        if (plane.distance(v1) < 0.0)
            return;
    }
    _candidates.clear();
    _candidates.push_back(CandidatePoint(_planeMask, v1));
    addIntersection();
}

// A segment from x = -1 to x = 3 against x >= 0 and x <= 2 has distances -1 and 3, which cross at
// x = 0, then 3 and -1, which cross at x = 2. Each crossing passes the other plane, so both are
// recorded.
void PolytopePrimitiveIntersector::operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, bool)
{
    ++_index;
    if (skip(2))
        return;
    _candidates.clear();
    bool v1Inside = true;
    bool v2Inside = true;
    unsigned int selector = 1;
    unsigned int insideMask = 0;
    for (const osg::Plane& plane : _planes)
    {
        const double d1 = plane.distance(v1);
        const double d2 = plane.distance(v2);
        const bool d1Neg = d1 < 0.0;
        const bool d2Neg = d2 < 0.0;
        // Both ends behind one plane put the whole segment outside, whatever the other planes say.
        if (d1Neg && d2Neg)
            return;
        if (!d1Neg && !d2Neg)
        {
            insideMask |= selector;
        }
        else
        {
            if (d1Neg)
                v1Inside = false;
            if (d2Neg)
                v2Inside = false;
            if (d1 == 0.0)
                _candidates.push_back(CandidatePoint(selector, v1));
            else if (d2 == 0.0)
                _candidates.push_back(CandidatePoint(selector, v2));
            else
                _candidates.push_back(CandidatePoint(selector, Crossing(v1, v2, d1, d2)));
        }
        selector <<= 1;
    }

    if (insideMask == _planeMask)
    {
        _candidates.push_back(CandidatePoint(_planeMask, v1));
        _candidates.push_back(CandidatePoint(_planeMask, v2));
        addIntersection();
        return;
    }
    const unsigned int left = checkCandidatePoints(insideMask);
    if (left > 0)
    {
        // An end that no plane had behind it is inside the volume, so it joins without another
        // check.
        if (v1Inside)
            _candidates.push_back(CandidatePoint(_planeMask, v1));
        if (v2Inside)
            _candidates.push_back(CandidatePoint(_planeMask, v2));
        addIntersection();
    }
}

void PolytopePrimitiveIntersector::operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, const osg::Vec3d& v3, bool)
{
    ++_index;
    if (skip(4))
        return;
    _candidates.clear();
    unsigned int selector = 1;
    unsigned int insideMask = 0;
    for (const osg::Plane& plane : _planes)
    {
        const double d1 = plane.distance(v1);
        const double d2 = plane.distance(v2);
        const double d3 = plane.distance(v3);
        const bool d1Neg = d1 < 0.0;
        const bool d2Neg = d2 < 0.0;
        const bool d3Neg = d3 < 0.0;
        if (d1Neg && d2Neg && d3Neg)
            return;
        if (!d1Neg && !d2Neg && !d3Neg)
        {
            insideMask |= selector;
        }
        else
        {
            // Edge v1-v2.
            if (d1 == 0.0)
                _candidates.push_back(CandidatePoint(selector, v1));
            else if (d2 == 0.0)
                _candidates.push_back(CandidatePoint(selector, v2));
            else if (d1Neg != d2Neg)
                _candidates.push_back(CandidatePoint(selector, Crossing(v1, v2, d1, d2)));
            // Edge v1-v3; v1 on the plane was taken above.
            if (d3 == 0.0)
                _candidates.push_back(CandidatePoint(selector, v3));
            else if (d1Neg && !d3Neg)
                _candidates.push_back(CandidatePoint(selector, v1 - (v3 - v1) * (d1 / (d3 - d1))));
            else if (d3Neg && !d1Neg)
                _candidates.push_back(CandidatePoint(selector, v1 + (v3 - v1) * (d1 / (d1 - d3))));
            // Edge v2-v3; its end points on the plane were taken above.
            if (d2Neg && !d3Neg)
                _candidates.push_back(CandidatePoint(selector, v2 - (v3 - v2) * (d2 / (d3 - d2))));
            else if (d3Neg && !d2Neg)
                _candidates.push_back(CandidatePoint(selector, v2 + (v3 - v2) * (d2 / (d2 - d3))));
        }
        selector <<= 1;
    }

    if (insideMask == _planeMask)
    {
        _candidates.push_back(CandidatePoint(_planeMask, v1));
        _candidates.push_back(CandidatePoint(_planeMask, v2));
        _candidates.push_back(CandidatePoint(_planeMask, v3));
        addIntersection();
        return;
    }
    if (_candidates.empty() && _planes.size() < 3)
        return;
    // Only points on the planes are recorded here; unlike the segment handler, this one does not
    // add corners that lie strictly inside.
    if (checkCandidatePoints(insideMask) > 0)
    {
        addIntersection();
        return;
    }

    // No corner or edge of the triangle is inside, yet the volume may still pierce it: test the
    // volume's edge lines against the triangle.
    const LinesList& lines = getPolytopeLines();
    _candidates.clear();
    const osg::Vec3d e1 = v2 - v1;
    const osg::Vec3d e2 = v3 - v1;
    for (const PlanesLine& line : lines)
    {
        // Solves line.pos + t * line.dir = v1 + u * e1 + w * e2, where ^ is the cross and * the
        // dot product. For corners (0,0,0), (4,0,0), (0,4,0) and a line through (1,1,5) along z, a
        // = -16, u = w = 0.25 and t = -5, which gives (1,1,0).
        const osg::Vec3d p = line.dir ^ e2;
        const double a = e1 * p;
        // Near zero the line runs almost parallel to the triangle, or the triangle has hardly any
        // area, and 1 / a would be useless.
        if (std::fabs(a) < eps())
            continue;
        const double f = 1.0 / a;
        const osg::Vec3d s = line.pos - v1;
        const double u = f * (s * p);
        if (u < 0.0 || u > 1.0)
            continue;
        const osg::Vec3d q = s ^ e1;
        const double w = f * (line.dir * q);
        if (w < 0.0 || u + w > 1.0)
            continue;
        // t may have either sign and any size because the line is endless; the check after the
        // loop cuts it to the volume.
        const double t = f * (e2 * q);
        _candidates.push_back(CandidatePoint(line.mask, line.pos + line.dir * t));
    }
    if (checkCandidatePoints(insideMask) > 0)
        addIntersection();
}

void PolytopePrimitiveIntersector::operator()(const osg::Vec3d& v1, const osg::Vec3d& v2, const osg::Vec3d& v3,
                                              const osg::Vec3d& v4, bool treatVertexDataAsTemporary)
{
    if ((_dimensionMask & 4) == 0)
    {
        ++_index;
        return;
    }
    this->operator()(v1, v2, v3, treatVertexDataAsTemporary);
    // Takes back the first triangle's count so that both halves report the same index: from 5 the
    // counter goes to 6, back to 5 and to 6 again, and a hit in either half has index 5. A quad
    // can thus leave two records.
    --_index;
    this->operator()(v1, v3, v4, treatVertexDataAsTemporary);
}

void PolytopePrimitiveIntersector::addIntersection()
{
    // The handlers have already counted the primitive, hence the minus one for a 0-based index.
    _intersections.push_back(PolytopeIntersection(_index - 1, _candidates, _referencePlane));
}

unsigned int PolytopePrimitiveIntersector::checkCandidatePoints(unsigned int insideMask)
{
    unsigned int left = static_cast<unsigned int>(_candidates.size());
    unsigned int selector = 1;
    for (const osg::Plane& plane : _planes)
    {
        if (left == 0)
            break;
        if ((insideMask & selector) == 0)
        {
            for (CandidatePoint& candidate : _candidates)
            {
                // A point is not tested against a plane it was computed on, since rounding could
                // put it just below zero and lose a valid hit.
                if (candidate.first == 0 || (candidate.first & selector) != 0)
                    continue;
                if (plane.distance(candidate.second) < 0.0)
                {
                    candidate.first = 0;
                    --left;
                    if (left == 0)
                        return 0;
                }
            }
        }
        selector <<= 1;
    }
    return left;
}

const PolytopePrimitiveIntersector::LinesList& PolytopePrimitiveIntersector::getPolytopeLines()
{
    if (!_lines.empty())
        return _lines;
    for (unsigned int i = 0; i < _planes.size(); ++i)
    {
        const osg::Vec3d n1 = _planes[i].getNormal();
        // The foot of the origin on plane i, which holds for a normal of unit length.
        const osg::Vec3d p1 = n1 * -_planes[i][3];
        for (unsigned int j = i + 1; j < _planes.size(); ++j)
        {
            const osg::Vec3d n2 = _planes[j].getNormal();
            if (std::fabs(n1 * n2) > 1.0 - eps())
                continue;
            const osg::Vec3d direction = n1 ^ n2;
            // This direction lies in plane i at right angles to the common line, so walking along
            // it from p1 reaches plane j. For the planes x = 2 and y = 3, p1 is (2,0,0), search is
            // (0,1,0), distance is 3 and the line passes through (2,3,0).
            const osg::Vec3d search = direction ^ n1;
            const double distance = -_planes[j].distance(p1) / (search * n2);
            if (std::isnan(distance))
                continue;
            _lines.push_back(PlanesLine((1u << i) | (1u << j), p1 + search * distance, direction));
        }
    }
    return _lines;
}

} // namespace PolytopeIntersectorUtils
