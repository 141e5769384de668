// The view leaves every thread's CPU mask as it was: a host thread that sets up a view, draws it
// through Render and on the rendering thread, switches multisampling, takes a picture and picks
// keeps the CPUs it may run on, and every thread started meanwhile (the rendering thread, the
// driver's threads) has the mask it inherited from that host thread.

#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/HostWindow.h"
#include "platform/Platform.h"
#include "support/CaseNames.h"
#include "support/HostViewWaits.h"
#include "support/SampleMap.h"
#include "support/TemporaryDirectory.h"
#include "KWGrafel.h"
#include "view/KWGrafelInternal.h"

namespace
{

/// A thread of this process as /proc shows it: its name and the CPUs it may run on.
struct ThreadMask
{
    std::string name;
    std::vector<unsigned> cpus;
};

/// "0-3,8,10-11" as CPU numbers.
std::vector<unsigned> ParseCpuList(const std::string& text)
{
    std::vector<unsigned> cpus;
    std::stringstream list(text);
    std::string range;
    while (std::getline(list, range, ','))
    {
        const std::size_t dash = range.find('-');
        const unsigned first = unsigned(std::stoul(range.substr(0, dash)));
        const unsigned last = dash == std::string::npos ? first : unsigned(std::stoul(range.substr(dash + 1)));
        for (unsigned cpu = first; cpu <= last; ++cpu)
            cpus.push_back(cpu);
    }
    return cpus;
}

/// Every thread of the process by its id, read from /proc/self/task.
std::map<std::string, ThreadMask> ReadThreadMasks()
{
    std::map<std::string, ThreadMask> threads;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks)
        return threads;
    while (const dirent* entry = readdir(tasks))
    {
        const std::string id = entry->d_name;
        if (id == "." || id == "..")
            continue;
        const std::string folder = "/proc/self/task/" + id + "/";
        ThreadMask thread;
        std::ifstream comm(folder + "comm");
        std::getline(comm, thread.name);
        std::ifstream status(folder + "status");
        bool read = false;
        for (std::string line; std::getline(status, line);)
            if (line.compare(0, 19, "Cpus_allowed_list:\t") == 0)
            {
                thread.cpus = ParseCpuList(line.substr(19));
                read = true;
            }
        // A thread that ended while the folder was read has nothing to compare.
        if (read)
            threads[id] = thread;
    }
    closedir(tasks);
    return threads;
}

/// Mesa's shader-cache writers: its queue gives each of them every CPU when it starts, whatever
/// it inherited, so that writing the cache never waits for a restricted thread's CPUs. Their
/// names end in "disk$" and their number.
bool IsShaderCacheWriter(const std::string& name)
{
    return name.find("disk$") != std::string::npos;
}

struct AffinityCase
{
    const char* name;
    bool restricted; // the host thread runs on a subset of the process's CPUs
};

class ThreadAffinityTest : public ::testing::TestWithParam<AffinityCase>
{
};

/// What the host thread saw.
struct HostRun
{
    bool display = true;
    std::vector<unsigned> cpusAtEnd;
    std::map<std::string, ThreadMask> threads; // while the view and its threads live
    unsigned threadFrames = 0;
    bool pictureWritten = false;
};

/// The view's life on a host thread running on `cpus`: InitOSG, first frames through Render,
/// multisampling on, a picture and a pick, then the rendering thread, with multisampling switched
/// off under it.
void RunHostThread(const std::vector<unsigned>& cpus, bool restrict, const std::string& picture, HostRun& run)
{
    if (restrict)
    {
        ASSERT_TRUE(Platform::SetCurrentThreadCpus(cpus));
    }
    Platform::HostWindow window(400, 300);
    if (!(run.display = window.Valid()))
        return;
    VLPeriodicLattice lattice(1);
    MakeSampleMap(lattice, 60, 60);
    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");
    ASSERT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
    view.SetProjView(VIEW_FROM_PLUS_Z);
    for (int frame = 0; frame < 2; ++frame)
    {
        view.RequestRedraw();
        CKWGrafel::Render(&view);
    }
    view.EnableAntiAliasing(true);
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    view.TakeObjectPicture({&lattice}, picture, Point3D(500, 500, 0), Point3D(0, 0, 1), Point3D(0, 1, 0), 600.0,
                           120, 80);
    struct stat written;
    run.pictureWritten = stat(picture.c_str(), &written) == 0 && written.st_size > 0;
    view.PickObject(200, 150, false, true);

    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    auto frames = [internal] { return internal->GetViewer()->getFrameStamp()->getFrameNumber(); };
    const unsigned before = frames();
    view.StartRenderingThread();
    DrawUntil(view, false, [&] { return frames() >= before + 3; });
    view.EnableAntiAliasing(false);
    DrawUntil(view, false, [&] { return frames() >= before + 6; });
    run.threadFrames = frames() - before;
    run.threads = ReadThreadMasks();
    run.cpusAtEnd = Platform::GetCurrentThreadCpus();
}

TEST_P(ThreadAffinityTest, EveryThreadKeepsTheMaskItHadOrInherited)
{
    const std::vector<unsigned> all = Platform::GetCurrentThreadCpus();
    ASSERT_FALSE(all.empty());
    std::vector<unsigned> hostCpus = all;
    if (GetParam().restricted)
    {
        // Every second CPU from the second on: neither the whole set nor one that holds CPU 0.
        hostCpus.clear();
        for (std::size_t i = 1; i < all.size(); i += 2)
            hostCpus.push_back(all[i]);
        if (hostCpus.empty())
            GTEST_SKIP() << "a single CPU has no smaller set";
    }
    TemporaryDirectory folder;
    ASSERT_TRUE(folder.Valid());

    // A sanitizer's runtime starts a helper thread of its own when the process creates its first
    // thread; created here, that one is among the threads that were there before.
    std::thread([] {}).join();
    const std::map<std::string, ThreadMask> before = ReadThreadMasks();
    HostRun run;
    std::thread host([&] { RunHostThread(hostCpus, GetParam().restricted, folder.File("picture.png"), run); });
    host.join();
    if (!run.display)
        GTEST_SKIP() << "no X display";

    EXPECT_EQ(run.cpusAtEnd, hostCpus);
    EXPECT_GE(run.threadFrames, 6u);
    EXPECT_TRUE(run.pictureWritten);
    unsigned started = 0;
    for (const auto& [id, thread] : run.threads)
    {
        const auto known = before.find(id);
        if (known != before.end())
        {
            EXPECT_EQ(thread.cpus, known->second.cpus) << "thread " << id << " " << thread.name << " had its mask";
        }
        else if (!IsShaderCacheWriter(thread.name))
        {
            ++started;
            EXPECT_EQ(thread.cpus, hostCpus) << "thread " << id << " " << thread.name << " started by the host";
        }
    }
    // The host thread, the rendering thread and the driver's threads at the least.
    EXPECT_GE(started, 3u);
}

INSTANTIATE_TEST_SUITE_P(HostThreads, ThreadAffinityTest,
                         ::testing::Values(AffinityCase{"RestrictedMask", true}, AffinityCase{"FullMask", false}),
                         GrafelTest::NameField());

} // namespace
