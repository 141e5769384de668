/*
 * Keeps the colours and isopleth layers in step with the node grid and records what changed for
 * the view. A full change runs through Recolor, RebuildLayers and MarkGridDirty; a local one
 * through RecolorRect, AddDirtyRect and RecomputeLayersBetween. The local steps rely on the colour
 * range that Recolor settled earlier. Changed colours are gathered in one rectangle, while layers
 * carry a flag each in a vector parallel to them.
 */
#include "LatticeImpl.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ColorRamp.h"

void TsPeriodicLattice::Impl::Recolor()
{
    if (autoRange)
    {
        // Starts inverted, so lo stays above hi when no node has a value; the range then becomes
        // 0..0.
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (double v : grid.values)
        {
            if (std::isnan(v))
                continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        rangeLo = lo <= hi ? lo : 0.0;
        rangeHi = lo <= hi ? hi : 0.0;
    }
    const std::size_t nodes = grid.values.size();
    colors.resize(4 * nodes);
    colors2.resize(4 * nodes);
    for (std::size_t k = 0; k < nodes; ++k)
    {
        RampColor(grid.values[k], rangeLo, rangeHi, &colors[4 * k]);
        RampPointColor(grid.values[k], rangeLo, rangeHi, &colors2[4 * k]);
    }
}

// The rectangle must lie on the grid. The stored range is used as it stands, even an automatic
// one, so a new value beyond it takes an end colour until the next Recolor.
void TsPeriodicLattice::Impl::RecolorRect(const NodeRect& rect)
{
    const std::size_t expected = 4 * grid.values.size();
    // The host may have put vectors of its own size in place; those are left as they are.
    const bool writeColors = colors.size() == expected;
    const bool writeColors2 = colors2.size() == expected;
    for (unsigned r = rect.minRow; r <= rect.maxRow; ++r)
    {
        for (unsigned c = rect.minColumn; c <= rect.maxColumn; ++c)
        {
            const std::size_t k = grid.Index(r, c);
            if (writeColors)
                RampColor(grid.values[k], rangeLo, rangeHi, &colors[4 * k]);
            if (writeColors2)
                RampPointColor(grid.values[k], rangeLo, rangeHi, &colors2[4 * k]);
        }
    }
}

void TsPeriodicLattice::Impl::RebuildLayers()
{
    layers.clear();
    layerDirty.clear();
    if (grid.Empty())
        return;
    layers.resize(levelCount);
    std::vector<double> values(levelCount);
    for (unsigned L = 0; L < levelCount; ++L)
    {
        // Computed from the first level each time, so rounding errors do not add up from layer to
        // layer: first 100 and interval 5 give 110 for L = 2.
        layers[L].value = levelFirst + double(L) * levelInterval;
        // Testing markEvery first avoids a remainder by zero; a markEvery of 5 marks layers 0, 5,
        // 10 and so on.
        layers[L].marked = markEvery > 0 && L % markEvery == 0;
        values[L] = layers[L].value;
    }
    std::vector<TsPolylines> lines;
    contourer.Contour(grid, values, lines);
    for (unsigned L = 0; L < levelCount; ++L)
        layers[L].polylines = std::move(lines[L]);
    layerDirty.assign(levelCount, 1);
}

void TsPeriodicLattice::Impl::RecomputeLayersBetween(double lo, double hi)
{
    std::vector<unsigned> affected;
    std::vector<double> values;
    for (unsigned L = 0; L < layers.size(); ++L)
    {
        const LatticeLayer& layer = layers[L];
        if (!layer.hostOwned && layer.value >= lo && layer.value <= hi)
        {
            affected.push_back(L);
            values.push_back(layer.value);
        }
    }
    if (affected.empty())
        return;
    std::vector<TsPolylines> lines;
    contourer.Contour(grid, values, lines);
    for (std::size_t k = 0; k < affected.size(); ++k)
    {
        LatticeLayer& layer = layers[affected[k]];
        // An unchanged layer keeps its flag as it was: the view need not reload it, and an earlier
        // change not yet cleared stays recorded.
        if (layer.polylines == lines[k])
            continue;
        layer.polylines = std::move(lines[k]);
        layerDirty[affected[k]] = 1;
    }
}

// Also ends a host override, since its raw colours would not fit the whole-grid rectangle.
void TsPeriodicLattice::Impl::MarkGridDirty()
{
    dirtyOverride = false;
    dirtyOverrideColors.clear();
    hasDirtyRect = !grid.Empty();
    if (hasDirtyRect)
        dirtyRect = NodeRect{0, grid.columns - 1, 0, grid.rows - 1};
}

void TsPeriodicLattice::Impl::AddDirtyRect(const NodeRect& rect)
{
    if (dirtyOverride)
    {
        // The host's raw record gives way to the real one; its rectangle, unchecked, is kept only
        // where it lies on the grid.
        dirtyOverride = false;
        dirtyOverrideColors.clear();
        if (dirtyRect.minColumn > dirtyRect.maxColumn || dirtyRect.minRow > dirtyRect.maxRow ||
            dirtyRect.minColumn >= grid.columns || dirtyRect.minRow >= grid.rows)
            hasDirtyRect = false;
        else
        {
            // The start is known to be on the grid here, so clipping the ends cannot turn the
            // rectangle inside out.
            dirtyRect.maxColumn = std::min(dirtyRect.maxColumn, grid.columns - 1);
            dirtyRect.maxRow = std::min(dirtyRect.maxRow, grid.rows - 1);
        }
    }
    if (!hasDirtyRect)
    {
        dirtyRect = rect;
        hasDirtyRect = true;
        return;
    }
    // Grows to the bounding box of both: columns 1..2 followed by 6..7 give 1..7, so unchanged
    // nodes in between are handed out as well.
    dirtyRect.minColumn = std::min(dirtyRect.minColumn, rect.minColumn);
    dirtyRect.maxColumn = std::max(dirtyRect.maxColumn, rect.maxColumn);
    dirtyRect.minRow = std::min(dirtyRect.minRow, rect.minRow);
    dirtyRect.maxRow = std::max(dirtyRect.maxRow, rect.maxRow);
}

void TsPeriodicLattice::Impl::MarkAllLayersDirty()
{
    layerDirty.assign(layers.size(), 1);
}

void TsPeriodicLattice::Impl::ExtractColors(const NodeRect& rect, std::vector<float>& out) const
{
    const unsigned width = rect.maxColumn - rect.minColumn + 1;
    const unsigned height = rect.maxRow - rect.minRow + 1;
    out.resize(std::size_t(4) * width * height);
    // A host vector of another size cannot be indexed by node, so the colours are then computed
    // from the values.
    const bool fromColors = colors.size() == 4 * grid.values.size();
    float* dst = out.data();
    for (unsigned r = rect.minRow; r <= rect.maxRow; ++r)
    {
        const std::size_t first = grid.Index(r, rect.minColumn);
        if (fromColors)
        {
            std::copy(colors.begin() + 4 * first, colors.begin() + 4 * (first + width), dst);
            dst += 4 * std::size_t(width);
            continue;
        }
        for (unsigned c = 0; c < width; ++c, dst += 4)
            RampColor(grid.values[first + c], rangeLo, rangeHi, dst);
    }
}

// The level settings and a fixed colour range survive, so the next grid is contoured and coloured
// with them.
void TsPeriodicLattice::Impl::ClearGrid()
{
    grid = LatticeGrid();
    colors.clear();
    colors2.clear();
    layers.clear();
    layerDirty.clear();
    hasDirtyRect = false;
    dirtyOverride = false;
    dirtyOverrideColors.clear();
    if (autoRange)
        rangeLo = rangeHi = 0.0;
}
