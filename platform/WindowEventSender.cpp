/*
 * Builds X events by hand and has the server deliver them to a window given by its id, over a
 * connection of the sender's own. The event methods follow one path: zero an XEvent, fill it in,
 * then pass it to Send with the mask that picks the receiving clients. Such events only tell a
 * client that something happened: the pointer, the keys, the focus and the window itself stay as
 * they were. Move is the exception that changes the window, and TopWindowAt only asks the server
 * about windows. Without a display the methods return false or null, or do nothing.
 */
#include "platform/WindowEventSender.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

namespace Platform
{

namespace
{

// Turns a bit set of held buttons, bit 0 for button 1, into the X state mask: 5 (bits 0 and 2)
// gives Button1Mask | Button3Mask. Bits above the fifth are ignored.
unsigned ButtonState(unsigned buttons)
{
    unsigned state = 0;
    const unsigned masks[] = {Button1Mask, Button2Mask, Button3Mask, Button4Mask, Button5Mask};
    for (unsigned i = 0; i < 5; ++i)
        if (buttons & (1u << i))
            state |= masks[i];
    return state;
}

/// The fields that pointer and key events share.
template <class Event>
void FillPointerFields(Display* display, Window window, int x, int y, Event& event)
{
    event.display = display;
    event.window = window;
    event.root = DefaultRootWindow(display);
    event.subwindow = None;
    // CurrentTime is 0 and the server does not replace it, so a receiver that compares the times
    // of two presses sent here finds them equal.
    event.time = CurrentTime;
    event.x = x;
    event.y = y;
    // Preset so that the root position is defined even when the translation gives no answer.
    int rootX = x, rootY = y;
    Window child;
    XTranslateCoordinates(display, window, event.root, x, y, &rootX, &rootY, &child);
    event.x_root = rootX;
    event.y_root = rootY;
    event.same_screen = True;
}

/// Sends and waits until the server has handed the event on: an event left in this connection's
/// buffer would reach the window only with some later request, after events sent since by others.
bool Send(Display* display, Window window, long mask, XEvent& event)
{
    // With propagation off, only clients that selected an event type of `mask` on this very window
    // get the event. Success means that the request could be encoded, not that a client was
    // listening.
    if (!display || XSendEvent(display, window, False, mask, &event) == 0)
        return false;
    XSync(display, False);
    return true;
}

} // namespace

WindowEventSender::WindowEventSender() : _display(XOpenDisplay(nullptr)) {}

WindowEventSender::~WindowEventSender()
{
    if (_display)
        XCloseDisplay(_display);
}

bool WindowEventSender::Motion(void* window, int x, int y, unsigned buttons)
{
    if (!_display)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = MotionNotify;
    FillPointerFields(_display, reinterpret_cast<Window>(window), x, y, event.xmotion);
    event.xmotion.state = ButtonState(buttons);
    event.xmotion.is_hint = NotifyNormal;
    // With a button held, clients that selected only motion during a drag must be reached too.
    const long mask = PointerMotionMask | (buttons ? ButtonMotionMask : 0);
    return Send(_display, reinterpret_cast<Window>(window), mask, event);
}

// `buttons` goes into the event as given. X reports the state just before the event, so a first
// press of button 1 goes with 0 and its release with 1.
bool WindowEventSender::Button(void* window, int button, bool press, int x, int y, unsigned buttons)
{
    if (!_display || button < 1 || button > 5)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = press ? ButtonPress : ButtonRelease;
    FillPointerFields(_display, reinterpret_cast<Window>(window), x, y, event.xbutton);
    event.xbutton.state = ButtonState(buttons);
    event.xbutton.button = static_cast<unsigned>(button);
    return Send(_display, reinterpret_cast<Window>(window), press ? ButtonPressMask : ButtonReleaseMask, event);
}

bool WindowEventSender::Key(void* window, unsigned long keysym, bool press, int x, int y)
{
    if (!_display)
        return false;
    // Gives 0 for a keysym that no key of the current keyboard map produces.
    const KeyCode code = XKeysymToKeycode(_display, keysym);
    if (code == 0)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = press ? KeyPress : KeyRelease;
    FillPointerFields(_display, reinterpret_cast<Window>(window), x, y, event.xkey);
    // The modifier state stays 0, so the keysym for "A" finds the key it shares with "a" and the
    // receiver reads it unshifted.
    event.xkey.keycode = code;
    return Send(_display, reinterpret_cast<Window>(window), press ? KeyPressMask : KeyReleaseMask, event);
}

bool WindowEventSender::Crossing(void* window, bool enter, int x, int y)
{
    if (!_display)
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = enter ? EnterNotify : LeaveNotify;
    FillPointerFields(_display, reinterpret_cast<Window>(window), x, y, event.xcrossing);
    event.xcrossing.mode = NotifyNormal;
    event.xcrossing.detail = NotifyAncestor;
    event.xcrossing.focus = True;
    return Send(_display, reinterpret_cast<Window>(window), enter ? EnterWindowMask : LeaveWindowMask, event);
}

bool WindowEventSender::Focus(void* window, bool in)
{
    if (!_display)
        return false;
    XEvent event;
    // Focus events carry no position, time or root window, so FillPointerFields does not apply.
    std::memset(&event, 0, sizeof event);
    event.type = in ? FocusIn : FocusOut;
    event.xfocus.display = _display;
    event.xfocus.window = reinterpret_cast<Window>(window);
    event.xfocus.mode = NotifyNormal;
    event.xfocus.detail = NotifyAncestor;
    return Send(_display, reinterpret_cast<Window>(window), FocusChangeMask, event);
}

bool WindowEventSender::Exposure(void* window, int x, int y, int width, int height)
{
    if (!_display)
        return false;
    XEvent event;
    // The zeroed `count` says that no more exposures follow, so a receiver that waits for the last
    // of a series redraws at once.
    std::memset(&event, 0, sizeof event);
    event.type = Expose;
    event.xexpose.display = _display;
    event.xexpose.window = reinterpret_cast<Window>(window);
    event.xexpose.x = x;
    event.xexpose.y = y;
    event.xexpose.width = width;
    event.xexpose.height = height;
    return Send(_display, reinterpret_cast<Window>(window), ExposureMask, event);
}

// Reports a new position without moving the window.
bool WindowEventSender::MovedNotice(void* window, int x, int y)
{
    if (!_display)
        return false;
    XWindowAttributes attributes;
    // The real size and border go into the notice, since a ConfigureNotify carries them as well
    // and a receiver would take other values for a resize.
    if (!XGetWindowAttributes(_display, reinterpret_cast<Window>(window), &attributes))
        return false;
    XEvent event;
    std::memset(&event, 0, sizeof event);
    event.type = ConfigureNotify;
    event.xconfigure.display = _display;
    event.xconfigure.event = reinterpret_cast<Window>(window);
    event.xconfigure.window = reinterpret_cast<Window>(window);
    event.xconfigure.x = x;
    event.xconfigure.y = y;
    event.xconfigure.width = attributes.width;
    event.xconfigure.height = attributes.height;
    event.xconfigure.border_width = attributes.border_width;
    event.xconfigure.above = None;
    event.xconfigure.override_redirect = False;
    return Send(_display, reinterpret_cast<Window>(window), StructureNotifyMask, event);
}

void WindowEventSender::Move(void* window, int x, int y)
{
    if (!_display)
        return;
    // The position is relative to the parent window, unlike the pointer positions above, which
    // count from the window's own corner.
    XMoveWindow(_display, reinterpret_cast<Window>(window), x, y);
    XSync(_display, False);
}

// Finds the root's child shown at a point of `window`. Under a window manager that may be a frame
// around the application's window. Null, with `width` and `height` untouched, when none covers the
// point.
void* WindowEventSender::TopWindowAt(void* window, int x, int y, int& width, int& height)
{
    if (!_display)
        return nullptr;
    const Window root = DefaultRootWindow(_display);
    int rootX = 0, rootY = 0;
    Window child;
    if (!XTranslateCoordinates(_display, reinterpret_cast<Window>(window), root, x, y, &rootX, &rootY, &child))
        return nullptr;
    Window rootReturn, parent, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(_display, root, &rootReturn, &parent, &children, &count))
        return nullptr;
    Window found = 0;
    // Bottom to top: the last one that contains the point is the one shown there.
    for (unsigned i = 0; i < count; ++i)
    {
        XWindowAttributes attributes;
        // Children of the root have their positions in root coordinates, so they compare directly
        // with the translated point. The far edges are exclusive: a window at x 100 with width 50
        // covers 100 to 149.
        if (XGetWindowAttributes(_display, children[i], &attributes) && attributes.map_state == IsViewable &&
            rootX >= attributes.x && rootY >= attributes.y && rootX < attributes.x + attributes.width &&
            rootY < attributes.y + attributes.height)
        {
            // No break here: a later match lies higher in the stack and must replace this one,
            // together with its size.
            found = children[i];
            width = attributes.width;
            height = attributes.height;
        }
    }
    if (children)
        XFree(children);
    return reinterpret_cast<void*>(found);
}

void WindowEventSender::Sync()
{
    if (_display)
        XSync(_display, False);
}

} // namespace Platform
