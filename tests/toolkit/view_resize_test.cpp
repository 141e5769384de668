// The view follows its host's view area: after a resize, and after a resize that the host follows
// at once, in the same pass of its loop, with a new multisampled context (which replaces the view's
// window), it fills the whole new area. The view holds the keyboard meanwhile; the input focus
// survives its window's replacement.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "support/CaseNames.h"
#include "toolkit/support/ToolkitFixture.h"
#include "toolkit/support/ViewPixels.h"

namespace ToolkitTest
{
namespace
{

struct ResizeStep
{
    const char* what;
    /// Sent in one write, so that the host runs them in one pass of its loop.
    const char* commands;
    int width, height;
};

class ViewResize : public ToolkitHostTest
{
protected:
    /// The host's view area and the view's window both have the size.
    bool HasSize(int width, int height)
    {
        std::istringstream in(Ask("area"));
        std::string word;
        int x = 0, y = 0, w = 0, h = 0, viewWidth = 0, viewHeight = 0;
        in >> word >> x >> y >> w >> h;
        return w == width && h == height && screen.Size(layout.view, viewWidth, viewHeight) && viewWidth == width &&
               viewHeight == height;
    }
};

TEST_P(ViewResize, TheViewFillsTheAreaAfterEachResize)
{
    ASSERT_TRUE(WaitForMap());
    ASSERT_TRUE(ClickIntoView()) << "the click never reached the view";
    const ResizeStep steps[] = {
        {"a resize", "resize 560 420\n", 560, 420},
        {"a resize and at once antialiasing", "resize 640 480\nantialias 1\n", 640, 480},
    };
    for (const ResizeStep& step : steps)
    {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(host.Send(step.commands));
        const std::string commands = step.commands;
        for (long line = 0; line < std::count(commands.begin(), commands.end(), '\n'); ++line)
        {
            std::string reply;
            ASSERT_TRUE(host.ReadLine(reply, 30.0));
            EXPECT_EQ(reply, "ok");
        }
        ASSERT_TRUE(Eventually([&] { return HasSize(step.width, step.height); }))
            << "the toolkit did not make the area " << step.width << " x " << step.height;
        const bool filled = Eventually([&] { return FillsPicture(CaptureView()); });
        if (!filled)
            KeepPicture("unfilled");
        EXPECT_TRUE(filled) << "the view does not fill its area after " << step.what;
        ExpectFocusNotNone(std::string("after ") + step.what);
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, ViewResize, ::testing::ValuesIn(AllHostCases()), GrafelTest::NameField());

} // namespace
} // namespace ToolkitTest
