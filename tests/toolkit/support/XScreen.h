#pragma once
// The test's own X client on the display of $DISPLAY: real input through XTest, the input focus,
// window positions and ancestry, pixels read back from a window, and a watch on the top-level
// windows that appear. It stands beside the host process as a person at the screen would.
//
// Owned by the test; windows are named by their X11 ids.

#include <string>
#include <vector>

struct _XDisplay;

namespace ToolkitTest
{

/// X's answers about the input focus: no window, or the window under the pointer.
const unsigned long FOCUS_NONE = 0;
const unsigned long FOCUS_POINTER_ROOT = 1;

/// Red, green and blue of a rectangle of pixels, row by row from the top-left.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const { return &rgb[3 * (static_cast<std::size_t>(y) * width + x)]; }
};

/// A top-level window that appeared while a RootWatch looked: created, reparented or mapped.
struct TopLevelNotice
{
    std::string what;
    unsigned long window;
};

class XScreen
{
public:
    XScreen();
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    /// False when no display could be opened or it has no XTest.
    bool Valid() const { return _display && _xtest; }
    unsigned long Root() const;

    // Input, in root-window pixels; each request reaches the server before the call returns.
    void MovePointer(int x, int y);
    void Button(int button, bool press);
    /// Press and release at (x, y).
    void Click(int x, int y, int button = 1);
    /// One wheel step: up (button 4) or down (button 5).
    void Wheel(bool up);
    /// `keysym` an X keysym: XK_space is 0x20, letters are their lower-case ASCII codes.
    void Key(unsigned long keysym, bool press);
    /// Presses and releases each lower-case letter or digit of `text` in turn.
    void Type(const std::string& text);

    /// The focus window, FOCUS_NONE or FOCUS_POINTER_ROOT.
    unsigned long FocusWindow();
    /// True when `window` is `ancestor` or lies inside it.
    bool IsWithin(unsigned long window, unsigned long ancestor);
    /// The position of a window's top-left corner on the root; false when it does not exist.
    bool RootPosition(unsigned long window, int& x, int& y);
    /// The window's width and height; false when it does not exist.
    bool Size(unsigned long window, int& width, int& height);
    /// The window's pixels as the screen shows them, its inner windows included; empty on failure.
    Picture Capture(unsigned long window);
    /// True once a window manager has announced itself on the root (_NET_SUPPORTING_WM_CHECK).
    bool WindowManagerRuns();

private:
    ::_XDisplay* _display = nullptr;
    bool _xtest = false;
};

/// Watches the root for top-level windows from construction on, on a connection of its own.
class RootWatch
{
public:
    RootWatch();
    ~RootWatch();
    RootWatch(const RootWatch&) = delete;
    RootWatch& operator=(const RootWatch&) = delete;

    bool Valid() const { return _display != nullptr; }
    /// What appeared since the last call (or construction), after a round trip to the server.
    std::vector<TopLevelNotice> Collect();

private:
    ::_XDisplay* _display = nullptr;
};

} // namespace ToolkitTest
