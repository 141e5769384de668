#include "Point3D.h"

#include <cmath>

Point3D Point3D::Crossed(const Point3D& o) const
{
    return Point3D(_y * o._z - _z * o._y, _z * o._x - _x * o._z, _x * o._y - _y * o._x);
}

double Point3D::Length() const
{
    return std::sqrt(_x * _x + _y * _y + _z * _z);
}

void Point3D::Normalize()
{
    const double length = Length();
    // A zero (or non-finite) vector has no direction; leaving it unchanged keeps NaN out of callers.
    if (length > 0.0 && std::isfinite(length))
    {
        _x /= length;
        _y /= length;
        _z /= length;
    }
}
