/*
 * Turns a stream of fuzzer bytes into calls on views, their objects and their windows. Step takes
 * one opcode byte and hands the reader to the group method whose opcode range holds it; that
 * method reads its operands from the same stream and then makes the call. Views, windows, objects,
 * paths and fonts live in the harness, which nested Commands objects share. A host operator
 * carries scripts that come back through Step one level deeper, possibly on another thread, so
 * steps that touch thread-bound state ask OnFuzzerThread first. Changing how many bytes a step
 * reads changes the meaning of the bytes after it.
 */
#include "FacadeCommands.h"

#include <osgGA/EventQueue>

#include <cfloat>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <climits>
#include <cmath>
#include <limits>

#include "FacadeHarness.h"
#include "LatticeFuzzOps.h"
#include "VLPeriodicLattice.h"
#include "scene/KWOSGObject.h"
#include "view/KWGrafelInternal.h"
#include "view/SceneLock.h"

namespace FacadeFuzz
{

namespace
{

/// Scripted steps of one handler call.
const int MAX_HANDLER_STEPS = 4;
/// Steps of one locked block.
const unsigned MAX_BLOCK_STEPS = 8;

/// Keys the view's handlers and OpenSceneGraph's know, as X keysyms.
const unsigned long KEYSYMS[] = {
    0x20 /* space */, 0x61 /* a */, 0x7a /* z */, 0x73 /* s */, 0x31 /* 1 */, 0x32 /* 2 */,
    0xff1b /* Escape */, 0xff0d /* Return */, 0xff09 /* Tab */, 0xff08 /* BackSpace */, 0xffff /* Delete */,
    0xff51 /* Left */, 0xff52 /* Up */, 0xff53 /* Right */, 0xff54 /* Down */, 0xff50 /* Home */,
    0xff57 /* End */, 0xff55 /* Prior */, 0xffbe /* F1 */, 0xffe1 /* Shift_L */, 0xffe3 /* Control_L */,
    0xffe9 /* Alt_L */, 0xffab /* KP_Add */};

/// OpenSceneGraph key codes for events put straight on the queue, some no keyboard has.
const int QUEUED_KEYS[] = {' ', 'a', '1', 0xFF1B, 0xFF0D, 0xFFE1, 0, -1, 0x7FFFFFFF, 0x10FFFF};

// Shared by the steps that look an object up by key and by ChangeObject, which assigns keys, so a
// lookup has a fair chance of a hit. Zero, the negative values and the two extremes test keys at
// the edges of an int.
const int KEYS[] = {1, 2, 3, 4, 5, 6, 7, 0, -1, INT_MAX, INT_MIN, 10000};

// Sides range from negative and zero to both ends of an int. Pairs whose area passes the limit
// below are dropped by the picture step after its operands are read.
const int PICTURE_SIDES[] = {-1, 0, 1, 2, 3, 16, 64, 100, 257, 32767, 32768, INT_MAX, INT_MIN};
/// A picture larger than this is a matter of the memory the host has, not of the view.
const long long MAX_PICTURE_AREA = 1 << 20;

// The six orders of the three axes, and inputs that a parser has to cope with: null, empty,
// unknown letters, too short, too long and upper case.
const char* const ROTATION_ORDERS[] = {nullptr, "",   "xyz", "zyx",  "yxz", "xzy",
                                       "zxy",   "yzx", "abc", "xy",  "xxyz", "XYZ"};

/// HUD texts; the raw texts of the input are added to these.
const wchar_t* const HUD_TEXTS[] = {nullptr, L"", L"Grafel", L"\u03b1\u03b2\u03b3 \u6f22\u5b57 \u00e9"};

/// For GRAFEL_FUZZ_TRACE: the steps as they run.
const char* const OPCODE_NAMES[] = {
    "target", "create_view", "destroy_view", "init_osg", "enable_anti_aliasing", "start_rendering_thread",
    "max_frame_rate", "frame", "render", "run_event_handle", "frame_hooks", "camera_mode", "manipulator_enable",
    "host_operator", "null_operator", "deactivate_operator", "no_select_event", "has_operator", "unlight_detected",
    "pick_z_value", "draw_polygon", "get_polygon", "show_mouse", "get_mouse", "polylines_on_screen",
    "clear_polylines_on_screen", "polyline_on_window", "polyline_on_mfc_window", "clear_polyline_on_window",
    "polyline_on_scene", "clear_polyline_on_scene", "circle_on_window", "clear_circle_on_window", "clear_markup",
    "delete_temp_offset_plane", "delete_temp_pattern", "show_sel_point", "clear_sel_point", "create_temp_object",
    "delete_temp_object", "delete_temp_object_of", "show_point_set", "clear_point_set", "show_line_set",
    "clear_line_set", "background_path", "background_color", "hud_text", "hud_text_properties",
    "picture_on_background", "default_background", "proj_view", "proj_view_no_zoom", "zoom_view", "set_view_pos",
    "get_view_pos", "ortho", "perspective", "get_camera", "look_at_direction", "look_at_eye", "drag_point",
    "pick_2d_point", "w2np", "w2nfp", "project_to_window", "selection_queries", "picked_points", "pick_object",
    "pick_mode", "key_by_osg_key", "hilight", "unhilight", "select", "deselect_all", "invisible_selection",
    "transparent_selection", "wireframe_selection", "translate_axis_dragger", "translate_dir_dragger",
    "translate_dir_rotate_dragger", "rotate_dir_dragger", "move_step", "trackball_dragger", "rotate_step",
    "translate_2d_dragger", "trackball_2d_dragger", "translate_local_dragger", "trackball_local_dragger",
    "transform_once", "clear_dragger", "is_exist_dragger", "translate_object", "rotate_object", "reset_object_pos",
    "get_object_transform", "dir_to_angle_axis", "rotation_by_axes", "polygon_offsets", "plane_intersection",
    "show_in_front", "intersect_point", "draw_image", "take_picture", "update_object", "delete_all_objects",
    "change_lattice", "change_object", "pointer_motion", "button", "click", "drag", "key", "resize",
    "window_notice", "queued_event", "locked_block"};
// Checks the number of names and not their order. A new opcode needs its name at the same position
// as in the enum, or the trace labels the steps after it wrongly.
static_assert(sizeof(OPCODE_NAMES) / sizeof(OPCODE_NAMES[0]) == OP_COUNT, "a name for every opcode");

// The environment is read once, at the first call. C++ initialises a function's static under a
// guard, so a handler on another thread may be the first to ask.
bool Tracing()
{
    static const bool tracing = std::getenv("GRAFEL_FUZZ_TRACE") != nullptr;
    return tracing;
}

// The remainder keeps the index inside the table whatever the byte is. N is deduced from the
// array, so a table can grow without a change here, up to the 256 entries that one byte can reach.
template <class T, std::size_t N>
const T& Pick(Reader& in, const T (&table)[N])
{
    return table[in.Byte() % N];
}

} // namespace

// Keeps a reference to the harness, which therefore has to outlive this object. A depth above zero
// marks steps that run from an operator's handler.
Commands::Commands(Harness& harness, unsigned slot, unsigned depth) : _h(harness), _slot(slot), _depth(depth) {}

// The pointer is borrowed from the slot and is null while the slot holds no view, so callers test
// it. A pointer fetched before a step that ends or replaces the view must not be used after it.
CKWGrafel* Commands::View() const
{
    return _h._slots[_slot].view.get();
}

// Handlers may run on a view's rendering thread. Steps that would change host objects or the list
// of operators, or use the display connection, ask here first and do nothing on a foreign thread.
bool Commands::OnFuzzerThread() const
{
    return std::this_thread::get_id() == _h._fuzzerThread;
}

// ---- Operands -------------------------------------------------------------------------------------

float Commands::Float(Reader& in)
{
    // A host hands floats over: a double beyond their range arrives as an infinity.
    const double value = in.Value();
    // NaN compares false with both limits, so it needs a test of its own.
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    // Converting a double that lies beyond the range of float is undefined in C++, so the infinity
    // is made by hand: 1e39 arrives as infinity, while FLT_MAX itself passes through the cast
    // below.
    if (value > FLT_MAX)
        return std::numeric_limits<float>::infinity();
    if (value < -FLT_MAX)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

Point3D Commands::Point(Reader& in)
{
    // Declarators are evaluated from left to right but function arguments in no fixed order.
    // Reading x and y here and leaving a single read for the call fixes the order x, y, z for the
    // same bytes under every compiler.
    const double x = in.Value(), y = in.Value();
    return Point3D(x, y, in.Value());
}

std::vector<Point3D> Commands::Points(Reader& in)
{
    // A byte below 24 is the number of points, zero included. A larger one picks a long run by its
    // remainder by 3: 24 gives 100 points, 25 gives 1000 and 26 gives 20000, for a cost of two
    // points of input.
    const std::uint8_t count = in.Byte();
    std::vector<Point3D> points;
    if (count < 24)
    {
        for (unsigned i = 0; i < count; ++i)
            points.push_back(Point(in));
        return points;
    }
    // Long runs from two points: a wavy line between them.
    static const unsigned long_counts[] = {100, 1000, 20000};
    const unsigned n = long_counts[count % 3];
    const Point3D a = Point(in), b = Point(in);
    for (unsigned i = 0; i < n; ++i)
    {
        // t runs from 0 at the first point to 1 at the last, hence the division by n - 1. The test
        // on n keeps that from being a division by zero if a count of 1 is ever put in the table.
        const double t = n > 1 ? double(i) / (n - 1) : 0.0;
        // The wave is added to y alone and is zero at i = 0, so the run starts exactly at a and
        // ends within 3 units of b.
        points.push_back(a * (1.0 - t) + b * t + Point3D(0.0, 3.0 * std::sin(i * 0.7), 0.0));
    }
    return points;
}

CKWObject* Commands::Object(Reader& in)
{
    // Count includes its upper bound, so one value past the last index is possible, and that value
    // stands for a null object. Callers pass the null on to the view on purpose.
    const unsigned index = in.Count(OBJECT_COUNT);
    return index < OBJECT_COUNT ? _h._objects[index].get() : nullptr;
}

std::vector<CKWObject*> Commands::Objects(Reader& in)
{
    // Up to four entries, drawn independently, so the list can be empty and can hold nulls and the
    // same object twice.
    std::vector<CKWObject*> objects(in.Count(4));
    for (CKWObject*& object : objects)
        object = Object(in);
    return objects;
}

int Commands::Key(Reader& in)
{
    return Pick(in, KEYS);
}

const std::string& Commands::Path(Reader& in)
{
    // The remainder needs a list that is not empty. The result refers to the harness's own string,
    // so a caller that wants to keep it makes a copy.
    return _h._paths[in.Byte() % _h._paths.size()];
}

// Chooses a window position in one of two ways. A first byte below 128 takes two free coordinates
// related to the window's size; a larger one aims at a spot on a lattice, so that clicks and picks
// often land on something drawn.
void Commands::WindowPoint(Reader& in, int& x, int& y)
{
    const ViewSlot& s = _h._slots[_slot];
    // Without a window a size of 1 by 1 stands in, so the operands are read in the same way and
    // the steps after this one keep their meaning.
    const int width = s.window ? s.window->Width() : 1, height = s.window ? s.window->Height() : 1;
    const std::uint8_t mode = in.Byte();
    if (mode < 128)
    {
        x = WindowCoordinate(in, width);
        y = WindowCoordinate(in, height);
        return;
    }
    // Where a node of a host lattice is drawn: u and v across the lattice, in 1/255ths.
    auto* lattice = dynamic_cast<VLPeriodicLattice*>(_h._objects[mode % OBJECT_COUNT].get());
    // Both fractions are read before the early return below, so the number of bytes used does not
    // depend on the object's type or on whether there is a view.
    const double u = in.Byte() / 255.0, v = in.Byte() / 255.0;
    // The centre of the window is the answer when the object is no lattice or the slot has no
    // view.
    x = width / 2;
    y = height / 2;
    if (!lattice || !View())
        return;
    const TsPeriodicLattice& data = lattice->Data();
    const Point2D low = data.GetMinPoint(), high = data.GetMaxPoint();
    Point3D world(low.x() + u * (high.x() - low.x()), low.y() + v * (high.y() - low.y()), 0.0);
    if (data.GetRawCount() > 0 && data.GetColCount() > 0)
    {
        // Adding 0.5 before the cut to unsigned rounds to the nearest node: with 11 columns and u
        // = 128/255, 5.02 + 0.5 is cut to column 5. v = 1 gives the last index, count - 1, so the
        // index stays in range. The tests above keep that subtraction from a count of zero.
        const double z = data.GetNodeValue(static_cast<unsigned>(v * (data.GetRawCount() - 1) + 0.5),
                                           static_cast<unsigned>(u * (data.GetColCount() - 1) + 0.5));
        // A node without a finite value leaves z at 0, so that no NaN or infinity enters the
        // projection.
        if (std::isfinite(z))
            world.z() = z;
    }
    View()->ProjectObjectToWindow(world, x, y);
}

// ---- Steps ----------------------------------------------------------------------------------------

void Commands::Step(Reader& in)
{
    // The remainder makes every byte a valid opcode, so no input is rejected here.
    const unsigned op = in.Byte() % OP_COUNT;
    if (Tracing())
    {
        // With the time the step before took, to tell where an input spends it.
        static auto last = std::chrono::steady_clock::now();
        const auto now = std::chrono::steady_clock::now();
        // Printed before the step runs, so after a crash the last line names the step that was
        // running. The time shown belongs to the step before it. The indentation grows with the
        // depth, which sets handler steps apart.
        std::fprintf(stderr, "facade_fuzz: (%.1f ms) %*s%s on slot %u\n",
                     std::chrono::duration<double, std::milli>(now - last).count(), 2 * _depth, "", OPCODE_NAMES[op],
                     _slot);
        last = now;
    }
    // The chain relies on the order of the enum: a branch gets the opcodes above the previous
    // bound and up to its own. A new opcode has to go inside the range of the method that handles
    // it, since a switch there ignores an opcode it does not know.
    if (op <= OP_FRAME_HOOKS)
        ViewsAndFrames(op, in);
    else if (op <= OP_MANIPULATOR_ENABLE)
    {
        CKWGrafel* view = View();
        if (op == OP_CAMERA_MODE)
        {
            // Count(4) gives 0 to 4, one value for each of the five modes, with 4 falling to the
            // default. It is read before the test for a view, so a missing view does not shift the
            // steps that follow.
            const unsigned mode = in.Count(4);
            if (view)
                switch (mode)
                {
                case 0: view->OnCameraPan(); break;
                case 1: view->OnCameraOrbit(); break;
                case 2: view->OnCameraTrackball(); break;
                case 3: view->OnCameraContinuousOrbit(); break;
                default: view->OnCameraVerticalAxisOrbit(); break;
                }
        }
        else
        {
            const bool on = in.Byte() & 1;
            if (view)
                view->SetViewManipulatorEnable(on);
        }
    }
    else if (op <= OP_GET_MOUSE)
        Operators(op, in);
    else if (op <= OP_CLEAR_MARKUP)
        Markup(op, in);
    else if (op <= OP_CLEAR_LINE_SET)
        TemporaryItems(op, in);
    else if (op <= OP_DEFAULT_BACKGROUND)
        BackgroundAndHud(op, in);
    else if (op <= OP_LOOK_AT_EYE)
        Camera(op, in);
    else if (op <= OP_PROJECT_TO_WINDOW)
        Conversions(op, in);
    else if (op <= OP_WIREFRAME_SELECTION)
        Selection(op, in);
    else if (op <= OP_ROTATION_BY_AXES)
        Draggers(op, in);
    else if (op <= OP_TAKE_PICTURE)
        Snapshots(op, in);
    else if (op <= OP_CHANGE_OBJECT)
        HostObjects(op, in);
    else if (op <= OP_QUEUED_EVENT)
        WindowEvents(op, in);
    else
        LockedBlock(in);
}

void Commands::LockedBlock(Reader& in)
{
    // One to eight steps. The count is read before the test for an enclosing block, so a nested
    // block uses up its byte and then does nothing, and its would-be steps run as steps of the
    // outer block.
    const unsigned steps = 1 + in.Count(MAX_BLOCK_STEPS - 1);
    // A block inside a block adds nothing but steps.
    if (_inBlock)
        return;
    // As a host holds the lock around changes that the views' handlers read: no frame of any
    // view runs meanwhile, on any thread. Commands and frames inside re-enter it.
    CKWSceneLock lock;
    // Step can come back to this method through its last branch. The flag stops that from nesting,
    // which bounds the recursion and the time the lock is held.
    _inBlock = true;
    for (unsigned i = 0; i < steps && !in.AtEnd(); ++i)
        Step(in);
    _inBlock = false;
}

// Runs the steps that make, end, draw and configure views. Two gates come before the switch: the
// first drops steps that a handler may not do, and the second charges the expensive ones to an
// allowance kept by the harness.
void Commands::ViewsAndFrames(unsigned op, Reader& in)
{
    // The viewer that calls a handler is inside its frame: a handler neither draws nor makes
    // views. On the fuzzer's thread, which owns the slots, it may turn to another view and end it,
    // or end its own (the host's error, which the view must survive).
    const bool endsViews = (op == OP_TARGET || op == OP_DESTROY_VIEW) && OnFuzzerThread();
    // The frame rate and the frame hooks pass even inside a handler. Changing the slot or
    // destroying a view passes too, but on the fuzzer's thread alone.
    if (InHandler() && op != OP_MAX_FRAME_RATE && op != OP_FRAME_HOOKS && !endsViews)
        return;
    ViewSlot& s = _h._slots[_slot];
    CKWGrafel* view = View();
    // Destroying a view with a viewer, making one's context and switching it cost a tenth of a
    // second or more each.
    const bool costly = op == OP_DESTROY_VIEW || op == OP_ENABLE_ANTI_ALIASING || op == OP_START_RENDERING_THREAD ||
                        (op == OP_CREATE_VIEW && _h.Initialised(_slot)) ||
                        (op == OP_INIT_OSG && view && !_h.Initialised(_slot) && _slot != SLOT_UNINITIALISED);
    // The allowance is asked for expensive steps alone, because the && leaves TakeCostlyStep
    // uncalled for the others.
    if (costly && !_h.TakeCostlyStep())
    {
        // Skipped as a guarded step is: its operand read, so that the steps after it stay.
        if (op == OP_ENABLE_ANTI_ALIASING)
            in.Byte();
        return;
    }
    switch (op)
    {
    // The new slot holds for the following steps of this Commands object. Nested ones have a slot
    // of their own, so a handler's change of target does not reach the steps outside it.
    case OP_TARGET: _slot = in.Count(SLOT_COUNT - 1); break;
    case OP_CREATE_VIEW: _h.CreateView(_slot); break;
    case OP_DESTROY_VIEW: _h.DestroyView(_slot); break;
    case OP_INIT_OSG: _h.InitView(_slot); break;
    case OP_ENABLE_ANTI_ALIASING:
    {
        const bool on = in.Byte() & 1;
        if (!view)
            break;
        view->EnableAntiAliasing(on);
        // Together with the frame number stored below, this records in the slot that the view has
        // a new context and from which frame on it counts.
        s.switchedAntiAliasing = true;
        // The new context has drawn nothing yet.
        if (CKWGrafelInternal* internal = _h.Internal(_slot))
            if (internal->GetViewer() && internal->GetViewer()->getFrameStamp())
                s.contextFrame = internal->GetViewer()->getFrameStamp()->getFrameNumber();
        break;
    }
    case OP_START_RENDERING_THREAD:
        if (view)
        {
            view->StartRenderingThread();
            s.threaded = true;
        }
        break;
    case OP_MAX_FRAME_RATE:
    {
        // The rate is read before it is judged. 0.5 would mean two seconds of sleep per frame and
        // is dropped, while zero, negative values and NaN fail the test for a slow rate and reach
        // the view.
        const double rate = in.Value();
        // The thread sleeps out 1 / rate after each frame, and destroying the view waits for
        // that sleep to end, as the thread is meant to: a cap below one frame a second would
        // make the input last as long as the host asked the thread to sleep.
        if (view && !(rate > 0.0 && rate < 1.0))
        {
            view->SetRunMaxFrameRate(rate);
            view->GetRunMaxFrameRate();
        }
        break;
    }
    case OP_FRAME: _h.Frame(_slot); break;
    // Passed on without a test for null, since Render takes the view as an argument and has to
    // cope with an empty slot.
    case OP_RENDER: CKWGrafel::Render(view); break;
    case OP_RUN_EVENT_HANDLE:
        if (view)
            view->runEventHandle();
        break;
    case OP_FRAME_HOOKS:
        if (view)
        {
            view->PreFrameUpdate();
            view->PostFrameUpdate();
            view->TerminateOSG();
            view->GetOSGInternal();
        }
        // The call with null is kept out of handlers for the same reason as the other drawing
        // steps: the viewer is inside its frame there.
        if (!InHandler())
            CKWGrafel::Render(nullptr);
        break;
    }
}

// Builds an operator whose handlers replay scripts from the input and activates it on the current
// view. The whole description is read before the view and the thread are checked, so a refusal
// does not change what the later bytes mean.
void Commands::ActivateHostOperator(Reader& in)
{
    const std::uint8_t flags = in.Byte();
    // The callback outlives this Commands object, so it captures the harness and a copy of the
    // depth, and not this. The harness has to live as long as its operators do.
    Harness& harness = _h;
    const unsigned depth = _depth;
    osg::ref_ptr<HostOperator> op =
        new HostOperator(_slot, [&harness, depth](unsigned slot, const std::vector<std::uint8_t>& script) {
            // Scripts run for operators made at depth zero alone. An operator that a handler
            // activates has handlers that do nothing, so scripts cannot start scripts without end.
            if (depth > 0)
                return;
            // The slot comes from the operator, so the script acts on the view the operator was
            // made for even if the outer steps have moved to another.
            Commands nested(harness, slot, depth + 1);
            Reader steps(script.data(), script.size());
            for (int i = 0; i < MAX_HANDLER_STEPS && !steps.AtEnd(); ++i)
                nested.Step(steps);
        });
    const unsigned handlers = in.Count(HANDLER_COUNT);
    for (unsigned i = 0; i < handlers; ++i)
    {
        // The handler's number is a raw byte and may lie past the last handler; it is left to
        // SetHandler to deal with it. If a number comes twice, the calls are made in the order of
        // the input.
        const unsigned handler = in.Byte();
        const int result = in.Byte() & 1;
        // The script's bytes are copied out of the stream, as the handler runs later, when the
        // reader has moved on or is gone.
        std::vector<std::uint8_t> script(in.Count(MAX_HANDLER_SCRIPT));
        for (std::uint8_t& b : script)
            b = in.Byte();
        op->SetHandler(handler, std::move(script), result);
    }
    CKWGrafel* view = View();
    if (!view || !OnFuzzerThread())
        return;
    // Bit 1: the host activates again the operator it activated last (on this view or another),
    // whose handlers go on calling the view they were made for.
    if ((flags & 2) && !_h._operators.empty())
    {
        view->ActivateEventOperator(_h._operators.back().get());
        return;
    }
    // Bit 0: the host hands the operator over and keeps no reference of its own, which it may
    // only do to a view that takes it.
    if (!(flags & 1) || !_h.Initialised(_slot))
        _h._operators.push_back(op);
    // The reference is stored in the list before this call where the host is to keep one.
    // Otherwise the local ref_ptr holds the operator until the call returns, and after that the
    // view's own reference has to.
    view->ActivateEventOperator(op.get());
}

void Commands::Operators(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_HOST_OPERATOR: ActivateHostOperator(in); break;
    case OP_NULL_OPERATOR:
        if (view)
            view->ActivateEventOperator(nullptr);
        break;
    case OP_DEACTIVATE_OPERATOR:
        if (view)
            view->DeactiveEventOperator();
        break;
    case OP_NO_SELECT_EVENT:
        if (view)
            view->OnNoSelectEvent();
        break;
    case OP_HAS_OPERATOR:
        if (view)
            view->HasOperatorHandler();
        break;
    case OP_UNLIGHT_DETECTED:
        if (view)
            view->UnlightDynamicDetectedObject();
        break;
    case OP_PICK_Z_VALUE:
    {
        CKWObject* object = Object(in);
        const bool on = in.Byte() & 1;
        if (view)
            view->EnablePickZValue(object, on);
        break;
    }
    case OP_DRAW_POLYGON:
    {
        const bool on = in.Byte() & 1;
        if (view)
            view->EnableOpDrawPolygon(on);
        break;
    }
    case OP_GET_POLYGON:
        if (view)
        {
            // The vector arrives with up to three points already in it, so the call is tried with
            // lists that are not empty as well as with an empty one.
            std::vector<Point2D> polygon(in.Count(3), Point2D(1.0, 2.0));
            view->GetOpDrawPolygon(polygon);
        }
        break;
    case OP_SHOW_MOUSE:
    {
        // Any int is allowed here, so positions far outside the window and negative ones reach the
        // view.
        const int x = IntValue(in), y = IntValue(in);
        if (view)
            view->ShowMouse(x, y);
        break;
    }
    case OP_GET_MOUSE:
        if (view)
        {
            int x = -7, y = -7;
            view->GetMousePos(x, y);
        }
        break;
    }
}

void Commands::Markup(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_POLYLINES_ON_SCREEN:
    {
        // Up to four lines, none included, and each has a length of its own from Points. The
        // offset follows them in the stream, so it has to be read after the loop.
        std::vector<std::vector<Point3D>> polylines(in.Count(4));
        for (std::vector<Point3D>& polyline : polylines)
            polyline = Points(in);
        const Point3D offset = Point(in);
        if (view)
            view->UpdatePolyLineOnScreen(polylines, offset);
        break;
    }
    case OP_CLEAR_POLYLINES_ON_SCREEN:
        if (view)
            view->ClearPolyLineOnScreen();
        break;
    case OP_POLYLINE_ON_WINDOW:
    {
        std::vector<Point3D> points = Points(in);
        if (view)
            view->DrawPolylineOnWindow(points);
        break;
    }
    case OP_POLYLINE_ON_MFC_WINDOW:
    {
        std::vector<Point3D> points = Points(in);
        const int mode = IntValue(in);
        if (view)
            view->DrawPolylineOnMFCWindow(points, mode);
        break;
    }
    case OP_CLEAR_POLYLINE_ON_WINDOW:
        if (view)
            view->ClearPolylineOnWindow();
        break;
    case OP_POLYLINE_ON_SCENE:
    {
        std::vector<Point3D> points = Points(in);
        if (view)
            view->DrawPolylineOnSceneGraph(points);
        break;
    }
    case OP_CLEAR_POLYLINE_ON_SCENE:
        if (view)
            view->ClearPolylineOnSceneGraph();
        break;
    case OP_CIRCLE_ON_WINDOW:
    {
        // The circle's centre comes from WindowPoint and can therefore sit on a lattice node,
        // while the radius is a free float that may be negative, infinite or NaN.
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        const float radius = Float(in);
        if (view)
            view->DrawCircleOnWindow(x, y, radius);
        break;
    }
    case OP_CLEAR_CIRCLE_ON_WINDOW:
        if (view)
            view->ClearCircleOnWindow();
        break;
    case OP_CLEAR_MARKUP:
        if (view)
            view->ClearMarkUp();
        break;
    }
}

