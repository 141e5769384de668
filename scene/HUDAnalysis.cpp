// The analysis legend: label texts, title and the colour bar laid out in window pixels.

#include "scene/HUDAnalysis.h"

#include <osg/Geometry>
#include <osg/LineWidth>
#include <osgText/Text>

#include <cstdio>

#include "scene/AnalysisWinReSizeCB.h"

namespace
{
// Keeps the legend's texts and colour bar in one geode and finds them by their fixed drawable
// index. The two value setters write the texts, record the mode and then lay out with the last
// known size; a resize goes straight to the layout, which draws the bar for the recorded mode. So
// mode and size are the state that lets either path run without the other. createLegend has to run
// before the setters, since texts that do not exist yet are skipped.
const unsigned LEGEND_NODE_MASK = 8;
// Layout, in window pixels from the lower-left corner: the bar's right edge stands RIGHT_MARGIN in
// from the right edge, its top TOP_MARGIN below the top edge; ticks and labels every LABEL_SPACING.
const float BAR_WIDTH = 20.0f;
const float TOP_MARGIN = 100.0f;
const float RIGHT_MARGIN = 20.0f;
const float LABEL_SPACING = 50.0f;
// Seven ticks enclose six gaps: 6 x 50 = 300 pixels.
const float BAR_LENGTH = 6 * LABEL_SPACING;
/// Before the first resize event the legend is laid out for a window of this size.
const int INITIAL_WIDTH = 800;
const int INITIAL_HEIGHT = 600;

const osg::Vec4 RED(1, 0, 0, 1), YELLOW(1, 1, 0, 1), GREEN(0, 1, 0, 1), CYAN(0, 1, 1, 1), BLUE(0, 0, 1, 1),
    BLACK(0, 0, 0, 1);

osg::ref_ptr<osgText::Text> CreateLegendText(osgText::TextBase::AlignmentType alignment)
{
    osg::ref_ptr<osgText::Text> text = new osgText::Text;
    text->setFontResolution(32, 32);
    text->setText(L"");
    text->setDataVariance(osg::Object::DYNAMIC);
    text->setAlignment(alignment);
    text->setCharacterSize(12.0f);
    return text;
}

// Null also when the drawable is no text, such as the bar, so callers can use it before
// createLegend and simply skip the result.
osgText::Text* TextAt(osg::Geode* node, unsigned index)
{
    if (!node || index >= node->getNumDrawables())
        return nullptr;
    return dynamic_cast<osgText::Text*>(node->getDrawable(index));
}

std::string FormatValue(float value)
{
    char buffer[64];
    // Even the largest float, with 39 digits before the point, fits into the buffer.
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    return buffer;
}

/// Vertices of a colour bar with one band between each two of `bandColors` (top to bottom),
/// followed by the seven tick marks; quads for the bands, lines for the ticks.
void BuildBar(osg::Geometry& bar, int w, int h, const std::vector<osg::Vec4>& bandColors)
{
    // In an 800 x 600 window the bar spans x 760 to 780 and y 500 down to 200.
    const float left = w - RIGHT_MARGIN - BAR_WIDTH;
    const float right = w - RIGHT_MARGIN;
    const float top = h - TOP_MARGIN;
    const unsigned stops = static_cast<unsigned>(bandColors.size());
    const unsigned ticks = 7;

    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
    // Vertices go in column by column: all left stops, all right stops, then seven left and seven
    // right tick ends. Five colours give stops at y 500, 425, 350, 275 and 200. At least two
    // colours are needed, as the spacing divides by stops - 1.
    for (float x : {left, right})
        for (unsigned i = 0; i < stops; ++i)
        {
            vertices->push_back(osg::Vec3(x, top - BAR_LENGTH * i / (stops - 1), 0.0f));
            colors->push_back(bandColors[i]);
        }
    // The ticks lie at z = 1, in front of the bands they cross.
    for (float x : {left, right})
        for (unsigned i = 0; i < ticks; ++i)
        {
            vertices->push_back(osg::Vec3(x, top - LABEL_SPACING * i, 1.0f));
            colors->push_back(BLACK);
        }
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0, 0, 1));

    osg::ref_ptr<osg::DrawElementsUShort> bands = new osg::DrawElementsUShort(GL_QUADS);
    for (unsigned i = 0; i + 1 < stops; ++i)
    {
        // Left top, left bottom, right bottom, right top: with five stops the first band is 0, 1,
        // 6, 5. Colours blend between the two stops.
        bands->push_back(i);
        bands->push_back(i + 1);
        bands->push_back(stops + i + 1);
        bands->push_back(stops + i);
    }
    osg::ref_ptr<osg::DrawElementsUShort> tickLines = new osg::DrawElementsUShort(GL_LINES);
    for (unsigned i = 0; i < ticks; ++i)
    {
        // The ticks start after both stop columns: with five stops the first line joins vertices
        // 10 and 17.
        tickLines->push_back(2 * stops + i);
        tickLines->push_back(2 * stops + ticks + i);
    }

    bar.setVertexArray(vertices.get());
    bar.setColorArray(colors.get(), osg::Array::BIND_PER_VERTEX);
    bar.setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    bar.addPrimitiveSet(bands.get());
    bar.addPrimitiveSet(tickLines.get());

    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    state->setAttributeAndModes(new osg::LineWidth(2.0f), osg::StateAttribute::ON);
    state->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    bar.setStateSet(state.get());
}
} // namespace

