#include "SceneLock.h"

#include <atomic>

namespace Grafel
{

std::recursive_mutex& SceneLock()
{
    static std::recursive_mutex lock;
    return lock;
}

namespace
{
std::atomic<int> s_waiters{0};
}

int SceneLockWaiters()
{
    return s_waiters.load();
}

void LockSceneForCommand(std::unique_lock<std::recursive_mutex>& lock)
{
    // A thread that holds the lock already (a handler inside a frame pass) is let through here.
    if (lock.try_lock())
        return;
    ++s_waiters;
    lock.lock();
    --s_waiters;
}

} // namespace Grafel
