#include "platform/WindowContext.h"

#include <vector>

#include "platform/SilentConnection.h"
#include "platform/ViewWindowX11.h"

namespace Platform
{

namespace
{
/// The frame-buffer configuration OpenSceneGraph's X11 window chooses for the traits (the same
/// attributes, the first match); null when there is none, where OpenSceneGraph would print an X
/// error dump and give up.
GLXFBConfig ChooseFrameBufferConfig(Display* display, const osg::GraphicsContext::Traits& traits)
{
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display, &errorBase, &eventBase))
        return nullptr;
    std::vector<int> attributes{GLX_RENDER_TYPE, GLX_RGBA_BIT};
    auto add = [&](int name, int value) {
        attributes.push_back(name);
        attributes.push_back(value);
    };
    if (traits.doubleBuffer)
        add(GLX_DOUBLEBUFFER, True);
    if (traits.quadBufferStereo)
        add(GLX_STEREO, True);
    add(GLX_RED_SIZE, traits.red);
    add(GLX_GREEN_SIZE, traits.green);
    add(GLX_BLUE_SIZE, traits.blue);
    add(GLX_DEPTH_SIZE, traits.depth);
    if (traits.alpha)
        add(GLX_ALPHA_SIZE, traits.alpha);
    if (traits.stencil)
        add(GLX_STENCIL_SIZE, traits.stencil);
    if (traits.sampleBuffers)
        add(GLX_SAMPLE_BUFFERS, traits.sampleBuffers);
    if (traits.samples)
        add(GLX_SAMPLES, traits.samples);
    attributes.push_back(None);
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, traits.screenNum, attributes.data(), &count);
    GLXFBConfig first = configs && count > 0 ? configs[0] : nullptr;
    if (configs)
        XFree(configs);
    return first;
}

/// The host's window named by the traits' inherited-window data; 0 for none.
Window HostOf(const osg::Referenced* data)
{
    if (auto* child = dynamic_cast<const ViewWindowX11::ChildWindowData*>(data))
        return child->_host;
    if (auto* window = dynamic_cast<const osgViewer::GraphicsWindowX11::WindowData*>(data))
        return window->_window;
    return 0;
}
} // namespace

osg::Referenced* MakeInheritedWindowData(void* hostWindow)
{
    return new osgViewer::GraphicsWindowX11::WindowData(reinterpret_cast<Window>(hostWindow));
}

osg::GraphicsContext* CreateWindowContext(osg::GraphicsContext::Traits* traits)
{
    if (!traits)
        return nullptr;
    // Off-screen buffers are chosen with other attributes; OpenSceneGraph makes them as it likes.
    // The software driver copies what is drawn into a buffer with an alpha channel to the X
    // server as well, which refuses the depth; the pixels read back are the driver's own, so
    // those refusals are no failure and are kept from the process's error handler.
    if (traits->pbuffer)
    {
        osg::GraphicsContext* buffer = osg::GraphicsContext::createGraphicsContext(traits);
        if (auto* handle = dynamic_cast<osgViewer::GraphicsHandleX11*>(buffer))
            SilenceErrors(handle->getDisplay());
        return buffer;
    }
    // As OpenSceneGraph does before it makes a context: ":0" names screen 0.
    traits->setUndefinedScreenDetailsToDefaultScreen();
    Display* display = XOpenDisplay(traits->displayName().c_str());
    if (!display)
        return nullptr;
    const GLXFBConfig config = ChooseFrameBufferConfig(display, *traits);
    const Window host = HostOf(traits->inheritedWindowData.get());
    if (config && host)
        return ViewWindowX11::Create(traits, display, config, host);
    XCloseDisplay(display);
    return config ? osg::GraphicsContext::createGraphicsContext(traits) : nullptr;
}

int GetContextSamples(const osg::GraphicsContext* context)
{
    return context && context->getTraits() ? static_cast<int>(context->getTraits()->samples) : 0;
}

void HandOverKeyboard(osg::GraphicsContext* previous, osg::GraphicsContext* next)
{
    auto* from = dynamic_cast<ViewWindowX11*>(previous);
    auto* to = dynamic_cast<ViewWindowX11*>(next);
    if (from && to)
        from->HandKeyboardTo(*to);
}

} // namespace Platform
