#include "platform/ViewKeyboard.h"

#include <X11/extensions/XInput2.h>

#include "platform/WindowTree.h"
#include "platform/XErrorTrap.h"

namespace Platform
{

namespace
{
const long KEY_MASK = KeyPressMask | KeyReleaseMask;
// How long after a press into the view a window manager's focus change counts as its answer to
// that press; it comes within a frame or two.
const std::chrono::milliseconds ANSWER_TIME(1000);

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

ViewKeyboard::Change ViewKeyboard::HandleOwnEvent(XEvent& event)
{
    if (event.type == FocusOut && event.xfocus.window == _child)
    {
        // A grab leaves the focus where it is, and a pointer detail says the focus never was here.
        const bool moved = event.xfocus.mode == NotifyNormal || event.xfocus.mode == NotifyWhileGrabbed;
        if (!_holds || !moved || event.xfocus.detail == NotifyPointer || event.xfocus.detail == NotifyInferior)
            return Unchanged;
        // A notice older than the view's taking the focus back (see Clicked) is stale.
        Window focus = None;
        int revert = RevertToPointerRoot;
        XGetInputFocus(_own, &focus, &revert);
        if (focus == _child)
            return Unchanged;
        // A click-to-focus window manager answers a press into the view, after the view has seen
        // the press, by focusing the top-level window the view is in: the view was clicked and
        // keeps the keyboard. Another application focused meanwhile keeps it.
        if (std::chrono::steady_clock::now() - _pressedInside < ANSWER_TIME && InOwnTopLevel(focus))
        {
            _pressedInside = {};
            Take(_previous, _previousRevert);
            if (_holds)
                return TakenBack;
        }
        Forget();
        return Lost;
    }
    if (event.type != GenericEvent || event.xcookie.extension != _xiOpcode || !XGetEventData(_own, &event.xcookie))
        return Unchanged;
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
    if (!press || !_holds || IsWheel(button))
        return Unchanged;
    if (PointerInChild())
    {
        _pressedInside = std::chrono::steady_clock::now();
        return Unchanged;
    }
    // A millisecond before the press: a window manager or toolkit that focuses the window clicked
    // does so at the press's time, and wins.
    GiveBack(time > 1 ? time - 1 : CurrentTime);
    return Lost;
}

bool ViewKeyboard::Clicked()
{
    if (!_events || !_child)
        return false;
    Window focus = None;
    int revert = RevertToPointerRoot;
    XGetInputFocus(_events, &focus, &revert);
    _pressedInside = std::chrono::steady_clock::now();
    if (_holds)
    {
        if (focus == _child)
            return false;
        // A click-to-focus window manager focuses the top-level window clicked, before it lets the
        // press through to the view, and the toolkit passes that on to its own focus window: both
        // for a click into the view too. The view was clicked, so the view keeps the keyboard, and
        // it still goes back to where it was before the first click.
        Take(_previous, _previousRevert);
        return _holds;
    }
    // Nobody had the keyboard: it goes back to the window under the pointer, X's own default.
    if (focus == None || focus == _child)
        Take(PointerRoot, RevertToPointerRoot);
    else
        Take(focus, revert);
    return _holds;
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
        // Reverting to PointerRoot: a toolkit that destroys the view's window and then its own
        // top-level window would otherwise leave the focus at None, as X reverts to a parent only
        // once.
        XSetInputFocus(_events, _child, RevertToPointerRoot, CurrentTime);
        if (trap.Failed())
        {
            // Not viewable (the host's window is not mapped): the click gives nothing.
            Forget();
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

bool ViewKeyboard::InOwnTopLevel(Window window)
{
    // The windows just below the root: a window manager's frames, or top-level windows without one.
    auto topLevel = [this](Window w) -> Window {
        XErrorTrap trap(_own);
        for (int depth = 0; depth < 64 && w != None; ++depth)
        {
            Window root = None, parent = None;
            int count = 0;
            if (!QueryTree(_own, w, root, parent, count))
                return None;
            if (parent == root)
                return w;
            w = parent;
        }
        return None;
    };
    if (window == None || window == PointerRoot)
        return false;
    const Window own = topLevel(_child);
    return own != None && topLevel(window) == own;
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
