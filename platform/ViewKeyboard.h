#pragma once
// Platform::ViewKeyboard: the keyboard of one view's child window, held as a native widget holds
// it inside a toolkit's window.
//
// The view never sets the X input focus on its own. A press of a mouse button (not the wheel) in
// the child gives the child the focus; a press anywhere else, heard as a raw XInput 2 event, gives
// it back to the window that had it before, unless a window manager or the toolkit has moved it
// already. Key events are selected on the child only while it holds the focus: X hands a key to
// the window under the pointer when that window is inside the focus window, so a child that always
// selected keys would take the keys typed into the toolkit whenever the pointer rested over the
// view. A child that goes while it holds the focus gives the focus back, so it never falls to
// None, or hands it to the child that replaces it. The child's focus changes are followed here
// alone, on the view's own connection; the connection that reads the child's input never hears
// of them (see ViewWindowX11.h).
//
// Owned by the view's graphics window (ViewWindowX11); used on the thread that checks the window's
// events, under the scene lock.

#include <X11/Xlib.h>

#include <chrono>

namespace Platform
{

class ViewKeyboard
{
public:
    /// `own` is the view's own connection, whose events the window reads in full; `events` the
    /// connection the window's input events are read from, selecting `inputMask` (without keys)
    /// on `child`.
    ViewKeyboard(Display* own, Display* events, Window child, long inputMask);
    ViewKeyboard(const ViewKeyboard&) = delete;
    ViewKeyboard& operator=(const ViewKeyboard&) = delete;

    /// Selects the input the keyboard follows: the child's focus changes on the own connection.
    void Attach();
    /// What an event of the own connection did to the child's keyboard.
    enum Change
    {
        Unchanged,
        /// The child took the focus back (see Clicked).
        TakenBack,
        /// The child no longer holds the focus: the keys it held down are up for the view.
        Lost
    };
    /// An event read from the own connection: a focus change of the child, or a raw press.
    Change HandleOwnEvent(XEvent& event);
    /// A mouse button was pressed in the child: it takes the focus, and takes it back when a
    /// window manager or the toolkit answered the click by focusing a window of its own. True
    /// when the focus moved to the child now.
    bool Clicked();
    /// True while the child holds the focus that a click gave it.
    bool Holds() const { return _holds; }
    /// The child is about to go: the focus goes back to where it was before the click.
    void Release();
    /// The child is about to go and `next` replaces it: `next` takes the focus over, and gives it
    /// back, later, to where it was before the click.
    void HandTo(ViewKeyboard& next);

private:
    /// Sets the focus to the child; `previous` (with its revert mode) gets it back later.
    void Take(Window previous, int previousRevert);
    /// Gives the focus back to the window it came from, at `time` (a server time, or CurrentTime):
    /// a later focus change of a window manager or toolkit wins over it.
    void GiveBack(Time time);
    /// Stops holding without touching the focus.
    void Forget();
    void SelectKeys(bool on);
    void SelectRawPresses(bool on);
    /// True when the deepest window under the pointer is the child.
    bool PointerInChild();
    /// True when `window` is in the same top-level window (or window manager's frame) as the child.
    bool InOwnTopLevel(Window window);

    Display* _own;
    Display* _events;
    Window _child;
    long _inputMask;
    // XInput 2's major opcode, or -1 where the server has no XInput 2.1 (then only a toolkit or
    // window manager takes the focus back).
    int _xiOpcode = -1;
    bool _holds = false;
    // When the last press into the child was heard: a focus change soon after it is a window
    // manager's answer to that press.
    std::chrono::steady_clock::time_point _pressedInside;
    // Where the focus was before the click: a window, or PointerRoot.
    Window _previous = PointerRoot;
    int _previousRevert = RevertToPointerRoot;
};

} // namespace Platform
