#pragma once
// The byte format of the façade fuzzer's input, shared by the fuzz target (which reads it) and the
// seed generator (which writes it).
//
// An input is a list of steps, each an opcode byte followed by its operands, read with the lattice
// fuzzer's Reader (a read past the end gives zero bytes). The opcodes name the view's commands
// one by one, in the families of the façade, and the steps a host takes around them: changing its
// own objects, sending window events, drawing frames, creating and destroying views.

#include <climits>
#include <cstdint>

#include "LatticeFuzzInput.h"

namespace FacadeFuzz
{

using LatticeFuzz::Reader;
using LatticeFuzz::Writer;

enum Opcode : std::uint8_t
{
    // ---- Views and frames: target slot, lifetime, frames --------------------------------------
    OP_TARGET,                 // slot (0 main, 1 second, 2 never initialised, 3 no context)
    OP_CREATE_VIEW,            // constructs a view on the slot's window, destroying the old one
    OP_DESTROY_VIEW,           //
    OP_INIT_OSG,               //
    OP_ENABLE_ANTI_ALIASING,   // on
    OP_START_RENDERING_THREAD, //
    OP_MAX_FRAME_RATE,         // value
    OP_FRAME,                  // RequestRedraw, then Render
    OP_RENDER,                 // Render only: draws when the view needs a frame
    OP_RUN_EVENT_HANDLE,       //
    OP_FRAME_HOOKS,            // PreFrameUpdate, PostFrameUpdate, TerminateOSG, GetOSGInternal, Render(null)

    // ---- Camera manipulation modes ------------------------------------------------------------
    OP_CAMERA_MODE,            // 0 pan, 1 orbit, 2 trackball, 3 continuous orbit, 4 vertical-axis orbit
    OP_MANIPULATOR_ENABLE,     // on

    // ---- Operators ----------------------------------------------------------------------------
    OP_HOST_OPERATOR,          // flags (1 host keeps no reference, 2 the last one again), handler scripts
    OP_NULL_OPERATOR,          // ActivateEventOperator(nullptr)
    OP_DEACTIVATE_OPERATOR,    //
    OP_NO_SELECT_EVENT,        //
    OP_HAS_OPERATOR,           //
    OP_UNLIGHT_DETECTED,       //
    OP_PICK_Z_VALUE,           // object, on
    OP_DRAW_POLYGON,           // on
    OP_GET_POLYGON,            //
    OP_SHOW_MOUSE,             // x, y
    OP_GET_MOUSE,              //

    // ---- Window and scene markup --------------------------------------------------------------
    OP_POLYLINES_ON_SCREEN,    // polyline count, points each, offset
    OP_CLEAR_POLYLINES_ON_SCREEN,
    OP_POLYLINE_ON_WINDOW,     // points
    OP_POLYLINE_ON_MFC_WINDOW, // points, mode
    OP_CLEAR_POLYLINE_ON_WINDOW,
    OP_POLYLINE_ON_SCENE,      // points
    OP_CLEAR_POLYLINE_ON_SCENE,
    OP_CIRCLE_ON_WINDOW,       // x, y, radius
    OP_CLEAR_CIRCLE_ON_WINDOW,
    OP_CLEAR_MARKUP,

    // ---- Temporary items ----------------------------------------------------------------------
    OP_DELETE_TEMP_OFFSET_PLANE,
    OP_DELETE_TEMP_PATTERN,
    OP_SHOW_SEL_POINT,         // point
    OP_CLEAR_SEL_POINT,
    OP_CREATE_TEMP_OBJECT,     // object
    OP_DELETE_TEMP_OBJECT,     //
    OP_DELETE_TEMP_OBJECT_OF,  // object
    OP_SHOW_POINT_SET,         // points
    OP_CLEAR_POINT_SET,
    OP_SHOW_LINE_SET,          // points
    OP_CLEAR_LINE_SET,

