#pragma once
// Platform::SilenceErrors: the X errors of one of the view's own display connections never reach
// the process's X error handler.
//
// The host may destroy its window at any moment, also while a frame draws into the view's child
// window inside it, and every request made to the windows that are gone then fails: the view's,
// and the GL driver's image puts on the context's connection. Those failures are expected, and
// the view stops drawing once it hears that the window went; they must not reach the process's
// handler, which is Xlib's (it ends the process), OpenSceneGraph's (it prints a dump) or the
// host's. The handler is process-wide; the hook set here belongs to one connection, so errors of
// the host's own connections still go where the host wants them.
//
// An error silenced this way is still noted for an XErrorTrap on the thread that reads it.

#include <X11/Xlib.h>

namespace Platform
{

/// From now on no X error of `display` reaches the process's handler. `display` must be one of
/// the view's own connections, which no other code shares.
void SilenceErrors(Display* display);

} // namespace Platform
