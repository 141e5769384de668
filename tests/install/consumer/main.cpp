// A host program built against the installed package only: its own X window, a view on it, the
// sample lattice seen from above, a few frames, then a pick and a pixel at the window's centre.
// Exit status 0 when both show the lattice.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdio>

#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"

namespace
{
const int WIDTH = 160;
const int HEIGHT = 120;
const int LATTICE_KEY = 7;

// Returns only once the server reports the window mapped, because drawing into an unmapped window
// is lost and reading its pixels back is an error.
Window OpenMappedWindow(Display* display)
{
    const int screen = DefaultScreen(display);
    Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 0, 0, WIDTH, HEIGHT, 0,
                                        BlackPixel(display, screen), WhitePixel(display, screen));
    // Must come before the map request: without this mask no MapNotify is delivered, and the loop
    // below would wait forever.
    XSelectInput(display, window, StructureNotifyMask);
    XMapWindow(display, window);
    for (XEvent event;;)
    {
        XNextEvent(display, &event);
        if (event.type == MapNotify)
            break;
    }
    return window;
}

// The window's background is white, so a white pixel means nothing was drawn there. A failed read
// also answers true and so counts as a failure.
bool IsWhite(Display* display, Window window, int x, int y)
{
    XImage* image = XGetImage(display, window, x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return true;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    // The three channel masks together make full white, and bits outside them are ignored. With
    // 8-bit channels white is 0xFFFFFF: a pixel of 0xFFFFFFFF matches, 0xFFFFFE does not.
    const unsigned long white = image->red_mask | image->green_mask | image->blue_mask;
    XDestroyImage(image);
    return (pixel & white) == white;
}
} // namespace

int main()
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
    {
        std::fprintf(stderr, "consumer: no X display\n");
        return 1;
    }
    const Window window = OpenMappedWindow(display);

    VLPeriodicLattice lattice(LATTICE_KEY);
    SampleLatticeOptions options;
    options.rows = 40;
    options.columns = 40;
    MakeSampleLattice(lattice, options);

    int status = 0;
    {
        // The X window id travels as a pointer-sized number, not an address. The enclosing block
        // destroys the view before its window and display are closed.
        CKWGrafel view(reinterpret_cast<void*>(window), 0);
        view.InitOSG("");
        if (view.UpdateObjectView(&lattice, OSG_UPDATE_ALL) != 0)
            status = 1;
        view.SetProjView(VIEW_FROM_PLUS_Z);
        for (int i = 0; i < 3; ++i)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        XSync(display, False);

        const int picked = view.PickObject(WIDTH / 2, HEIGHT / 2, false, false);
        // A failure sets the status without returning, so one run reports both a wrong pick and a
        // blank pixel.
        if (picked != LATTICE_KEY)
        {
            std::fprintf(stderr, "consumer: the pick at the centre gave %d, not the lattice %d\n", picked, LATTICE_KEY);
            status = 1;
        }
        if (IsWhite(display, window, WIDTH / 2, HEIGHT / 2))
        {
            std::fprintf(stderr, "consumer: the window's centre shows no lattice\n");
            status = 1;
        }
    }
    XDestroyWindow(display, window);
    XCloseDisplay(display);
    return status;
}
