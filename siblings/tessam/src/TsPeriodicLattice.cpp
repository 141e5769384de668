/*
 * Implements the lattice's public interface on top of an Impl that it owns. SetGrid replaces
 * everything computed from the nodes, SetNodeValues updates a rectangle and the levels it can
 * reach, and the level and range setters rebuild only their own part. Changes are recorded in a
 * dirty colour rectangle, a flag per layer and a flag on each well; ClearDirty resets the first
 * two, ClearWellPointsDirty the third. Setting faults, footwalls, boundary or other lines records
 * no change.
 */
#include "TsPeriodicLattice.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "LatticeImpl.h"

namespace
{
// Guards against a layer count that could only come from a host mistake and would exhaust memory.
const unsigned kMaxLayers = 100000;
const int kMaxDecimals = 17;

const double kNaN = std::numeric_limits<double>::quiet_NaN();

double StoredValue(double v)
{
    // Infinite values would poison interpolation and the colour range; they count as missing.
    return std::isfinite(v) ? v : kNaN;
}

bool Finite(const Point2D& p)
{
    return std::isfinite(p.x()) && std::isfinite(p.y());
}
} // namespace

TsPeriodicLattice::TsPeriodicLattice() : _impl(new Impl) {}

TsPeriodicLattice::~TsPeriodicLattice()
{
    delete _impl;
}

// Each lattice has an Impl of its own, so later changes to one grid do not reach the other. The
// copied contourer starts with empty buffers.
TsPeriodicLattice::TsPeriodicLattice(const TsPeriodicLattice& other) : _impl(new Impl(*other._impl)) {}

TsPeriodicLattice& TsPeriodicLattice::operator=(const TsPeriodicLattice& other)
{
    if (this != &other)
    {
        // Copied before the old state is deleted, so an exception while copying leaves this
        // lattice as it was.
        Impl* copy = new Impl(*other._impl);
        delete _impl;
        _impl = copy;
    }
    return *this;
}

// ---- What the view reads -----------------------------------------------------------------------

unsigned TsPeriodicLattice::GetRawCount() const { return _impl->grid.rows; }
unsigned TsPeriodicLattice::GetColCount() const { return _impl->grid.columns; }
Point2D TsPeriodicLattice::GetMinPoint() const { return _impl->grid.minPoint; }
Point2D TsPeriodicLattice::GetMaxPoint() const { return _impl->grid.maxPoint; }

Point2D TsPeriodicLattice::GetNodePoint(unsigned row, unsigned column) const
{
    return Point2D(_impl->grid.NodeX(column), _impl->grid.NodeY(row));
}

void TsPeriodicLattice::GetColorData(std::vector<float>& colors) const { colors = _impl->colors; }
void TsPeriodicLattice::GetColorData2(std::vector<float>& colors) const { colors = _impl->colors2; }

void TsPeriodicLattice::GetDirtyColorData(unsigned& minColumn, unsigned& maxColumn, unsigned& minRow,
                                          unsigned& maxRow, std::vector<float>& colors) const
{
    const Impl& d = *_impl;
    if (!d.hasDirtyRect)
    {
        // Zero bounds alone do not mean that nothing changed, since a change to node (0, 0) has
        // the same bounds; the empty colour vector makes the difference.
        minColumn = maxColumn = minRow = maxRow = 0;
        colors.clear();
        return;
    }
    minColumn = d.dirtyRect.minColumn;
    maxColumn = d.dirtyRect.maxColumn;
    minRow = d.dirtyRect.minRow;
    maxRow = d.dirtyRect.maxRow;
    // The host's colours go out exactly as given to SetDirtyColorData, whatever the size of the
    // rectangle.
    if (d.dirtyOverride)
        colors = d.dirtyOverrideColors;
    else
        d.ExtractColors(d.dirtyRect, colors);
}

void TsPeriodicLattice::GetDirtyLays(std::vector<unsigned>& layers) const
{
    layers.clear();
    for (unsigned L = 0; L < _impl->layerDirty.size(); ++L)
        if (_impl->layerDirty[L])
            layers.push_back(L);
}

