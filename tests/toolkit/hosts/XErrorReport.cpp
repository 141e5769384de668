/*
 * Installs one process-wide Xlib error handler that sorts errors by connection, and keeps the
 * handler it replaced to forward to.
 */
#include "XErrorReport.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace
{
Display* toolkitDisplay = nullptr;
XErrorHandler toolkitHandler = nullptr;

int PrintError(Display* display, XErrorEvent* error)
{
    if (display == toolkitDisplay && toolkitHandler)
        return toolkitHandler(display, error);
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X Error: %s (request %d.%d, resource 0x%lx)\n", text, error->request_code,
                 error->minor_code, error->resourceid);
    std::fflush(stderr);
    return 0;
}
} // namespace

void ReportXErrors(_XDisplay* display)
{
    toolkitDisplay = display;
    // Call this once: a second call would store PrintError itself as the toolkit's handler, and it
    // would then call itself without end.
    toolkitHandler = XSetErrorHandler(&PrintError);
}
