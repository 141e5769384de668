#pragma once
// A real top-level X11 window that stands in for the host application's window in the demo and the
// tests: it is created and mapped on the display of $DISPLAY, can be resized, receives synthetic
// input through XTest, and its pixels can be read back.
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
    HostWindow(int width, int height, const std::string& title = "Grafel");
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

    /// Synthetic input through XTest; positions in window pixels counted from the top-left.
    /// False when the XTest extension is missing.
    bool MovePointer(int x, int y);
    bool Button(int button, bool press);
    /// `keysym` is an X keysym (XK_space is 0x20).
    bool Key(unsigned long keysym, bool press);
    /// Flushes the requests to the server.
    void Flush();

    /// The window's pixels as RGB, row 0 at the bottom (OpenSceneGraph's image order).
    osg::ref_ptr<osg::Image> ReadPixels();
    /// Red, green and blue of one pixel, counted from the top-left; false outside the window.
    bool PixelAt(int x, int y, unsigned char& red, unsigned char& green, unsigned char& blue);

private:
    ::_XDisplay* _display = nullptr;
    unsigned long _window = 0;
    int _width;
    int _height;
};

} // namespace Platform
