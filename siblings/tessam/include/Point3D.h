#pragma once
// A point or vector of three doubles, passed by value across the view's interface.

#include "TessamExport.h"

class TESSAM_EXPORT Point3D
{
public:
    Point3D() : _x(0.0), _y(0.0), _z(0.0) {}
    Point3D(double x, double y, double z) : _x(x), _y(y), _z(z) {}
    Point3D(const Point3D&) = default;
    Point3D& operator=(const Point3D&) = default;

    void set(double x, double y, double z) { _x = x; _y = y; _z = z; }

    double x() const { return _x; }
    double y() const { return _y; }
    double z() const { return _z; }
    double& x() { return _x; }
    double& y() { return _y; }
    double& z() { return _z; }

    Point3D operator+(const Point3D& o) const { return Point3D(_x + o._x, _y + o._y, _z + o._z); }
    Point3D operator-(const Point3D& o) const { return Point3D(_x - o._x, _y - o._y, _z - o._z); }
    Point3D operator*(double s) const { return Point3D(_x * s, _y * s, _z * s); }

    /// Cross product this × other.
    Point3D Crossed(const Point3D& o) const;
    /// Length of the vector.
    double Length() const;
    /// Makes the vector unit length in place; a zero vector stays zero.
    void Normalize();

private:
    double _x, _y, _z;
};
