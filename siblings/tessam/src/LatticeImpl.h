#pragma once
// The state behind TsPeriodicLattice: the grid, its colours, the isopleth layers, the lines and
// wells, and the record of what changed since the host last called ClearDirty. Owned by its
// TsPeriodicLattice; nothing else holds it.

#include <vector>

#include "Contourer.h"
#include "LatticeGrid.h"
#include "TsPeriodicLattice.h"

/// One isopleth layer.
struct LatticeLayer
{
    double value = 0.0;
    bool marked = false;
    /// Set by SetLayer: the host's own data, left alone by local recomputes until the next full one.
    bool hostOwned = false;
    TsPolylines polylines;
};

/// An inclusive node rectangle.
struct NodeRect
{
    unsigned minColumn = 0;
    unsigned maxColumn = 0;
    unsigned minRow = 0;
    unsigned maxRow = 0;
};

struct TsPeriodicLattice::Impl
{
    LatticeGrid grid;

    // Colour range; automatic means the finite min..max of the grid at SetGrid, then fixed, so a
    // local change recolours only its own nodes.
    bool autoRange = true;
    double rangeLo = 0.0;
    double rangeHi = 0.0;
    std::vector<float> colors;
    std::vector<float> colors2;

    // Isopleth levels as last set, and the layers computed from them (or set by the host).
    double levelFirst = 0.0;
    double levelInterval = 1.0;
    unsigned levelCount = 0;
    unsigned markEvery = 0;
    std::vector<LatticeLayer> layers;
    std::vector<char> layerDirty;

    // Dirty colour rectangle; when `dirtyOverride` is set its colours are the host's raw ones.
    bool hasDirtyRect = false;
    NodeRect dirtyRect;
    bool dirtyOverride = false;
    std::vector<float> dirtyOverrideColors;

    TsPolylines faults;
    std::vector<bool> faultClosed;
    TsPolylines footwalls;
    TsPolylines boundary;
    TsPolylines otherLines;
    std::vector<ControlPoint2d> wells;
    int decimals = 2;

    Contourer contourer;

    /// Recomputes both colour vectors from the grid and the colour range.
    void Recolor();
    /// Writes the ramp colours of the rectangle's nodes into both colour vectors.
    void RecolorRect(const NodeRect& rect);
    /// Rebuilds every layer from the level settings and contours them all; all layers dirty.
    void RebuildLayers();
    /// Re-contours the computed layers whose value lies in lo..hi and marks dirty those that changed.
    void RecomputeLayersBetween(double lo, double hi);
    /// The whole grid becomes the dirty rectangle (none for an empty grid).
    void MarkGridDirty();
    void AddDirtyRect(const NodeRect& rect);
    void MarkAllLayersDirty();
    /// Fills `out` with the rectangle's colours, row by row.
    void ExtractColors(const NodeRect& rect, std::vector<float>& out) const;
    /// Empties the grid and everything computed from it.
    void ClearGrid();
};