    // ---- Background and HUD -------------------------------------------------------------------
    OP_BACKGROUND_PATH,        // path
    OP_BACKGROUND_COLOR,       // red, green, blue (ints), alpha
    OP_HUD_TEXT,               // text, corner, alignment
    OP_HUD_TEXT_PROPERTIES,    // size, colour word byte, font
    OP_PICTURE_ON_BACKGROUND,  // path
    OP_DEFAULT_BACKGROUND,

    // ---- Camera and projection ----------------------------------------------------------------
    OP_PROJ_VIEW,              // view type
    OP_PROJ_VIEW_NO_ZOOM,      // view type
    OP_ZOOM_VIEW,
    OP_SET_VIEW_POS,           // x, y, scale
    OP_GET_VIEW_POS,
    OP_ORTHO,
    OP_PERSPECTIVE,
    OP_GET_CAMERA,             // both look-at read-outs, normal and up
    OP_LOOK_AT_DIRECTION,      // direction, up
    OP_LOOK_AT_EYE,            // eye, center, up

    // ---- Window and world conversions ---------------------------------------------------------
    OP_DRAG_POINT,             // point, x, y
    OP_PICK_2D_POINT,          // x, y
    OP_W2NP,                   // point, length
    OP_W2NFP,                  // window point
    OP_PROJECT_TO_WINDOW,      // point

    // ---- Selection and picking ----------------------------------------------------------------
    OP_SELECTION_QUERIES,      // index
    OP_PICKED_POINTS,
    OP_PICK_OBJECT,            // x, y, select, y counts from the bottom
    OP_PICK_MODE,              // int
    OP_KEY_BY_OSG_KEY,         // osg key
    OP_HILIGHT,                // key
    OP_UNHILIGHT,              // key
    OP_SELECT,                 // key
    OP_DESELECT_ALL,
    OP_INVISIBLE_SELECTION,    // on
    OP_TRANSPARENT_SELECTION,  // on
    OP_WIREFRAME_SELECTION,    // on

    // ---- Draggers and object transforms -------------------------------------------------------
    OP_TRANSLATE_AXIS_DRAGGER, // object
    OP_TRANSLATE_DIR_DRAGGER,  // objects, direction
    OP_TRANSLATE_DIR_ROTATE_DRAGGER, // objects, direction
    OP_ROTATE_DIR_DRAGGER,     // object, direction
    OP_MOVE_STEP,              // value
    OP_TRACKBALL_DRAGGER,      // object
    OP_ROTATE_STEP,            // value
    OP_TRANSLATE_2D_DRAGGER,   // object
    OP_TRACKBALL_2D_DRAGGER,   // object
    OP_TRANSLATE_LOCAL_DRAGGER, // object, x, y, z axes
    OP_TRACKBALL_LOCAL_DRAGGER, // object, x, y, z axes
    OP_TRANSFORM_ONCE,         // object, center, from, to
    OP_CLEAR_DRAGGER,
    OP_IS_EXIST_DRAGGER,
    OP_TRANSLATE_OBJECT,       // object, dx, dy, dz
    OP_ROTATE_OBJECT,          // object, center, axis, degrees
    OP_RESET_OBJECT_POS,       // object
    OP_GET_OBJECT_TRANSFORM,   // object
    OP_DIR_TO_ANGLE_AXIS,      // direction
    OP_ROTATION_BY_AXES,       // x, y, z axes, order

    // ---- Snapshots, plane intersection, draw order --------------------------------------------
    OP_POLYGON_OFFSETS,        // object, factor, units
    OP_PLANE_INTERSECTION,     // object, normal (or null), point (or null)
    OP_SHOW_IN_FRONT,          // object
    OP_INTERSECT_POINT,        // object, origin, direction
    OP_DRAW_IMAGE,             // path
    OP_TAKE_PICTURE,           // objects, path, center, direction, up, extent, width, height

