// Teardown gives everything back: views created, set up, drawn and destroyed one after another
// (and two at a time) leave resident memory where it was, and LeakSanitizer (in the address
// sanitizer build) finds nothing left behind.

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"

namespace
{

/// Resident memory of the process in bytes, from /proc/self/statm (0 when unreadable).
long ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    if (!(statm >> size >> resident))
        return 0;
    return resident * sysconf(_SC_PAGESIZE);
}

/// One view's whole life on its own window: set up, a lattice shown, a few frames, destroyed.
/// False when no display opens.
bool RunOneViewLife(VLPeriodicLattice& lattice, bool withThread)
{
    Platform::HostWindow window(240, 180, "teardown");
    if (!window.Valid())
        return false;
    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");
    EXPECT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
    view.SetProjView(VIEW_FROM_PLUS_Z);
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    if (withThread)
    {
        // Started last: the on-demand frames above and the thread's never overlap.
        view.SetRunMaxFrameRate(100.0);
        view.StartRenderingThread();
    }
    return true;
}

class Teardown : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SampleLatticeOptions options;
        // Small, and without labels or well names: text makes each new context build glyph
        // textures, which costs far more than the teardown under test.
        options.rows = 16;
        options.columns = 16;
        options.isoplethLayers = 6;
        options.markEvery = 0;
        options.wells = 0;
        MakeSampleLattice(lattice, options);
    }

    VLPeriodicLattice lattice{900};
};

TEST_F(Teardown, FiftyViewsInARowLeaveResidentMemoryWhereItWas)
{
    // The first views fill the driver's and the font library's process-wide caches (shader
    // cache, glyph textures, X connection buffers), which are kept on purpose; the reference is
    // taken once they are warm.
    const int WARM_UP = 5;
    const int CYCLES = 50;
    long reference = 0;
    for (int cycle = 1; cycle <= CYCLES; ++cycle)
    {
        if (!RunOneViewLife(lattice, cycle % 10 == 0))
            GTEST_SKIP() << "no X display";
        if (cycle == WARM_UP)
            reference = ResidentBytes();
    }
    const long after = ResidentBytes();
    ASSERT_GT(reference, 0);
    EXPECT_LE(after, reference + reference / 10) << "resident " << reference << " after the warm-up, " << after
                                                 << " after " << CYCLES << " views";
}

TEST_F(Teardown, TwoViewsAliveAtOnceBothGiveEverythingBack)
{
    for (int cycle = 0; cycle < 5; ++cycle)
    {
        Platform::HostWindow firstWindow(200, 150, "first");
        Platform::HostWindow secondWindow(200, 150, "second");
        if (!firstWindow.Valid() || !secondWindow.Valid())
            GTEST_SKIP() << "no X display";
        std::unique_ptr<CKWGrafel> first(new CKWGrafel(firstWindow.Handle(), 0));
        std::unique_ptr<CKWGrafel> second(new CKWGrafel(secondWindow.Handle(), 0));
        first->InitOSG("");
        second->InitOSG("");
        // The same host object shown in both views.
        EXPECT_EQ(first->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        EXPECT_EQ(second->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        for (int i = 0; i < 2; ++i)
        {
            first->RequestRedraw();
            CKWGrafel::Render(first.get());
            second->RequestRedraw();
            CKWGrafel::Render(second.get());
        }
        second->StartRenderingThread();
        // Destroyed in creation order and in reverse, on alternate cycles.
        if (cycle % 2)
            second.reset();
        first.reset();
        second.reset();
    }
}

} // namespace
