#pragma once
// CRenderingThread: the thread that draws one view's frames in a loop at a capped rate.
//
// Owned by the view's façade, which creates it on the first StartRenderingThread and deletes it
// before the implementation object; the destructor asks the loop to stop and joins the thread, so
// no pass is running once it returns. Each pass holds the scene lock around its frame, never
// around its sleep, so host commands run between passes. The thread runs on the CPUs of the thread
// that created it, as any thread a host starts does. A pass that is still waiting for the
// lock when the loop is asked to stop gives up, so the thread may be deleted by a thread that
// holds the lock. A view deleted by a handler on this thread ends the loop after the pass; its
// teardown, this object's deletion included, is done elsewhere (view/ViewTeardown.h).

#include <OpenThreads/Thread>

#include <atomic>
#include <vector>

class CKWGrafel;

class CRenderingThread : public OpenThreads::Thread
{
public:
    explicit CRenderingThread(CKWGrafel* owner);
    virtual ~CRenderingThread();
    CRenderingThread(const CRenderingThread&) = delete;
    CRenderingThread& operator=(const CRenderingThread&) = delete;

    virtual void run() override;

    /// Asks the loop to end after the pass in progress.
    void SetDone() { _done = true; }
    bool IsDoneRequested() const { return _done; }
    /// Passes drawn so far.
    unsigned long GetPassCount() const { return _passes; }

    /// Microseconds to sleep after a pass that took `elapsedSeconds` under a cap of
    /// `maxFrameRate` frames per second (no cap when it is not positive).
    static unsigned long ComputeSleepMicroseconds(double maxFrameRate, double elapsedSeconds);

private:
    CKWGrafel* _owner;
    // Read once, when the thread is started: a later change of the cap does not reach the loop.
    const double _maxFrameRate;
    // The CPUs the creating thread may run on: the thread keeps them rather than OpenThreads' all.
    const std::vector<unsigned> _inheritedCpus;
    std::atomic<bool> _done{false};
    // Set when run begins: a thread that has ended must still be joined.
    std::atomic<bool> _entered{false};
    std::atomic<unsigned long> _passes{0};
};
