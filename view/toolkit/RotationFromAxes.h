#pragma once
// The rotation that carries the world axes onto a frame given as three axis vectors that need not
// be unit, orthogonal, non-zero or right-handed. The order string names the axis that keeps its
// direction first and the one that keeps its plane with it second; the third is derived.
//
// A free function without state.

#include <osg/Vec3f>

namespace Grafel
{

/// Axis and angle (radians) of the rotation onto the frame. False, outputs untouched, unless order
/// is a permutation of "XYZ"; true for any vectors, degenerate ones being skipped or replaced.
bool ComputeRotationByAxes(const osg::Vec3f& x, const osg::Vec3f& y, const osg::Vec3f& z, osg::Vec3f& axisOut,
                           double& angleOut, const char* order);

} // namespace Grafel
