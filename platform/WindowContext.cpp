#include "WindowContext.h"

#include <osgViewer/api/X11/GraphicsWindowX11>

namespace Platform
{

osg::Referenced* MakeInheritedWindowData(void* hostWindow)
{
    return new osgViewer::GraphicsWindowX11::WindowData(reinterpret_cast<Window>(hostWindow));
}

namespace
{
int g_selectError = 0;
int RecordSelectError(Display*, XErrorEvent* event)
{
    g_selectError = event->error_code;
    return 0;
}
} // namespace

bool SelectWindowInput(osg::GraphicsContext* context)
{
    auto* window = dynamic_cast<osgViewer::GraphicsWindowX11*>(context);
    if (!window || !window->getEventDisplay())
        return false;
    Display* display = window->getEventDisplay();
    const long mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | PointerMotionMask |
                      ButtonPressMask | ButtonReleaseMask | FocusChangeMask | EnterWindowMask | LeaveWindowMask;
    XSync(display, False);
    g_selectError = 0;
    XErrorHandler previous = XSetErrorHandler(RecordSelectError);
    XSelectInput(display, window->getWindow(), mask);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (g_selectError == 0)
        return true;
    // Only one client may select button presses; keep the rest so keys and resizes still arrive.
    g_selectError = 0;
    previous = XSetErrorHandler(RecordSelectError);
    XSelectInput(display, window->getWindow(), mask & ~(ButtonPressMask | ButtonReleaseMask));
    XSync(display, False);
    XSetErrorHandler(previous);
    return false;
}

int GetContextSamples(const osg::GraphicsContext* context)
{
    return context && context->getTraits() ? static_cast<int>(context->getTraits()->samples) : 0;
}

} // namespace Platform
