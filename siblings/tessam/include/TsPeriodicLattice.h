#pragma once
// The data of a periodic lattice: a grid of node values between two corners, and everything the
// view draws from it (node colours, isopleth polylines by layer, faults, boundary, other lines,
// wells), with a record of what changed since the host last acknowledged a build.
//
// Owned by its VLPeriodicLattice. The view reads it through a const pointer only; the one thing
// the view changes is the wells' dirty marks (ClearWellPointsDirty), which are mutable.
// Not thread-safe. The view reads it in its commands, on the thread that calls them, and, while
// the view's z-value pick is on, at every mouse move on the thread that handles the view's events
// (its rendering thread): a host with a rendering thread changes it inside a CKWSceneLock block
// (KWGrafel.h), which keeps the view's frames out.

#include <vector>

#include "ControlPoint2d.h"
#include "Point2D.h"
#include "TessamExport.h"

typedef std::vector<Point2D> TsPolyline;
typedef std::vector<TsPolyline> TsPolylines;

class TESSAM_EXPORT TsPeriodicLattice
{
public:
    TsPeriodicLattice();
    ~TsPeriodicLattice();
    TsPeriodicLattice(const TsPeriodicLattice&);
    TsPeriodicLattice& operator=(const TsPeriodicLattice&);

    // ---- What the view reads -------------------------------------------------------------

    /// Rows R (along y; row 0 at the minimum y).
    unsigned GetRawCount() const;
    /// Columns C (along x; column 0 at the minimum x).
    unsigned GetColCount() const;
    Point2D GetMinPoint() const;
    Point2D GetMaxPoint() const;
    /// Position of node (row, column): x = s·max.x + (1 − s)·min.x with s = column / (C − 1), y
    /// likewise with t = row / (R − 1); a lattice of one column (row) puts it at min.x (min.y).
    Point2D GetNodePoint(unsigned row, unsigned column) const;

    /// R·C·4 floats: red, green, blue, alpha of node row·C + column, for the surface.
    void GetColorData(std::vector<float>& colors) const;
    /// The same layout for the node points.
    void GetColorData2(std::vector<float>& colors) const;
    /// The rectangle of nodes whose colours changed (both ranges inclusive) and its colours row by
    /// row, 4 floats per node. With nothing changed the ranges are 0 and the colours empty.
    void GetDirtyColorData(unsigned& minColumn, unsigned& maxColumn, unsigned& minRow, unsigned& maxRow,
                           std::vector<float>& colors) const;

    /// Isopleth layers whose polylines changed, ascending; after a full computation every layer
    /// from 0 upward.
    void GetDirtyLays(std::vector<unsigned>& layers) const;
    /// Replaces `polylines` with the layer's isopleths. A closed polyline has equal first and last
    /// points. An unknown layer gives an empty list.
    void GetDirtyPlineEdges(unsigned layer, std::vector<std::vector<Point2D>>& polylines) const;
    /// The layer's value (0 for an unknown layer).
    double GetLayZValue(unsigned layer) const;
    /// Whether the layer carries value labels.
    bool IsLayMarked(unsigned layer) const;

    /// Fault polylines and one closed flag each.
    void GetFaultData(std::vector<std::vector<Point2D>>& polylines, std::vector<bool>& closed) const;
    const std::vector<std::vector<Point2D>>& GetFaultFootwallData() const;
    const std::vector<std::vector<Point2D>>& GetBoundaryData() const;
    const std::vector<std::vector<Point2D>>& GetOtherLineData() const;

    /// The wells, in the order they were given.
    const std::vector<ControlPoint2d>& GetControlPointData() const;
    /// Digits after the decimal point of well values.
    int getDecimalNumber() const;
    /// Afterwards no well is dirty.
    void ClearWellPointsDirty() const;

    // ---- What the host sets --------------------------------------------------------------

    /// Replaces the grid. `values` holds rows·columns node values, row by row. Rows or columns of
    /// 0, a value count that does not match, or corners that are not finite give false and an
    /// empty lattice. NaN node values are allowed: such nodes are drawn transparent and no
    /// isopleth crosses a cell that touches one. Recomputes everything.
    bool SetGrid(unsigned rows, unsigned columns, const Point2D& minPoint, const Point2D& maxPoint,
                 const std::vector<double>& values);
    /// Empties the lattice (0 × 0 nodes, no layers); lines and wells stay.
    void Clear();
    /// Value of a node; NaN outside the grid.
    double GetNodeValue(unsigned row, unsigned column) const;
    /// Changes the nodes of a rectangle (`values` row by row, columns × rows of them) and
    /// recomputes what depends on them: colours of the rectangle and the isopleth layers whose
    /// polylines change. The changes add to the dirty record. False, and nothing changes, for a
    /// rectangle outside the grid or a value count that does not match.
    bool SetNodeValues(unsigned firstColumn, unsigned firstRow, unsigned columns, unsigned rows,
                       const std::vector<double>& values);
    bool SetNodeValue(unsigned row, unsigned column, double value);

    /// Isopleth levels: layer L has the value first + L·interval, L = 0 … count − 1; every
    /// markEvery-th layer (L % markEvery == 0) is marked for labels (0: none). A non-positive or
    /// non-finite interval gives false and no layers. Recomputes the isopleths.
    bool SetIsoplethLevels(double first, double interval, unsigned count, unsigned markEvery);
    /// Number of isopleth layers.
    unsigned GetLayCount() const;

    /// The colour ramp's value range; by default the range of the node values at SetGrid, kept
    /// fixed by local changes. A non-finite bound returns to that default.
    void SetColorRange(double minValue, double maxValue);

    void SetFaults(const TsPolylines& polylines, const std::vector<bool>& closed);
    void SetFaultFootwalls(const TsPolylines& polylines);
    void SetBoundary(const TsPolylines& polylines);
    void SetOtherLines(const TsPolylines& polylines);
    void SetControlPoints(const std::vector<ControlPoint2d>& wells);
    /// A well to change in place (its setters mark it dirty); null for an index out of range.
    ControlPoint2d* GetControlPoint(unsigned index);
    /// Kept within 0 … 17 digits.
    void SetDecimalNumber(int digits);

    /// Replaces the computed colours with the host's own (no size check: the view must cope).
    void SetColorData(const std::vector<float>& colors);
    void SetColorData2(const std::vector<float>& colors);
    /// Replaces the dirty colour record with the host's own (no check against the grid).
    void SetDirtyColorData(unsigned minColumn, unsigned maxColumn, unsigned minRow, unsigned maxRow,
                           const std::vector<float>& colors);
    /// Replaces one isopleth layer's data with the host's own and marks it dirty; grows the layer
    /// list as needed.
    void SetLayer(unsigned layer, double value, bool marked, const TsPolylines& polylines);

    /// Marks everything as changed: all layers dirty, the whole grid as the dirty rectangle, all
    /// wells dirty (the state after SetGrid).
    void MarkAllDirty();
    /// The host has pushed its changes to the view: no dirty colours and no dirty layers. Wells
    /// keep their marks; the view clears those.
    void ClearDirty();

private:
    struct Impl;
    Impl* _impl;
};
