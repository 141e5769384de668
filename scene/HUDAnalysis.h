#pragma once
// HUDAnalysis: a statistics legend at the right edge of the view's window.
//
// A vertical colour bar with seven tick marks, a value label beside each tick and a title above
// the bar. Mode 1 labels a mean plus and minus up to three standard deviations over a five-colour
// bar; mode 0 labels an element's range from maximum down to minimum over a three-colour bar. The
// camera draws in window pixels; its resize callback (AnalysisWinReSizeCB) lays the legend out
// again for each new window size.
//
// Owned (ref_ptr) by the view's implementation object and by the scene root it hangs under.

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Switch>
#include <osg/ref_ptr>

class HUDAnalysis : public osg::Camera
{
public:
    /// Drawables of the legend node: labels 0 to 6 from top to bottom, then the bar and the title.
    static const unsigned LABEL_COUNT = 7;
    static const unsigned BAR_INDEX = 7;
    static const unsigned TITLE_INDEX = 8;

    /// A HUD camera with its resize callback; the legend itself comes with createLegend.
    HUDAnalysis();
    /// Copies the camera only, for the scene-graph library's cloning: no legend, no callback.
    HUDAnalysis(const HUDAnalysis& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Node(osg, HUDAnalysis);

    /// Builds the legend node (labels, empty bar, title) inside the legend switch.
    void createLegend();
    /// Mode 1: labels mean + 3 sd down to mean - 3 sd, title "Mean" and "Std Dev"; lays out again.
    void setMeanStdDev(float mean, float stdDev);
    /// Mode 0: labels max down to min in six steps, title "Element", "Mean", "Std Dev"; lays out again.
    void setElementRange(unsigned element, float min, float max, float mean, float stdDev);
    /// Fits projection and viewport to a `width` x `height` window, places the texts and rebuilds
    /// the bar for the current mode.
    void layoutLegend(int width, int height);
    /// Shows or hides the legend; nothing before createLegend.
    void setVisible(bool visible);

    osg::Switch* getLegendSwitch() const { return _legendSwitch.get(); }
    osg::Geode* getLegendNode() const { return _legendNode.get(); }
    int getMode() const { return _mode; }
    int getWidth() const { return _width; }
    int getHeight() const { return _height; }

protected:
    virtual ~HUDAnalysis() = default;

    osg::ref_ptr<osg::Switch> _legendSwitch;
    osg::ref_ptr<osg::Geode> _legendNode;
    int _mode;
    int _width;
    int _height;
};
