#include "VLPeriodicLattice.h"

#include <cmath>
#include <limits>

namespace
{
/// The index (0 … count − 1) of the node nearest to `value` along one axis running from `lo` at
/// index 0 to `hi` at index count − 1, by the node rule.
unsigned NearestIndex(double value, double lo, double hi, unsigned count)
{
    if (count < 2 || lo == hi)
        return 0;
    const double f = (value - lo) / (hi - lo) * double(count - 1);
    if (!(f > 0.0))
        return 0;
    if (f >= double(count - 1))
        return count - 1;
    return unsigned(std::lround(f));
}
} // namespace

VLPeriodicLattice::VLPeriodicLattice(int key) : CKWObject(key, KW_OBJECT_PERIODIC_LATTICE) {}

VLPeriodicLattice::~VLPeriodicLattice() = default;

double VLPeriodicLattice::GetNearPoint(Point2D& point)
{
    const unsigned rows = _data.GetRawCount();
    const unsigned columns = _data.GetColCount();
    if (rows == 0 || columns == 0 || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::numeric_limits<double>::quiet_NaN();
    const Point2D lo = _data.GetMinPoint();
    const Point2D hi = _data.GetMaxPoint();
    const unsigned column = NearestIndex(point.x(), lo.x(), hi.x(), columns);
    const unsigned row = NearestIndex(point.y(), lo.y(), hi.y(), rows);
    point = _data.GetNodePoint(row, column);
    return _data.GetNodeValue(row, column);
}
