#include "view/SceneLock.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace Grafel
{

namespace
{

std::recursive_mutex& SceneMutex()
{
    static std::recursive_mutex lock;
    return lock;
}

/// The takers blocked on the scene lock, by ticket in the order they came. A frame pass waits
/// until every taker blocked when it came has had the lock.
struct Queue
{
    std::mutex mutex;
    std::condition_variable served;
    unsigned long nextTicket = 0;
    std::set<unsigned long> blocked;
};

Queue& TheQueue()
{
    static Queue queue;
    return queue;
}

/// How often this thread holds the scene lock.
thread_local int t_held = 0;

void LockScene()
{
    std::recursive_mutex& lock = SceneMutex();
    if (!lock.try_lock())
    {
        Queue& queue = TheQueue();
        unsigned long ticket = 0;
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            ticket = queue.nextTicket++;
            queue.blocked.insert(ticket);
        }
        lock.lock();
        {
            std::lock_guard<std::mutex> guard(queue.mutex);
            queue.blocked.erase(ticket);
        }
        queue.served.notify_all();
    }
    ++t_held;
}

void UnlockScene()
{
    --t_held;
    SceneMutex().unlock();
}

} // namespace

HostLock::HostLock()
{
    LockScene();
}

HostLock::~HostLock()
{
    UnlockScene();
}

FrameLock::FrameLock()
{
    // A thread that holds the lock already must not wait: the takers it would wait for are
    // blocked on it.
    if (t_held == 0)
    {
        Queue& queue = TheQueue();
        std::unique_lock<std::mutex> guard(queue.mutex);
        const unsigned long due = queue.nextTicket;
        queue.served.wait(guard, [&] { return queue.blocked.empty() || *queue.blocked.begin() >= due; });
    }
    LockScene();
}

FrameLock::~FrameLock()
{
    UnlockScene();
}

} // namespace Grafel