    // ---- Host objects -------------------------------------------------------------------------
    OP_UPDATE_OBJECT,          // object, update-type selector
    OP_DELETE_ALL_OBJECTS,
    OP_CHANGE_LATTICE,         // object, lattice-fuzzer opcode and its operands
    OP_CHANGE_OBJECT,          // object, flag bits, transparency degree, colour byte, key

    // ---- Window events, sent from the fuzzer's own display connection -------------------------
    OP_POINTER_MOTION,         // x, y
    OP_BUTTON,                 // button, press, x, y
    OP_CLICK,                  // button, x, y
    OP_DRAG,                   // button, from x, y, to x, y, steps
    OP_KEY,                    // key, 0 press, 1 release, 2 both
    OP_RESIZE,                 // width, height
    OP_WINDOW_NOTICE,          // 0 enter, 1 leave, 2 focus in, 3 focus out, 4 expose, 5 moved
    OP_QUEUED_EVENT,           // kind, x, y: events X11 never delivers (double clicks, wheel steps)

    // ---- Host blocks --------------------------------------------------------------------------
    OP_LOCKED_BLOCK,           // step count: the next 1 to 8 steps inside a CKWSceneLock block

    OP_COUNT
};

/// The longest script a host operator's handler runs, in bytes.
const unsigned MAX_HANDLER_SCRIPT = 63;

/// The view slots. The main view persists across inputs; the second view on a window of its own
/// shares the process-wide dragger root; the third is never initialised; the fourth is initialised
/// on a window that does not exist, so it has a viewer but no graphics context.
enum Slot : unsigned
{
    SLOT_MAIN,
    SLOT_SECOND,
    SLOT_UNINITIALISED,
    SLOT_NO_CONTEXT,
    SLOT_COUNT
};

/// The handlers of a host operator (HostOperator.h), in the order of CKWMouseOperator's virtual
/// functions.
enum Handler : unsigned
{
    ON_L_BUTTON_DOWN,
    ON_L_BUTTON_UP,
    ON_MOUSE_MOVE,
    ON_L_BUTTON_DBL_CLK,
    ON_M_BUTTON_DOWN,
    ON_M_BUTTON_UP,
    ON_M_BUTTON_DBL_CLK,
    ON_R_BUTTON_DOWN,
    ON_R_BUTTON_UP,
    ON_R_BUTTON_DBL_CLK,
    ON_MOUSE_DRAG,
    ON_MOUSE_WHEEL,
    ON_KEY_DOWN,
    ON_KEY_UP,
    HANDLER_COUNT
};

/// Window coordinates: below 200 spread over the window and a little beyond, then the far ones.
inline int WindowCoordinate(Reader& in, int extent)
{
    static const int far[] = {-1, -2, -1000, 32767, -32768, 65536, INT_MAX, INT_MIN, 1 << 20, -(1 << 20)};
    const std::uint8_t selector = in.Byte();
    if (selector < 200)
        return static_cast<int>((static_cast<long long>(selector) * (extent + 20)) / 199) - 10;
    return far[selector % (sizeof(far) / sizeof(far[0]))];
}

/// Any int: below 200 a small one around 0, then the limits and other far values.
inline int IntValue(Reader& in)
{
    static const int far[] = {INT_MIN, INT_MAX, -1, 255, 256, 1000, 65535, -65536, INT_MIN + 1, INT_MAX - 1};
    const std::uint8_t selector = in.Byte();
    if (selector < 200)
        return static_cast<int>(selector) - 100;
    return far[selector % (sizeof(far) / sizeof(far[0]))];
}

/// The writer's side of WindowCoordinate: the selector of the coordinate nearest `value`.
inline unsigned WindowCoordinateSelector(int value, int extent)
{
    long long selector = ((static_cast<long long>(value) + 10) * 199 + (extent + 19)) / (extent + 20);
    return static_cast<unsigned>(selector < 0 ? 0 : selector > 199 ? 199 : selector);
}

} // namespace FacadeFuzz
