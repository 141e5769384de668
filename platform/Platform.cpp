#include "platform/Platform.h"

#include <X11/Xlib.h>
#include <sched.h>
#include <sys/mman.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <thread>

#include "platform/XErrorTrap.h"

namespace Platform
{

bool GetWindowSize(void* hostWindow, int& width, int& height)
{
    if (!hostWindow)
        return false;
    // A connection of our own: the host's may belong to another thread.
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XWindowAttributes attributes;
    Status ok = 0;
    {
        // A window id that does not exist (yet: a host's requests may not have been sent) must
        // not end the process through the default error handler.
        XErrorTrap trap(display);
        ok = XGetWindowAttributes(display, reinterpret_cast<Window>(hostWindow), &attributes);
    }
    XCloseDisplay(display);
    if (!ok)
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

void Sleep(unsigned milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

std::wstring MultiByteToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n)
    {
        const unsigned char c = s[i];
        unsigned length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t code = length == 1 ? c : length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool valid = length != 0 && i + length <= n;
        for (unsigned k = 1; valid && k < length; ++k)
        {
            if ((s[i + k] & 0xC0) != 0x80)
                valid = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        static const char32_t minimum[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (valid && (code < minimum[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (!valid)
        {
            out.push_back(static_cast<wchar_t>(0xFFFD));
            ++i;
            continue;
        }
        out.push_back(static_cast<wchar_t>(code));
        i += length;
    }
    return out;
}

bool IsWindows7()
{
    return false;
}

namespace
{
std::mutex& PostedMutex()
{
    static std::mutex mutex;
    return mutex;
}
std::vector<PostedMessage>& Posted()
{
    static std::vector<PostedMessage> posted;
    return posted;
}
} // namespace

bool PostMessageW(void* window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
{
    std::lock_guard<std::mutex> lock(PostedMutex());
    Posted().push_back({window, message, wParam, lParam});
    return true;
}

std::vector<PostedMessage> TakePostedMessages()
{
    std::lock_guard<std::mutex> lock(PostedMutex());
    std::vector<PostedMessage> taken;
    taken.swap(Posted());
    return taken;
}

namespace
{
/// The size of a transparent huge page, 0 where the kernel offers none.
std::size_t HugePageBytes()
{
    std::ifstream size("/sys/kernel/mm/transparent_hugepage/hpage_pmd_size");
    std::size_t bytes = 0;
    return size >> bytes ? bytes : 0;
}
} // namespace

void AdviseLargeFill(void* data, std::size_t bytes)
{
    static const std::size_t page = HugePageBytes();
    if (page == 0 || (page & (page - 1)) != 0)
        return;
    // Only whole huge pages inside the block: the bytes around it may belong to other allocations.
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t begin = (start + page - 1) & ~std::uintptr_t(page - 1);
    const std::uintptr_t end = (start + bytes) & ~std::uintptr_t(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

namespace
{
/// A CPU set for CPU numbers below `cpus`, freed when it goes.
struct CpuSet
{
    explicit CpuSet(unsigned cpus) : set(CPU_ALLOC(cpus)), bytes(CPU_ALLOC_SIZE(cpus)) {}
    ~CpuSet() { CPU_FREE(set); }
    CpuSet(const CpuSet&) = delete;
    CpuSet& operator=(const CpuSet&) = delete;

    cpu_set_t* set;
    std::size_t bytes;
};

/// The kernel refuses, with EINVAL, a set smaller than its own: the read doubles the size up to this.
const unsigned MAX_CPUS = 1u << 16;
} // namespace

std::vector<unsigned> GetCurrentThreadCpus()
{
    for (unsigned cpus = CPU_SETSIZE; cpus <= MAX_CPUS; cpus *= 2)
    {
        CpuSet mask(cpus);
        if (!mask.set)
            return {};
        CPU_ZERO_S(mask.bytes, mask.set);
        if (sched_getaffinity(0, mask.bytes, mask.set) != 0)
        {
            if (errno == EINVAL)
                continue;
            return {};
        }
        std::vector<unsigned> numbers;
        for (unsigned cpu = 0; cpu < mask.bytes * 8; ++cpu)
            if (CPU_ISSET_S(cpu, mask.bytes, mask.set))
                numbers.push_back(cpu);
        return numbers;
    }
    return {};
}

bool SetCurrentThreadCpus(const std::vector<unsigned>& cpus)
{
    if (cpus.empty())
        return false;
    unsigned highest = 0;
    for (unsigned cpu : cpus)
        highest = cpu > highest ? cpu : highest;
    if (highest >= MAX_CPUS)
        return false;
    CpuSet mask(highest + 1);
    if (!mask.set)
        return false;
    CPU_ZERO_S(mask.bytes, mask.set);
    for (unsigned cpu : cpus)
        CPU_SET_S(cpu, mask.bytes, mask.set);
    return sched_setaffinity(0, mask.bytes, mask.set) == 0;
}

} // namespace Platform