// Answers for any existing layer, dirty or not; GetDirtyLays tells which ones to ask for.
void TsPeriodicLattice::GetDirtyPlineEdges(unsigned layer, std::vector<std::vector<Point2D>>& polylines) const
{
    if (layer < _impl->layers.size())
        polylines = _impl->layers[layer].polylines;
    else
        polylines.clear();
}

double TsPeriodicLattice::GetLayZValue(unsigned layer) const
{
    return layer < _impl->layers.size() ? _impl->layers[layer].value : 0.0;
}

bool TsPeriodicLattice::IsLayMarked(unsigned layer) const
{
    return layer < _impl->layers.size() && _impl->layers[layer].marked;
}

void TsPeriodicLattice::GetFaultData(std::vector<std::vector<Point2D>>& polylines, std::vector<bool>& closed) const
{
    polylines = _impl->faults;
    closed = _impl->faultClosed;
}

// These getters return references into the Impl. Assigning another lattice to this one deletes
// that object, so the references must be fetched again afterwards.
const std::vector<std::vector<Point2D>>& TsPeriodicLattice::GetFaultFootwallData() const { return _impl->footwalls; }
const std::vector<std::vector<Point2D>>& TsPeriodicLattice::GetBoundaryData() const { return _impl->boundary; }
const std::vector<std::vector<Point2D>>& TsPeriodicLattice::GetOtherLineData() const { return _impl->otherLines; }
const std::vector<ControlPoint2d>& TsPeriodicLattice::GetControlPointData() const { return _impl->wells; }
int TsPeriodicLattice::getDecimalNumber() const { return _impl->decimals; }

// Works on a const lattice because a well's SetDirty can be called on a const well.
void TsPeriodicLattice::ClearWellPointsDirty() const
{
    for (const ControlPoint2d& well : _impl->wells)
        well.SetDirty(false);
}

// ---- What the host sets --------------------------------------------------------------------------

bool TsPeriodicLattice::SetGrid(unsigned rows, unsigned columns, const Point2D& minPoint, const Point2D& maxPoint,
                                const std::vector<double>& values)
{
    Impl& d = *_impl;
    // Widened before multiplying: 70000 × 70000 nodes would wrap around in 32 bits.
    const uint64_t nodes = uint64_t(rows) * columns;
    // The view sizes colour data as a 32-bit 4·R·C; a grid beyond that could never be drawn.
    const bool valid = rows > 0 && columns > 0 && 4 * nodes <= std::numeric_limits<uint32_t>::max() &&
                       values.size() == nodes && Finite(minPoint) && Finite(maxPoint);
    // A refused grid also removes the former one, so after false the lattice is empty.
    if (!valid)
    {
        d.ClearGrid();
        return false;
    }
    d.grid.rows = rows;
    d.grid.columns = columns;
    d.grid.minPoint = minPoint;
    d.grid.maxPoint = maxPoint;
    d.grid.values.resize(values.size());
    std::transform(values.begin(), values.end(), d.grid.values.begin(), StoredValue);
    // Colours, layers and the dirty rectangle are derived from the stored grid, so these calls
    // have to wait until its size, corners and values are all in place.
    d.Recolor();
    d.RebuildLayers();
    d.MarkGridDirty();
    for (const ControlPoint2d& well : d.wells)
        well.SetDirty(true);
    return true;
}

void TsPeriodicLattice::Clear()
{
    _impl->ClearGrid();
}

// NaN stands both for a missing value and for an index off the grid.
double TsPeriodicLattice::GetNodeValue(unsigned row, unsigned column) const
{
    const LatticeGrid& g = _impl->grid;
    return row < g.rows && column < g.columns ? g.Value(row, column) : kNaN;
}

