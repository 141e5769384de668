#include <gtest/gtest.h>

#include <osg/GraphicsContext>
#include <osgViewer/GraphicsWindow>

#include "HostWindow.h"
#include "Platform.h"
#include "WindowContext.h"

namespace
{

struct WideCase
{
    const char* utf8;
    std::wstring wide;
};

TEST(MultiByteToWide, ConvertsUtf8AndReplacesInvalidBytes)
{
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
    std::unique_ptr<Platform::HostWindow> window;
};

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

TEST_F(RealWindow, OpenSceneGraphContextAdoptsTheWindow)
{
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->width = 320;
    traits->height = 240;
    traits->doubleBuffer = true;
    traits->windowDecoration = false;
    traits->inheritedWindowData = Platform::MakeInheritedWindowData(window->Handle());
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    ASSERT_TRUE(context.valid());
    ASSERT_TRUE(context->valid());
    EXPECT_TRUE(Platform::SelectWindowInput(context.get()));
    ASSERT_TRUE(context->realize());
    ASSERT_TRUE(context->makeCurrent());
    glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    context->swapBuffers();
    glFinish();
    context->releaseContext();
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(160, 120, r, g, b));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 0);
    context->close();
}

} // namespace
