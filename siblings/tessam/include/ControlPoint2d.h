#pragma once
// One well of a lattice: a position with a value, a delta, a name and a changed mark.

#include <string>

#include "Point2D.h"
#include "TessamExport.h"

class TESSAM_EXPORT ControlPoint2d
{
public:
    ControlPoint2d() = default;
    ControlPoint2d(const Point2D& pos, float zValue, float deltaZ, const std::string& name)
        : _pos(pos), _zValue(zValue), _deltaZ(deltaZ), _name(name) {}

    const Point2D& GetPos() const { return _pos; }
    float GetZVal() const { return _zValue; }
    float GetDeltaZ() const { return _deltaZ; }
    /// Never null.
    const char* GetName() const { return _name.c_str(); }
    bool IsDirty() const { return _dirty; }

    void SetPos(const Point2D& pos) { _pos = pos; _dirty = true; }
    void SetZVal(float z) { _zValue = z; _dirty = true; }
    void SetDeltaZ(float dz) { _deltaZ = dz; _dirty = true; }
    void SetName(const std::string& name) { _name = name; _dirty = true; }
    /// The mark is kept beside the lattice's const interface, which clears it.
    void SetDirty(bool dirty) const { _dirty = dirty; }

private:
    Point2D _pos;
    float _zValue = 0.0f;
    float _deltaZ = 0.0f;
    std::string _name;
    mutable bool _dirty = true;
};
