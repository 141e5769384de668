#include "view/SceneLock.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <thread>

#include "KWGrafel.h"

namespace Grafel
{

namespace
{

/// The recursive lock, built on a plain mutex and a condition so that a wait can be given up,
/// with the takers waiting for it, by ticket in the order they came. A frame pass waits until
/// every taker waiting when it came has had the lock.
struct SceneLockState
{
    std::mutex mutex;
    std::condition_variable changed;
    std::thread::id owner;
    unsigned depth = 0;
    unsigned long nextTicket = 0;
    std::set<unsigned long> waiting;
};

SceneLockState& TheState()
{
    // Never destroyed: a view that a host keeps in a static object is deleted at exit, after
    // the library's own statics may be gone.
    static SceneLockState* state = new SceneLockState;
    return *state;
}

/// Takes the lock; false when `abandon` turned true while waiting.
bool LockScene(bool framePass, const std::atomic<bool>* abandon)
{
    SceneLockState& s = TheState();
    const std::thread::id self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(s.mutex);
    if (s.depth > 0 && s.owner == self)
    {
        ++s.depth;
        return true;
    }
    auto abandoned = [abandon] { return abandon && abandon->load(); };
    if (framePass)
    {
        const unsigned long due = s.nextTicket;
        s.changed.wait(guard, [&] { return abandoned() || s.waiting.empty() || *s.waiting.begin() >= due; });
        if (abandoned())
            return false;
    }
    if (s.depth > 0)
    {
        const unsigned long ticket = s.nextTicket++;
        s.waiting.insert(ticket);
        s.changed.wait(guard, [&] { return abandoned() || s.depth == 0; });
        s.waiting.erase(ticket);
        if (abandoned())
        {
            // A frame pass may be waiting for this ticket to be served.
            s.changed.notify_all();
            return false;
        }
    }
    s.owner = self;
    s.depth = 1;
    return true;
}

void UnlockScene()
{
    SceneLockState& s = TheState();
    std::lock_guard<std::mutex> guard(s.mutex);
    if (--s.depth == 0)
    {
        s.owner = std::thread::id();
        s.changed.notify_all();
    }
}

} // namespace

HostLock::HostLock()
{
    LockScene(false, nullptr);
}

HostLock::~HostLock()
{
    UnlockScene();
}

FrameLock::FrameLock(const std::atomic<bool>* abandon) : _held(LockScene(true, abandon))
{
}

FrameLock::~FrameLock()
{
    if (_held)
        UnlockScene();
}

void WakeSceneLockWaiters()
{
    SceneLockState& s = TheState();
    // Taken once, so that a waiter that has just tested its flag is inside its wait before the call.
    {
        std::lock_guard<std::mutex> guard(s.mutex);
    }
    s.changed.notify_all();
}

} // namespace Grafel

CKWSceneLock::CKWSceneLock()
{
    Grafel::LockScene(false, nullptr);
}

CKWSceneLock::~CKWSceneLock()
{
    Grafel::UnlockScene();
}
