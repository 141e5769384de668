#include "Point2D.h"

#include <cmath>

double Point2D::Length() const
{
    return std::sqrt(_x * _x + _y * _y);
}

void Point2D::Normalize()
{
    const double length = Length();
    // A zero (or non-finite) vector has no direction; leaving it unchanged keeps NaN out of callers.
    if (length > 0.0 && std::isfinite(length))
    {
        _x /= length;
        _y /= length;
    }
}