void Commands::TemporaryItems(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_DELETE_TEMP_OFFSET_PLANE:
        if (view)
            view->DeleteTempOffsetPlane();
        break;
    case OP_DELETE_TEMP_PATTERN:
        if (view)
            view->DeleteTempPattern2D();
        break;
    case OP_SHOW_SEL_POINT:
    {
        Point3D point = Point(in);
        if (view)
            view->ShowSelPt(point);
        break;
    }
    case OP_CLEAR_SEL_POINT:
        if (view)
            view->ClearSelPt();
        break;
    case OP_CREATE_TEMP_OBJECT:
    {
        // The object may be null, which the view is expected to take. The read comes before the
        // test for a view so that the stream stays in step.
        CKWObject* object = Object(in);
        if (view)
            view->CreateTempObject(object);
        break;
    }
    case OP_DELETE_TEMP_OBJECT:
        if (view)
            view->DeleteTempObject();
        break;
    case OP_DELETE_TEMP_OBJECT_OF:
    {
        CKWObject* object = Object(in);
        if (view)
            view->DeleteTempObject(object);
        break;
    }
    case OP_SHOW_POINT_SET:
    {
        const std::vector<Point3D> points = Points(in);
        if (view)
            view->ShowPointSet(points);
        break;
    }
    case OP_CLEAR_POINT_SET:
        if (view)
            view->ClearPointSet();
        break;
    case OP_SHOW_LINE_SET:
    {
        const std::vector<Point3D> points = Points(in);
        if (view)
            view->ShowLineSet(points);
        break;
    }
    case OP_CLEAR_LINE_SET:
        if (view)
            view->ClearLineSet();
        break;
    }
}

