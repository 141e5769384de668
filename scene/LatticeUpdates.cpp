// What each update type does on a lattice: layers rebuilt, arrays changed in place, switch values.

#include "scene/OSGPeriodicLattice.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>

#include <algorithm>

#include "scene/IsoplethLabelPlacement.h"
#include "scene/LatticeLayout.h"
#include "TsPeriodicLattice.h"
#include "VLPeriodicLattice.h"

using LatticeLayout::Grid;
using LatticeLayout::TileRange;

namespace
{
// Gives null for a null node, a node that is no geode, an empty geode or a first drawable of
// another kind, so callers need a single check.
osg::Geometry* FirstGeometry(osg::Node* node)
{
    osg::Geode* geode = node ? node->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() == 0)
        return nullptr;
    return geode->getDrawable(0)->asGeometry();
}

osgText::Text* FirstText(osg::Node* node)
{
    osg::Geode* geode = node ? node->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() == 0)
        return nullptr;
    return dynamic_cast<osgText::Text*>(geode->getDrawable(0));
}

// Null also when the colours are stored in another array type; callers write Vec4f values and must
// not touch such an array.
osg::Vec4Array* ColorsOf(osg::Geometry* geometry)
{
    return geometry ? dynamic_cast<osg::Vec4Array*>(geometry->getColorArray()) : nullptr;
}

/// The dirty colour rectangle, accepted only when it carries a colour for each of its nodes: the
/// host library does not check that. A rectangle reaching past the lattice is clipped by the
/// tiles' ranges, which end at its last row and column.
struct DirtyRectangle
{
    unsigned minx = 0, maxx = 0, miny = 0, maxy = 0;
    std::vector<float> colors;

    // Fills the rectangle and tells whether it may be used; after false, Row must not be called.
    // Columns 2 to 4 and rows 1 to 2 need 6 colours, or 24 floats: 24 / 4 / 3 = 2 rows, which is
    // enough. With 20 floats the division gives 1 and the rectangle is refused.
    bool Read(const TsPeriodicLattice& data)
    {
        data.GetDirtyColorData(minx, maxx, miny, maxy, colors);
        // Reversed bounds mean an empty rectangle. The test must come first, because Width()
        // relies on maxx not being below minx.
        if (minx > maxx || miny > maxy)
            return false;
        // Width and height may each be 2^32: their product is compared by division.
        return colors.size() / 4 / Width() >= std::uint64_t(maxy) - miny + 1;
    }

    /// The colours are laid out over the whole width the host gave, in the lattice or not.
    std::uint64_t Width() const { return std::uint64_t(maxx) - minx + 1; }

    // Row and column are lattice indices and must not lie below miny and minx, or the unsigned
    // differences wrap. For columns 2 to 4 starting at row 1, node (2, 3) is (2 - 1) * 3 + (3 - 2)
    // = 4, so its colour starts at float 16.
    const osg::Vec4f* Row(unsigned row, unsigned column) const
    {
        const std::uint64_t node = std::uint64_t(row - miny) * Width() + (column - minx);
        return reinterpret_cast<const osg::Vec4f*>(colors.data() + 4 * node);
    }
};
} // namespace

