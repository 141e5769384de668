#pragma once
// Platform::XErrorTrap: keeps the X errors of a few requests away from the process's X error
// handler. Xlib's default handler ends the process and OpenSceneGraph's prints a dump, yet a host
// window that does not exist (yet), or a selection another client holds, is an answer the view
// handles, not a failure of the process.
//
// A scope object on the stack: it syncs the display on entry, so that earlier errors still go to
// the handler they belong to, and on Failed and on exit, so that the requests in between have
// been answered. X error handlers are process-wide: callers hold the scene lock or run before any
// view exists. Errors are read on the thread that syncs, so the record is the thread's own; on a
// connection whose errors are silenced (SilentConnection.h) the hook notes them here instead of
// the handler.

#include <X11/Xlib.h>

namespace Platform
{

class XErrorTrap
{
public:
    explicit XErrorTrap(Display* display) : _display(display)
    {
        XSync(_display, False);
        LastError() = 0;
        _previous = XSetErrorHandler(&XErrorTrap::Record);
    }
    ~XErrorTrap()
    {
        XSync(_display, False);
        XSetErrorHandler(_previous);
    }
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    /// True when a request made since the trap was set was refused.
    bool Failed()
    {
        XSync(_display, False);
        return LastError() != 0;
    }

    /// Records an error read on this thread.
    static void Note(int errorCode) { LastError() = errorCode; }

private:
    static int& LastError()
    {
        thread_local int error = 0;
        return error;
    }
    static int Record(Display*, XErrorEvent* event)
    {
        Note(event->error_code);
        return 0;
    }

    Display* _display;
    XErrorHandler _previous;
};

} // namespace Platform
