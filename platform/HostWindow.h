#pragma once
// A real top-level X11 window that stands in for the host application's window in the demo and the
// tests: it is created (and mapped, unless asked not to) on the display of $DISPLAY by a client of
// its own, can be resized, receives synthetic input through XTest, and its pixels can be read back.
//
// Owned by the code that creates it; the view only borrows its handle.

#include <osg/Image>
#include <osg/ref_ptr>

#include <string>

struct _XDisplay;

namespace Platform
{

class HostWindow
{
public:
    /// `map` false leaves the window unmapped until Map, as a host that sets up its view first does;
    /// like such an Xlib host, it sends nothing to the server before then, so the window does not
    /// exist there yet.
    HostWindow(int width, int height, const std::string& title = "Grafel", bool map = true);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    /// False when no display could be opened.
    bool Valid() const { return _display != nullptr; }
    /// The X11 Window id, as the view's constructor takes it.
    void* Handle() const;
    int Width() const { return _width; }
    int Height() const { return _height; }

    /// Resizes the window and waits until the server has done it.
    void Resize(int width, int height);
    /// Moves the window's top-left corner to (x, y) on the screen.
    void Move(int x, int y);
    /// Destroys the window now, as a toolkit destroys its widgets' windows before the application
    /// deletes what it embedded in them; the handle then names no window.
    void Destroy();
    /// The top-level windows on the screen, as the server has them now.
    int CountTopLevelWindows();
    /// From now on, counts the top-level windows created or mapped on the screen by any client.
    void WatchScreen();
    /// Top-level windows created or mapped since WatchScreen (or the last call).
    int TopLevelWindowsShown();
    /// Maps the window and waits until the server has done it; nothing when it is mapped.
    void Map();
    /// Selects button presses and releases on the window, as every X11 toolkit does on its
    /// widgets' windows; the server then refuses them to any other client. False when refused.
    bool SelectButtons();

    /// Synthetic input through XTest; positions in window pixels counted from the top-left.
    /// False when the XTest extension is missing.
    bool MovePointer(int x, int y);
    bool Button(int button, bool press);
    /// `keysym` is an X keysym (XK_space is 0x20).
    bool Key(unsigned long keysym, bool press);
    /// Flushes the requests to the server.
    void Flush();
    /// The windows inside this one, as the server has them now.
    int CountChildWindows();
    /// Where the X input focus is: 1 on a window inside this one (the view's child window), 0 on
    /// this window or anywhere else, -1 when it is None (no window gets a key). `PointerRoot`
    /// counts as anywhere else.
    int FocusInside();
    /// The X input focus window: 0 for None, 1 for PointerRoot, else the window's id.
    unsigned long FocusWindow();
    /// Sets the X input focus to this window (revert to parent), as a toolkit keeps it on its own
    /// window, or with `pointerRoot` to PointerRoot, the server's default without a window manager.
    void Focus(bool pointerRoot = false);
    /// Selects key presses on this window, as a toolkit's window does; TypedText then tells what
    /// reached it.
    void SelectKeys();
    /// The text of the key presses that reached this window since the last call.
    std::string TypedText();

    /// The window's pixels as RGB, row 0 at the bottom (OpenSceneGraph's image order).
    osg::ref_ptr<osg::Image> ReadPixels();
    /// Red, green and blue of one pixel, counted from the top-left; false outside the window.
    bool PixelAt(int x, int y, unsigned char& red, unsigned char& green, unsigned char& blue);

private:
    ::_XDisplay* _display = nullptr;
    unsigned long _window = 0;
    int _width;
    int _height;
    bool _mapped = false;
};

} // namespace Platform
