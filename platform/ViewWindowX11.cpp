#include "platform/ViewWindowX11.h"

#include <algorithm>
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
    // The focus changes are the keyboard's alone: the base window would let go of every key at a
    // click-to-focus window manager's focus change that the view undoes at once (ViewKeyboard.h),
    // a space bar held for a pan among them, and drop the keys typed just after a click.
    const long mask = INPUT_MASK & ~(KeyPressMask | KeyReleaseMask | FocusChangeMask);
    _keyboard.reset(new ViewKeyboard(_ownDisplay, _eventDisplay, _window, mask));
    XSelectInput(_eventDisplay, _window, mask);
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

bool ViewWindowX11::realizeImplementation()
{
    ReadOwnEvents();
    if (!_hostGone && _ownDisplay)
    {
        // A window destroyed just now may not have sent its notice yet: asked, the server knows.
        XErrorTrap trap(_ownDisplay);
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(_ownDisplay, _window, &attributes) || trap.Failed())
            MarkHostGone();
    }
    return !_hostGone && osgViewer::GraphicsWindowX11::realizeImplementation();
}

bool ViewWindowX11::makeCurrentImplementation()
{
    ReadOwnEvents();
    return !_hostGone && osgViewer::GraphicsWindowX11::makeCurrentImplementation();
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

    // A click gives the keyboard before the base window reads the press: a click-to-focus window
    // manager moves the focus away just before it lets a press into the view through, and the
    // base window, reading that focus-out first, would let go of a space bar held for a pan.
    const bool pressQueued =
        std::any_of(records.begin(), records.end(), [](const PointerRecord& r) { return r.button != 0; });
    if (_keyboard && pressQueued && _keyboard->Clicked())
        KeyboardTaken();

    osgGA::EventQueue::Events before;
    getEventQueue()->copyEvents(before);
    const bool pending = osgViewer::GraphicsWindowX11::checkEvents();
    MarkDoubleClicks(before.size(), records);
    // A press that arrived after the look at the queue.
    if (_keyboard && !pressQueued && ClickedSince(before.size()) && _keyboard->Clicked())
        KeyboardTaken();
    return pending;
}

void ViewWindowX11::KeyboardTaken()
{
    // The keymap notice that follows the focus-in brings in the keys held down now (a space bar
    // pressed before the click), and the base window reads one only right after a focus-in, which
    // it never hears here: the last keymap notice is read first, as if it had just followed one.
    // The focus was set on this connection, so a sync queues the notice.
    XSync(_eventDisplay, False);
    XEvent notice, last;
    bool found = false;
    while (XCheckTypedEvent(_eventDisplay, KeymapNotify, &notice))
    {
        last = notice;
        found = true;
    }
    if (!found)
        return;
    XPutBackEvent(_eventDisplay, &last);
    _lastEventType = FocusIn;
}

void ViewWindowX11::ReleaseKeys()
{
    // What the base window does when it loses the focus: every key it holds down goes up.
    const double time = getEventQueue()->getTime();
    for (int key = 8; key < 256; ++key)
        forceKey(key, time, false);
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
        {
            const ViewKeyboard::Change change = _keyboard->HandleOwnEvent(event);
            if (change == ViewKeyboard::TakenBack)
                KeyboardTaken();
            else if (change == ViewKeyboard::Lost)
                ReleaseKeys();
        }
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
    // The focus went with the child, to PointerRoot (see ViewKeyboard::Take): nothing to give back.
    _keyboard.reset();
}

} // namespace Platform
