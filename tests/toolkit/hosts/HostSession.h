#pragma once
// What the GTK and Qt test hosts share: the view on the host's view window with the sample map,
// the key-recording operator, and the line protocol through which a test drives the host.
//
// The protocol: the host prints one "ready ..." line once its window is shown and the view made;
// then every command line on standard input gets exactly one reply line on standard output, in
// order ("ok" when there is nothing else to say, "error ..." for a command it does not know):
//
//   ready view=XID top=XID entry=X,Y button=X,Y area=X,Y,W,H   positions in the top-level window
//   area                 -> area X Y W H         the view area, in the top-level window
//   resize W H           -> ok                   the view area's new size, asked of the toolkit
//   antialias 0|1        -> ok                   CKWGrafel::EnableAntiAliasing
//   picture PATH W H     -> ok                   TakeObjectPicture of the map, seen from above
//   viewpos              -> viewpos X Y SCALE    GetViewPos
//   entry                -> entry TEXT           the text of the host's entry
//   clicks               -> clicks N             how often the host's button was activated
//   keys                 -> keys K1 K2 ...       the keys the host operator was handed
//   view-clicks          -> view-clicks N        the left clicks the host operator was handed
//   view-presses         -> view-presses N       the left presses the host operator was handed
//   frames               -> frames N             the view's frames so far; asks for one more
//   sync                 -> ok                   a round trip to the X server, then every toolkit
//                                                event already there is handled
//   destroy-window       -> ok                   the toolkit destroys the window that holds the view
//   delete-view          -> ok                   the view is deleted
//   quit                 -> bye                  the host leaves its loop and exits
//
// Several commands in one read (a single write by the test) run one after another in the same
// pass of the toolkit's loop, with no frame in between when the view draws through Render.
//
// Owned by the host's main; the toolkit part is the ToolkitHost it is given, which outlives it.

#include <memory>
#include <string>

#include <osg/ref_ptr>

#include "VLPeriodicLattice.h"

class CKWGrafel;
class KeyRecorder;

/// What a host does with its toolkit: the parts of the protocol that only the toolkit can answer.
class ToolkitHost
{
public:
    virtual ~ToolkitHost() = default;
    /// The view area's rectangle in the top-level window, in pixels.
    virtual void ViewArea(int& x, int& y, int& width, int& height) = 0;
    /// Asks the toolkit for a view area of width × height; the toolkit lays it out when it likes.
    virtual void ResizeViewArea(int width, int height) = 0;
    virtual std::string EntryText() = 0;
    virtual int ButtonClicks() = 0;
    virtual void Sync() = 0;
    /// Destroys the top-level window with the view's window inside it, as a toolkit does.
    virtual void DestroyWindow() = 0;
    virtual void Quit() = 0;
};

enum class FrameMode
{
    RENDERING_THREAD,
    RENDER_CALLS
};

/// "thread" or "render"; false for anything else.
bool ParseFrameMode(const std::string& text, FrameMode& mode);

class HostSession
{
public:
    HostSession(ToolkitHost& toolkit, FrameMode mode);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    /// Puts the view on `viewWindow` (an X11 Window id), shows the map and starts drawing.
    void CreateView(unsigned long viewWindow);
    /// For the Render mode: the host's timer calls this about every 16 ms.
    void RenderFrame();
    /// Prints the ready line; positions in the top-level window `top`.
    void PrintReady(unsigned long viewWindow, unsigned long top, int entryX, int entryY, int buttonX, int buttonY);
    /// Takes bytes read from standard input; runs each complete line. False at end of input.
    bool Feed(const char* bytes, long count);

private:
    void RunCommand(const std::string& line);

    ToolkitHost& _toolkit;
    FrameMode _mode;
    VLPeriodicLattice _lattice;
    std::unique_ptr<CKWGrafel> _view;
    osg::ref_ptr<KeyRecorder> _keys;
    std::string _pending;
};
