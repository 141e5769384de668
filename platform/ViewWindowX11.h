#pragma once
// Platform::ViewWindowX11: the view's graphics window, OpenSceneGraph's X11 window on a child
// window that the view creates and owns inside the host's window.
//
// X lets one client select button presses on a window, and every toolkit selects them on its
// widgets' windows, so the view cannot take input on the host's window itself. Its child window
// fills the host's window, follows its size, has the visual of the context's frame-buffer
// configuration and selects the input the view needs; the host's window shows what is drawn in
// it. X11 reports no double clicks: the window turns each second press of a double click into
// one, as Windows reports them.
//
// Created by CreateWindowContext (WindowContext.h) and owned, as every graphics context, by the
// ref_ptrs of the cameras that draw into it. Closing it destroys the child window. Its events are
// checked on the thread that draws the view's frames, under the scene lock.

#include <osgViewer/api/X11/GraphicsWindowX11>

#include <cstddef>
#include <vector>

#include "platform/DoubleClickDetector.h"

namespace Platform
{

class ViewWindowX11 : public osgViewer::GraphicsWindowX11
{
public:
    /// The inherited-window data of a child window. It remembers the host's window, so that a
    /// context made again from the same traits (anti-aliasing) gets a new child in the same host.
    struct ChildWindowData : public osgViewer::GraphicsWindowX11::WindowData
    {
        ChildWindowData(Window child, Window host) : WindowData(child), _host(host) {}
        Window _host;
    };

    /// Makes the child window in `host` with the visual of `config` and the graphics window on
    /// it; `traits` then carry the child's window data. Takes `display` over: the child lives as
    /// long as that connection. Null, traits unchanged, when the host's window cannot be read or
    /// no context can be made.
    static osg::GraphicsContext* Create(osg::GraphicsContext::Traits* traits, Display* display, GLXFBConfig config,
                                        Window host);

    /// Makes the child follow the host's size, then gathers the events as the base window does,
    /// with each second press of a double click reported as a DOUBLECLICK.
    virtual bool checkEvents() override;

protected:
    ViewWindowX11(osg::GraphicsContext::Traits* traits, Display* display, Window host);
    virtual ~ViewWindowX11();
    virtual void closeImplementation() override;

private:
    /// Resizes the child to the host's last size reported to the view's own connection.
    void FollowHostSize();
    /// An X button press (button 0: a pointer motion) about to become an event of the queue.
    struct PointerRecord
    {
        unsigned button;
        int x, y;
        unsigned long time;
    };
    /// Marks the presses among the events queued from `first` on that complete a double click;
    /// `records` are the X presses and motions those events were made from, oldest first.
    void MarkDoubleClicks(std::size_t first, const std::vector<PointerRecord>& records);
    static Bool RecordPointer(Display*, XEvent* event, XPointer records);

    // The view's own connection, which created the child window and hears the host's resizes.
    Display* _ownDisplay;
    Window _host;
    DoubleClickDetector _clicks;
};

} // namespace Platform
