#pragma once
// Window events sent to any X11 window from a display connection of the sender's own, as another
// client (a window manager, an automation tool) sends them: pointer motion, buttons, keys,
// crossings, focus, exposure and the configure notice a window manager sends after a move. Each
// goes to the clients that selected it on the window, so a view sees exactly the events it asked
// for; none moves the real pointer or focus. Also moves windows.
//
// Owned by the code that creates it (the façade fuzzer); it never owns the windows it sends to.

struct _XDisplay;

namespace Platform
{

class WindowEventSender
{
public:
    WindowEventSender();
    ~WindowEventSender();
    WindowEventSender(const WindowEventSender&) = delete;
    WindowEventSender& operator=(const WindowEventSender&) = delete;

    /// False when no display could be opened.
    bool Valid() const { return _display != nullptr; }

    /// Positions in window pixels from the top-left; `buttons` is the set of held buttons, bit 0
    /// for button 1 … bit 4 for button 5. False when the event could not be sent.
    bool Motion(void* window, int x, int y, unsigned buttons);
    /// Buttons 1 … 5 (4 and 5 are the wheel).
    bool Button(void* window, int button, bool press, int x, int y, unsigned buttons);
    /// `keysym` is an X keysym; false when the keyboard has no key for it.
    bool Key(void* window, unsigned long keysym, bool press, int x, int y);
    bool Crossing(void* window, bool enter, int x, int y);
    bool Focus(void* window, bool in);
    bool Exposure(void* window, int x, int y, int width, int height);
    /// The notice a window manager sends after moving a window: its real size at a new place.
    bool MovedNotice(void* window, int x, int y);
    void Move(void* window, int x, int y);
    /// The top-level window shown at a point of the window (in its pixels from the top-left),
    /// with its size: another one when that one covers it there. Null when there is none.
    void* TopWindowAt(void* window, int x, int y, int& width, int& height);
    /// Waits until the server has handled every request sent so far (each call above waits for
    /// its own).
    void Sync();

private:
    ::_XDisplay* _display = nullptr;
};

} // namespace Platform
