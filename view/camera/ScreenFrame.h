#pragma once
// The frame of the window as the camera sees it: x to the right, y up the window, z into the
// screen. The 2-D dragger commands attach their draggers in it.
//
// A free function without state.

#include "Point3D.h"

namespace Grafel
{

/// From the look direction and up vector: x := direction x up, then x, up and direction made unit
/// length.
inline void ComputeScreenFrame(Point3D direction, Point3D up, Point3D& x, Point3D& y, Point3D& z)
{
    x = direction.Crossed(up);
    x.Normalize();
    up.Normalize();
    direction.Normalize();
    y = up;
    z = direction;
}

} // namespace Grafel
