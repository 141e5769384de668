#include "view/ViewTeardown.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

#include "view/FramePass.h"
#include "view/KWGrafelInternal.h"
#include "view/RenderingThread.h"
#include "view/SceneLock.h"

namespace Grafel
{

namespace
{

/// Tears down, one after another, the views that their own rendering thread was drawing when
/// the host deleted them: a thread that can wait for those threads to end. Started on first
/// use; the process's exit waits for what it still has to do.
class TeardownHelper
{
public:
    static TeardownHelper& Instance()
    {
        static TeardownHelper helper;
        return helper;
    }

    void Add(CKWGrafelInternal* internal, CRenderingThread* thread)
    {
        std::lock_guard<std::mutex> guard(_mutex);
        _views.emplace_back(internal, thread);
        if (!_thread.joinable())
            _thread = std::thread([this] { Run(); });
        _added.notify_one();
    }

    ~TeardownHelper()
    {
        {
            std::lock_guard<std::mutex> guard(_mutex);
            _stopping = true;
        }
        _added.notify_one();
        if (_thread.joinable())
            _thread.join();
    }

private:
    TeardownHelper() = default;

    void Run()
    {
        for (;;)
        {
            std::pair<CKWGrafelInternal*, CRenderingThread*> view;
            {
                std::unique_lock<std::mutex> guard(_mutex);
                _added.wait(guard, [this] { return _stopping || !_views.empty(); });
                if (_views.empty())
                    return;
                view = _views.front();
                _views.pop_front();
            }
            TearDownView(view.first, view.second);
        }
    }

    std::mutex _mutex;
    std::condition_variable _added;
    std::deque<std::pair<CKWGrafelInternal*, CRenderingThread*>> _views;
    bool _stopping = false;
    std::thread _thread;
};

} // namespace

void DestroyView(const CKWGrafel* view, CKWGrafelInternal* internal, CRenderingThread* thread)
{
    if (FramePass::Adopt(view, internal, thread))
    {
        std::fprintf(stderr, "Grafel: a view was deleted from inside its own event handler; it is torn down when "
                             "its frame ends\n");
        return;
    }
    TearDownView(internal, thread);
}

void TearDownView(CKWGrafelInternal* internal, CRenderingThread* thread)
{
    if (thread && OpenThreads::Thread::CurrentThread() == thread)
    {
        TeardownHelper::Instance().Add(internal, thread);
        return;
    }
    // Joined without taking the lock: the thread's pass in progress needs it to finish. When this
    // thread holds it already, the thread's wait for it gives up (CRenderingThread's destructor).
    delete thread;
    HostLock lock;
    delete internal;
}

} // namespace Grafel