// Copies the dirty rectangle into the colour arrays of the face tiles it overlaps, leaving
// vertices and nodes alone. Tiles share their edge nodes, so a dirty node on an edge is written
// into each tile that holds it.
void COSGPeriodicLattice::UpdateDirtyFaceColor()
{
    osg::Group* face = GetLayer(FACE_LAYER) ? GetLayer(FACE_LAYER)->asGroup() : nullptr;
    const TsPeriodicLattice* data = GetData();
    if (!face || !data)
        return;

    const Grid grid = LatticeLayout::ReadGrid(*data);
    // An empty grid has to stop here: the tile ranges subtract 1 from the counts, and the loop
    // divides by tileCols.
    if (grid.NodeCount() == 0)
        return;
    DirtyRectangle dirty;
    if (!dirty.Read(*data))
        return;

    const unsigned tileCols = LatticeLayout::TileCount(grid.columns);
    const unsigned tileRows = LatticeLayout::TileCount(grid.rows);
    // The smaller count wins, so neither a missing child nor a child beyond the grid's tiles is
    // touched.
    const unsigned tiles = std::min(face->getNumChildren(), tileRows * tileCols);
    for (unsigned i = 0; i < tiles; ++i)
    {
        // Tiles are numbered row by row: with 3 tile columns, child 5 is tile row 1, tile column
        // 2.
        const TileRange range = LatticeLayout::GetTileRange(grid, i / tileCols, i % tileCols);
        // The overlap of tile and rectangle, both ends included. It is empty as soon as a low
        // bound passes its high bound. Clamping to the rectangle also meets the precondition of
        // dirty.Row.
        const unsigned rowLo = std::max(range.r0, dirty.miny);
        const unsigned rowHi = std::min(range.r1, dirty.maxy);
        const unsigned colLo = std::max(range.c0, dirty.minx);
        const unsigned colHi = std::min(range.c1, dirty.maxx);
        if (colLo > colHi || rowLo > rowHi)
            continue;

        osg::Node* tile = face->getChild(i);
        if (!tile->asGeode())
            continue;
        osg::Vec4Array* colors = ColorsOf(FirstGeometry(tile));
        if (!colors)
            return;
        // A tile built for another grid size (the grid changed without a rebuild) would be
        // written out of its bounds.
        const unsigned nCols = range.ColumnCount();
        if (colors->size() != std::size_t(range.RowCount()) * nCols)
            continue;

        const unsigned width = colHi - colLo + 1;
        for (unsigned r = rowLo; r <= rowHi; ++r)
        {
            const osg::Vec4f* source = dirty.Row(r, colLo);
            // The target index counts from the tile's own corner: in a tile starting at (64, 0)
            // with 65 columns, node (66, 3) is 2 * 65 + 3 = 133.
            std::copy(source, source + width, colors->begin() + (std::size_t(r - range.r0) * nCols + (colLo - range.c0)));
        }
        // Marks the array as changed so that the buffer object is uploaded again; without it the
        // old colours stay on screen.
        colors->dirty();
    }
}

void COSGPeriodicLattice::UpdateColor()
{
    if (!_lattice || !_layerSwitch)
        return;
    UpdateDirtyFaceColor();
}

// The old layers are removed and their pointer cleared before Build() runs, so nothing from the
// earlier build remains beside the new nodes. The base class follows once the children are back in
// place.
void COSGPeriodicLattice::ResetTransform()
{
    removeChildren(0, getNumChildren());
    _layerSwitch = nullptr;
    Build();
    CKWOSGObject::ResetTransform();
}

// Rebuilds the whole isopleth layer, unlike UpdatePolygonMode, which edits the existing groups.
// The face colours are refreshed in the same step.
void COSGPeriodicLattice::UpdateIsopleth()
{
    if (!_lattice || !_layerSwitch || _layerSwitch->getNumChildren() <= ISOPLETH_LAYER)
        return;
    UpdateDirtyFaceColor();
    // Replacing the child in place keeps its index and its on or off value in the switch; removing
    // and adding it would shift the layers behind it.
    _layerSwitch->replaceChild(_layerSwitch->getChild(ISOPLETH_LAYER), CreateIsopleth());
}

// Also the way a changed fill setting takes effect, since CreateFault reads it while building.
void COSGPeriodicLattice::UpdateFault()
{
    if (!_lattice || !_layerSwitch || _layerSwitch->getNumChildren() <= FAULT_LAYER)
        return;
    _layerSwitch->replaceChild(_layerSwitch->getChild(FAULT_LAYER), CreateFault());
}

void COSGPeriodicLattice::UpdateVisibility()
{
    if (!_lattice || !_layerSwitch)
        return;
    // Entry i belongs to child i of the layer switch, so the order here must follow the layer
    // indices.
    const bool flags[LAYER_COUNT] = {
        _lattice->GetVisibility(),     _lattice->IsShowIsopleth(), _lattice->IsShowFault(),
        _lattice->IsShowControlPoint(), _lattice->IsShowBound(),   _lattice->IsShowOtherLines(),
        _lattice->IsShowVertex()};
    const unsigned layers = std::min<unsigned>(_layerSwitch->getNumChildren(), LAYER_COUNT);
    for (unsigned i = 0; i < layers; ++i)
        if (_layerSwitch->getValue(i) != flags[i])
            _layerSwitch->setValue(i, flags[i]);
}

