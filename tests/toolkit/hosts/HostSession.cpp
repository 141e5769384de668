/*
 * Runs one test host's view from text commands. The constructor builds the map, CreateView puts it
 * on a window with a recording operator, and drawing then comes from the view's own thread or from
 * RenderFrame, as the mode says. Feed gathers input bytes and hands each complete line to
 * RunCommand, which asks the toolkit, the view or the recorder and answers through Reply. The map
 * and the recorder outlast the view, so commands still get their reply before CreateView and after
 * the view is deleted.
 */
#include "HostSession.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "KWGrafel.h"
#include "KeyRecorder.h"
#include "SampleLattice.h"

namespace
{
const int LATTICE_KEY = 1;
// A background no toolkit theme paints, so that a test tells the view's pixels from the host's.
const int BACKGROUND_RED = 40, BACKGROUND_GREEN = 48, BACKGROUND_BLUE = 64;
const double FRAMES_PER_SECOND = 60.0;

void Reply(const std::string& line)
{
    // The line must hold no newline of its own, since the reader takes one line as one reply.
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    // Output to a pipe is buffered in full, so without the flush a test would wait for a reply
    // that is still held here.
    std::fflush(stdout);
}

void MakeMap(VLPeriodicLattice& lattice)
{
    // 150 columns over 3000 and 100 rows over 2000 give cells of about 20.1 by 20.2, nearly
    // square.
    SampleLatticeOptions options;
    options.rows = 100;
    options.columns = 150;
    options.width = 3000.0;
    options.height = 2000.0;
    options.isoplethLayers = 24;
    options.markEvery = 4;
    MakeSampleLattice(lattice, options);
    lattice.SetShowVertex(false);
}
} // namespace

// On false `mode` keeps the value it had.
bool ParseFrameMode(const std::string& text, FrameMode& mode)
{
    if (text == "thread")
        mode = FrameMode::RENDERING_THREAD;
    else if (text == "render")
        mode = FrameMode::RENDER_CALLS;
    else
        return false;
    return true;
}

HostSession::HostSession(ToolkitHost& toolkit, FrameMode mode) : _toolkit(toolkit), _mode(mode), _lattice(LATTICE_KEY)
{
    MakeMap(_lattice);
}

HostSession::~HostSession()
{
    // Member order alone would release _keys before _view; here the view goes while the map and
    // the session's reference to the recorder still exist.
    _view.reset();
}

void HostSession::CreateView(unsigned long viewWindow)
{
    // The pointer carries the window id as its value and is not an address to read from.
    _view.reset(new CKWGrafel(reinterpret_cast<void*>(viewWindow), 0));
    _view->SetBackGroudColor(BACKGROUND_RED, BACKGROUND_GREEN, BACKGROUND_BLUE, 1.0f);
    _view->InitOSG("");
    _view->UpdateObjectView(&_lattice, OSG_UPDATE_ALL);
    _view->UpdateObjectView(&_lattice, OSG_UPDATE_VISIBILITY);
    _lattice.Data().ClearDirty();
    _view->SetProjView(VIEW_FROM_PLUS_Z);

    _keys = new KeyRecorder;
    _view->ActivateEventOperator(_keys.get());

    if (_mode == FrameMode::RENDERING_THREAD)
    {
        _view->SetRunMaxFrameRate(FRAMES_PER_SECOND);
        // Started last, so that the map, projection and operator are in place before the thread
        // draws.
        _view->StartRenderingThread();
    }
}

void HostSession::RenderFrame()
{
    // A host timer may keep calling this with no view or in thread mode; nothing happens then.
    if (_view && _mode == FrameMode::RENDER_CALLS)
        CKWGrafel::Render(_view.get());
}

void HostSession::PrintReady(unsigned long viewWindow, unsigned long top, int entryX, int entryY, int buttonX,
                             int buttonY)
{
    int x = 0, y = 0, width = 0, height = 0;
    _toolkit.ViewArea(x, y, width, height);
    std::ostringstream line;
    line << "ready view=" << viewWindow << " top=" << top << " entry=" << entryX << ',' << entryY
         << " button=" << buttonX << ',' << buttonY << " area=" << x << ',' << y << ',' << width << ',' << height;
    Reply(line.str());
}

