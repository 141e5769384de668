// The graphics context on the host window: the multisample fallback and the anti-aliasing switch.

#include <gtest/gtest.h>

#include <vector>

#include "platform/WindowContext.h"
#include "support/HostViewWaits.h"
#include "support/SampleMap.h"
#include "support/TemporaryDirectory.h"
#include "support/ViewFixture.h"

namespace
{

/// Records every attempt's sample count and refuses those above `maxSamples` (-1 refuses all).
class CountingFactory
{
public:
    // Installs this object as the factory the view code asks for contexts. The callback holds a
    // bare pointer to it, so the object must exist before the view under test asks for a context
    // and stay at the same address until the destructor runs.
    explicit CountingFactory(int maxSamples) : _maxSamples(maxSamples)
    {
        CKWGrafelInternal::SetGraphicsContextFactory([this](osg::GraphicsContext::Traits* traits) {
            // Recorded before the limit is tested, so refused attempts show up in the list too and
            // its last entry is the final try.
            attempts.push_back(static_cast<int>(traits->samples));
            // The cast to int matters: `samples` is unsigned, and against a limit of -1 an
            // unsigned comparison would turn the limit into the largest value and accept
            // everything. As ints, even a request for 0 samples exceeds -1 and is refused.
            if (static_cast<int>(traits->samples) > _maxSamples)
                return static_cast<osg::GraphicsContext*>(nullptr);
            // The driver decides what it can multisample; the context itself is made without, and
            // reports the samples it was asked for.
            osg::ref_ptr<osg::GraphicsContext::Traits> plain = new osg::GraphicsContext::Traits(*traits);
            plain->samples = 0;
            osg::GraphicsContext* context = Platform::CreateWindowContext(plain.get());
            // Put back only after the creation, so the platform is asked for 0 samples. The copy
            // also leaves the caller's traits as they came in.
            plain->samples = traits->samples;
            return context;
        });
    }
    // Clears the hook instead of restoring an earlier one, so two factories must not overlap in
    // time.
    ~CountingFactory() { CKWGrafelInternal::SetGraphicsContextFactory(nullptr); }
    std::vector<int> attempts;

private:
    // Inclusive limit: with 1, a request for 2 is refused and a request for 1 is granted.
    int _maxSamples;
};

class ContextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.reset(new Platform::HostWindow(200, 150));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
    }
    // Owned by the fixture and made anew for each test, so it outlives the views, which are locals
    // of the test bodies.
    std::unique_ptr<Platform::HostWindow> window;
};

struct FallbackCase
{
    int maxSamples;
    // Sample counts in the order they are expected to be asked for.
    std::vector<int> attempts;
    bool context;
};

TEST_F(ContextFixture, SamplesAreHalvedUntilAContextIsMade)
{
    // With a limit of 1 the requests run 8, 4, 2 and stop at 1, which is granted. With 0 one more
    // step follows, to no multisampling at all. With -1 that last step fails too and the view is
    // left without a context.
    const FallbackCase cases[] = {
        {8, {8}, true},
        {1, {8, 4, 2, 1}, true},
        {0, {8, 4, 2, 1, 0}, true},
        {-1, {8, 4, 2, 1, 0}, false},
    };
    for (const FallbackCase& c : cases)
    {
        CountingFactory factory(c.maxSamples);
        {
            CKWGrafel view(window->Handle(), 0);
            view.InitOSG("");
            auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
            EXPECT_EQ(factory.attempts, c.attempts) << c.maxSamples;
            EXPECT_EQ(internal->GetGraphicsContext() != nullptr, c.context) << c.maxSamples;
            if (c.context)
            {
                // The last attempt is the one that was granted, so the context must report that
                // count.
                EXPECT_EQ(Platform::GetContextSamples(internal->GetGraphicsContext()), c.attempts.back());
            }
            // A view without a context still takes frames and commands.
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
    }
}

TEST_F(ContextFixture, SetUpAndTheSwitchPrintNothingWhereTheDisplayLacksEightSamples)
{
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        // The view lives in its own block so that its destruction is captured as well; output from
        // tearing down the context would also fail the test.
        CKWGrafel view(window->Handle(), 0);
        view.InitOSG("");
        view.RequestRedraw();
        CKWGrafel::Render(&view);
        view.EnableAntiAliasing(true);
        view.RequestRedraw();
        CKWGrafel::Render(&view);
    }
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "");
}

TEST_F(ContextFixture, AntiAliasingReplacesTheContextKeepingItsPlace)
{
    // A limit of 8 grants the full request, so no fallback steps mix into the attempts counted
    // below.
    CountingFactory factory(8);
    CKWGrafel view(window->Handle(), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    osg::GraphicsContext* first = internal->GetGraphicsContext();
    ASSERT_NE(first, nullptr);
    // A frame is drawn first, so the switch replaces a context that has already been used.
    view.RequestRedraw();
    CKWGrafel::Render(&view);

    // Forgets the attempt made during set-up; the list compared below then holds only the two
    // switches.
    factory.attempts.clear();
    view.EnableAntiAliasing(false);
    osg::GraphicsContext* second = internal->GetGraphicsContext();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Platform::GetContextSamples(second), 0);

    view.EnableAntiAliasing(true);
    osg::GraphicsContext* third = internal->GetGraphicsContext();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Platform::GetContextSamples(third), 8);
    // Switching off asks for 0 samples directly and switching on starts at 8 again, with one
    // attempt each.
    EXPECT_EQ(factory.attempts, (std::vector<int>{0, 8}));
    EXPECT_EQ(third->getTraits()->width, 200);
    EXPECT_EQ(third->getTraits()->height, 150);
    EXPECT_EQ(third->getTraits()->x, 0);
    view.RequestRedraw();
    CKWGrafel::Render(&view);
}

