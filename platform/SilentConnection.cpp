#include "platform/SilentConnection.h"

// XESetWireToError, Xlib's per-connection hook for turning an error off the wire into an
// XErrorEvent: a hook that answers False keeps the error from the handler.
#include <X11/Xlibint.h>

#include "platform/XErrorTrap.h"

namespace Platform
{

namespace
{
Bool KeepFromHandler(Display*, XErrorEvent* error, xError*)
{
    XErrorTrap::Note(error->error_code);
    return False;
}
} // namespace

void SilenceErrors(Display* display)
{
    if (!display)
        return;
    // Core and extension errors alike: the driver's GLX and image errors have extension codes.
    for (int code = 1; code <= LastExtensionError; ++code)
        XESetWireToError(display, code, &KeepFromHandler);
}

} // namespace Platform