bool HostSession::Feed(const char* bytes, long count)
{
    // Zero is end of input and a negative count a failed read; an unfinished line left in _pending
    // is never run.
    if (count <= 0)
        return false;
    _pending.append(bytes, static_cast<std::size_t>(count));
    // Reads may split or join lines: "area\nfra" runs "area" and keeps "fra" until "mes\n"
    // completes "frames".
    for (std::size_t end; (end = _pending.find('\n')) != std::string::npos;)
    {
        const std::string line = _pending.substr(0, end);
        // Removed before it runs, so a command that led back into Feed would not run the same line
        // twice.
        _pending.erase(0, end + 1);
        RunCommand(line);
    }
    return true;
}

void HostSession::RunCommand(const std::string& line)
{
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "area")
    {
        int x = 0, y = 0, width = 0, height = 0;
        _toolkit.ViewArea(x, y, width, height);
        std::ostringstream reply;
        reply << "area " << x << ' ' << y << ' ' << width << ' ' << height;
        Reply(reply.str());
    }
    else if (command == "resize")
    {
        int width = 0, height = 0;
        in >> width >> height;
        _toolkit.ResizeViewArea(width, height);
        Reply("ok");
    }
    else if (command == "antialias")
    {
        int on = 0;
        in >> on;
        if (_view)
            _view->EnableAntiAliasing(on != 0);
        Reply("ok");
    }
    else if (command == "picture")
    {
        // Read up to the next white space, so the path cannot contain a space.
        std::string path;
        int width = 0, height = 0;
        in >> path >> width >> height;
        if (_view)
        {
            // For a map 2000 high the extent below is 1500, while the map's edge lies 1000 from
            // the centre.
            const Point2D min = _lattice.GetData()->GetMinPoint();
            const Point2D max = _lattice.GetData()->GetMaxPoint();
            const Point3D center(0.5 * (min.x() + max.x()), 0.5 * (min.y() + max.y()), 0.0);
            // A margin around the map, so that the picture's corners show the background.
            const double extent = 0.75 * (max.y() - min.y());
            std::vector<CKWObject*> objects{&_lattice};
            _view->TakeObjectPicture(objects, path, center, Point3D(0, 0, 1), Point3D(0, 1, 0), extent, width, height);
        }
        Reply("ok");
    }
    else if (command == "viewpos")
    {
        Point2D corner(0, 0);
        double scale = 0.0;
        // Without a view the reply is "viewpos 0 0 0".
        if (_view)
            _view->GetViewPos(corner, scale);
        char reply[128];
        std::snprintf(reply, sizeof reply, "viewpos %.9g %.9g %.9g", corner.x(), corner.y(), scale);
        Reply(reply);
    }
    else if (command == "entry")
        Reply("entry " + _toolkit.EntryText());
    else if (command == "clicks")
        Reply("clicks " + std::to_string(_toolkit.ButtonClicks()));
    else if (command == "keys")
    {
        std::string reply = "keys";
        // Keys returns a copy made under the recorder's lock, so presses arriving meanwhile cannot
        // disturb the loop. 'a' then space gives "keys 97 32".
        for (int key : _keys.valid() ? _keys->Keys() : std::vector<int>())
            reply += " " + std::to_string(key);
        Reply(reply);
    }
    else if (command == "view-clicks")
        Reply("view-clicks " + std::to_string(_keys.valid() ? _keys->Clicks() : 0));
    else if (command == "view-presses")
        Reply("view-presses " + std::to_string(_keys.valid() ? _keys->Presses() : 0));
    else if (command == "frames")
    {
        // Under Render the view draws only when asked: a test that counts frames asks for them.
        if (_view)
            _view->RequestRedraw();
        // Read straight after the request, so the requested frame may only show in a later reply.
        Reply("frames " + std::to_string(_keys.valid() ? _keys->Frames() : 0));
    }
    else if (command == "sync")
    {
        _toolkit.Sync();
        Reply("ok");
    }
    else if (command == "destroy-window")
    {
        _toolkit.DestroyWindow();
        Reply("ok");
    }
    else if (command == "delete-view")
    {
        _view.reset();
        Reply("ok");
    }
    else if (command == "quit")
    {
        // Answered first, so the reply is out before the toolkit's loop is told to end.
        Reply("bye");
        _toolkit.Quit();
    }
    else
        Reply("error unknown command: " + line);
}