// Refreshes what the data reports as dirty without replacing any layer: face colours, well texts,
// then each dirty isopleth layer.
void COSGPeriodicLattice::UpdatePolygonMode()
{
    const TsPeriodicLattice* data = GetData();
    if (!data || !_layerSwitch)
        return;
    UpdateDirtyFaceColor();
    UpdateDirtyWellText();

    osg::Group* isopleths = GetLayer(ISOPLETH_LAYER) ? GetLayer(ISOPLETH_LAYER)->asGroup() : nullptr;
    if (!isopleths)
        return;
    std::vector<unsigned> layers;
    data->GetDirtyLays(layers);
    for (unsigned layer : layers)
    {
        // The child whose index is the layer number: the build lists every layer from 0 upward.
        if (layer >= isopleths->getNumChildren())
            continue;
        osg::Group* layerGroup = isopleths->getChild(layer)->asGroup();
        if (layerGroup)
            UpdateIsoplethLayer(layerGroup, layer, *data);
    }
}

// Refills the line vertices of one layer group and moves, adds or removes its labels, keeping the
// nodes themselves. It expects the child order that CreateIsoplethLayer sets up.
void COSGPeriodicLattice::UpdateIsoplethLayer(osg::Group* layerGroup, unsigned layer, const TsPeriodicLattice& data)
{
    if (layerGroup->getNumChildren() < 2)
        return;
    osg::Geometry* lines = FirstGeometry(layerGroup->getChild(0));
    osg::Geode* labels = layerGroup->getChild(1)->asGeode();
    // Everything is checked before the first change, so a group of another shape is left as it
    // was.
    osg::Vec3Array* vertices = lines ? dynamic_cast<osg::Vec3Array*>(lines->getVertexArray()) : nullptr;
    if (!vertices || !labels)
        return;

    std::vector<std::vector<Point2D>> polylines;
    data.GetDirtyPlineEdges(layer, polylines);
    const float value = float(data.GetLayZValue(layer));
    const bool marked = data.IsLayMarked(layer);
    const unsigned polylineCount = unsigned(polylines.size());

    vertices->clear();
    vertices->reserve(IsoplethLabelPlacement::EdgeVertexCapacity(polylines));
    // Drops labels beyond the number of polylines: with 5 labels and 3 polylines, the 2 from index
    // 3 on are removed.
    if (polylineCount < labels->getNumDrawables())
        labels->removeDrawables(polylineCount, labels->getNumDrawables() - polylineCount);
    // Taken before the loop, because labels added inside it raise the drawable count and must not
    // be mistaken for old ones.
    const unsigned labelCount = labels->getNumDrawables();

    for (unsigned k = 0; k < polylineCount; ++k)
    {
        const std::vector<Point2D>& polyline = polylines[k];
        if (polyline.size() < 2)
            continue;
        IsoplethLabelPlacement::AppendEdges(polyline, *vertices);
        osg::Vec3f anchor, direction;
        if (!marked || !IsoplethLabelPlacement::PlaceLabel(polyline, anchor, direction))
            continue;
        if (k < labelCount)
        {
            osgText::Text* label = dynamic_cast<osgText::Text*>(labels->getDrawable(k));
            if (label)
            {
                label->setPosition(anchor);
                osg::Quat rotation;
                rotation.makeRotate(osg::Vec3f(1.0f, 0.0f, 0.0f), direction);
                label->setRotation(rotation);
            }
        }
        else
        {
            labels->addDrawable(CreateIsoplethLabel(anchor, direction, value));
        }
    }

    vertices->dirty();
    osg::DrawArrays* drawArrays =
        lines->getNumPrimitiveSets() > 0 ? dynamic_cast<osg::DrawArrays*>(lines->getPrimitiveSet(0)) : nullptr;
    if (drawArrays)
    {
        // The draw count has to follow the new array size. After a shrink from 40 to 24 vertices,
        // the old count would read 16 past the end.
        drawArrays->set(GL_LINES, 0, GLsizei(vertices->size()));
        drawArrays->dirty();
    }
    else
    {
        lines->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, GLsizei(vertices->size())));
    }
    // Changing an array does not refresh the cached bounds, and culling with old ones could hide
    // lines that have moved.
    lines->dirtyBound();
}

