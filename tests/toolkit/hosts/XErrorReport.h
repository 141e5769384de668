#pragma once
// Makes the X errors of the view's own connections visible in a test host. Toolkits hide them:
// GDK ignores errors on a display it did not open, Qt installs a handler that swallows every Xlib
// error. A host that prints them lets a test see a request the view made on a window that is gone.

struct _XDisplay;

/// From now on every X error of a connection other than `toolkitDisplay` is printed to standard
/// error as one "X Error: ..." line and the process goes on; errors of `toolkitDisplay` (null for
/// none) go to the handler the toolkit installed. Call after the toolkit has opened its display.
void ReportXErrors(_XDisplay* toolkitDisplay);
