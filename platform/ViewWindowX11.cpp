#include "platform/ViewWindowX11.h"

#include <iterator>
#include <vector>

#include "platform/SilentConnection.h"
#include "platform/XErrorTrap.h"

namespace Platform
{

namespace
{
// What OpenSceneGraph selects on the windows it creates, and leaving, which the markup follows.
const long INPUT_MASK = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask | PointerMotionMask |
                        ButtonPressMask | ButtonReleaseMask | KeymapStateMask | FocusChangeMask | EnterWindowMask |
                        LeaveWindowMask;

/// Wheel steps arrive as presses of buttons 4 and 5 and become scroll events, not presses.
bool IsWheel(unsigned button)
{
    return button == Button4 || button == Button5;
}

/// A child window of `host` that fills it, mapped; 0 when the host's window cannot be read.
Window CreateChildWindow(Display* display, Window host, const XVisualInfo& visual)
{
    XErrorTrap trap(display);
    // The host's resizes are heard from now on, so one made while the child is set up is not lost.
    XSelectInput(display, host, StructureNotifyMask);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, host, &attributes) || trap.Failed())
        return 0;
    XSetWindowAttributes values;
    values.colormap = XCreateColormap(display, host, visual.visual, AllocNone);
    values.border_pixel = 0;
    // No background: until the first frame the host's window shows what it showed.
    values.background_pixmap = None;
    const Window child =
        XCreateWindow(display, host, 0, 0, attributes.width, attributes.height, 0, visual.depth, InputOutput,
                      visual.visual, CWColormap | CWBorderPixel | CWBackPixmap, &values);
    // Mapped before OpenSceneGraph's connection selects structure events on it: on a map notice
    // OpenSceneGraph waits in a loop until the window is viewable, which the child of a host
    // window that is not mapped yet never is.
    XMapWindow(display, child);
    return trap.Failed() ? 0 : child;
}
} // namespace

osg::GraphicsContext* ViewWindowX11::Create(osg::GraphicsContext::Traits* traits, Display* display,
                                            GLXFBConfig config, Window host)
{
    XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
    const Window child = visual ? CreateChildWindow(display, host, *visual) : 0;
    if (visual)
        XFree(visual);
    if (!child)
    {
        XCloseDisplay(display);
        return nullptr;
    }
    osg::ref_ptr<osg::Referenced> previous = traits->inheritedWindowData;
    traits->inheritedWindowData = new ChildWindowData(child, host);
    osg::ref_ptr<ViewWindowX11> window = new ViewWindowX11(traits, display, host);
    if (!window->valid())
    {
        traits->inheritedWindowData = previous;
        return nullptr;
    }
    return window.release();
}

ViewWindowX11::ViewWindowX11(osg::GraphicsContext::Traits* traits, Display* display, Window host)
    : osgViewer::GraphicsWindowX11(traits), _ownDisplay(display), _host(host)
{
    if (!valid() || !_eventDisplay)
        return;
    // The host may destroy its window, and the child with it, at any moment.
    SilenceErrors(_ownDisplay);
    SilenceErrors(_display);
    SilenceErrors(_eventDisplay);
    // OpenSceneGraph selects no input on a window it did not create. Selected now rather than at
    // the first frame, so that nothing the window reports before it is lost; keys only while a
    // click has given the view the keyboard.
    _keyboard.reset(new ViewKeyboard(_ownDisplay, _eventDisplay, _window, INPUT_MASK));
    XSelectInput(_eventDisplay, _window, INPUT_MASK & ~(KeyPressMask | KeyReleaseMask));
    XSync(_eventDisplay, False);
    _keyboard->Attach();
}

ViewWindowX11::~ViewWindowX11()
{
    // The base destructor would close with its own closeImplementation only.
    close(true);
}

void ViewWindowX11::closeImplementation()
{
    // Before the child goes: a child destroyed with the focus would leave it to its parent.
    if (_keyboard && !_hostGone)
        _keyboard->Release();
    _keyboard.reset();
    osgViewer::GraphicsWindowX11::closeImplementation();
    // The child window and its colour map go with the connection that made them.
    if (_ownDisplay)
        XCloseDisplay(_ownDisplay);
    _ownDisplay = nullptr;
}

bool ViewWindowX11::checkEvents()
{
    if (!isRealized() || !_eventDisplay)
        return osgViewer::GraphicsWindowX11::checkEvents();
    ReadOwnEvents();
    if (_hostGone)
        return false;

    // The X presses and motions about to be read, with the server's times: the times
    // OpenSceneGraph gives its events count from the previous check, which may be long past.
    std::vector<PointerRecord> records;
    XEvent unused;
    XCheckIfEvent(_eventDisplay, &unused, &ViewWindowX11::RecordPointer, reinterpret_cast<XPointer>(&records));

    osgGA::EventQueue::Events before;
    getEventQueue()->copyEvents(before);
    const bool pending = osgViewer::GraphicsWindowX11::checkEvents();
    MarkDoubleClicks(before.size(), records);
    if (_keyboard && !_keyboard->Holds() && ClickedSince(before.size()))
    {
        _keyboard->Clicked();
        if (_keyboard->Holds())
            KeyboardTaken();
    }
    return pending;
}