// Rewrites the text of each dirty well and moves its marker if needed. Wells and layer children
// are matched by index, and extra entries on either side are ignored.
void COSGPeriodicLattice::UpdateDirtyWellText()
{
    const TsPeriodicLattice* data = GetData();
    osg::Group* wells = GetLayer(WELL_LAYER) ? GetLayer(WELL_LAYER)->asGroup() : nullptr;
    if (!data)
        return;
    if (wells)
    {
        const std::vector<ControlPoint2d>& points = data->GetControlPointData();
        const int decimals = data->getDecimalNumber();
        const std::size_t count = std::min<std::size_t>(points.size(), wells->getNumChildren());
        for (std::size_t i = 0; i < count; ++i)
        {
            const ControlPoint2d& well = points[i];
            osg::Group* wellGroup = wells->getChild(unsigned(i))->asGroup();
            // Child 0 of a well group is the marker's transform and child 1 the geode with the
            // text.
            if (!well.IsDirty() || !wellGroup || wellGroup->getNumChildren() < 2)
                continue;
            osgText::Text* text = FirstText(wellGroup->getChild(1));
            if (!text)
                continue;
            const std::string content = LatticeLayout::FormatWellText(
                LatticeLayout::FormatFixed(well.GetZVal(), decimals), LatticeLayout::FormatFixed(well.GetDeltaZ(), decimals),
                well.GetName());
            // The same conversion as the build, so a name outside ASCII does not change on screen.
            text->setText(StringToWString(content).c_str());

            // A well that moved takes its cross and text along; leaving them would mark the old place.
            const Point2D& pos = well.GetPos();
            // The data holds only x and y, so the text keeps its present height and passes it on
            // to the marker.
            const osg::Vec3f anchor(float(pos.x()), float(pos.y()), text->getPosition().z());
            if (anchor != text->getPosition())
                text->setPosition(anchor);
            osg::AutoTransform* place = dynamic_cast<osg::AutoTransform*>(wellGroup->getChild(0));
            if (place && osg::Vec3d(anchor) != place->getPosition())
                place->setPosition(osg::Vec3d(anchor));
        }
    }
    // Must follow the loop, which picks wells by this flag. It also runs when there is no well
    // layer.
    data->ClearWellPointsDirty();
}

// Overwrites the colours of the vertex layer's first geometry from the start of the data, whether
// they changed or not.
void COSGPeriodicLattice::UpdateVertexColor()
{
    if (!_lattice || !_layerSwitch)
        return;
    osg::Group* vertexLayer = GetLayer(VERTEX_LAYER) ? GetLayer(VERTEX_LAYER)->asGroup() : nullptr;
    if (!vertexLayer || vertexLayer->getNumChildren() == 0)
        return;
    osg::Vec4Array* colors = ColorsOf(FirstGeometry(vertexLayer->getChild(0)));
    if (!colors)
        return;

    std::vector<float> source;
    GetData()->GetColorData2(source);
    // Only the nodes that both the data and the layer have.
    const std::size_t nodes = std::min(source.size() / 4, colors->size());
    const osg::Vec4f* first = reinterpret_cast<const osg::Vec4f*>(source.data());
    std::copy(first, first + nodes, colors->begin());
    colors->dirty();
}

// Applies the lattice's well colour and text size to every well that has a group, dirty or not;
// text content and positions stay.
void COSGPeriodicLattice::UpdateWellStyle()
{
    const TsPeriodicLattice* data = GetData();
    osg::Group* wells = GetLayer(WELL_LAYER) ? GetLayer(WELL_LAYER)->asGroup() : nullptr;
    if (!data || !wells)
        return;

    const Point3D& wellColor = _lattice->GetWellColor();
    // The three coordinates of the point serve as red, green and blue; alpha is fixed at 1.
    const osg::Vec4f color(float(wellColor.x()), float(wellColor.y()), float(wellColor.z()), 1.0f);
    const float textSize = _lattice->GetWellTxtSize();
    const std::size_t count = std::min<std::size_t>(data->GetControlPointData().size(), wells->getNumChildren());
    for (std::size_t i = 0; i < count; ++i)
    {
        osg::Group* wellGroup = wells->getChild(unsigned(i))->asGroup();
        if (!wellGroup || wellGroup->getNumChildren() < 2)
            continue;
        osg::Group* place = wellGroup->getChild(0)->asGroup();
        // The marker's geometry sits one level deeper than the text, in the first geode below the
        // transform.
        osg::Geometry* cross = place && place->getNumChildren() > 0 ? FirstGeometry(place->getChild(0)) : nullptr;
        osg::Vec4Array* crossColors = ColorsOf(cross);
        // One colour covers the whole marker, so only element 0 is written, and an empty array is
        // skipped.
        if (crossColors && !crossColors->empty())
        {
            (*crossColors)[0] = color;
            crossColors->dirty();
            cross->setColorArray(crossColors, osg::Array::BIND_OVERALL);
        }
        // Handled apart from the marker, so a well whose marker has no usable colours still gets
        // its text restyled.
        if (osgText::Text* text = FirstText(wellGroup->getChild(1)))
        {
            text->setColor(color);
            text->setCharacterSize(textSize);
        }
    }
    data->ClearWellPointsDirty();
}
