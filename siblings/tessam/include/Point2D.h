#pragma once
// A point or vector of two doubles in the lattice plane.

#include "TessamExport.h"

class TESSAM_EXPORT Point2D
{
public:
    Point2D(double x = 0.0, double y = 0.0) : _x(x), _y(y) {}
    ~Point2D() = default;
    Point2D(const Point2D&) = default;
    Point2D& operator=(const Point2D&) = default;

    void set(double x, double y) { _x = x; _y = y; }

    double x() const { return _x; }
    double y() const { return _y; }
    double& x() { return _x; }
    double& y() { return _y; }

    Point2D operator+(const Point2D& o) const { return Point2D(_x + o._x, _y + o._y); }
    Point2D operator-(const Point2D& o) const { return Point2D(_x - o._x, _y - o._y); }
    Point2D operator*(double s) const { return Point2D(_x * s, _y * s); }
    bool operator==(const Point2D& o) const { return _x == o._x && _y == o._y; }
    bool operator!=(const Point2D& o) const { return !(*this == o); }

    /// Length of the vector.
    double Length() const;
    /// Makes the vector unit length in place; a zero vector stays zero.
    void Normalize();

private:
    double _x, _y;
};
