/*
 * Exercises the platform layer through its public calls: text conversion, posted messages, window
 * size, thread CPUs, OpenGL contexts inside a host window, and double-click detection. Tests that
 * need a window use a fixture that opens a fresh host for each of them and skips when no display
 * can be reached. Some calls touch state that outlives one test, such as the posted message list
 * and the thread's CPU mask, so those tests empty it first or work on a thread of their own.
 * Pixels are read back through the host window, which checks what is shown rather than what was
 * requested.
 */
#include <gtest/gtest.h>

#include <osg/GraphicsContext>
#include <osgViewer/GraphicsWindow>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/DoubleClickDetector.h"
#include "platform/HostWindow.h"
#include "platform/Platform.h"
#include "platform/WindowContext.h"

namespace
{

struct WideCase
{
    const char* utf8;
    std::wstring wide;
};

TEST(MultiByteToWide, ConvertsUtf8AndReplacesInvalidBytes)
{
    // A cut-off sequence (C3 alone) gives one replacement character, while C0 AF gives two, since
    // C0 can't start a sequence and AF can't stand alone. The 1F600 row expects a single element,
    // so it relies on a wchar_t wide enough to hold that value.
    const WideCase cases[] = {
        {"", L""},
        {"W1", L"W1"},
        {"Brunnen \xC3\xBC", L"Brunnen \u00FC"},
        {"\xE2\x82\xAC", L"\u20AC"},
        {"\xF0\x9F\x98\x80", std::wstring(1, static_cast<wchar_t>(0x1F600))},
        {"a\xFFz", L"a\uFFFDz"},
        {"\xC3", L"\uFFFD"},
        {"\xC0\xAF", L"\uFFFD\uFFFD"},
    };
    for (const WideCase& c : cases)
        EXPECT_EQ(Platform::MultiByteToWide(c.utf8), c.wide) << c.utf8;
}

TEST(PostMessage, RecordsMessagesInOrder)
{
    // Drops whatever was posted earlier in the process, so the count of 2 below covers just this
    // test's messages.
    Platform::TakePostedMessages();
    EXPECT_TRUE(Platform::PostMessageW(reinterpret_cast<void*>(7), 0x400, 1, -2));
    EXPECT_TRUE(Platform::PostMessageW(nullptr, 0x401, 3, 4));
    const std::vector<Platform::PostedMessage> posted = Platform::TakePostedMessages();
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(posted[0].message, 0x400u);
    EXPECT_EQ(posted[0].lParam, -2);
    EXPECT_EQ(posted[1].wParam, 3u);
    EXPECT_TRUE(Platform::TakePostedMessages().empty());
}

TEST(Platform, IsNeverWindows7)
{
    EXPECT_FALSE(Platform::IsWindows7());
}

TEST(WindowSize, UnknownWindowsLeaveTheOutputs)
{
    // No real window has a size of -1, so finding it afterwards proves the outputs were not
    // written.
    int width = -1, height = -1;
    EXPECT_FALSE(Platform::GetWindowSize(nullptr, width, height));
    EXPECT_FALSE(Platform::GetWindowSize(reinterpret_cast<void*>(0x7fffff0), width, height));
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
}

class RealWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.reset(new Platform::HostWindow(320, 240));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
    }
    // Destroyed with the fixture, after the test body's locals, so contexts held there are
    // released while their host still exists.
    std::unique_ptr<Platform::HostWindow> window;
};

TEST(ThreadCpus, AThreadRunsOnTheCpusItIsGivenAndReadsThemBack)
{
    const std::vector<unsigned> all = Platform::GetCurrentThreadCpus();
    ASSERT_FALSE(all.empty());
    // On a thread of its own, so the mask of the test's thread stays as it was.
    std::vector<unsigned> given{all.front()}, read, refusedLeft;
    // With CPUs 0 to 7 this asks for {0, 7}, a set with a gap. With two CPUs, adding the last
    // would ask for the full set, and a call that did nothing would go unnoticed.
    if (all.size() > 2)
        given.push_back(all.back());
    // Both start as the opposite of the expected result, so the checks can't pass on untouched
    // values.
    bool set = false, refused = true;
    std::thread([&] {
        set = Platform::SetCurrentThreadCpus(given);
        read = Platform::GetCurrentThreadCpus();
        // An empty set must be refused and leave the earlier mask in force.
        refused = Platform::SetCurrentThreadCpus({});
        refusedLeft = Platform::GetCurrentThreadCpus();
    }).join();
    EXPECT_TRUE(set);
    EXPECT_EQ(read, given);
    EXPECT_FALSE(refused);
    EXPECT_EQ(refusedLeft, given);
    EXPECT_EQ(Platform::GetCurrentThreadCpus(), all);
}

TEST_F(RealWindow, SizeIsRead)
{
    int width = 0, height = 0;
    ASSERT_TRUE(Platform::GetWindowSize(window->Handle(), width, height));
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    window->Resize(400, 300);
    ASSERT_TRUE(Platform::GetWindowSize(window->Handle(), width, height));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
}