void Commands::BackgroundAndHud(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_BACKGROUND_PATH:
    {
        const std::string path = Path(in);
        if (view)
            view->SetBackGroudBmpPath(path);
        break;
    }
    case OP_BACKGROUND_COLOR:
    {
        // The channels are not limited to 0 to 255, so the view meets negative and very large
        // colour values too.
        const int red = IntValue(in), green = IntValue(in), blue = IntValue(in);
        const float alpha = Float(in);
        if (view)
            view->SetBackGroudColor(red, green, blue, alpha);
        break;
    }
    case OP_HUD_TEXT:
    {
        // Below 200 the byte picks a fixed text, null among them. From 200 to 254 it asks for a
        // raw text of up to 12 characters, and 255 asks for one of 300 to 555.
        const std::uint8_t kind = in.Byte();
        // Declared outside the branch because text may point into it; it has to live until
        // setHUDText has returned.
        std::vector<wchar_t> raw;
        const wchar_t* text = nullptr;
        if (kind < 200)
            text = HUD_TEXTS[kind % (sizeof(HUD_TEXTS) / sizeof(HUD_TEXTS[0]))];
        else
        {
            // Any wide characters, surrogates and values past Unicode among them, often longer
            // than a slot holds.
            const unsigned length = kind == 255 ? 300 + in.Byte() : in.Count(12);
            // These values need a signed wchar_t of 32 bits, as on Linux. With a 16-bit type the
            // braces would refuse them as narrowing.
            static const wchar_t odd[] = {0xD800, 0xDFFF, 0x110000, 0x7FFFFFFF, -1, 0xFFFE, 0x200B, 0x0301, L'\n'};
            for (unsigned i = 0; i < length; ++i)
            {
                const std::uint8_t b = in.Byte();
                // Bytes below 200 map to the characters 0x20 to 0xE7, so ordinary text dominates.
                // The remaining 56 values spread over the odd ones.
                raw.push_back(b < 200 ? static_cast<wchar_t>(0x20 + b) : odd[b % (sizeof(odd) / sizeof(odd[0]))]);
            }
            // The view gets a bare pointer with no length, so the terminator marks the end. The
            // pointer is taken after this last push_back, since growing the vector can move its
            // storage.
            raw.push_back(L'\0');
            text = raw.data();
        }
        const int corner = IntValue(in), alignment = IntValue(in);
        // The cast to the two enums is unchecked on purpose, so corners and alignments outside the
        // enumerators reach the view. The const_cast is there because the parameter is a pointer
        // to non-const.
        if (view)
            view->setHUDText(const_cast<wchar_t*>(text), static_cast<HUDTextWinPos>(corner),
                             static_cast<TextAlignmentType>(alignment));
        break;
    }
    case OP_HUD_TEXT_PROPERTIES:
    {
        const float size = Float(in);
        // The multiplier gives the bytes of the result different weights, so one input byte yields
        // a colour with unequal channels: 2 gives 0x02060A0E.
        const unsigned long colour = static_cast<unsigned long>(in.Byte()) * 0x01030507ul;
        std::string font = _h._fonts[in.Byte() % _h._fonts.size()];
        if (view)
            view->setHUDTextProperties(size, colour, font);
        break;
    }
    case OP_PICTURE_ON_BACKGROUND:
    {
        const std::string path = Path(in);
        if (view)
            view->setPictureOnBackGround(path);
        break;
    }
    case OP_DEFAULT_BACKGROUND:
        if (view)
            view->setDefaultBackGround();
        break;
    }
}

