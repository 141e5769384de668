#include "platform/ViewKeyboard.h"

#include <X11/extensions/XInput2.h>

#include "platform/XErrorTrap.h"

namespace Platform
{

namespace
{
const long KEY_MASK = KeyPressMask | KeyReleaseMask;

/// Buttons 4 to 7 are the wheel: scrolling a toolkit's list does not move the keyboard.
bool IsWheel(int button)
{
    return button >= 4 && button <= 7;
}
} // namespace

ViewKeyboard::ViewKeyboard(Display* own, Display* events, Window child, long inputMask)
    : _own(own), _events(events), _child(child), _inputMask(inputMask & ~KEY_MASK)
{
}

void ViewKeyboard::Attach()
{
    if (!_own || !_events || !_child)
        return;
    XSelectInput(_own, _child, FocusChangeMask);
    int opcode = 0, event = 0, error = 0;
    int major = 2, minor = 2;
    // Raw events reach the root whatever grab is active only from version 2.1 on; a window
    // manager's passive grab on its frames would otherwise hide the presses that matter.
    if (XQueryExtension(_own, "XInputExtension", &opcode, &event, &error) &&
        XIQueryVersion(_own, &major, &minor) == Success && (major > 2 || minor >= 1))
        _xiOpcode = opcode;
    XFlush(_own);
}

void ViewKeyboard::HandleOwnEvent(XEvent& event)
{
    if (event.type == FocusOut && event.xfocus.window == _child)
    {
        // A grab leaves the focus where it is, and a pointer detail says the focus never was here.
        const bool moved = event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed;
        if (moved && event.xfocus.detail != NotifyPointer && event.xfocus.detail != NotifyInferior)
            Forget();
        return;
    }
    if (event.type != GenericEvent || event.xcookie.extension != _xiOpcode || !XGetEventData(_own, &event.xcookie))
        return;
    int button = 0;
    Time time = CurrentTime;
    const bool press = event.xcookie.evtype == XI_RawButtonPress;
    if (press)
    {
        const auto* raw = static_cast<const XIRawEvent*>(event.xcookie.data);
        button = raw->detail;
        time = raw->time;
    }
    XFreeEventData(_own, &event.xcookie);
    if (press && _holds && !IsWheel(button) && !PointerInChild())
        // A millisecond before the press: a window manager or toolkit that focuses the window
        // clicked does so at the press's time, and wins.
        GiveBack(time > 1 ? time - 1 : CurrentTime);
}

void ViewKeyboard::Clicked()
{
    if (_holds || !_events || !_child)
        return;
    Window focus = None;
    int revert = RevertToPointerRoot;
    XGetInputFocus(_events, &focus, &revert);
    // Nobody had the keyboard: it goes back to the window under the pointer, X's own default.
    if (focus == None || focus == _child)
        Take(PointerRoot, RevertToPointerRoot);
    else
        Take(focus, revert);
}

void ViewKeyboard::Take(Window previous, int previousRevert)
{
    // Keys are selected before the focus moves, on the same connection: none typed in between is
    // lost to the window behind.
    SelectKeys(true);
    {
        XErrorTrap trap(_events);
        // The current time, not the click's: a window manager or toolkit that answers the same
        // click by focusing its own window does so with the click's time, and X then ignores it.
        XSetInputFocus(_events, _child, RevertToParent, CurrentTime);
        if (trap.Failed())
        {
            // Not viewable (the host's window is not mapped): the click gives nothing.
            SelectKeys(false);
            return;
        }
    }
    _holds = true;
    _previous = previous;
    _previousRevert = previousRevert;
    SelectRawPresses(true);
}

void ViewKeyboard::GiveBack(Time time)
{
    if (!_holds)
        return;
    Forget();
    Window focus = None;
    int revert = RevertToPointerRoot;
    XGetInputFocus(_events, &focus, &revert);
    // Moved already by a window manager or the toolkit: theirs stands.
    if (focus != _child)
        return;
    XErrorTrap trap(_events);
    XSetInputFocus(_events, _previous, _previousRevert, time);
    // The window it came from is gone or hidden: X's default, never None.
    if (trap.Failed() && _previous != PointerRoot)
        XSetInputFocus(_events, PointerRoot, RevertToPointerRoot, time);
}

void ViewKeyboard::Release()
{
    GiveBack(CurrentTime);
}

void ViewKeyboard::HandTo(ViewKeyboard& next)
{
    if (!_holds)
        return;
    next.Take(_previous, _previousRevert);
    if (next.Holds())
        Forget();
    else
        GiveBack(CurrentTime);
}

void ViewKeyboard::Forget()
{
    if (!_holds)
        return;
    _holds = false;
    SelectKeys(false);
    SelectRawPresses(false);
}

void ViewKeyboard::SelectKeys(bool on)
{
    XSelectInput(_events, _child, on ? _inputMask | KEY_MASK : _inputMask);
    XFlush(_events);
}

void ViewKeyboard::SelectRawPresses(bool on)
{
    if (_xiOpcode < 0)
        return;
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (on)
        XISetMask(bits, XI_RawButtonPress);
    XIEventMask mask;
    mask.deviceid = XIAllMasterDevices;
    mask.mask_len = sizeof(bits);
    mask.mask = bits;
    XWindowAttributes attributes;
    XErrorTrap trap(_own);
    if (XGetWindowAttributes(_own, _child, &attributes) && !trap.Failed())
        XISelectEvents(_own, attributes.root, &mask, 1);
}

bool ViewKeyboard::PointerInChild()
{
    XErrorTrap trap(_own);
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(_own, _child, &attributes) || trap.Failed())
        return false;
    // Down from the root through the windows under the pointer: a window over the view (a menu,
    // another application) is not the view.
    Window window = attributes.root;
    for (int depth = 0; depth < 64; ++depth)
    {
        Window root = None, child = None;
        int rootX = 0, rootY = 0, x = 0, y = 0;
        unsigned buttons = 0;
        if (!XQueryPointer(_own, window, &root, &child, &rootX, &rootY, &x, &y, &buttons) || child == None)
            break;
        window = child;
    }
    return window == _child;
}

} // namespace Platform