HUDAnalysis::HUDAnalysis() : _mode(1), _width(INITIAL_WIDTH), _height(INITIAL_HEIGHT)
{
    setViewMatrix(osg::Matrix::identity());
    setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    setRenderOrder(osg::Camera::POST_RENDER, 1);
    // Clearing depth but not colour keeps the picture drawn so far, while its depth values cannot
    // hide the legend.
    setClearMask(GL_DEPTH_BUFFER_BIT);
    getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    setEventCallback(new AnalysisWinReSizeCB);
}

// The copy starts in mode 1 whatever the source's mode, and its legend pointers are null.
HUDAnalysis::HUDAnalysis(const HUDAnalysis& other, const osg::CopyOp& copyop)
    : osg::Camera(other, copyop), _mode(1), _width(other._width), _height(other._height)
{
}

// The order of adding must match LABEL_COUNT, BAR_INDEX and TITLE_INDEX. Call it once: a second
// call would add another switch beside the first, which setVisible could then no longer reach.
// Positions and bar come with the next layout.
void HUDAnalysis::createLegend()
{
    _legendNode = new osg::Geode;
    _legendNode->setNodeMask(LEGEND_NODE_MASK);
    for (unsigned k = 0; k < LABEL_COUNT; ++k)
        _legendNode->addDrawable(CreateLegendText(osgText::TextBase::RIGHT_CENTER).get());
    _legendNode->addDrawable(new osg::Geometry);
    _legendNode->addDrawable(CreateLegendText(osgText::TextBase::LEFT_CENTER).get());

    _legendSwitch = new osg::Switch;
    _legendSwitch->addChild(_legendNode.get());
    addChild(_legendSwitch.get());
}

void HUDAnalysis::setMeanStdDev(float mean, float stdDev)
{
    // Mean 10 and deviation 2 give 16, 14, 12, 10, 8, 6, 4.
    for (unsigned k = 0; k < LABEL_COUNT; ++k)
        if (osgText::Text* label = TextAt(_legendNode.get(), k))
            label->setText(FormatValue(mean + (3.0f - k) * stdDev));
    if (osgText::Text* title = TextAt(_legendNode.get(), TITLE_INDEX))
    {
        char buffer[128];
        std::snprintf(buffer, sizeof buffer, "Mean: %.4f\nStd Dev: %.4f", mean, stdDev);
        title->setText(buffer);
    }
    _mode = 1;
    layoutLegend(_width, _height);
}

void HUDAnalysis::setElementRange(unsigned element, float min, float max, float mean, float stdDev)
{
    const float step = (max - min) / 6.0f;
    // Range 0 to 12 gives 12, 10, 8 and so on to 0. The top label takes max itself, so rounding in
    // the step cannot alter it.
    for (unsigned k = 0; k < LABEL_COUNT; ++k)
        if (osgText::Text* label = TextAt(_legendNode.get(), k))
            label->setText(FormatValue(k == 0 ? max : min + (6.0f - k) * step));
    if (osgText::Text* title = TextAt(_legendNode.get(), TITLE_INDEX))
    {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Element: %d\nMean: %.4f\nStd Dev: %.4f", static_cast<int>(element),
                      mean, stdDev);
        title->setText(buffer);
    }
    _mode = 0;
    layoutLegend(_width, _height);
}

void HUDAnalysis::layoutLegend(int width, int height)
{
    _width = width;
    _height = height;
    setProjectionMatrixAsOrtho2D(0.0, width, 0.0, height);
    setViewport(0, 0, width, height);

    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Right-aligned, 5 pixels left of the bar and level with the ticks: x 755, y 500 to 200 at 800
    // x 600.
    for (unsigned k = 0; k < LABEL_COUNT; ++k)
        if (osgText::Text* label = TextAt(_legendNode.get(), k))
            label->setPosition(osg::Vec3(w - RIGHT_MARGIN - BAR_WIDTH - 5.0f, h - TOP_MARGIN - LABEL_SPACING * k, 0));
    if (osgText::Text* title = TextAt(_legendNode.get(), TITLE_INDEX))
        title->setPosition(osg::Vec3(w - 140.0f, h - 70.0f, 0));

    osg::Geometry* bar = _legendNode.valid() && _legendNode->getNumDrawables() > BAR_INDEX
                             ? _legendNode->getDrawable(BAR_INDEX)->asGeometry()
                             : nullptr;
    if (!bar)
        return;
    // BuildBar replaces the arrays but appends its primitive sets, so the old ones must go first;
    // their indices belong to the old vertices.
    bar->removePrimitiveSet(0, bar->getNumPrimitiveSets());
    // In mode 1 green, the middle stop, falls on the fourth tick, which is the mean; in mode 0
    // yellow marks the middle of the range and green the minimum.
    if (_mode == 1)
        BuildBar(*bar, width, height, {RED, YELLOW, GREEN, CYAN, BLUE});
    else
        BuildBar(*bar, width, height, {RED, YELLOW, GREEN});
}

void HUDAnalysis::setVisible(bool visible)
{
    if (_legendSwitch.valid() && _legendSwitch->getNumChildren() > 0)
        _legendSwitch->setValue(0, visible);
}
