// The viewer and its graphics context on the host window, and the multisample switch.

#include "KWGrafelInternal.h"

#include <osg/CullSettings>
#include <osg/DisplaySettings>
#include <osgViewer/ViewerEventHandlers>

#include <mutex>

#include "KWManipulator.h"
#include "Platform.h"
#include "WindowContext.h"
#include "WindowTraits.h"
#include "interaction/SelectionManager.h"

namespace
{
const unsigned INITIAL_SAMPLES = 8;
const unsigned ANTIALIAS_SAMPLES = 8;

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

GraphicsContextFactory& Factory()
{
    static GraphicsContextFactory factory = [](osg::GraphicsContext::Traits* traits) {
        return osg::GraphicsContext::createGraphicsContext(traits);
    };
    return factory;
}

bool Usable(const osg::GraphicsContext* context)
{
    return context && context->valid();
}
} // namespace

void CKWGrafelInternal::SetGraphicsContextFactory(GraphicsContextFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = factory ? factory : [](osg::GraphicsContext::Traits* traits) {
        return osg::GraphicsContext::createGraphicsContext(traits);
    };
}

GraphicsContextFactory CKWGrafelInternal::GetGraphicsContextFactory()
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    return Factory();
}

osg::GraphicsContext* CKWGrafelInternal::GetGraphicsContext() const
{
    return _viewer.valid() ? _viewer->getCamera()->getGraphicsContext() : nullptr;
}

osg::ref_ptr<osg::GraphicsContext> CKWGrafelInternal::CreateContextWithFallback(osg::GraphicsContext::Traits* traits)
{
    const GraphicsContextFactory factory = GetGraphicsContextFactory();
    // Each refused attempt is released as soon as the next one is made.
    osg::ref_ptr<osg::GraphicsContext> context = factory(traits);
    while (!Usable(context.get()) && traits->samples > 0)
    {
        traits->samples /= 2;
        context = factory(traits);
    }
    return Usable(context.get()) ? context : nullptr;
}

void CKWGrafelInternal::InitViewer()
{
    _viewer = new Grafel::KWV3D_Viewer;
    // Every traversal runs inside the frame pass that holds the scene lock, so no draw thread of
    // the viewer's own may outlive the pass.
    _viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    _viewer->setLightingMode(osg::View::HEADLIGHT);

    int width = 0, height = 0;
    Platform::GetWindowSize(_hostWindow, width, height);

    osg::ref_ptr<osg::GraphicsContext::Traits> traits = Grafel::MakeWindowTraits(width, height);
    traits->windowDecoration = false;
    traits->doubleBuffer = true;
    traits->sharedContext = nullptr;
    traits->setInheritedWindowPixelFormat = false;
    traits->inheritedWindowData = Platform::MakeInheritedWindowData(_hostWindow);
    traits->samples = INITIAL_SAMPLES;

    osg::ref_ptr<osg::GraphicsContext> context;
    if (_hostWindow && width > 0 && height > 0)
        context = CreateContextWithFallback(traits.get());

    osg::Camera* camera = _viewer->getCamera();
    camera->setViewMatrixAsLookAt(osg::Vec3d(0, -10, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->setProjectionMatrixAsPerspective(30.0, height > 0 ? static_cast<double>(width) / height : 1.0, 1.0,
                                             1000.0);
    camera->setCullingMode(camera->getCullingMode() & ~(osg::CullSettings::SMALL_FEATURE_CULLING |
                                                         osg::CullSettings::NEAR_PLANE_CULLING));
    camera->setViewport(0, 0, width, height);
    AttachContext(context.get());

    _viewer->setCameraManipulator(_keySwitch.get(), true);
    _viewer->setSceneData(_sceneRoot.get());
    _viewer->setKeyEventSetsDone(0);
    _viewer->setRunFrameScheme(osgViewer::ViewerBase::ON_DEMAND);
    _selectionManager = new SelectionManager(_viewer.get());
}

void CKWGrafelInternal::AttachContext(osg::GraphicsContext* context)
{
    osg::Camera* camera = _viewer->getCamera();
    camera->setGraphicsContext(context);
    if (!context)
        return;
    const osg::GraphicsContext::Traits* traits = context->getTraits();
    const GLenum buffer = traits->doubleBuffer ? GL_BACK : GL_FRONT;
    camera->setDrawBuffer(buffer);
    camera->setReadBuffer(buffer);
    _inputSelected = false;
}

void CKWGrafelInternal::SelectInputOnce()
{
    // The window's event connection exists only once the context is realized, by the first frame.
    osg::GraphicsContext* context = GetGraphicsContext();
    if (_inputSelected || !context || !context->isRealized())
        return;
    Platform::SelectWindowInput(context);
    _inputSelected = true;
}

void CKWGrafelInternal::EnableAntiAliasing(bool on)
{
    osg::GraphicsContext* current = GetGraphicsContext();
    if (!current || !current->getTraits())
        return;
    const osg::GraphicsContext::Traits* old = current->getTraits();
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->displayNum = old->displayNum;
    traits->screenNum = old->screenNum;
    traits->hostName = old->hostName;
    traits->x = old->x;
    traits->y = old->y;
    traits->width = old->width;
    traits->height = old->height;
    traits->windowDecoration = old->windowDecoration;
    traits->doubleBuffer = old->doubleBuffer;
    traits->sharedContext = old->sharedContext;
    traits->setInheritedWindowPixelFormat = old->setInheritedWindowPixelFormat;
    traits->inheritedWindowData = old->inheritedWindowData;
    traits->samples = on ? ANTIALIAS_SAMPLES : 0;

    // One attempt with the requested samples; a refusal falls back as the set-up does rather
    // than leave the view without a context, and if nothing can be made the old one stays.
    osg::ref_ptr<osg::GraphicsContext> context = CreateContextWithFallback(traits.get());
    if (!context.valid())
        return;

    // The old context's GL objects die with it; release them while it can still be made current.
    osg::ref_ptr<osg::GraphicsContext> previous = current;
    _viewer->stopThreading();
    if (previous->isRealized())
    {
        previous->makeCurrent();
        _sceneRoot->releaseGLObjects(previous->getState());
        previous->releaseContext();
        previous->close();
    }
    AttachContext(context.get());
    // A realized viewer does not realize contexts it did not see at realize time.
    if (_viewer->isRealized())
        context->realize();
}
