// The view draws the map in a real toolkit host's view area, and the wheel over it zooms.

#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "toolkit/support/ToolkitFixture.h"
#include "toolkit/support/ViewPixels.h"

namespace ToolkitTest
{
namespace
{

using MapDrawing = ToolkitHostTest;

// Compares the window size the X server reports with the area the host gave in its ready line.
TEST_P(MapDrawing, TheMapFillsTheHostsViewArea)
{
    // The lambda runs only when the assertion fails, so the extra capture costs nothing on
    // success.
    ASSERT_TRUE(WaitForMap()) << "map colours over " << [&] {
        const Picture p = CaptureView();
        return Share(p, 0, 0, p.width, p.height, IsMapColour);
    }() << " of the area";
    int width = 0, height = 0;
    ASSERT_TRUE(screen.Size(layout.view, width, height));
    EXPECT_EQ(width, layout.areaWidth);
    EXPECT_EQ(height, layout.areaHeight);
}

TEST_P(MapDrawing, TheWheelOverTheViewZooms)
{
    ASSERT_TRUE(WaitForMap());
    const ViewPos before = ReadViewPos();
    ASSERT_TRUE(before.valid);
    // Position and picture are both taken before the first wheel step; later ones could already
    // contain the zoom.
    const Picture shown = CaptureView();
    int x = 0, y = 0;
    ViewPoint(0.3, 0.4, x, y);
    // X delivers wheel events to the window under the pointer, so the pointer must be over the
    // view first.
    screen.MovePointer(x, y);
    for (int step = 0; step < 3; ++step)
        screen.Wheel(true);
    EXPECT_TRUE(Eventually([&] { return ReadViewPos() != before; })) << "GetViewPos did not change";
    EXPECT_TRUE(Eventually([&] { return ShareChanged(shown, CaptureView()) > 0.2; })) << "the picture did not change";
}

INSTANTIATE_TEST_SUITE_P(Hosts, MapDrawing, ::testing::ValuesIn(AllHostCases()), GrafelTest::NameField());

} // namespace
} // namespace ToolkitTest
