#pragma once
// The few operating-system calls the view needs, in one place. On Windows these are
// GetWindowRect, Sleep, MultiByteToWideChar, the Windows 7 check and PostMessageW; here the host
// window is an X11 Window id and the rest is plain C++.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Platform
{

/// The host window's size in pixels. False, outputs untouched, when the window cannot be read
/// (no display, no such window).
bool GetWindowSize(void* hostWindow, int& width, int& height);

/// Sleeps the calling thread.
void Sleep(unsigned milliseconds);

/// Multibyte (UTF-8 here) to wide text. Invalid bytes become U+FFFD; an empty text gives an empty
/// string.
std::wstring MultiByteToWide(const std::string& text);

/// Always false here: the single-threaded Windows 7 set-up never applies.
bool IsWindows7();

/// A message posted to a window, kept where tests can read it.
struct PostedMessage
{
    void* window;
    unsigned message;
    std::uintptr_t wParam;
    std::intptr_t lParam;
};

/// Records the message; true, as PostMessageW gives for a message it queued.
bool PostMessageW(void* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam);
/// The messages posted so far, oldest first; the record is emptied.
std::vector<PostedMessage> TakePostedMessages();

/// A hint that the block of newly allocated memory is about to be filled at once: the system may
/// back it with large pages, so that the first touch costs one page fault per large page rather
/// than one per small page. Contents are unchanged; without large pages nothing happens.
void AdviseLargeFill(void* data, std::size_t bytes);

/// The numbers of the CPUs the calling thread may run on, in increasing order; empty when the
/// system does not say.
std::vector<unsigned> GetCurrentThreadCpus();
/// Lets the calling thread run on exactly these CPUs. False, the mask unchanged, for an empty list
/// or when the system refuses.
bool SetCurrentThreadCpus(const std::vector<unsigned>& cpus);

} // namespace Platform