osg::ref_ptr<osg::GraphicsContext::Traits> HostTraits(void* host, int width, int height)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->width = width;
    traits->height = height;
    traits->doubleBuffer = true;
    traits->windowDecoration = false;
    traits->inheritedWindowData = Platform::MakeInheritedWindowData(host);
    return traits;
}

/// Clears the context's window to green and shows it.
void DrawGreen(osg::GraphicsContext* context)
{
    // A failed ASSERT returns from this helper only; the calling test carries on to its pixel
    // checks.
    ASSERT_TRUE(context->makeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context->swapBuffers();
    // Waits for the drawing to finish, as the caller reads the pixels next.
    glFinish();
    context->releaseContext();
}

TEST_F(RealWindow, TheContextLivesInAChildWindowThatFillsAndFollowsTheHost)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = HostTraits(window->Handle(), 320, 240);
    osg::ref_ptr<osg::GraphicsContext> context = Platform::CreateWindowContext(traits.get());
    ASSERT_TRUE(context.valid());
    ASSERT_TRUE(context->valid());
    EXPECT_EQ(window->CountChildWindows(), 1);
    ASSERT_TRUE(context->realize());
    DrawGreen(context.get());
    // The host's window shows what is drawn in its child.
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(160, 120, r, g, b));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);

    window->Resize(400, 300);
    auto* events = dynamic_cast<osgViewer::GraphicsWindow*>(context.get());
    ASSERT_NE(events, nullptr);
    // The new size arrives as a window event, so this polls for up to about a second (100 waits of
    // 10 ms) and stops once the traits show it.
    for (int i = 0; i < 100 && context->getTraits()->width != 400; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        events->checkEvents();
    }
    EXPECT_EQ(context->getTraits()->width, 400);
    EXPECT_EQ(context->getTraits()->height, 300);
    DrawGreen(context.get());
    // This point lies outside the old 320 × 240 area, so the child must have grown to cover it.
    ASSERT_TRUE(window->PixelAt(390, 290, r, g, b));
    EXPECT_EQ(g, 255);

    // Made again from its own traits, a context gets a child of its own in the same host.
    osg::ref_ptr<osg::GraphicsContext> second = Platform::CreateWindowContext(traits.get());
    ASSERT_TRUE(second.valid());
    EXPECT_EQ(window->CountChildWindows(), 2);
    // Closed explicitly because the references still hold both contexts when the children are
    // counted.
    context->close();
    second->close();
    EXPECT_EQ(window->CountChildWindows(), 0);
}

TEST_F(RealWindow, AConfigurationTheDisplayLacksGivesNoContextAndPrintsNothing)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = HostTraits(window->Handle(), 320, 240);
    traits->samples = 64;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    osg::ref_ptr<osg::GraphicsContext> context = Platform::CreateWindowContext(traits.get());
    // Fetching the text also ends the capture, so it comes before the checks, whose failure
    // messages would otherwise be swallowed.
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(context.valid());
    EXPECT_EQ(out + err, "");
    EXPECT_EQ(window->CountChildWindows(), 0);
}

struct ClickCase
{
    const char* what;
    unsigned button;
    int x, y;
    std::uint32_t time;
    bool doubleClick;
};

TEST(DoubleClickDetector, ASecondPressOfTheSameButtonSoonAndNearIsADoubleClick)
{
    // Each row presses after the row before it.
    const ClickCase cases[] = {
        {"first press", 1, 100, 100, 1000, false},
        {"400 ms later, 4 px away", 1, 104, 96, 1400, true},
        {"a third quick press starts anew", 1, 104, 96, 1500, false},
        {"401 ms later", 1, 104, 96, 1901, false},
        {"5 px away", 1, 109, 96, 2000, false},
        {"another button", 3, 109, 96, 2100, false},
        {"that button again", 3, 109, 96, 2200, true},
        {"across the clock's wrap: first", 2, 0, 0, 0xFFFFFF00u, false},
        {"across the clock's wrap: second", 2, 0, 0, 0x00000010u, true},
    };
    // One detector serves all rows, so their order matters. Row four comes 1901 - 1500 = 401 ms
    // after the last press and misses the limit; the wrap pair is 0x110 = 272 ms apart in unsigned
    // arithmetic.
    Platform::DoubleClickDetector detector;
    for (const ClickCase& c : cases)
        EXPECT_EQ(detector.Press(c.button, c.x, c.y, c.time), c.doubleClick) << c.what;
    detector.Press(1, 0, 0, 5000);
    detector.Reset();
    EXPECT_FALSE(detector.Press(1, 0, 0, 5001)) << "after a reset";
    // Comes 999 ms after the previous press, too late to pair with it, so it counts as a first
    // press.
    detector.Press(1, 0, 0, 6000);
    detector.Move(4, -4);
    EXPECT_TRUE(detector.Press(1, 0, 0, 6100)) << "after a motion within the pixels";
    detector.Press(1, 0, 0, 7000);
    detector.Move(50, 0);
    // Back at the starting point, so comparing press positions alone would still see a double
    // click; the drag itself has to be remembered.
    detector.Move(0, 0);
    EXPECT_FALSE(detector.Press(1, 0, 0, 7100)) << "after a drag away and back";
}

} // namespace
