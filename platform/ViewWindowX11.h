#pragma once
// Platform::ViewWindowX11: the view's graphics window, OpenSceneGraph's X11 window on a child
// window that the view creates and owns inside the host's window.
//
// X lets one client select button presses on a window, and every toolkit selects them on its
// widgets' windows, so the view cannot take input on the host's window itself. Its child window
// fills the host's window, follows its size, has the visual of the context's frame-buffer
// configuration and selects the input the view needs; the host's window shows what is drawn in
// it. X11 reports no double clicks: the window turns each second press of a double click into
// one, as Windows reports them. The keyboard is the child's only while a click gave it the focus
// (ViewKeyboard.h). A host window that goes before the view takes the child with it: the window
// then says it is no longer valid, so that nothing draws into it again, and the errors of the
// requests already on their way are kept from the process's error handler.
//
// Created by CreateWindowContext (WindowContext.h) and owned, as every graphics context, by the
// ref_ptrs of the cameras that draw into it. Closing it destroys the child window. Its events are
// checked on the thread that draws the view's frames, under the scene lock.

#include <osgViewer/api/X11/GraphicsWindowX11>

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/DoubleClickDetector.h"
#include "platform/ViewKeyboard.h"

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
    /// with each second press of a double click reported as a DOUBLECLICK. A click gives the child
    /// the keyboard.
    virtual bool checkEvents() override;

    /// Does nothing: a view takes the keyboard only when it is clicked, never when it is realized.
    virtual void grabFocusIfPointerInWindow() override {}

    /// True while the child holds the keyboard focus that a click gave it.
    bool HoldsKeyboard() const { return _keyboard && _keyboard->Holds(); }
    /// The child is replaced by `next`'s (a new context in the same host): when this one holds
    /// the keyboard, `next` takes it over.
    void HandKeyboardTo(ViewWindowX11& next);
    /// True once the host's window (and with it the child) was destroyed.
    bool HostGone() const { return _hostGone; }

protected:
    ViewWindowX11(osg::GraphicsContext::Traits* traits, Display* display, Window host);
    virtual ~ViewWindowX11();
    virtual void closeImplementation() override;
    /// Refuses, quietly, when the host's window is gone: the driver is never handed a window that
    /// does not exist (it would size its buffers from a failed query).
    virtual bool realizeImplementation() override;
    /// As realizeImplementation: a frame meets a window that went since the last one no further.
    virtual bool makeCurrentImplementation() override;

private:
    /// Reads the view's own connection: resizes the child to the host's last size, notes a host
    /// window that went, and hands the keyboard its events.
    void ReadOwnEvents();
    /// Nothing draws into a window that is gone: the viewer leaves invalid contexts alone.
    void MarkHostGone();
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
    /// True when a button press (not a wheel step) is among the events queued from `first` on.
    bool ClickedSince(std::size_t first);
    /// The child has just taken the keyboard: its keymap notice brings in the keys held down now.
    void KeyboardTaken();
    /// The child has lost the keyboard: the keys held down go up for the view.
    void ReleaseKeys();
    static Bool RecordPointer(Display*, XEvent* event, XPointer records);

    // The view's own connection, which created the child window and hears the host's resizes.
    Display* _ownDisplay;
    Window _host;
    DoubleClickDetector _clicks;
    std::unique_ptr<ViewKeyboard> _keyboard;
    bool _hostGone = false;
};

} // namespace Platform