TEST_F(ContextFixture, AntiAliasingNeverLeavesTheViewWithoutAContext)
{
    CKWGrafel view(window->Handle(), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    {
        // Installed only after the view has its context, so the refusals hit the switch alone.
        // Since 0 samples is refused too, no replacement can be made and the old context has to
        // stay.
        CountingFactory refuseAll(-1);
        osg::GraphicsContext* before = internal->GetGraphicsContext();
        ASSERT_NE(before, nullptr);
        view.EnableAntiAliasing(true);
        EXPECT_EQ(internal->GetGraphicsContext(), before);
    }
    // The real driver may refuse 8 samples (Xvfb does); the view falls back and keeps drawing.
    view.EnableAntiAliasing(true);
    ASSERT_NE(internal->GetGraphicsContext(), nullptr);
    EXPECT_TRUE(internal->GetGraphicsContext()->valid());
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    // Nothing was loaded into the view, so the pixel at the window's centre must show the plain
    // white background.
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(100, 75, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
}

bool IsRed(const unsigned char* p)
{
    return p[0] > 200 && p[1] < 60 && p[2] < 60;
}

bool IsNotRed(const unsigned char* p)
{
    return !IsRed(p);
}

bool IsNotWhite(const unsigned char* p)
{
    // White sums to 765 and the limit is 720, which tolerates slight shading. Pure red sums to 255
    // and so counts as not white.
    return p[0] + p[1] + p[2] < 3 * 240;
}

bool FileExists(const std::string& path)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file)
        std::fclose(file);
    return file != nullptr;
}

TEST_F(ContextFixture, AntiAliasingSwitchedOnADrawnViewDrawsTheNextFrames)
{
    VLPeriodicLattice lattice(900);
    MakeSampleMap(lattice, 16, 16);
    TemporaryDirectory directory;
    ASSERT_TRUE(directory.Valid());

    // The second view meets the context ids and the GL tables that the first one's switches left.
    for (const bool thread : {false, true})
    {
        SCOPED_TRACE(thread ? "drawn by the rendering thread" : "drawn by Render");
        CKWGrafel view(window->Handle(), 0);
        view.InitOSG("");
        wchar_t text[] = L"text";
        view.setHUDText(text, HUD_TEXT_TOP_RIGHT, RIGHT_TOP);
        ASSERT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        // Ten world units per pixel from (-1000, 1000): the lattice fills the upper right, the
        // background shows in the left half.
        view.SetViewPos(-1000.0, 1000.0, 10.0);
        if (thread)
            view.StartRenderingThread();
        // The flag is false in the threaded pass, where the view's own thread makes the frames
        // while this one waits for the pixels.
        auto shows = [&](const std::function<bool()>& done) { return DrawUntil(view, !thread, done); };
        // This region spans world x 0 to 1000 and y 1000 down to 0. More than half of its 10000
        // pixels must be covered before the switches begin, which proves that the first context
        // has drawn.
        ASSERT_TRUE(shows([&] { return CountPixels(*window, 100, 0, 200, 100, IsNotWhite) > 5000; }));

        view.EnableAntiAliasing(false);
        view.SetBackGroudColor(255, 0, 0, 1.0f);
        // The path names no file, yet the call must succeed, and the colour set just before is
        // what fills the background.
        ASSERT_TRUE(view.setPictureOnBackGround("/nonexistent/colour-only.png"));
        // The left half holds 100 x 150 = 15000 pixels; two thirds of them must turn red.
        EXPECT_TRUE(shows([&] { return CountPixels(*window, 0, 0, 100, 150, IsRed) > 10000; }))
            << "the background changed after switching anti-aliasing off";

        view.EnableAntiAliasing(true);
        // A white line across the red lower left, 10 pixels above the bottom edge.
        std::vector<Point3D> line{Point3D(10, 10, 0), Point3D(90, 10, 0)};
        ASSERT_EQ(view.DrawPolylineOnWindow(line), 1);
        // Ten pixels above the bottom of a 150-pixel window is about row 140, inside the rows
        // searched. The line is 80 pixels long, so more than 60 leaves room for its ends.
        EXPECT_TRUE(shows([&] { return CountPixels(*window, 10, 137, 90, 142, IsNotRed) > 60; }))
            << "the markup after switching anti-aliasing on";

        // Each pass has its own file name; otherwise the picture from the first pass would satisfy
        // the check in the second.
        const std::string file = directory.File(thread ? "threaded.png" : "rendered.png");
        view.TakeObjectPicture({&lattice}, file, Point3D(500, 500, 0), Point3D(0, 0, 1), Point3D(0, 1, 0), 500.0, 60,
                               40);
        EXPECT_TRUE(FileExists(file));
        view.ClearPolylineOnWindow();
        // The rows must return to pure red, which needs a frame drawn after the snapshot and not
        // just the old image left in the window.
        EXPECT_TRUE(shows([&] { return CountPixels(*window, 10, 137, 90, 142, IsNotRed) == 0; }))
            << "the view draws on after the snapshot";
    }
}

} // namespace
