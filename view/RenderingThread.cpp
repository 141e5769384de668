#include "view/RenderingThread.h"

#include <osg/Timer>

#include <limits>

#include "KWGrafel.h"
#include "platform/Platform.h"
#include "view/FramePass.h"
#include "view/KWGrafelInternal.h"
#include "view/SceneLock.h"

namespace
{
/// The CPUs as OpenThreads names an affinity.
OpenThreads::Affinity ToAffinity(const std::vector<unsigned>& cpus)
{
    OpenThreads::Affinity affinity;
    for (unsigned cpu : cpus)
        affinity.add(cpu);
    return affinity;
}
} // namespace

CRenderingThread::CRenderingThread(CKWGrafel* owner)
    : _owner(owner), _maxFrameRate(owner ? owner->GetRunMaxFrameRate() : 0.0),
      _inheritedCpus(Platform::GetCurrentThreadCpus())
{
    // A started OpenThreads thread gives itself its affinity before it runs, and an empty one means
    // every CPU: that would widen a mask the host restricted. Given the creator's CPUs, it sets
    // the mask it inherited.
    if (!_inheritedCpus.empty())
        setProcessorAffinity(ToAffinity(_inheritedCpus));
}

CRenderingThread::~CRenderingThread()
{
    _done = true;
    // A pass waiting for the scene lock gives up now: the thread deleting this one may hold it.
    Grafel::WakeSceneLockWaiters();
    // Also when the loop has ended already (a done viewer, a deleted view): joining is what gives
    // back an ended thread.
    if (isRunning() || _entered)
        join();
}

unsigned long CRenderingThread::ComputeSleepMicroseconds(double maxFrameRate, double elapsedSeconds)
{
    const double minimum = maxFrameRate > 0.0 ? 1.0 / maxFrameRate : 0.0;
    // With a cap of 50, a 0.005 s pass leaves 0.015 s, so 15000 is returned; 0.02 s or more gives
    // 0.
    if (minimum <= elapsedSeconds)
        return 0;
    // OpenThreads' microSleep takes an unsigned int: a cap so low that the sleep would not fit
    // (infinite, for a denormal cap) sleeps the longest it can instead of an undefined amount.
    const double micros = 1000000.0 * (minimum - elapsedSeconds);
    const double longest = std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned long>(micros < longest ? micros : longest);
}

void CRenderingThread::run()
{
    _entered = true;
    // OpenThreads leaves out CPUs numbered from the count of online ones up (where some are
    // offline); the inherited mask is put back whole.
    if (!_inheritedCpus.empty() && Platform::GetCurrentThreadCpus() != _inheritedCpus)
        Platform::SetCurrentThreadCpus(_inheritedCpus);
    if (!_owner)
    {
        _done = true;
        return;
    }
    auto* internal = static_cast<CKWGrafelInternal*>(_owner->GetOSGInternal());
    if (!internal)
        return;
    osg::Timer* timer = osg::Timer::instance();
    for (;;)
    {
        const osg::Timer_t start = timer->tick();
        bool viewerDone = false;
        bool viewDeleted = false;
        {
            // The lock goes first, then the pass: a view that a handler deleted during the pass is
            // torn down as the pass ends, and then neither the owner nor `internal` may be used.
            Grafel::FramePass pass(_owner);
            Grafel::FrameLock lock(&_done);
            if (!lock.Held())
                return;
            internal->PreFrameUpdate();
            internal->Frame();
            internal->PostFrameUpdate();
            viewerDone = internal->Done();
            viewDeleted = pass.ViewDeleted();
        }
        if (viewDeleted)
            return;
        ++_passes;
        const unsigned long sleep = ComputeSleepMicroseconds(_maxFrameRate, timer->delta_s(start, timer->tick()));
        if (sleep > 0)
            microSleep(sleep);
        testCancel();
        if (_done || viewerDone)
            return;
    }
}
