/*
 * Drives a toolkit host from a test over two channels: line commands through the host's pipes, and
 * input and captures through the X screen. SetUp starts a window manager if the case asks for one,
 * then the host, and fills layout from its ready line; the point and click helpers turn that
 * layout into root coordinates. The two channels are not in step, so checks poll through
 * Eventually or wait for drawn frames. TearDown asks the host to quit and searches its standard
 * error for faults.
 */
#include "toolkit/support/ToolkitFixture.h"

#include <osg/Image>
#include <osgDB/WriteFile>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "toolkit/support/ViewPixels.h"

namespace ToolkitTest
{

namespace
{
// Generous: on a loaded machine several hosts start side by side, each with a software renderer.
const double START_SECONDS = 60.0;
const double EXIT_SECONDS = 20.0;

std::string HostProgram(Toolkit toolkit)
{
    return toolkit == Toolkit::GTK ? GRAFEL_GTK_HOST : GRAFEL_QT_HOST;
}

/// "key=a,b,c" words of a line, the numbers of one key.
std::vector<long> Numbers(const std::string& line, const std::string& key)
{
    std::vector<long> numbers;
    // The leading space makes the key match only as a whole word. For " entry=12,34 button=..."
    // the offset skips the space, the key and the '=', then 12 and 34 are read and the blank after
    // 34 ends the loop.
    const std::string::size_type at = line.find(" " + key + "=");
    if (at == std::string::npos)
        return numbers;
    std::istringstream in(line.substr(at + key.size() + 2));
    long value = 0;
    while (in >> value)
    {
        numbers.push_back(value);
        if (in.peek() != ',')
            break;
        in.get();
    }
    return numbers;
}

// Fills layout only after every key was found with its exact count of numbers, so a malformed line
// leaves it unchanged.
bool ParseReady(const std::string& line, HostLayout& layout)
{
    if (line.rfind("ready ", 0) != 0)
        return false;
    const std::vector<long> view = Numbers(line, "view"), top = Numbers(line, "top"),
                            entry = Numbers(line, "entry"), button = Numbers(line, "button"),
                            area = Numbers(line, "area");
    if (view.size() != 1 || top.size() != 1 || entry.size() != 2 || button.size() != 2 || area.size() != 4)
        return false;
    layout.view = static_cast<unsigned long>(view[0]);
    layout.top = static_cast<unsigned long>(top[0]);
    layout.entryX = int(entry[0]);
    layout.entryY = int(entry[1]);
    layout.buttonX = int(button[0]);
    layout.buttonY = int(button[1]);
    layout.areaX = int(area[0]);
    layout.areaY = int(area[1]);
    layout.areaWidth = int(area[2]);
    layout.areaHeight = int(area[3]);
    return true;
}
} // namespace

// Two toolkits, two frame modes, with and without a window manager: eight cases. The "thread" or
// "render" word becomes the host's only argument, so it must be one the host accepts.
std::vector<HostCase> AllHostCases()
{
    return {
        {"GtkThreadWindowManager", Toolkit::GTK, "thread", true},
        {"GtkThreadNoWindowManager", Toolkit::GTK, "thread", false},
        {"GtkRenderWindowManager", Toolkit::GTK, "render", true},
        {"GtkRenderNoWindowManager", Toolkit::GTK, "render", false},
        {"QtThreadWindowManager", Toolkit::QT, "thread", true},
        {"QtThreadNoWindowManager", Toolkit::QT, "thread", false},
        {"QtRenderWindowManager", Toolkit::QT, "render", true},
        {"QtRenderNoWindowManager", Toolkit::QT, "render", false},
    };
}

// Plain case-sensitive search. "X Error" also matches the lines PrintError writes in the host, so
// an X error that did not stop the host still counts as a fault.
bool ReportsAFault(const std::string& errorOutput)
{
    for (const char* sign : {"X Error", "BadWindow", "BadDrawable", "BadMatch", "BadAccess", "BadValue",
                             "X Window System error", "AddressSanitizer", "runtime error", "Segmentation fault"})
        if (errorOutput.find(sign) != std::string::npos)
            return true;
    return false;
}

// A skip or a failed assertion here leaves out the test body, but TearDown still runs, so it has
// to cope with a host that was never started.
void ToolkitHostTest::SetUp()
{
    param = GetParam();
    if (!screen.Valid())
        GTEST_SKIP() << "no X display with XTest";
    ASSERT_TRUE(files.Valid());
    if (param.windowManager)
    {
        // Under the address sanitizer every program starts with its runtime preloaded; the
        // window manager's leaks are none of the test's business.
        ASSERT_TRUE(windowManager.Start(OPENBOX_PROGRAM, {"--sm-disable", "--replace", "--config-file", OPENBOX_CONFIG},
                                        {"ASAN_OPTIONS=detect_leaks=0"}, files.File("openbox.err")))
            << "openbox could not be started";
        // The manager must be in charge before the host maps its window; otherwise the start-up
        // under test would begin unmanaged.
        ASSERT_TRUE(Eventually([&] { return screen.WindowManagerRuns(); }, START_SECONDS))
            << "openbox did not take the screen: " << windowManager.ErrorOutput();
    }
    else
        ASSERT_FALSE(screen.WindowManagerRuns()) << "a window manager already runs on this display";

    // The pointer starts away from where any window comes up, as after a person's last click.
    screen.MovePointer(1270, 1010);
    // The toolkits leak by design; a sanitized host only reports errors.
    ASSERT_TRUE(host.Start(HostProgram(param.toolkit), {param.frames}, {"ASAN_OPTIONS=detect_leaks=0"},
                           files.File("host.err")))
        << "the host could not be started";
    std::string line;
    // The ready line has to be consumed before the first Ask, which would otherwise take it for
    // its reply.
    ASSERT_TRUE(host.ReadLine(line, START_SECONDS)) << "no ready line" << Diagnostics();
    ASSERT_TRUE(ParseReady(line, layout)) << "not a ready line: " << line << Diagnostics();
}

void ToolkitHostTest::TearDown()
{
    // Running only tells that the child has not been reaped, so a host that crashed during the
    // test still enters this block and fails at the missing "bye".
    if (host.Running() && !hostEnded)
    {
        EXPECT_EQ(Ask("quit"), "bye") << Diagnostics();
        int status = -1;
        EXPECT_TRUE(host.WaitExit(status, EXIT_SECONDS)) << "the host did not exit" << Diagnostics();
        EXPECT_EQ(status, 0) << "the host's exit status" << Diagnostics();
        // Read after the exit, so that errors reported during shutdown are included.
        EXPECT_FALSE(ReportsAFault(host.ErrorOutput())) << Diagnostics();
    }
    // Returns at once when WaitExit has reaped the host; otherwise it ends a host that did not
    // quit.
    host.Stop();
    windowManager.Stop();
}

std::string ToolkitHostTest::Ask(const std::string& command)
{
    return host.Ask(command);
}

std::string ToolkitHostTest::Diagnostics()
{
    std::string errors = host.ErrorOutput();
    // Keeps the end of a long output, where the latest messages are.
    if (errors.size() > 4000)
        errors = "..." + errors.substr(errors.size() - 4000);
    return errors.empty() ? std::string() : "\nhost's standard error:\n" + errors;
}

// Waits as long as for the start, because the first picture can be slow on a loaded machine. On
// failure the last view is kept for inspection.
bool ToolkitHostTest::WaitForMap()
{
    const bool shown = Eventually([&] { return FillsPicture(CaptureView()); }, START_SECONDS);
    if (!shown)
        KeepPicture("no-map");
    return shown;
}

// Checks at least once, even with zero seconds, and once more after the last sleep. The limit does
// not interrupt done() itself, which may block in Ask for longer.
bool ToolkitHostTest::Eventually(const std::function<bool()>& done, double seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

ViewPos ToolkitHostTest::ReadViewPos()
{
    ViewPos pos;
    std::istringstream in(Ask("viewpos"));
    std::string word;
    // The extraction must come first, as it fills word. An empty or malformed reply leaves valid
    // false.
    pos.valid = (in >> word >> pos.x >> pos.y >> pos.scale) && word == "viewpos";
    return pos;
}

// Drops the leading word and reads the codes after it: "keys 107" gives {107}, which is 'k'. No
// reply gives an empty list too.
std::vector<int> ToolkitHostTest::Keys()
{
    std::istringstream in(Ask("keys"));
    std::string word;
    in >> word;
    std::vector<int> keys;
    for (int key; in >> key;)
        keys.push_back(key);
    return keys;
}

std::string ToolkitHostTest::EntryText()
{
    const std::string reply = Ask("entry");
    // Cuts off the six characters of "entry " and keeps the rest whole, including blanks within
    // the text.
    return reply.rfind("entry ", 0) == 0 ? reply.substr(6) : "";
}

// -1 marks a missing or unexpected reply and cannot be mistaken for a real count.
int ToolkitHostTest::ButtonClicks()
{
    const std::string reply = Ask("clicks");
    return reply.rfind("clicks ", 0) == 0 ? std::atoi(reply.c_str() + 7) : -1;
}

int ToolkitHostTest::ViewClicks()
{
    const std::string reply = Ask("view-clicks");
    return reply.rfind("view-clicks ", 0) == 0 ? std::atoi(reply.c_str() + 12) : -1;
}

int ToolkitHostTest::ViewPresses()
{
    const std::string reply = Ask("view-presses");
    return reply.rfind("view-presses ", 0) == 0 ? std::atoi(reply.c_str() + 13) : -1;
}

bool ToolkitHostTest::ClickIntoView(double fx, double fy)
{
    // The count is taken before the click, so an earlier click cannot satisfy the wait.
    const int before = ViewClicks();
    ClickView(fx, fy);
    if (!Eventually([&] { return ViewClicks() > before; }))
        return false;
    SettleView();
    return true;
}

bool ToolkitHostTest::WaitForFrames(int count, double seconds)
{
    auto frames = [&] {
        const std::string reply = Ask("frames");
        return reply.rfind("frames ", 0) == 0 ? std::atoi(reply.c_str() + 7) : -1;
    };
    const int before = frames();
    // With 40 frames drawn and a count of 3 it waits for 43. If the first reply is missing it
    // fails at once instead of waiting.
    return before >= 0 && Eventually([&] { return frames() >= before + count; }, seconds);
}

// Gives the view time to act on input already sent, then lets the host work off its own events.
// Tests call it before checking that something did not happen, where there is no change to poll
// for.
void ToolkitHostTest::SettleView()
{
    EXPECT_TRUE(WaitForFrames(3)) << "the view draws no frames";
    SyncHost();
}

void ToolkitHostTest::SyncHost()
{
    EXPECT_EQ(Ask("sync"), "ok");
}

// The origin is asked for on every call, since a window manager may move the window. With the
// origin at (100, 50), the point (240, 15) becomes (340, 65).
void ToolkitHostTest::TopLevelPoint(int x, int y, int& rootX, int& rootY)
{
    int originX = 0, originY = 0;
    screen.RootPosition(layout.top, originX, originY);
    rootX = originX + x;
    rootY = originY + y;
}

// Fractions run from the top left corner: 0.5, 0.5 in a 480 by 360 view is 240, 180 from its
// origin. Keep them below 1, as 1.0 falls one pixel outside.
void ToolkitHostTest::ViewPoint(double fx, double fy, int& x, int& y)
{
    int originX = 0, originY = 0, width = 0, height = 0;
    screen.RootPosition(layout.view, originX, originY);
    screen.Size(layout.view, width, height);
    x = originX + static_cast<int>(fx * width);
    y = originY + static_cast<int>(fy * height);
}

void ToolkitHostTest::ClickEntry()
{
    int x = 0, y = 0;
    TopLevelPoint(layout.entryX, layout.entryY, x, y);
    screen.Click(x, y);
}

void ToolkitHostTest::ClickButton()
{
    int x = 0, y = 0;
    TopLevelPoint(layout.buttonX, layout.buttonY, x, y);
    screen.Click(x, y);
}

void ToolkitHostTest::ClickView(double fx, double fy)
{
    int x = 0, y = 0;
    ViewPoint(fx, fy, x, y);
    screen.Click(x, y);
}

Picture ToolkitHostTest::CaptureView()
{
    return screen.Capture(layout.view);
}

void ToolkitHostTest::ExpectFocusNotNone(const std::string& step)
{
    EXPECT_NE(screen.FocusWindow(), FOCUS_NONE) << "the input focus is None " << step;
}

// Does nothing unless GRAFEL_TOOLKIT_PICTURES names a folder and the capture has pixels.
void ToolkitHostTest::KeepPicture(const std::string& what)
{
    const char* folder = std::getenv("GRAFEL_TOOLKIT_PICTURES");
    const Picture picture = CaptureView();
    if (!folder || picture.rgb.empty())
        return;
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(picture.width, picture.height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    // osg::Image stores its bottom row first, so the rows are copied in reverse: of 360 rows, row
    // 0 goes to row 359.
    for (int y = 0; y < picture.height; ++y)
        std::copy(picture.At(0, y), picture.At(0, y) + 3 * picture.width, image->data(0, picture.height - 1 - y));
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" + what + ".png";
    // Parameterized test names contain slashes, which would be read as folders: "Hosts/MapDrawing"
    // becomes "Hosts_MapDrawing".
    for (char& c : name)
        if (c == '/')
            c = '_';
    osgDB::writeImageFile(*image, std::string(folder) + "/" + name);
}

bool ToolkitHostTest::FocusInView()
{
    const unsigned long focus = screen.FocusWindow();
    // None and PointerRoot are special focus values, not windows, so they are ruled out before
    // IsWithin is asked about the window.
    return focus != FOCUS_NONE && focus != FOCUS_POINTER_ROOT && screen.IsWithin(focus, layout.view);
}

} // namespace ToolkitTest
