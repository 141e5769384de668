#pragma once
// Helpers for viewer tests that need no display: a graphics context that only carries traits, so
// that the host y flip has a window height to work with, and a viewer set up from plain numbers.

#include <osg/Camera>
#include <osg/GraphicsContext>
#include <osg/Viewport>

#include "KWV3D_Viewer.h"

namespace GrafelTest
{

/// A context that is never realised: it exists only to hand its traits to the camera.
class TraitsOnlyContext : public osg::GraphicsContext
{
public:
    explicit TraitsOnlyContext(int width, int height)
    {
        osg::ref_ptr<Traits> traits = new Traits;
        traits->width = width;
        traits->height = height;
        _traits = traits;
    }

    virtual bool valid() const override { return false; }
    virtual bool realizeImplementation() override { return false; }
    virtual bool isRealizedImplementation() const override { return false; }
    virtual void closeImplementation() override {}
    virtual bool makeCurrentImplementation() override { return false; }
    virtual bool makeContextCurrentImplementation(osg::GraphicsContext*) override { return false; }
    virtual bool releaseContextImplementation() override { return false; }
    virtual void bindPBufferToTextureImplementation(GLenum) override {}
    virtual void swapBuffersImplementation() override {}

protected:
    virtual ~TraitsOnlyContext() = default;
};

/// A viewer with a window-less camera; the frame test's request flags are reachable.
class TestViewer : public Grafel::KWV3D_Viewer
{
public:
    void ClearRequests()
    {
        _requestRedraw = false;
        _requestContinousUpdate = false;
    }
    int TraitsHeight() const { return GetTraitsHeight(); }
};

/// Gives the viewer's camera a viewport and a traits-only context of the same size.
inline void AttachWindow(Grafel::KWV3D_Viewer& viewer, int width, int height)
{
    viewer.getCamera()->setViewport(new osg::Viewport(0, 0, width, height));
    viewer.getCamera()->setGraphicsContext(new TraitsOnlyContext(width, height));
}

} // namespace GrafelTest
