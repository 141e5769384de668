#pragma once
// The fixture of the toolkit tests: a GTK or Qt test host (hosts/) started as a child process on
// the test's display, drawing through the rendering thread or Render, with or without a real
// window manager that the fixture starts first. The test drives it with real input from its own
// X client and reads back what the host prints and the screen shows.
//
// SetUp waits for the host's ready line; TearDown quits the host (unless the test ended it) and
// expects it to exit 0 without an X error, then stops the window manager.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/TemporaryDirectory.h"
#include "toolkit/support/HostProcess.h"
#include "toolkit/support/XScreen.h"

namespace ToolkitTest
{

enum class Toolkit
{
    GTK,
    QT
};

/// One way a host runs: its toolkit, how the view draws, whether a window manager runs.
struct HostCase
{
    const char* name;
    Toolkit toolkit;
    /// "thread" or "render", as the hosts take it.
    const char* frames;
    bool windowManager;
};

inline void PrintTo(const HostCase& c, std::ostream* out)
{
    *out << c.name;
}

/// Every combination: {GTK, Qt} × {rendering thread, Render} × {window manager, none}.
std::vector<HostCase> AllHostCases();

/// Where the host's widgets are, in its top-level window, as its ready line says.
struct HostLayout
{
    unsigned long view = 0;
    unsigned long top = 0;
    int entryX = 0, entryY = 0;
    int buttonX = 0, buttonY = 0;
    int areaX = 0, areaY = 0, areaWidth = 0, areaHeight = 0;
};

/// GetViewPos as the host prints it.
struct ViewPos
{
    double x = 0.0, y = 0.0, scale = 0.0;
    bool valid = false;
    bool operator==(const ViewPos& o) const { return valid && o.valid && x == o.x && y == o.y && scale == o.scale; }
    bool operator!=(const ViewPos& o) const { return !(*this == o); }
};

class ToolkitHostTest : public ::testing::TestWithParam<HostCase>
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sends a command line and returns the host's reply; empty when none came.
    std::string Ask(const std::string& command);
    /// Until the host's view area shows the map, drawn over the whole area (FillsPicture); false
    /// when it did not within the deadline.
    bool WaitForMap();
    /// Polls `done` about every 20 ms until it holds; false when `seconds` passed first.
    static bool Eventually(const std::function<bool()>& done, double seconds = 15.0);

    ViewPos ReadViewPos();
    std::vector<int> Keys();
    std::string EntryText();
    int ButtonClicks();
    /// The left clicks the host's operator was handed by the view.
    int ViewClicks();
    /// The left presses the host's operator was handed.
    int ViewPresses();
    /// Waits until the view has drawn `count` more frames; false when it did not within `seconds`.
    bool WaitForFrames(int count, double seconds = 15.0);
    /// Waits until the view has drawn a few more frames (and so handled the input that reached it
    /// before), then until the host's toolkit has handled what those frames set off.
    void SettleView();
    /// A left click into the view area at (fx, fy), then waits until the view has handed it to the
    /// host's operator, and settles; false when the click never came.
    bool ClickIntoView(double fx = 0.5, double fy = 0.5);
    /// The host's toolkit has handled every X event that reached the server before the call.
    void SyncHost();

    /// A point of the view area in root pixels, at fractions (fx, fy) of its size from its top-left.
    void ViewPoint(double fx, double fy, int& x, int& y);
    void ClickEntry();
    void ClickButton();
    /// A left click at the view area's point (fx, fy).
    void ClickView(double fx = 0.5, double fy = 0.5);
    /// The view area as the screen shows it.
    Picture CaptureView();
    /// Expects an input focus other than None; `step` says after what.
    void ExpectFocusNotNone(const std::string& step);
    /// The focus window lies inside the view's window (or is it).
    bool FocusInView();
    /// With GRAFEL_TOOLKIT_PICTURES set to a folder, writes the view area's picture there as
    /// <test>-<what>.png, for a person to look at; otherwise nothing.
    void KeepPicture(const std::string& what);

    HostCase param;
    XScreen screen;
    HostProcess host;
    HostProcess windowManager;
    HostLayout layout;
    TemporaryDirectory files;
    /// Set by a test that has ended the host itself and checked how it ended.
    bool hostEnded = false;

private:
    /// The position of a point of the top-level window on the root.
    void TopLevelPoint(int x, int y, int& rootX, int& rootY);
    std::string Diagnostics();
};

/// Key codes as the host operator reports them.
inline bool Contains(const std::vector<int>& keys, int key)
{
    for (int k : keys)
        if (k == key)
            return true;
    return false;
}

/// The X errors, sanitizer reports and crashes a host's standard error may hold.
bool ReportsAFault(const std::string& errorOutput);

} // namespace ToolkitTest