void Commands::Camera(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_PROJ_VIEW:
    case OP_PROJ_VIEW_NO_ZOOM:
    {
        const std::uint8_t b = in.Byte();
        // Below 200 the type runs from -1 to 6: 8 gives -1 and 15 gives 6. Of the other bytes, odd
        // ones give INT_MAX and even ones INT_MIN.
        const int type = b < 200 ? b % 8 - 1 : (b & 1 ? INT_MAX : INT_MIN);
        if (view && op == OP_PROJ_VIEW)
            view->SetProjView(static_cast<KWViewType>(type));
        else if (view)
            view->SetProjViewNoZoom(static_cast<KWViewType>(type));
        break;
    }
    case OP_ZOOM_VIEW:
        if (view)
            view->ZoomView();
        break;
    case OP_SET_VIEW_POS:
    {
        const double x = in.Value(), y = in.Value(), scale = in.Value();
        if (view)
            view->SetViewPos(x, y, scale);
        break;
    }
    case OP_GET_VIEW_POS:
        if (view)
        {
            Point2D corner;
            double scale = 0.0;
            view->GetViewPos(corner, scale);
        }
        break;
    case OP_ORTHO:
        if (view)
            view->StartOrthoProjection();
        break;
    case OP_PERSPECTIVE:
        if (view)
            view->StartPerspectProjection();
        break;
    case OP_GET_CAMERA:
        if (view)
        {
            Point3D eye, center, up, direction;
            // Both overloads are called in turn and write the same up vector; the results are
            // thrown away, as the step is there to run the queries.
            view->GetCameraLookAt(eye, center, up);
            view->GetCameraLookAt(direction, up);
            view->GetCameraNormal();
            view->GetCameraUp();
        }
        break;
    case OP_LOOK_AT_DIRECTION:
    {
        const Point3D direction = Point(in), up = Point(in);
        if (view)
            view->SetCameraLookAt(direction, up);
        break;
    }
    case OP_LOOK_AT_EYE:
    {
        // Three points in a row with no check that they are distinct, so the eye can equal the
        // centre and up can be zero or parallel to the line of sight.
        const Point3D eye = Point(in), center = Point(in), up = Point(in);
        if (view)
            view->SetCameraLookAt(eye, center, up);
        break;
    }
    }
}

