#pragma once
// The view's graphics contexts: OpenSceneGraph's X11 graphics window in a child window of the
// host's window, made without a word on the console when the display cannot give what is asked.

#include <osg/GraphicsContext>
#include <osg/Referenced>

namespace Platform
{

/// The inherited-window data that names `hostWindow` as the window the context belongs in. Given
/// to OpenSceneGraph as it is, the context adopts the host's window itself.
osg::Referenced* MakeInheritedWindowData(void* hostWindow);

/// The view's context factory. Traits that carry a host's window (MakeInheritedWindowData) give a
/// context on a new child window that fills the host's window, follows its size, selects the
/// view's input (mouse, wheel, keys, structure) and reports double clicks; the traits then carry
/// the child's window data, and making a context from them again makes a new child in the same
/// host. Other traits give a window of its own, as OpenSceneGraph makes it. Null, and nothing
/// printed, when the display offers no frame-buffer configuration for the traits (such as the
/// samples asked for), the host's window cannot be read, or no context can be made.
osg::GraphicsContext* CreateWindowContext(osg::GraphicsContext::Traits* traits);

/// The number of samples the context was created with, from its traits (0 without a context).
int GetContextSamples(const osg::GraphicsContext* context);

/// `next` replaces `previous` in the same host window: when the child window of `previous` holds
/// the keyboard, the child of `next` takes it over. Nothing for contexts of other kinds.
void HandOverKeyboard(osg::GraphicsContext* previous, osg::GraphicsContext* next);

} // namespace Platform
