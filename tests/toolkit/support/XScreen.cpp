/*
 * Drives and observes an X display through Xlib and XTest, on connections separate from that of
 * the program under test. Input calls send synthetic events and sync, so the server has processed
 * each one before the next step. Queries ask the server afresh and turn a vanished window into
 * false or an empty picture, which relies on the error handler set by the constructor. RootWatch
 * opens a second connection, whose event queue holds what happened to top-level windows between
 * two calls of Collect.
 */
#include "XScreen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

namespace ToolkitTest
{

namespace
{
/// The windows the test asks about may be gone (the host destroyed them): an answer, not a failure.
int IgnoreErrors(Display*, XErrorEvent*)
{
    return 0;
}

/// The position of the highest set bit of a colour mask, counted from its lowest: the shift that
/// brings the channel's top 8 bits down.
int ChannelShift(unsigned long mask)
{
    int top = 0;
    for (int bit = 0; bit < 64; ++bit)
        if (mask & (1UL << bit))
            top = bit;
    // Mask 0xff0000 has its top bit at 23, giving shift 16; the 5-bit mask 0x1f has it at 4,
    // giving -3.
    return top - 7;
}

unsigned char Channel(unsigned long pixel, unsigned long mask)
{
    const int shift = ChannelShift(mask);
    const unsigned long value = pixel & mask;
    // A negative shift widens a narrow channel: 0x1f under mask 0x1f becomes 0xf8, so full
    // intensity reads 248 there, not 255.
    return static_cast<unsigned char>(shift >= 0 ? value >> shift : value << -shift);
}
} // namespace

XScreen::XScreen()
{
    _display = XOpenDisplay(nullptr);
    if (!_display)
        return;
    // Xlib's default handler ends the process on a protocol error. The handler is process-wide, so
    // it covers RootWatch's connection too.
    XSetErrorHandler(&IgnoreErrors);
    int event = 0, error = 0, major = 0, minor = 0;
    _xtest = XTestQueryExtension(_display, &event, &error, &major, &minor);
}

XScreen::~XScreen()
{
    if (_display)
        XCloseDisplay(_display);
}

unsigned long XScreen::Root() const
{
    return DefaultRootWindow(_display);
}

void XScreen::MovePointer(int x, int y)
{
    XTestFakeMotionEvent(_display, DefaultScreen(_display), x, y, CurrentTime);
    // Without the sync the request could stay in Xlib's buffer while the test already waits for
    // its effect.
    XSync(_display, False);
}

void XScreen::Button(int button, bool press)
{
    XTestFakeButtonEvent(_display, button, press, CurrentTime);
    XSync(_display, False);
}

void XScreen::Click(int x, int y, int button)
{
    // Button events carry no position and land wherever the pointer is, so the move comes first.
    MovePointer(x, y);
    Button(button, true);
    Button(button, false);
}

void XScreen::Wheel(bool up)
{
    Button(up ? Button4 : Button5, true);
    Button(up ? Button4 : Button5, false);
}

void XScreen::Key(unsigned long keysym, bool press)
{
    const KeyCode code = XKeysymToKeycode(_display, keysym);
    // Zero means that no key of the current keyboard map yields the keysym.
    if (code == 0)
        return;
    XTestFakeKeyEvent(_display, code, press, CurrentTime);
    XSync(_display, False);
}

void XScreen::Type(const std::string& text)
{
    for (char c : text)
    {
        // Latin-1 characters equal their keysyms; the cast keeps codes above 127 from turning
        // negative. No Shift is pressed.
        Key(static_cast<unsigned char>(c), true);
        Key(static_cast<unsigned char>(c), false);
    }
}

unsigned long XScreen::FocusWindow()
{
    Window focus = None;
    int revert = 0;
    XGetInputFocus(_display, &focus, &revert);
    return focus;
}

bool XScreen::IsWithin(unsigned long window, unsigned long ancestor)
{
    // Climbs from parent to parent; the root window's parent is None, which ends the walk.
    while (window != None)
    {
        if (window == ancestor)
            return true;
        Window root = None, parent = None;
        Window* children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(_display, window, &root, &parent, &children, &count))
            return false;
        if (children)
            XFree(children);
        window = parent;
    }
    return false;
}

bool XScreen::RootPosition(unsigned long window, int& x, int& y)
{
    Window child = None;
    return XTranslateCoordinates(_display, window, Root(), 0, 0, &x, &y, &child);
}

bool XScreen::Size(unsigned long window, int& width, int& height)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(_display, window, &attributes))
        return false;
    width = attributes.width;
    height = attributes.height;
    return true;
}

Picture XScreen::Capture(unsigned long window)
{
    Picture picture;
    int width = 0, height = 0;
    // XGetImage fails if the rectangle reaches outside the window, so the current size is needed
    // first. A window that shrinks or goes in between gives a null image and an empty picture.
    if (!Size(window, width, height))
        return picture;
    XImage* image = XGetImage(_display, window, 0, 0, width, height, AllPlanes, ZPixmap);
    if (!image)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.rgb.resize(3 * static_cast<std::size_t>(width) * height);
    unsigned char* out = picture.rgb.data();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const unsigned long pixel = XGetPixel(image, x, y);
            *out++ = Channel(pixel, image->red_mask);
            *out++ = Channel(pixel, image->green_mask);
            *out++ = Channel(pixel, image->blue_mask);
        }
    XDestroyImage(image);
    return picture;
}

bool XScreen::WindowManagerRuns()
{
    const Atom check = XInternAtom(_display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(_display, Root(), check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) != Success)
        return false;
    const bool announced = data && count == 1 && format == 32;
    // Xlib returns format-32 items as longs, also where a long has 64 bits, so reading a Window
    // fits.
    const Window window = announced ? *reinterpret_cast<Window*>(data) : None;
    if (data)
        XFree(data);
    // A manager that has died leaves the property behind, naming a window that is gone.
    int width = 0, height = 0;
    return announced && Size(window, width, height);
}

RootWatch::RootWatch()
{
    _display = XOpenDisplay(nullptr);
    if (!_display)
        return;
    XSelectInput(_display, DefaultRootWindow(_display), SubstructureNotifyMask);
    // Discards events already queued, so that the first Collect starts from here.
    XSync(_display, True);
}

RootWatch::~RootWatch()
{
    if (_display)
        XCloseDisplay(_display);
}

std::vector<TopLevelNotice> RootWatch::Collect()
{
    std::vector<TopLevelNotice> notices;
    if (!_display)
        return notices;
    XSync(_display, False);
    const Window root = DefaultRootWindow(_display);
    // A window can give several notices, in event order. Reparenting is reported to the old parent
    // as well, so a window moved from the root into a manager's frame counts as reparented.
    while (XPending(_display))
    {
        XEvent event;
        XNextEvent(_display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == root)
            notices.push_back({"created", event.xcreatewindow.window});
        else if (event.type == MapNotify && event.xmap.event == root)
            notices.push_back({"mapped", event.xmap.window});
        else if (event.type == ReparentNotify && event.xreparent.event == root)
            notices.push_back({"reparented", event.xreparent.window});
    }
    return notices;
}

} // namespace ToolkitTest
