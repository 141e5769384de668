#pragma once
// The lock that keeps host commands and frame passes apart.
//
// Every façade command and every frame pass (of the rendering thread or of Render) holds it, and
// the viewer draws single-threaded inside the pass, so no traversal ever runs while a command
// changes the scene. It is one process-wide lock, not one per view, because the views share
// process-wide scene state (the dragger root hangs in every view's scene). It is recursive so that
// a host event handler running inside a frame pass may call back into the view. Hosts hold it for
// blocks of their own through the exported CKWSceneLock.
//
// A thread that draws frames back to back, whether the rendering thread or a host looping Render,
// would take the lock back the moment it let it go, and a command of another thread (for any
// view, the lock being shared) could wait for hundreds of frames. So a frame pass first lets in
// every taker that is waiting for the lock when the pass comes, unless its own thread holds the
// lock already (Render from a handler or from inside a host's locked block), which nobody could
// then take. Commands never wait for frames: a host issuing many commands is not paced by them.
//
// A rendering thread's pass may give up waiting: a view deleted by a thread that holds the lock
// (a handler of another view, a host's locked block) must end its thread without letting go of
// the lock, so the thread's wait ends when its stop flag is set and WakeSceneLockWaiters is called.

#include <atomic>

namespace Grafel
{

/// Holds the scene lock for a host command or a block of host-side work.
class HostLock
{
public:
    HostLock();
    ~HostLock();
    HostLock(const HostLock&) = delete;
    HostLock& operator=(const HostLock&) = delete;
};

/// Holds the scene lock for one frame pass, taken after the takers that were waiting for it.
class FrameLock
{
public:
    /// With `abandon`, the wait ends without the lock once the flag is true and the waiters are
    /// woken (WakeSceneLockWaiters).
    explicit FrameLock(const std::atomic<bool>* abandon = nullptr);
    ~FrameLock();
    FrameLock(const FrameLock&) = delete;
    FrameLock& operator=(const FrameLock&) = delete;

    /// False when the wait was abandoned: the pass must not run.
    bool Held() const { return _held; }

private:
    bool _held;
};

/// Wakes every frame pass waiting for the lock, so that those whose abandon flag is now set give up.
void WakeSceneLockWaiters();

/// A pointer that holds the scene lock for as long as it lives; the façade forwards through a
/// temporary one, so the lock spans exactly the forwarded call.
template <class T>
class LockedPointer
{
public:
    explicit LockedPointer(T* target) : _target(target) {}
    LockedPointer(const LockedPointer&) = delete;
    LockedPointer& operator=(const LockedPointer&) = delete;
    T* operator->() const { return _target; }

private:
    HostLock _lock;
    T* _target;
};

template <class T>
LockedPointer<T> Locked(T* target)
{
    return LockedPointer<T>(target);
}

} // namespace Grafel
