// A toolkit destroys the window that holds the view before the host deletes the view, as GTK and
// Qt do when a window closes: the view makes no request on the windows that are gone, the host
// neither crashes nor prints an X error and exits 0, and the input focus, which the view held,
// does not become None.

#include <gtest/gtest.h>

#include "support/CaseNames.h"
#include "toolkit/support/ToolkitFixture.h"

namespace ToolkitTest
{
namespace
{

using WindowTeardown = ToolkitHostTest;

TEST_P(WindowTeardown, TheWindowGoesBeforeTheViewWithoutAnXError)
{
    ASSERT_TRUE(WaitForMap());
    ASSERT_TRUE(ClickIntoView()) << "the click never reached the view";

    ASSERT_EQ(Ask("destroy-window"), "ok");
    SyncHost();
    // A few of the view's frames meet the windows that are gone, as they do while a toolkit takes
    // a window apart and before the host's own clean-up deletes the view; a view that stops
    // drawing then is right too, so they get a moment only.
    WaitForFrames(3, 0.2);
    ExpectFocusNotNone("after the toolkit destroyed the window");
    ASSERT_EQ(Ask("delete-view"), "ok");
    ExpectFocusNotNone("after the view was deleted");

    hostEnded = true;
    ASSERT_EQ(Ask("quit"), "bye");
    int status = -1;
    ASSERT_TRUE(host.WaitExit(status, 20.0)) << "the host did not exit";
    EXPECT_EQ(status, 0) << "the host's exit status";
    const std::string errors = host.ErrorOutput();
    EXPECT_FALSE(ReportsAFault(errors)) << errors;
}

INSTANTIATE_TEST_SUITE_P(Hosts, WindowTeardown, ::testing::ValuesIn(AllHostCases()), GrafelTest::NameField());

} // namespace
} // namespace ToolkitTest