void Commands::Conversions(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_DRAG_POINT:
    {
        const Point3D point = Point(in);
        int x = 0, y = 0;
        // The window position is read even when the slot has no view; WindowPoint then settles for
        // a fixed or free position without projecting.
        WindowPoint(in, x, y);
        if (view)
        {
            Point3D result;
            view->DragPoint(point, x, y, result);
        }
        break;
    }
    case OP_PICK_2D_POINT:
    {
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        if (view)
        {
            Point3D point;
            view->Pick2DPoint(x, y, point);
        }
        break;
    }
    case OP_W2NP:
    {
        // Both values are plain variables and not constants because the call takes them as
        // arguments that it may change.
        Point3D point = Point(in);
        double length = in.Value();
        if (view)
            view->TranslatePointW2NP(point, length);
        break;
    }
    case OP_W2NFP:
    {
        Point3D window = Point(in);
        if (view)
        {
            Point3D nearPoint, farPoint;
            view->TranslatePointW2NFP(window, nearPoint, farPoint);
        }
        break;
    }
    case OP_PROJECT_TO_WINDOW:
    {
        const Point3D point = Point(in);
        if (view)
        {
            int x = 0, y = 0;
            view->ProjectObjectToWindow(point, x, y);
        }
        break;
    }
    }
}

