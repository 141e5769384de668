// The viewer and its graphics context on the host window, and the multisample switch.

#include "view/KWGrafelInternal.h"

#include <osg/CullSettings>
#include <osg/DisplaySettings>
#include <osg/GLExtensions>
#include <osg/Timer>
#include <osgViewer/GraphicsWindow>

#include <mutex>

#include "view/camera/KWManipulator.h"
#include "platform/Platform.h"
#include "platform/WindowContext.h"
#include "view/toolkit/WindowTraits.h"
#include "interaction/SelectionManager.h"

namespace
{
const unsigned INITIAL_SAMPLES = 8;
const unsigned ANTIALIAS_SAMPLES = 8;
// How long a view whose host window cannot be read yet waits before it looks again.
const double CONTEXT_RETRY_SECONDS = 0.1;

std::mutex& FactoryMutex()
{
    static std::mutex mutex;
    return mutex;
}

GraphicsContextFactory& Factory()
{
    static GraphicsContextFactory factory = &Platform::CreateWindowContext;
    return factory;
}

bool Usable(const osg::GraphicsContext* context)
{
    return context && context->valid();
}

/// Keeps the projection's kind, height and centre and gives it the window's aspect, as a resize
/// does.
void FitProjectionToAspect(osg::Camera* camera, double aspect)
{
    double left, right, bottom, top, zNear, zFar, fovy, oldAspect;
    if (camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar))
    {
        const double center = 0.5 * (left + right);
        const double half = 0.5 * (top - bottom) * aspect;
        camera->setProjectionMatrixAsOrtho(center - half, center + half, bottom, top, zNear, zFar);
    }
    else if (camera->getProjectionMatrixAsPerspective(fovy, oldAspect, zNear, zFar))
        camera->setProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar);
}

/// Fits the main camera to a context of width x height that it was not fitted to (one made once
/// the host's window could be read, or one that took a size the view had not heard of yet): the
/// viewport and projection now, and a resize event, on which the overlays and the window layer
/// refit as on every resize.
void FitToNewContext(osg::Camera* camera, osg::GraphicsContext* context, int width, int height)
{
    camera->setViewport(0, 0, width, height);
    FitProjectionToAspect(camera, static_cast<double>(width) / height);
    if (auto* window = dynamic_cast<osgViewer::GraphicsWindow*>(context))
        window->getEventQueue()->windowResize(0, 0, width, height);
}

/// Closes a context the view no longer draws with, releasing the scene's GL objects in it first.
void RetireContext(osg::GraphicsContext* context, osg::Node* scene)
{
    if (context->isRealized() && context->makeCurrent())
    {
        scene->releaseGLObjects(context->getState());
        context->releaseContext();
    }
    const osg::State* state = context->getState();
    const bool hadState = state != nullptr;
    const unsigned id = hadState ? state->getContextID() : 0;
    context->close();
    // OpenSceneGraph hands the id to the next context it makes, and gives that context the GL
    // function table cached under the id, which belongs to this one (and is empty when this one
    // never drew). The next context must read its own.
    if (hadState)
        osg::GLExtensions::Set(id, nullptr);
}
} // namespace

void CKWGrafelInternal::SetGraphicsContextFactory(GraphicsContextFactory factory)
{
    std::lock_guard<std::mutex> lock(FactoryMutex());
    Factory() = factory ? factory : &Platform::CreateWindowContext;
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

osg::ref_ptr<osg::GraphicsContext> CKWGrafelInternal::CreateHostWindowContext(int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = Grafel::MakeWindowTraits(width, height);
    traits->windowDecoration = false;
    traits->doubleBuffer = true;
    traits->sharedContext = nullptr;
    traits->setInheritedWindowPixelFormat = false;
    traits->inheritedWindowData = Platform::MakeInheritedWindowData(_hostWindow);
    traits->samples = INITIAL_SAMPLES;
    return CreateContextWithFallback(traits.get());
}

void CKWGrafelInternal::InitViewer()
{
    _viewer = new Grafel::KWV3D_Viewer;
    // Every traversal runs inside the frame pass that holds the scene lock, so no draw thread of
    // the viewer's own may outlive the pass.
    _viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    _viewer->setLightingMode(osg::View::HEADLIGHT);

    int width = 0, height = 0;
    const bool readable = Platform::GetWindowSize(_hostWindow, width, height);
    osg::ref_ptr<osg::GraphicsContext> context;
    if (_hostWindow && width > 0 && height > 0)
        context = CreateHostWindowContext(width, height);
    // An X11 host's requests reach the server only when it flushes them, so a window it has just
    // made may not exist yet: the first frame that finds it makes the context.
    _contextPending = _hostWindow && !readable;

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
}

void CKWGrafelInternal::CreatePendingContext()
{
    if (!_contextPending || !_viewer.valid())
        return;
    osg::Timer* timer = osg::Timer::instance();
    const osg::Timer_t now = timer->tick();
    if (_lastContextTry != 0 && timer->delta_s(_lastContextTry, now) < CONTEXT_RETRY_SECONDS)
        return;
    _lastContextTry = now;
    int width = 0, height = 0;
    if (!Platform::GetWindowSize(_hostWindow, width, height) || width <= 0 || height <= 0)
        return;
    // One set of attempts, as the set-up makes: a refused context is not asked for again.
    _contextPending = false;
    osg::ref_ptr<osg::GraphicsContext> context = CreateHostWindowContext(width, height);
    if (!context.valid())
        return;
    AttachContext(context.get());
    // The camera, the overlays and the window layer were sized at set-up, when there was no
    // window to measure.
    FitToNewContext(_viewer->getCamera(), context.get(), width, height);
    RequestRedraw();
}

void CKWGrafelInternal::EnableAntiAliasing(bool on)
{
    osg::GraphicsContext* current = GetGraphicsContext();
    if (!current || !current->getTraits())
        return;
    const osg::GraphicsContext::Traits* old = current->getTraits();
    // The size the cameras are fitted to; the host's window may have another one by now.
    const int fittedWidth = old->width, fittedHeight = old->height;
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

    // A realized viewer does not realize contexts it did not see at realize time, and counts as
    // realized only while all its contexts are: asked after the swap, it would say no.
    const bool realized = _viewer->isRealized();
    osg::ref_ptr<osg::GraphicsContext> previous = current;
    _viewer->stopThreading();
    // The old child window goes: the keyboard, if the view holds it, stays with the view.
    Platform::HandOverKeyboard(previous.get(), context.get());
    RetireContext(previous.get(), _sceneRoot.get());
    AttachContext(context.get());
    // The new window takes the host's size as it is now, which a host that resizes its window and
    // switches anti-aliasing in one pass of its loop changed since the view last heard.
    const osg::GraphicsContext::Traits* made = context->getTraits();
    if (made->width > 0 && made->height > 0 && (made->width != fittedWidth || made->height != fittedHeight))
        FitToNewContext(_viewer->getCamera(), context.get(), made->width, made->height);
    if (realized)
        context->realize();
}
