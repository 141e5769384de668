// The view takes the keyboard as a native widget of its toolkit does: never on its own, not for a
// pointer that merely rests over it, but when it is clicked; and gives it back when another widget
// is clicked. The X input focus is never None on the way.

#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "toolkit/support/ToolkitFixture.h"
#include "toolkit/support/ViewPixels.h"

namespace ToolkitTest
{
namespace
{

const unsigned long KEY_SPACE = 0x20;

using KeyboardFocus = ToolkitHostTest;

TEST_P(KeyboardFocus, TheViewTakesNoFocusOnItsOwn)
{
    ASSERT_TRUE(WaitForMap());
    SettleView();
    if (param.windowManager)
    {
        EXPECT_TRUE(Eventually([&] { return screen.IsWithin(screen.FocusWindow(), layout.top); }))
            << "the window manager did not give the host's window the focus";
    }
    ExpectFocusNotNone("after start-up");
    EXPECT_FALSE(FocusInView()) << "the view took the focus";

    ClickEntry();
    screen.Type("abc");
    EXPECT_TRUE(Eventually([&] { return EntryText() == "abc"; })) << "the entry reads \"" << EntryText() << "\"";
    SettleView();
    EXPECT_TRUE(Keys().empty()) << "the view's operator saw keys typed into the entry";
    ExpectFocusNotNone("after typing into the entry");
}

TEST_P(KeyboardFocus, KeysOverTheViewGoToTheHostsFocusWidget)
{
    ASSERT_TRUE(WaitForMap());
    // Typing into the entry, the pointer wandering over the map on the way.
    ClickEntry();
    SettleView();
    int x = 0, y = 0;
    ViewPoint(0.5, 0.5, x, y);
    screen.MovePointer(x, y);
    SettleView();
    screen.Type("xyz");
    EXPECT_TRUE(Eventually([&] { return EntryText() == "xyz"; })) << "the entry reads \"" << EntryText() << "\"";
    SettleView();
    EXPECT_TRUE(Keys().empty()) << "the view took " << Keys().size() << " keys";
    ExpectFocusNotNone("with the pointer over the view");
}

TEST_P(KeyboardFocus, AClickGivesTheViewTheKeyboard)
{
    ASSERT_TRUE(WaitForMap());
    ASSERT_TRUE(ClickIntoView()) << "the click never reached the view";
    ExpectFocusNotNone("after a click into the view");
    screen.Type("k");
    EXPECT_TRUE(Eventually([&] { return Contains(Keys(), 'k'); })) << "the view's operator saw no key";
    SettleView();
    EXPECT_EQ(EntryText(), "");
}

TEST_P(KeyboardFocus, SpaceDragPansTheMapAndLeavesTheHostsButtonAlone)
{
    ASSERT_TRUE(WaitForMap());
    // The button takes the toolkit's focus, where a space bar would press it.
    ClickButton();
    ASSERT_TRUE(Eventually([&] { return ButtonClicks() == 1; })) << "the host's button did not take the click";
    ASSERT_TRUE(ClickIntoView(0.6, 0.6)) << "the click never reached the view";
    const ViewPos before = ReadViewPos();
    const Picture shown = CaptureView();

    int x = 0, y = 0;
    ViewPoint(0.4, 0.4, x, y);
    screen.MovePointer(x, y);
    screen.Key(KEY_SPACE, true);
    // Space is held through the drag, as a person holds it. A click-to-focus window manager holds
    // the pointer's events back until it has looked at the press, while keys go on at once: a
    // space bar let go right after the drag was sent would reach the view before the drag does.
    const int presses = ViewPresses();
    screen.Button(1, true);
    ASSERT_TRUE(Eventually([&] { return ViewPresses() > presses; })) << "the press never reached the view";
    for (int step = 1; step <= 10; ++step)
        screen.MovePointer(x + 8 * step, y + 5 * step);
    SettleView();
    screen.Button(1, false);
    screen.Key(KEY_SPACE, false);

    EXPECT_TRUE(Eventually([&] { return ReadViewPos() != before; })) << "GetViewPos did not change";
    EXPECT_TRUE(Eventually([&] { return ShareChanged(shown, CaptureView()) > 0.2; })) << "the map did not move";
    EXPECT_TRUE(Contains(Keys(), ' ')) << "the view's operator did not see the space bar";
    SettleView();
    EXPECT_EQ(ButtonClicks(), 1) << "the space bar pressed the host's button";
    ExpectFocusNotNone("after the pan");
}

TEST_P(KeyboardFocus, ClickingTheEntryGivesItTheKeysBack)
{
    ASSERT_TRUE(WaitForMap());
    ASSERT_TRUE(ClickIntoView()) << "the click never reached the view";
    screen.Type("k");
    EXPECT_TRUE(Eventually([&] { return Contains(Keys(), 'k'); })) << "the view's operator saw no key";
    const std::size_t seen = Keys().size();
    ExpectFocusNotNone("with the keyboard in the view");

    ClickEntry();
    SettleView();
    ExpectFocusNotNone("after a click into the entry");
    screen.Type("abc");
    EXPECT_TRUE(Eventually([&] { return EntryText() == "abc"; })) << "the entry reads \"" << EntryText() << "\"";
    SettleView();
    EXPECT_EQ(Keys().size(), seen) << "the view's operator saw keys typed into the entry";
    EXPECT_FALSE(FocusInView()) << "the view kept the focus";
}

INSTANTIATE_TEST_SUITE_P(Hosts, KeyboardFocus, ::testing::ValuesIn(AllHostCases()), GrafelTest::NameField());

} // namespace
} // namespace ToolkitTest