void Commands::Selection(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_SELECTION_QUERIES:
    {
        const int index = IntValue(in);
        if (view)
        {
            // Copied at once: the list is refilled by the next call of any view.
            const std::vector<int> keys = view->GetSelVlKeyList();
            view->NbSelected();
            // The index is any int and is not compared with the number selected, so the view has
            // to handle one outside the list.
            view->SelectedObjVlKey(index);
            view->PickedObject();
        }
        break;
    }
    case OP_PICKED_POINTS:
        if (view)
        {
            Point3D point, normal, direction;
            pickPoint2D point2D;
            pickPoint3D point3D;
            view->PickedPoint(point);
            view->PickedPoint(point, normal);
            view->PickedDir(direction);
            view->PickedPoint2D(point2D);
            view->PickedPoint3D(point3D);
        }
        break;
    case OP_PICK_OBJECT:
    {
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        // Two independent switches from bits 0 and 1. flags & 2 becomes true when the bit is set,
        // so the value 2 itself does not matter.
        const std::uint8_t flags = in.Byte();
        if (view)
            view->PickObject(x, y, flags & 1, flags & 2);
        break;
    }
    case OP_PICK_MODE:
    {
        const int mode = IntValue(in);
        if (view)
            view->SetPickMode(mode);
        break;
    }
    case OP_KEY_BY_OSG_KEY:
    {
        // Mostly the key of a shown object's scene object, which the process-wide count hands out.
        const std::uint8_t b = in.Byte();
        // Read even when the lookup below replaces it, so both ways use the same number of bytes.
        // It also remains the key when the object is not shown in this view.
        int osgKey = IntValue(in);
        if (b < OBJECT_COUNT && _h.Internal(_slot))
        {
            // The scene object belongs to the view and may change during a frame, so it is found
            // and read under the lock. The key is copied out and the lock released before the view
            // is asked.
            Grafel::HostLock lock;
            if (CKWOSGObject* object = _h.Internal(_slot)->FindOSGObject(_h._objects[b].get()))
                osgKey = object->GetOsgKey();
        }
        if (view)
            view->GetVlKeyByOsgKey(osgKey);
        break;
    }
    case OP_HILIGHT:
    case OP_UNHILIGHT:
    case OP_SELECT:
    {
        const int key = Key(in);
        if (!view)
            break;
        if (op == OP_HILIGHT)
            view->HilightObject(key);
        else if (op == OP_UNHILIGHT)
            view->UnHilightObject(key);
        else
            view->SelectObject(key);
        break;
    }
    case OP_DESELECT_ALL:
        if (view)
            view->DeSelectSelList();
        break;
    case OP_INVISIBLE_SELECTION:
    case OP_TRANSPARENT_SELECTION:
    case OP_WIREFRAME_SELECTION:
    {
        const bool on = in.Byte() & 1;
        if (!view)
            break;
        if (op == OP_INVISIBLE_SELECTION)
            view->InvisibleSelList(on);
        else if (op == OP_TRANSPARENT_SELECTION)
            view->TransparentSelList(on);
        else
            view->WireframeSelList(on);
        break;
    }
    }
}

void Commands::Draggers(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_TRANSLATE_AXIS_DRAGGER:
    case OP_TRACKBALL_DRAGGER:
    case OP_TRANSLATE_2D_DRAGGER:
    case OP_TRACKBALL_2D_DRAGGER:
    case OP_RESET_OBJECT_POS:
    {
        CKWObject* object = Object(in);
        if (!view)
            break;
        // The inner switch treats whatever the first four labels leave as the reset step. A new
        // opcode added to the outer labels needs a case here as well, or it would reset the
        // object.
        switch (op)
        {
        case OP_TRANSLATE_AXIS_DRAGGER: view->TranslateAxisDragger(object); break;
        case OP_TRACKBALL_DRAGGER: view->TrackBallDragger(object); break;
        case OP_TRANSLATE_2D_DRAGGER: view->Translate2DDragger(object); break;
        case OP_TRACKBALL_2D_DRAGGER: view->TrackBall2DDragger(object); break;
        default: view->ResetObjectViewPos(object); break;
        }
        break;
    }
    case OP_TRANSLATE_DIR_DRAGGER:
    case OP_TRANSLATE_DIR_ROTATE_DRAGGER:
    {
        std::vector<CKWObject*> objects = Objects(in);
        const Point3D direction = Point(in);
        if (!view)
            break;
        if (op == OP_TRANSLATE_DIR_DRAGGER)
            view->TranslateDirDragger(objects, direction);
        else
            view->TranslateDirAndRotateDragger(objects, direction);
        break;
    }
    case OP_ROTATE_DIR_DRAGGER:
    {
        CKWObject* object = Object(in);
        const Point3D direction = Point(in);
        if (view)
            view->RotateDirDragger(object, direction);
        break;
    }
    case OP_MOVE_STEP:
    case OP_ROTATE_STEP:
    {
        // Not filtered: zero, negative and huge steps are handed over as they are, for both the
        // move and the rotation step.
        const double step = in.Value();
        if (!view)
            break;
        if (op == OP_MOVE_STEP)
            view->SetTranslationDraggerStep(step);
        else
            view->SetRotationDraggerStep(step);
        break;
    }
    case OP_TRANSLATE_LOCAL_DRAGGER:
    case OP_TRACKBALL_LOCAL_DRAGGER:
    {
        CKWObject* object = Object(in);
        // The three axes are free points and need not be unit vectors, at right angles or even
        // different from each other.
        const Point3D x = Point(in), y = Point(in), z = Point(in);
        if (view && op == OP_TRANSLATE_LOCAL_DRAGGER)
            view->TranslateLocalCordDragger(object, x, y, z);
        else if (view)
            view->TrackBallLocalCordDragger(object, x, y, z);
        break;
    }
    case OP_TRANSFORM_ONCE:
    {
        CKWObject* object = Object(in);
        const Point3D center = Point(in), from = Point(in), to = Point(in);
        if (view)
            view->TransformObjectOnce(object, center, from, to);
        break;
    }
    case OP_CLEAR_DRAGGER:
        if (view)
            view->ClearDraggerObject();
        break;
    case OP_IS_EXIST_DRAGGER:
        if (view)
            view->IsExistDragger();
        break;
    case OP_TRANSLATE_OBJECT:
    {
        CKWObject* object = Object(in);
        // Float keeps infinities and NaN, so these offsets can be values with no sensible
        // position.
        const float dx = Float(in), dy = Float(in), dz = Float(in);
        if (view)
            view->TranslateObject(object, dx, dy, dz);
        break;
    }
    case OP_ROTATE_OBJECT:
    {
        CKWObject* object = Object(in);
        const Point3D center = Point(in), axis = Point(in);
        const float degrees = Float(in);
        if (view)
            view->RotateObject(object, center, axis, degrees);
        break;
    }
    case OP_GET_OBJECT_TRANSFORM:
    {
        CKWObject* object = Object(in);
        if (view)
        {
            // The same x, y and z serve both calls, so the rotation query starts from whatever the
            // translation query left in them.
            float x = 0, y = 0, z = 0, angle = 0;
            view->GetObjectTranslation(object, x, y, z);
            view->GetObjectRotation(object, x, y, z, angle);
        }
        break;
    }
    case OP_DIR_TO_ANGLE_AXIS:
    {
        const Point3D direction = Point(in);
        if (view)
        {
            Point3D axis;
            double degrees = 0.0;
            view->ConvertDirToAngleAxis(direction, axis, degrees);
        }
        break;
    }
    case OP_ROTATION_BY_AXES:
    {
        const Point3D x = Point(in), y = Point(in), z = Point(in);
        // May be null. The other entries are string literals, so the pointer stays valid for as
        // long as the view uses it.
        const char* order = Pick(in, ROTATION_ORDERS);
        if (view)
        {
            Point3D axis;
            double degrees = 0.0;
            view->MakeRotationByAxes(x, y, z, axis, degrees, order);
        }
        break;
    }
    }
}