void ViewWindowX11::KeyboardTaken()
{
    // The base window answers a focus-in by dropping every key event queued, which are stale when
    // a window gets the focus back; here they would be the keys typed just after the click. The
    // keymap notice that directly follows brings in the keys held down (a space bar pressed before
    // the click), and the base window reads it only right after a focus-in. So the focus-in goes,
    // and the keymap notice is read first as if it had just followed one. A focus that was at
    // PointerRoot also leaves a pointer focus-out, on which the base window would let go of every
    // key again: it goes too. The focus was set on this connection: a sync queues the notices.
    XSync(_eventDisplay, False);
    XEvent notice;
    const XPointer self = reinterpret_cast<XPointer>(this);
    while (XCheckIfEvent(_eventDisplay, &notice, &ViewWindowX11::IsPointerFocusOut, self))
        continue;
    XCheckTypedWindowEvent(_eventDisplay, _window, FocusIn, &notice);
    if (XCheckTypedEvent(_eventDisplay, KeymapNotify, &notice))
        XPutBackEvent(_eventDisplay, &notice);
    _lastEventType = FocusIn;
}

Bool ViewWindowX11::IsPointerFocusOut(Display*, XEvent* event, XPointer window)
{
    return event->type == FocusOut && event->xfocus.detail == NotifyPointer &&
           event->xfocus.window == reinterpret_cast<ViewWindowX11*>(window)->_window;
}

bool ViewWindowX11::ClickedSince(std::size_t first)
{
    osgGA::EventQueue::Events events;
    getEventQueue()->copyEvents(events);
    if (first >= events.size())
        return false;
    for (auto event = std::next(events.begin(), first); event != events.end(); ++event)
    {
        const osgGA::GUIEventAdapter* adapter = (*event)->asGUIEventAdapter();
        // Wheel steps are scroll events, not presses.
        if (adapter && (adapter->getEventType() == osgGA::GUIEventAdapter::PUSH ||
                        adapter->getEventType() == osgGA::GUIEventAdapter::DOUBLECLICK))
            return true;
    }
    return false;
}

void ViewWindowX11::HandKeyboardTo(ViewWindowX11& next)
{
    if (!_keyboard || !next._keyboard || !_keyboard->Holds())
        return;
    _keyboard->HandTo(*next._keyboard);
    if (next._keyboard->Holds())
        next.KeyboardTaken();
}

Bool ViewWindowX11::RecordPointer(Display*, XEvent* event, XPointer records)
{
    auto* list = reinterpret_cast<std::vector<PointerRecord>*>(records);
    if (event->type == ButtonPress && !IsWheel(event->xbutton.button))
        list->push_back({event->xbutton.button, event->xbutton.x, event->xbutton.y, event->xbutton.time});
    else if (event->type == MotionNotify)
        list->push_back({0, event->xmotion.x, event->xmotion.y, event->xmotion.time});
    // No event is taken from the queue: the base window reads them all.
    return False;
}

void ViewWindowX11::MarkDoubleClicks(std::size_t first, const std::vector<PointerRecord>& records)
{
    osgGA::EventQueue::Events events;
    getEventQueue()->copyEvents(events);
    if (first > events.size())
        return;
    // The presses were queued in the order of the X presses they were made from.
    auto next = std::next(events.begin(), first);
    auto nextPress = [&]() -> osgGA::GUIEventAdapter* {
        for (; next != events.end(); ++next)
        {
            osgGA::GUIEventAdapter* event = (*next)->asGUIEventAdapter();
            if (event && event->getEventType() == osgGA::GUIEventAdapter::PUSH)
            {
                ++next;
                return event;
            }
        }
        return nullptr;
    };
    for (const PointerRecord& record : records)
    {
        if (record.button == 0)
        {
            _clicks.Move(record.x, record.y);
            continue;
        }
        osgGA::GUIEventAdapter* press = nextPress();
        if (!press)
            return;
        if (_clicks.Press(record.button, record.x, record.y, static_cast<std::uint32_t>(record.time)))
            press->setEventType(osgGA::GUIEventAdapter::DOUBLECLICK);
    }
    // A press read after the queue was looked at has no server time to go by.
    while (nextPress())
        _clicks.Reset();
}

void ViewWindowX11::ReadOwnEvents()
{
    if (!_ownDisplay)
        return;
    int width = 0, height = 0;
    while (XPending(_ownDisplay))
    {
        XEvent event;
        XNextEvent(_ownDisplay, &event);
        if (event.type == ConfigureNotify && event.xconfigure.window == _host)
        {
            width = event.xconfigure.width;
            height = event.xconfigure.height;
        }
        else if (event.type == DestroyNotify && event.xdestroywindow.window == _host)
            MarkHostGone();
        else if (_keyboard)
            _keyboard->HandleOwnEvent(event);
    }
    if (_hostGone || width <= 0 || height <= 0 || (width == _traits->width && height == _traits->height))
        return;
    // The child's own notice reaches the event connection before the base window reads it.
    XResizeWindow(_ownDisplay, _window, width, height);
    XSync(_ownDisplay, False);
}

void ViewWindowX11::MarkHostGone()
{
    _hostGone = true;
    _valid = false;
    // The focus went with the child, back to the host's parent: nothing to give back.
    _keyboard.reset();
}

} // namespace Platform
