#pragma once
// The lock that keeps host commands and frame passes apart.
//
// Every façade command and every frame pass (of the rendering thread or of Render) holds it, and
// the viewer draws single-threaded inside the pass, so no traversal ever runs while a command
// changes the scene. It is one process-wide lock, not one per view, because the views share
// process-wide scene state (the dragger root hangs in every view's scene). It is recursive so that
// a host event handler running inside a frame pass may call back into the view.

#include <mutex>

namespace Grafel
{

std::recursive_mutex& SceneLock();

/// Host commands waiting for the scene lock. A rendering thread drawing at full speed would
/// otherwise take the lock back the moment it lets it go, and a host command could wait for
/// hundreds of frames: the thread lets the waiting commands in before its next pass.
int SceneLockWaiters();
/// Takes the scene lock for a host command, counted among the waiters while it blocks.
void LockSceneForCommand(std::unique_lock<std::recursive_mutex>& lock);

/// Holds the scene lock for a block of host-side work, counted among the waiters as a command is,
/// so that a rendering thread at full speed lets it in.
class HostLock
{
public:
    HostLock() : _lock(SceneLock(), std::defer_lock) { LockSceneForCommand(_lock); }

private:
    std::unique_lock<std::recursive_mutex> _lock;
};

/// A pointer that holds the scene lock for as long as it lives; the façade forwards through a
/// temporary one, so the lock spans exactly the forwarded call.
template <class T>
class LockedPointer
{
public:
    explicit LockedPointer(T* target) : _lock(SceneLock(), std::defer_lock), _target(target)
    {
        LockSceneForCommand(_lock);
    }
    T* operator->() const { return _target; }

private:
    std::unique_lock<std::recursive_mutex> _lock;
    T* _target;
};

template <class T>
LockedPointer<T> Locked(T* target)
{
    return LockedPointer<T>(target);
}

} // namespace Grafel
