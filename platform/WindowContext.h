#pragma once
// OpenSceneGraph's X11 graphics window on the host's window: the traits' inherited-window data and
// the input selection that an inherited window lacks.

#include <osg/GraphicsContext>
#include <osg/Referenced>

namespace Platform
{

/// The inherited-window data that makes OpenSceneGraph's X11 graphics window adopt `hostWindow`.
osg::Referenced* MakeInheritedWindowData(void* hostWindow);

/// OpenSceneGraph selects no input on a window it did not create, so no mouse, key or resize
/// event would reach the viewer. Selects them on the context's event connection. False when the
/// context is not an X11 window or the selection was refused (another client holds the buttons).
bool SelectWindowInput(osg::GraphicsContext* context);

/// The number of samples the context was created with, from its traits (0 without a context).
int GetContextSamples(const osg::GraphicsContext* context);

} // namespace Platform
