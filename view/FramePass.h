#pragma once
// Grafel::FramePass: marks, on the thread that runs it, one pass of a view in which the view's
// event handlers may run: a frame of the rendering thread or of Render, or the event pass of
// runEventHandle.
//
// A host that deletes a view from one of that view's own handlers would tear the viewer down
// under its own traversal. The view's destructor therefore asks first whether the calling thread
// is inside a pass of the view (Adopt); if so the pass keeps the view's implementation and
// rendering thread, and the outermost pass of the view tears them down once it has ended.
// A pass lives on the stack of the code that runs it; passes nest (Render from inside a
// handler), and each thread keeps its own.

class CKWGrafel;
class CKWGrafelInternal;
class CRenderingThread;

namespace Grafel
{

class FramePass
{
public:
    explicit FramePass(const CKWGrafel* view);
    /// The outermost pass of a view deleted during it tears the view down (ViewTeardown.h).
    ~FramePass();
    FramePass(const FramePass&) = delete;
    FramePass& operator=(const FramePass&) = delete;

    /// True once the view was deleted during this pass or one inside it: the code running the
    /// pass may still use the implementation, but nothing of the view after the pass.
    bool ViewDeleted() const;

    /// Called by the view's destructor: when the calling thread is inside a pass of `view`, that
    /// pass takes the implementation and thread to tear down when it ends, and the result is true.
    static bool Adopt(const CKWGrafel* view, CKWGrafelInternal* internal, CRenderingThread* thread);

private:
    /// The outermost pass of `view` on this thread, the one that outlives every other; null
    /// outside any.
    static FramePass* OutermostOf(const CKWGrafel* view);

    const CKWGrafel* _view;
    bool _viewDeleted = false;
    CKWGrafelInternal* _internal = nullptr;
    CRenderingThread* _thread = nullptr;
};

} // namespace Grafel