// Replaces a rectangle of values given row by row; on false nothing has changed. The affected
// value range is gathered from the old and the new values, and the layers are contoured last, when
// the grid already holds the new ones.
bool TsPeriodicLattice::SetNodeValues(unsigned firstColumn, unsigned firstRow, unsigned columns, unsigned rows,
                                      const std::vector<double>& values)
{
    Impl& d = *_impl;
    LatticeGrid& g = d.grid;
    // The sums are made in 64 bits so that a large start plus size cannot wrap back into range.
    // Zero sizes are refused because the inclusive ends below subtract 1.
    if (columns == 0 || rows == 0 || uint64_t(firstColumn) + columns > g.columns ||
        uint64_t(firstRow) + rows > g.rows || values.size() != uint64_t(columns) * rows)
        return false;

    const NodeRect rect{firstColumn, firstColumn + columns - 1, firstRow, firstRow + rows - 1};
    // Every cell touching a changed node can change; a level can only move if it lies within the
    // old or new values of those cells' corners.
    const unsigned r0 = rect.minRow > 0 ? rect.minRow - 1 : 0;
    const unsigned r1 = std::min(rect.maxRow + 1, g.rows - 1);
    const unsigned c0 = rect.minColumn > 0 ? rect.minColumn - 1 : 0;
    const unsigned c1 = std::min(rect.maxColumn + 1, g.columns - 1);
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    auto include = [&](double v) {
        if (!std::isnan(v))
        {
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    };
    // Has to run before the old values are overwritten. If a node goes from 5 to 20 among
    // neighbours at 8, the range is 5..20; without the old 5 it would start at 8, and a level at 6
    // would keep a line that no longer exists.
    for (unsigned r = r0; r <= r1; ++r)
        for (unsigned c = c0; c <= c1; ++c)
            include(g.Value(r, c));

    const double* source = values.data();
    for (unsigned r = rect.minRow; r <= rect.maxRow; ++r)
    {
        for (unsigned c = rect.minColumn; c <= rect.maxColumn; ++c)
        {
            const double v = StoredValue(*source++);
            g.values[g.Index(r, c)] = v;
            include(v);
        }
    }

    // Only the changed nodes get new colours; the margin of one node matters to the contours
    // alone.
    d.RecolorRect(rect);
    d.AddDirtyRect(rect);
    // When no old or new value is finite, lo stays above hi and there is no line to move.
    if (lo <= hi)
        d.RecomputeLayersBetween(lo, hi);
    return true;
}

bool TsPeriodicLattice::SetNodeValue(unsigned row, unsigned column, double value)
{
    // SetNodeValues takes the column before the row, hence the swapped order.
    return SetNodeValues(column, row, 1, 1, std::vector<double>(1, value));
}

bool TsPeriodicLattice::SetIsoplethLevels(double first, double interval, unsigned count, unsigned markEvery)
{
    Impl& d = *_impl;
    // Finite inputs can still overflow: interval 1e308 with count 11 reaches infinity and is
    // refused. A count of 0 makes last equal to first, so it is accepted and leaves no layers.
    const double last = first + double(count > 0 ? count - 1 : 0) * interval;
    if (!std::isfinite(first) || !std::isfinite(interval) || !(interval > 0.0) || !std::isfinite(last) ||
        count > kMaxLayers)
    {
        // Zeroing the count as well keeps the next SetGrid from rebuilding the former layers out
        // of the settings still stored.
        d.levelCount = 0;
        d.layers.clear();
        d.layerDirty.clear();
        return false;
    }
    d.levelFirst = first;
    d.levelInterval = interval;
    d.levelCount = count;
    d.markEvery = markEvery;
    d.RebuildLayers();
    return true;
}

unsigned TsPeriodicLattice::GetLayCount() const
{
    return unsigned(_impl->layers.size());
}

void TsPeriodicLattice::SetColorRange(double minValue, double maxValue)
{
    Impl& d = *_impl;
    // A range that is not finite hands the choice back to the grid's own min..max.
    d.autoRange = !(std::isfinite(minValue) && std::isfinite(maxValue));
    if (!d.autoRange)
    {
        // The ends may come in either order: (30, 10) is kept as 10..30. The ramp treats hi below
        // lo as an empty range and would give every finite node the middle colour.
        d.rangeLo = std::min(minValue, maxValue);
        d.rangeHi = std::max(minValue, maxValue);
    }
    // With autoRange set, Recolor finds the range itself, so the old ends need no reset here.
    d.Recolor();
    d.MarkGridDirty();
}

void TsPeriodicLattice::SetFaults(const TsPolylines& polylines, const std::vector<bool>& closed)
{
    _impl->faults = polylines;
    // One flag per fault, whatever the host passed: missing flags mean open.
    _impl->faultClosed = closed;
    // Surplus flags are cut off too; three faults with the single flag true become true, false,
    // false.
    _impl->faultClosed.resize(polylines.size(), false);
}

void TsPeriodicLattice::SetFaultFootwalls(const TsPolylines& polylines) { _impl->footwalls = polylines; }
void TsPeriodicLattice::SetBoundary(const TsPolylines& polylines) { _impl->boundary = polylines; }
void TsPeriodicLattice::SetOtherLines(const TsPolylines& polylines) { _impl->otherLines = polylines; }

// All wells count as changed, whatever flags the host's objects carried.
void TsPeriodicLattice::SetControlPoints(const std::vector<ControlPoint2d>& wells)
{
    _impl->wells = wells;
    for (const ControlPoint2d& well : _impl->wells)
        well.SetDirty(true);
}

// The pointer leads into the wells vector, so it must not be kept across SetControlPoints or an
// assignment to the lattice.
ControlPoint2d* TsPeriodicLattice::GetControlPoint(unsigned index)
{
    return index < _impl->wells.size() ? &_impl->wells[index] : nullptr;
}

void TsPeriodicLattice::SetDecimalNumber(int digits)
{
    // A request for -3 digits becomes 0 and one for 40 becomes 17.
    _impl->decimals = std::clamp(digits, 0, kMaxDecimals);
}

// Stored as given, with nothing marked dirty. With four floats per node, SetNodeValues later
// writes its nodes into the vector; at another size it stays untouched until Recolor replaces it.
void TsPeriodicLattice::SetColorData(const std::vector<float>& colors) { _impl->colors = colors; }
void TsPeriodicLattice::SetColorData2(const std::vector<float>& colors) { _impl->colors2 = colors; }

void TsPeriodicLattice::SetDirtyColorData(unsigned minColumn, unsigned maxColumn, unsigned minRow, unsigned maxRow,
                                          const std::vector<float>& colors)
{
    Impl& d = *_impl;
    // The override lasts until ClearDirty, a whole-grid mark or the next node change ends it.
    d.hasDirtyRect = true;
    d.dirtyRect = NodeRect{minColumn, maxColumn, minRow, maxRow};
    d.dirtyOverride = true;
    d.dirtyOverrideColors = colors;
}

void TsPeriodicLattice::SetLayer(unsigned layer, double value, bool marked, const TsPolylines& polylines)
{
    Impl& d = *_impl;
    if (layer >= kMaxLayers)
        return;
    // Gaps are filled with default layers: setting layer 5 when there are 2 also creates layers 2
    // to 4, empty and with value 0.
    if (layer >= d.layers.size())
    {
        // Layers that come into being are new to the view as well.
        d.layers.resize(layer + 1);
        d.layerDirty.resize(layer + 1, 1);
    }
    LatticeLayer& target = d.layers[layer];
    target.value = value;
    target.marked = marked;
    target.hostOwned = true;
    target.polylines = polylines;
    d.layerDirty[layer] = 1;
}

void TsPeriodicLattice::MarkAllDirty()
{
    // Drops raw dirty colours set by the host in favour of the lattice's own.
    _impl->MarkGridDirty();
    _impl->MarkAllLayersDirty();
    for (const ControlPoint2d& well : _impl->wells)
        well.SetDirty(true);
}

void TsPeriodicLattice::ClearDirty()
{
    Impl& d = *_impl;
    d.hasDirtyRect = false;
    d.dirtyOverride = false;
    d.dirtyOverrideColors.clear();
    // The flags are zeroed, not removed, because layerDirty must keep one entry per layer.
    std::fill(d.layerDirty.begin(), d.layerDirty.end(), 0);
}