void Commands::Snapshots(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_POLYGON_OFFSETS:
    {
        CKWObject* object = Object(in);
        const float factor = Float(in), units = Float(in);
        if (view)
            view->SetPolygonOffsets(object, factor, units);
        break;
    }
    case OP_PLANE_INTERSECTION:
    {
        CKWObject* object = Object(in);
        const std::uint8_t nulls = in.Byte();
        const Point3D n = Point(in), p = Point(in);
        // The view takes plain pointers to three doubles, so the points are copied into arrays.
        double normal[3] = {n.x(), n.y(), n.z()};
        double point[3] = {p.x(), p.y(), p.z()};
        if (!view)
            break;
        std::vector<std::vector<Point3D>> polylines(in.Count(2));
        int count = -5;
        // Bit 0 replaces the normal with null and bit 1 the point, so 3 passes neither. The
        // polyline list may already hold up to two empty lines, and count starts at a value that
        // no number of lines has.
        view->GetPlaneMeshIntersection(object, nulls & 1 ? nullptr : normal, nulls & 2 ? nullptr : point, polylines,
                                       count);
        break;
    }
    case OP_SHOW_IN_FRONT:
    {
        CKWObject* object = Object(in);
        if (view)
            view->setModelShowInFront(object);
        break;
    }
    case OP_INTERSECT_POINT:
    {
        CKWObject* object = Object(in);
        const Point3D origin = Point(in);
        Point3D direction = Point(in);
        if (view)
        {
            Point3D hit(-1.0, -2.0, -3.0);
            view->GetIntersectPt(object, origin, direction, hit);
        }
        break;
    }
    case OP_DRAW_IMAGE:
    {
        const std::string path = Path(in);
        if (view)
            view->DrawImage(path);
        break;
    }
    case OP_TAKE_PICTURE:
    {
        const std::vector<CKWObject*> objects = Objects(in);
        const std::string path = Path(in);
        const Point3D center = Point(in), direction = Point(in), up = Point(in);
        const double extent = in.Value();
        const int width = Pick(in, PICTURE_SIDES), height = Pick(in, PICTURE_SIDES);
        // The product is taken in 64 bits, as INT_MAX times INT_MAX overflows an int. 32767 by 16
        // is 524272 and passes; 32767 by 64 is 2097088 and is skipped. All operands have been read
        // by now, so the steps that follow are unaffected.
        if (width > 0 && height > 0 && static_cast<long long>(width) * height > MAX_PICTURE_AREA)
            break;
        // A picture makes a graphics context of its own.
        if (view && width > 0 && height > 0 && !_h.TakeCostlyStep())
            break;
        // Pairs with a zero or negative side come this far without using the costly allowance, so
        // the view's own check of the size is still tried.
        if (view)
            view->TakeObjectPicture(objects, path, center, direction, up, extent, width, height);
        break;
    }
    }
}

void Commands::ChangeObject(Reader& in)
{
    // The bound is one less than in Object, so the index is a real object and the dereference
    // below needs no test.
    const unsigned index = in.Count(OBJECT_COUNT - 1);
    const std::uint8_t bits = in.Byte();
    const float degree = Float(in);
    const std::uint8_t colour = in.Byte();
    const std::uint8_t key = in.Byte();
    // Checked after the five operands are read. On a rendering thread the step then changes
    // nothing but still uses up its bytes.
    if (!OnFuzzerThread())
        return;
    // The host changes its objects between the view's frames, as a host with a rendering thread
    // must: under the lock the frames hold.
    CKWSceneLock lock;
    CKWObject& object = *_h._objects[index];
    object.SetVisibility(bits & 1);
    object.SetWireframe(bits & 2);
    object.SetTransparent(bits & 4);
    object.SetIsTempObject(bits & 8);
    // Bits 4 and 5 give 0 to 3, and 3 is turned into -1, a value outside the enum's ordinary
    // range: bits = 0x30 selects it.
    object.SetDisplayModel(static_cast<DisplayModel>((bits >> 4) % 4 == 3 ? -1 : (bits >> 4) % 4));
    object.SetTransparentDegree(degree);
    object.SetColor(static_cast<unsigned long>(colour) * 0x00010307ul);
    // Sixteen of the 256 bytes change the key, so objects mostly keep theirs. The values 12 to 15
    // wrap round to the first four keys, and two objects may end up with the same one.
    if (key < 16)
        object.SetVlKey(KEYS[key % (sizeof(KEYS) / sizeof(KEYS[0]))]);
    _h._objectChanged[index] = true;
}

void Commands::ChangeLattice(Reader& in)
{
    const unsigned index = in.Count(OBJECT_COUNT - 1);
    const std::uint8_t op = in.Byte() % LatticeFuzz::OP_COUNT;
    auto* lattice = dynamic_cast<VLPeriodicLattice*>(_h._objects[index].get());
    // The operands are read whatever the object is, so that the steps after them stay the same.
    VLPeriodicLattice unused(0);
    const bool applies = lattice && OnFuzzerThread();
    CKWSceneLock lock;
    // On a foreign thread, or when the object is no lattice, the change goes to the throwaway
    // lattice. That reads the same operands and leaves the host's objects alone.
    LatticeFuzz::ApplyLatticeChange(op, in, applies ? *lattice : unused);
    if (applies)
        _h._objectChanged[index] = true;
}

