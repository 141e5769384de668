/*
 * Opens a display connection of its own, creates one top-level X11 window on it, and then moves,
 * resizes, feeds and inspects that window as a separate client would. Xlib buffers requests, so
 * most methods end with XSync: when they return, the server has processed the request and its
 * events are in the local queue. The counting and typing methods read that queue, which holds only
 * what the last XSelectInput on the window concerned asked for. Without a connection, the methods
 * that talk to the server return at once with zero, false, null or an empty text.
 */
#include "platform/HostWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

#include "platform/WindowTree.h"
#include "platform/XErrorTrap.h"

namespace Platform
{

namespace
{
// Blocks until the event arrives, discarding other structure events of the window on the way. The
// window must have StructureNotifyMask selected on this connection and the event must still be
// due, or the loop never ends.
void WaitFor(Display* display, Window window, int type)
{
    XEvent event;
    for (;;)
    {
        XWindowEvent(display, window, StructureNotifyMask, &event);
        if (event.type == type)
            return;
    }
}

/// The windows directly inside `window`, as the server has them now.
int CountChildren(Display* display, Window window)
{
    Window root = 0, parent = 0;
    int count = 0;
    return QueryTree(display, window, root, parent, count) ? count : 0;
}
} // namespace

// Tries for about two seconds (20 times 100 ms); after that the display stays null and Valid tells
// the caller.
HostWindow::HostWindow(int width, int height, const std::string& title, bool map) : _width(width), _height(height)
{
    // A busy server may refuse a connection for a moment.
    for (int attempt = 0; attempt < 20 && !_display; ++attempt)
    {
        _display = XOpenDisplay(nullptr);
        if (!_display)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (!_display)
        return;
    const int screen = DefaultScreen(_display);
    _window = XCreateSimpleWindow(_display, RootWindow(_display, screen), 0, 0, width, height, 0,
                                  BlackPixel(_display, screen), BlackPixel(_display, screen));
    XStoreName(_display, _window, title.c_str());
    // Only structure events: button presses stay free for the view to select.
    XSelectInput(_display, _window, StructureNotifyMask);
    // Unmapped, nothing is flushed yet: like an Xlib host, the window exists on the server only
    // once the host's first request that waits for an answer or an event has gone out.
    if (map)
        Map();
}

HostWindow::~HostWindow()
{
    if (!_display)
        return;
    Destroy();
    XCloseDisplay(_display);
}

// Clearing the id makes a second call, such as the destructor's, do nothing. The connection stays
// open, so the screen can still be watched and counted afterwards.
void HostWindow::Destroy()
{
    if (!_display || !_window)
        return;
    XDestroyWindow(_display, _window);
    XSync(_display, False);
    _window = 0;
    _mapped = false;
}

void HostWindow::WatchScreen()
{
    if (!_display)
        return;
    XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
    XSync(_display, False);
    // The result is dropped on purpose: this empties the queue so that counting starts from zero.
    TopLevelWindowsShown();
}

// Counts events, not windows: one that is created and then mapped adds 2. Other substructure
// events, such as moves or destructions, are taken off the queue and add 0.
int HostWindow::TopLevelWindowsShown()
{
    if (!_display)
        return 0;
    XSync(_display, False);
    int shown = 0;
    XEvent event;
    const Window root = DefaultRootWindow(_display);
    while (XCheckWindowEvent(_display, root, SubstructureNotifyMask, &event))
        shown += (event.type == CreateNotify && event.xcreatewindow.parent == root) ||
                 (event.type == MapNotify && event.xmap.event == root);
    return shown;
}

int HostWindow::CountTopLevelWindows()
{
    return _display ? CountChildren(_display, DefaultRootWindow(_display)) : 0;
}

void* HostWindow::Handle() const
{
    return reinterpret_cast<void*>(_window);
}

void HostWindow::Map()
{
    // An already mapped window gets no new MapNotify, so without this test a second call would
    // wait forever.
    if (!_display || _mapped)
        return;
    XMapWindow(_display, _window);
    WaitFor(_display, _window, MapNotify);
    XMoveWindow(_display, _window, 0, 0);
    XSync(_display, False);
    _mapped = true;
}

bool HostWindow::SelectButtons()
{
    if (!_display)
        return false;
    // The server answers with an error when another client already selects button presses here;
    // the trap turns that into the return value. XSelectInput replaces the whole mask, so the
    // structure events are named again.
    XErrorTrap trap(_display);
    XSelectInput(_display, _window, StructureNotifyMask | ButtonPressMask | ButtonReleaseMask);
    return !trap.Failed();
}

void HostWindow::Resize(int width, int height)
{
    if (!_display)
        return;
    XResizeWindow(_display, _window, width, height);
    XSync(_display, False);
    // ReadPixels and PixelAt take their bounds from these fields, not from the server.
    _width = width;
    _height = height;
}

void HostWindow::Move(int x, int y)
{
    if (!_display)
        return;
    XMoveWindow(_display, _window, x, y);
    XSync(_display, False);
}

unsigned long HostWindow::FocusWindow()
{
    if (!_display)
        return 0;
    Window focus = None;
    int revert = 0;
    XGetInputFocus(_display, &focus, &revert);
    return focus;
}

void HostWindow::Focus(bool pointerRoot)
{
    if (!_display)
        return;
    // The server reports an error when the window to be focused is not viewable; the trap keeps
    // that from ending the process.
    XErrorTrap trap(_display);
    if (pointerRoot)
        XSetInputFocus(_display, PointerRoot, RevertToPointerRoot, CurrentTime);
    else
        XSetInputFocus(_display, _window, RevertToParent, CurrentTime);
}

void HostWindow::SelectKeys()
{
    if (!_display)
        return;
    XSelectInput(_display, _window, StructureNotifyMask | KeyPressMask);
    XSync(_display, False);
}

std::string HostWindow::TypedText()
{
    std::string text;
    if (!_display)
        return text;
    XSync(_display, False);
    XEvent event;
    while (XCheckTypedWindowEvent(_display, _window, KeyPress, &event))
    {
        char buffer[8];
        KeySym keysym = 0;
        // The buffer is not null-terminated, so the returned length decides what is appended; keys
        // without text, such as Shift, add nothing.
        const int length = XLookupString(&event.xkey, buffer, sizeof(buffer), &keysym, nullptr);
        text.append(buffer, length > 0 ? length : 0);
    }
    return text;
}

bool HostWindow::MovePointer(int x, int y)
{
    if (!_display)
        return false;
    int rootX = 0, rootY = 0;
    Window child;
    // XTest takes screen positions. For a window at (100, 50), pixel (10, 20) becomes (110, 70).
    XTranslateCoordinates(_display, _window, DefaultRootWindow(_display), x, y, &rootX, &rootY, &child);
    const bool ok = XTestFakeMotionEvent(_display, DefaultScreen(_display), rootX, rootY, CurrentTime);
    XSync(_display, False);
    return ok;
}

// The event goes to wherever the pointer is, so MovePointer comes first; a click takes two calls,
// press and release.
bool HostWindow::Button(int button, bool press)
{
    if (!_display)
        return false;
    const bool ok = XTestFakeButtonEvent(_display, button, press ? True : False, CurrentTime);
    XSync(_display, False);
    return ok;
}

bool HostWindow::Key(unsigned long keysym, bool press)
{
    if (!_display)
        return false;
    // Only the physical key is sent, without modifiers: the keysyms for "a" and "A" normally give
    // the same key. A keysym that no key carries returns false.
    const KeyCode code = XKeysymToKeycode(_display, keysym);
    if (code == 0)
        return false;
    const bool ok = XTestFakeKeyEvent(_display, code, press ? True : False, CurrentTime);
    XSync(_display, False);
    return ok;
}

void HostWindow::Flush()
{
    if (_display)
        XSync(_display, False);
}

int HostWindow::CountChildWindows()
{
    return _display ? CountChildren(_display, _window) : 0;
}

int HostWindow::FocusInside()
{
    if (!_display)
        return 0;
    // The focus window may go while it is looked at.
    XErrorTrap trap(_display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(_display, &focus, &revert);
    if (focus == None)
        return -1;
    // PointerRoot is a constant, not a window, so it must be sorted out before the tree is
    // queried.
    if (focus == PointerRoot || focus == _window)
        return 0;
    // Up from the focus window: inside when this window is among its ancestors.
    for (Window window = focus; window != None;)
    {
        Window root = 0, parent = 0;
        int count = 0;
        if (!QueryTree(_display, window, root, parent, count))
            return 0;
        if (parent == _window)
            return 1;
        // A parent equal to the root means a top-level window was reached without meeting this
        // one, which ends the walk.
        window = parent == root ? None : parent;
    }
    return 0;
}

osg::ref_ptr<osg::Image> HostWindow::ReadPixels()
{
    if (!_display)
        return nullptr;
    XImage* image = XGetImage(_display, _window, 0, 0, _width, _height, AllPlanes, ZPixmap);
    if (!image)
        return nullptr;
    osg::ref_ptr<osg::Image> out = new osg::Image;
    out->allocateImage(_width, _height, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int y = 0; y < _height; ++y)
    {
        // X counts rows from the top, the image from the bottom: with a height of 100, y = 0 fills
        // row 99.
        unsigned char* row = out->data(0, _height - 1 - y);
        for (int x = 0; x < _width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            // With masks of 0xFF0000, 0xFF00 and 0xFF, the pixel 0x336699 gives 0x33, 0x66 and
            // 0x99.
            row[3 * x + 0] = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
            row[3 * x + 1] = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
            row[3 * x + 2] = static_cast<unsigned char>(pixel & image->blue_mask);
        }
    }
    XDestroyImage(image);
    return out;
}

bool HostWindow::PixelAt(int x, int y, unsigned char& red, unsigned char& green, unsigned char& blue)
{
    // The server refuses to read outside the window, hence the range test first; the outputs are
    // untouched on false.
    if (!_display || x < 0 || y < 0 || x >= _width || y >= _height)
        return false;
    XImage* image = XGetImage(_display, _window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return false;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    red = static_cast<unsigned char>((pixel & image->red_mask) >> 16);
    green = static_cast<unsigned char>((pixel & image->green_mask) >> 8);
    blue = static_cast<unsigned char>(pixel & image->blue_mask);
    XDestroyImage(image);
    return true;
}

} // namespace Platform
