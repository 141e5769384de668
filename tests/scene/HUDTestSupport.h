#pragma once
// A graphics window that only has a size: what the HUD overlays and their resize callbacks read
// from the main camera, without a GL context. A real or embedded context would take a context ID
// whose GL state later views of the same test program would inherit.

#include <osgViewer/GraphicsWindow>

namespace HUDTest
{

class SizedWindow : public osgViewer::GraphicsWindow
{
public:
    SizedWindow(int width, int height)
    {
        _traits = new osg::GraphicsContext::Traits;
        SetSize(width, height);
    }

    /// What the window system would report after a resize.
    void SetSize(int width, int height)
    {
        _traits->width = width;
        _traits->height = height;
    }

    bool valid() const override { return false; }
    bool realizeImplementation() override { return false; }
    bool isRealizedImplementation() const override { return false; }
    void closeImplementation() override {}
    bool makeCurrentImplementation() override { return false; }
    bool releaseContextImplementation() override { return false; }
    void swapBuffersImplementation() override {}
    void grabFocus() override {}
    void grabFocusIfPointerInWindow() override {}
    void raiseWindow() override {}

protected:
    ~SizedWindow() override = default;
};

} // namespace HUDTest
