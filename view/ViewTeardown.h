#pragma once
// The end of a view: its rendering thread first, so that no pass runs while the implementation
// goes, then the implementation, under the scene lock.
//
// The caller may hold the scene lock (an event handler of another view, a host's locked block):
// the thread's pass then waits for the lock, and gives up waiting when the thread is asked to
// stop, so that joining it cannot deadlock. A view deleted inside one of its own passes is torn
// down when the pass has ended (FramePass.h); when that pass is the rendering thread's own, which
// cannot wait for itself to end, a helper thread of the library does it.

class CKWGrafel;
class CKWGrafelInternal;
class CRenderingThread;

namespace Grafel
{

/// The view's destructor: tears the view's parts down now, or, from inside a pass of the view,
/// says on stderr that the host deleted the view from its own handler and leaves them to the pass.
void DestroyView(const CKWGrafel* view, CKWGrafelInternal* internal, CRenderingThread* thread);

/// Ends and deletes the thread (when there is one), then deletes the implementation (when there
/// is one) under the scene lock; on the thread itself, hands both to the helper thread.
void TearDownView(CKWGrafelInternal* internal, CRenderingThread* thread);

} // namespace Grafel