void Commands::HostObjects(unsigned op, Reader& in)
{
    CKWGrafel* view = View();
    switch (op)
    {
    case OP_UPDATE_OBJECT:
    {
        CKWObject* object = Object(in);
        // The selector byte is mapped by the lattice helper and not cast directly, so both users
        // of that helper give a byte the same meaning.
        const auto type = static_cast<EOSGUpdateType>(LatticeFuzz::UpdateTypeFromSelector(in.Byte()));
        if (view)
            view->UpdateObjectView(object, type);
        break;
    }
    case OP_DELETE_ALL_OBJECTS:
        if (view)
            view->DeleteAllOSGObjects();
        break;
    case OP_CHANGE_LATTICE: ChangeLattice(in); break;
    case OP_CHANGE_OBJECT: ChangeObject(in); break;
    }
}

void Commands::WindowEvents(unsigned op, Reader& in)
{
    ViewSlot& s = _h._slots[_slot];
    // A null handle stands for a slot without a window. The operands of the steps below are still
    // read; just the sending is left out.
    void* window = s.window ? s.window->Handle() : nullptr;
    // The fuzzer's display connection is its thread's.
    const bool send = window && OnFuzzerThread();
    Platform::WindowEventSender& sender = _h._sender;
    switch (op)
    {
    case OP_POINTER_MOTION:
    {
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        if (send)
            sender.Motion(window, x, y, s.heldButtons);
        break;
    }
    case OP_BUTTON:
    {
        const int button = 1 + static_cast<int>(in.Count(4));
        const bool press = in.Byte() & 1;
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        if (!send)
            break;
        // An X event carries the buttons as they were just before it, so the state is sent first
        // and updated afterwards. Pressing button 3 with nothing held sends 0 and then sets bit 2.
        sender.Button(window, button, press, x, y, s.heldButtons);
        if (press)
            s.heldButtons |= 1u << (button - 1);
        else
            s.heldButtons &= ~(1u << (button - 1));
        break;
    }
    case OP_CLICK:
    {
        const int button = 1 + static_cast<int>(in.Count(4));
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        if (!send)
            break;
        sender.Button(window, button, true, x, y, s.heldButtons);
        // The release carries the button's own bit, since it was down until this event.
        // heldButtons itself is left alone, as the click ends with the state it began with.
        sender.Button(window, button, false, x, y, s.heldButtons | (1u << (button - 1)));
        break;
    }
    case OP_DRAG:
    {
        const int button = 1 + static_cast<int>(in.Count(2));
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        WindowPoint(in, x0, y0);
        WindowPoint(in, x1, y1);
        const int steps = 1 + static_cast<int>(in.Count(7));
        if (!send)
            break;
        const unsigned held = s.heldButtons | (1u << (button - 1));
        sender.Button(window, button, true, x0, y0, s.heldButtons);
        // The pointer moves in equal parts and ends exactly on the target: from 10 to 20 in 4
        // steps gives 12, 15, 17 and 20. The difference is taken in 64 bits because projected
        // positions can lie far apart.
        for (int i = 1; i <= steps; ++i)
            sender.Motion(window, static_cast<int>(x0 + (static_cast<long long>(x1) - x0) * i / steps),
                          static_cast<int>(y0 + (static_cast<long long>(y1) - y0) * i / steps), held);
        sender.Button(window, button, false, x1, y1, held);
        break;
    }
    case OP_KEY:
    {
        const unsigned long keysym = Pick(in, KEYSYMS);
        // 0 presses without releasing, 1 releases without pressing and 2 does both, so views also
        // see keys that stay down and releases that had no press.
        const unsigned how = in.Count(2);
        if (!send)
            break;
        const int x = s.window->Width() / 2, y = s.window->Height() / 2;
        if (how != 1)
            sender.Key(window, keysym, true, x, y);
        if (how != 0)
            sender.Key(window, keysym, false, x, y);
        break;
    }
    case OP_RESIZE:
    {
        // Up to the width that keeps the main window clear of the second.
        const int width = 1 + static_cast<int>(in.Word() % 640), height = 1 + static_cast<int>(in.Word() % 480);
        if (!send)
            break;
        // This changes the real window, so WindowPoint and the key step work with the new size
        // from here on, as far as the window reports it.
        s.window->Resize(width, height);
        break;
    }
    case OP_WINDOW_NOTICE:
    {
        const unsigned kind = in.Count(5);
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        if (!send)
            break;
        switch (kind)
        {
        case 0: sender.Crossing(window, true, x, y); break;
        case 1: sender.Crossing(window, false, x, y); break;
        case 2: sender.Focus(window, true); break;
        case 3: sender.Focus(window, false); break;
        // Exposes the entire window, taking its current size and not the one it was made with.
        case 4: sender.Exposure(window, 0, 0, s.window->Width(), s.window->Height()); break;
        default: sender.MovedNotice(window, x, y); break;
        }
        break;
    }
    case OP_QUEUED_EVENT:
    {
        const unsigned kind = in.Count(6);
        int x = 0, y = 0;
        WindowPoint(in, x, y);
        // Gives 1, 2 or 4, the masks that OpenSceneGraph uses for the left, middle and right
        // buttons.
        const unsigned button = 1u << in.Count(2);
        const int key = Pick(in, QUEUED_KEYS);
        CKWGrafelInternal* internal = _h.Internal(_slot);
        // These events go into the viewer's queue and not through the window system, so a window
        // is not required, but a viewer is.
        if (!internal || !internal->GetViewer() || !OnFuzzerThread())
            break;
        // The queue is filled under the lock that the frames hold, so a rendering thread does not
        // take half of a sequence in one frame and the rest in the next.
        Grafel::HostLock lock;
        osgGA::EventQueue* queue = internal->GetViewer()->getEventQueue();
        // The queue counts y up from the bottom of the window, as OpenSceneGraph does.
        const float fx = static_cast<float>(x);
        // In a window 480 high, y = 0 at the top becomes 479 and y = 479 becomes 0. Without a
        // window there is no height to flip by, and y is used as it is.
        const float fy = static_cast<float>(s.window ? s.window->Height() - 1 - y : y);
        switch (kind)
        {
        case 0:
            // The order of a real double click: press, release, double press, release. Leaving out
            // the last release would leave the button down in the queue's state.
            queue->mouseButtonPress(fx, fy, button);
            queue->mouseButtonRelease(fx, fy, button);
            queue->mouseDoubleButtonPress(fx, fy, button);
            queue->mouseButtonRelease(fx, fy, button);
            break;
        case 1: queue->mouseScroll(osgGA::GUIEventAdapter::SCROLL_UP); break;
        case 2: queue->mouseScroll(osgGA::GUIEventAdapter::SCROLL_DOWN); break;
        case 3: queue->mouseScroll(osgGA::GUIEventAdapter::SCROLL_LEFT); break;
        case 4: queue->mouseScroll2D(fx, fy); break;
        case 5:
            // The release follows at once, so the queue does not go on counting the key as held,
            // whatever code was drawn.
            queue->keyPress(key);
            queue->keyRelease(key);
            break;
        default: queue->mouseMotion(fx, fy); break;
        }
        break;
    }
    }
}

} // namespace FacadeFuzz
