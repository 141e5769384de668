// Writes the façade fuzzer's seed corpus: one input for each command family of the view, and the
// inputs of faults found on sequences no test walked, kept as regression seeds.
//   facade_fuzz_seeds DIR

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FacadeFuzzInput.h"

using namespace FacadeFuzz;

namespace
{

// Indices into the harness's tables (FacadeHarness.cpp, FacadeCommands.cpp).
enum Object : unsigned
{
    // The position of a member is the byte written for it: SMALL_LATTICE is 0 and NO_OBJECT 8, and
    // OnObject adds 128 to the same number. A member put in the middle shifts all those after it,
    // so the order here and in the harness's table must change together.
    SMALL_LATTICE,
    LARGE_LATTICE,
    ONE_ROW_LATTICE,
    NAN_LATTICE,
    EMPTY_LATTICE,
    TEMP_LATTICE,
    POINT_SET_OBJECT,
    SAME_KEY_LATTICE,
    // Has to stay last: HostObjects uses it as the bound of its loops, once included, to send
    // updates that name no object, and once left out.
    NO_OBJECT
};
// Path operands are positions too, from PICTURE_PNG as 0 to RELATIVE_PATH as 15. The seeds carry
// just the number, so no file name of the machine that writes them gets into the corpus.
enum Path : unsigned
{
    PICTURE_PNG,
    PICTURE_BMP,
    PICTURE_UNICODE,
    EMPTY_FILE,
    GARBAGE_FILE,
    TRUNCATED_PNG,
    FOLDER,
    MISSING_FILE,
    SHOT_PNG,
    SHOT_BMP,
    SHOT_UNKNOWN_FORMAT,
    SHOT_IN_MISSING_FOLDER,
    LONG_NAME,
    SCRATCH_FOLDER,
    EMPTY_PATH,
    RELATIVE_PATH
};
// Positions again, not X11 keysym values: KEY_SPACE is written as 0 and KEY_ESCAPE as 6.
// WindowEvents goes on past these names, with key bytes up to 22.
enum Keysym : unsigned
{
    KEY_SPACE,
    KEY_A,
    KEY_Z,
    KEY_S,
    KEY_1,
    KEY_2,
    KEY_ESCAPE
};
/// Picture sides (PICTURE_SIDES).
enum Side : unsigned
{
    // A side is written as its position, not its length, which lets one byte stand for lengths
    // such as -1 or 32767: this one is byte 0, SIDE_32767 byte 9.
    SIDE_MINUS_ONE,
    SIDE_ZERO,
    SIDE_ONE,
    SIDE_TWO,
    SIDE_THREE,
    SIDE_16,
    SIDE_64,
    SIDE_100,
    SIDE_257,
    SIDE_32767
};

// Pixel hands these to WindowCoordinateSelector whichever view is the target and whatever size a
// resize step has asked for since. Coordinates are therefore given in terms of a 240 by 180 window
// throughout.
const int MAIN_WIDTH = 240, MAIN_HEIGHT = 180;

/// Steps of the input format, with their operands.
class Script
{
public:
    // Writes the opcode alone. The operands must follow at once, in the order and number the
    // reader takes them: one byte too many or too few and the rest of the seed decodes as other
    // steps, with no error from the generator.
    Script& Op(Opcode op) { return Byte(op); }
    // Keeps the low eight bits of b, as the writer casts to a byte, and returns the script so that
    // steps can be chained.
    Script& Byte(unsigned b)
    {
        _w.Byte(b);
        return *this;
    }
    // Two bytes, the low one first, as a reader's Word takes them: 639 is 0x027F and goes out as
    // 127, 2.
    Script& Word(unsigned w)
    {
        _w.Word(w);
        return *this;
    }
    /// A small multiple of 2.5 takes one byte; any other value its eight raw bytes.
    Script& Value(double v)
    {
        // Counts v in steps of 2.5. 60 gives 24 and is written as the single byte 24 + 120 = 144;
        // 1 gives 0.4 and 600 gives 240, so both take the raw form.
        const double steps = v / 2.5;
        // The upper bound is 119 because 119 + 120 = 239 is the last selector below VALUE_SPECIAL;
        // one step more would be read as NaN. A NaN passed as v fails the first comparison, and an
        // infinity the range check, so these go out raw as well.
        if (steps == std::floor(steps) && steps >= -120 && steps <= 119)
        {
            _w.Value(v);
            return *this;
        }
        // The bytes are copied in the machine's own order and the reader copies them back in the
        // same way, so the value returns bit for bit where both run with the same byte order.
        std::uint8_t raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        // VALUE_RAW tells the reader to take the next eight bytes as a double, which makes nine
        // bytes in all for such a value.
        _w.Special(LatticeFuzz::VALUE_RAW);
        for (std::uint8_t b : raw)
            _w.Byte(b);
        return *this;
    }
    // For selectors that stand for a whole value by themselves, such as VALUE_NAN. VALUE_RAW needs
    // eight more bytes after it, which Value supplies.
    Script& Special(std::uint8_t selector)
    {
        _w.Special(selector);
        return *this;
    }
    // Takes 3 to 27 bytes, depending on how many coordinates fit the short form: (0, 0, 0) takes 3
    // and (500, 500, 0) takes 9 + 9 + 1 = 19. This counts towards the limit on handler scripts.
    Script& Point(double x, double y, double z) { return Value(x).Value(y).Value(z); }
    /// A small int (-100 … 99).
    Script& Int(int v) { return Byte(static_cast<unsigned>(v + 100)); }
    // The leading 0 marks a plain window position; OnObject puts 128 or more in the same place.
    // Either can therefore fill the three bytes of a position operand.
    Script& Pixel(int x, int y)
    {
        return Byte(0).Byte(WindowCoordinateSelector(x, MAIN_WIDTH)).Byte(WindowCoordinateSelector(y, MAIN_HEIGHT));
    }
    /// Where the lattice's point at u, v (in 1/255ths across it) is drawn.
    Script& OnObject(Object object, unsigned u, unsigned v) { return Byte(128 + object).Byte(u).Byte(v); }
    // Copies the bytes with no length before them; Handler writes that itself. The other script
    // must not be this one, since the loop walks its bytes while _w grows.
    Script& Append(const Script& other)
    {
        for (std::uint8_t b : other.Bytes())
            _w.Byte(b);
        return *this;
    }

    // Most scripts put a frame after a command or a group of them, so that what the command left
    // behind is drawn before the next one changes it.
    Script& Frame() { return Op(OP_FRAME); }
    // Holds for the steps that follow until the next Target, so a script that visits the second
    // view has to name SLOT_MAIN again before it goes on with the main one.
    Script& Target(Slot slot) { return Op(OP_TARGET).Byte(slot); }
    // The type is written as given, so a script can also pass selectors beyond the types 0 to 9,
    // as HostObjects does. Type 9 is the one the scripts use to remove an object.
    Script& Update(Object object, unsigned type) { return Op(OP_UPDATE_OBJECT).Byte(object).Byte(type); }
    // The common start of the scripts: two lattices are handed over, then the view is zoomed to
    // them, then a frame is drawn. Zooming comes after the updates so that there is something to
    // fit, and the positions given by OnObject rely on the lattices being in view.
    Script& ShowLattices()
    {
        return Update(SMALL_LATTICE, 0).Update(NAN_LATTICE, 0).Op(OP_ZOOM_VIEW).Frame();
    }
    /// A host operator with one scripted handler.
    Script& HostOperator(unsigned flags, unsigned handler, unsigned result, const Script& script)
    {
        // The second operand is the number of handler entries that follow, here one.
        // HostOperatorHandlers writes the same header itself, with a count of HANDLER_COUNT, and
        // then calls Handler for each entry.
        Op(OP_HOST_OPERATOR).Byte(flags).Byte(1);
        return Handler(handler, result, script);
    }
    /// One handler's entry of a host operator.
    Script& Handler(unsigned handler, unsigned result, const Script& script)
    {
        // Checked while the seed is being built, because a script cut short by the reader would
        // leave its remaining bytes to be decoded as steps of the outer script.
        if (script.Bytes().size() > MAX_HANDLER_SCRIPT)
        {
            // Ends the whole generator with status 1. Seeds saved before this point stay in the
            // directory; the later ones are not written.
            std::fprintf(stderr, "a handler script of %zu bytes is cut\n", script.Bytes().size());
            std::exit(1);
        }
        // The length lets the reader tell the handler's steps from those of the script around it.
        // It is counted in bytes, not steps, and an empty script is a valid entry with length 0.
        Byte(handler).Byte(result).Byte(script.Bytes().size());
        return Append(script);
    }

    const std::vector<std::uint8_t>& Bytes() const { return _w.Bytes(); }
    bool Save(const std::string& directory, const char* name) const { return _w.Save(directory, name); }

private:
    Writer _w;
};

// Takes views through their states: steps before a view is set up, after it is destroyed, and on a
// new view in the same slot.
Script ViewsAndFrames()
{
    Script s;
    s.Frame().Op(OP_MAX_FRAME_RATE).Value(60).Op(OP_FRAME_HOOKS).Op(OP_RENDER).Op(OP_RUN_EVENT_HANDLE);
    // The lattice is handed over twice, before OP_INIT_OSG and after it, so that an update meets
    // the second view in both states.
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Update(SMALL_LATTICE, 0).Op(OP_INIT_OSG).Update(SMALL_LATTICE, 0).Frame();
    // The frame between OP_DESTROY_VIEW and OP_CREATE_VIEW runs while the slot has no view.
    s.Op(OP_DESTROY_VIEW).Op(OP_FRAME).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Op(OP_ZOOM_VIEW).Frame();
    s.Target(SLOT_UNINITIALISED).Update(SMALL_LATTICE, 0).Op(OP_ZOOM_VIEW).Frame().Op(OP_RUN_EVENT_HANDLE);
    s.Target(SLOT_NO_CONTEXT).Update(SMALL_LATTICE, 0).Op(OP_ZOOM_VIEW).Frame().Op(OP_PICK_2D_POINT).Pixel(10, 10);
    // The main view itself is destroyed here and the update after it finds no view. The lines
    // below set the background colour before OP_INIT_OSG, and end by showing the lattices on the
    // new view.
    s.Target(SLOT_MAIN).Op(OP_DESTROY_VIEW).Update(SMALL_LATTICE, 0).Op(OP_CREATE_VIEW);
    s.Op(OP_BACKGROUND_COLOR).Int(10).Int(20).Int(30).Value(1).Op(OP_INIT_OSG).ShowLattices();
    return s;
}

Script RenderingThread()
{
    Script s;
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Op(OP_MAX_FRAME_RATE).Value(100);
    // The thread is started twice in a row, so the second start meets one already asked for. The
    // lattices are shown after that, from the fuzzer's side, while the thread may be drawing.
    s.Op(OP_START_RENDERING_THREAD).Op(OP_START_RENDERING_THREAD).ShowLattices();
    s.Op(OP_CLICK).Byte(0).Pixel(100, 75).Op(OP_POINTER_MOTION).Pixel(50, 50);
    s.Target(SLOT_MAIN).ShowLattices().Op(OP_START_RENDERING_THREAD).Op(OP_PROJ_VIEW).Byte(1 + 1);
    // The operands after the object are those ApplyLatticeChange reads for OP_NODE_VALUES, hence
    // the qualified name: LatticeFuzz has opcodes of its own.
    s.Op(OP_CHANGE_LATTICE).Byte(SMALL_LATTICE).Byte(LatticeFuzz::OP_NODE_VALUES);
    // First column 1, first row 1, two columns, two rows, then a count skew of 1. ReadValues takes
    // nodes + skew - 1 values, here 4 + 1 - 1 = 4, which are the four on the next line. With
    // another skew the number of values must change too.
    s.Byte(1).Byte(1).Byte(2).Byte(2).Byte(1);
    s.Value(5).Value(10).Value(15).Value(20).Update(SMALL_LATTICE, 1);
    return s;
}

Script CameraModes()
{
    Script s;
    s.ShowLattices();
    for (unsigned mode = 0; mode < 5; ++mode)
    {
        // The drag's button is mode % 3, so the five modes use buttons 0, 1, 2, 0, 1. The frame
        // after the drag handles its events before the key is sent.
        s.Op(OP_CAMERA_MODE).Byte(mode).Op(OP_DRAG).Byte(mode % 3).Pixel(60, 60).Pixel(150, 100).Byte(4).Frame();
        s.Op(OP_KEY).Byte(KEY_SPACE).Byte(2).Frame();
    }
    // The same kind of drag with the manipulator disabled; it is enabled again on the next line
    // before the key, so that the key meets a working one.
    s.Op(OP_MANIPULATOR_ENABLE).Byte(0).Op(OP_DRAG).Byte(0).Pixel(60, 60).Pixel(150, 100).Byte(3).Frame();
    s.Op(OP_MANIPULATOR_ENABLE).Byte(1).Op(OP_KEY).Byte(KEY_1).Byte(2).Frame();
    return s;
}

Script Operators()
{
    Script s;
    s.ShowLattices();
    // Three clicks make the corners of a polygon, and the queued event on the next line falls on
    // the last corner again. The polygon is then read once while drawing is on and once after it
    // is switched off.
    s.Op(OP_DRAW_POLYGON).Byte(1).Op(OP_CLICK).Byte(0).Pixel(40, 40).Op(OP_CLICK).Byte(0).Pixel(200, 40);
    s.Op(OP_CLICK).Byte(0).Pixel(120, 150).Op(OP_QUEUED_EVENT).Byte(0).Pixel(120, 150).Byte(0).Byte(0).Frame();
    s.Op(OP_GET_POLYGON).Byte(2).Op(OP_DRAW_POLYGON).Byte(0).Op(OP_GET_POLYGON).Byte(0);
    // 128 of 255 is about the middle of the lattice, so the pointer is over it when the pick looks
    // for a z value. The next line does the same over NAN_LATTICE.
    s.Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(1).Op(OP_POINTER_MOTION).OnObject(SMALL_LATTICE, 128, 128).Frame();
    s.Op(OP_PICK_Z_VALUE).Byte(NAN_LATTICE).Byte(1).Op(OP_POINTER_MOTION).OnObject(NAN_LATTICE, 128, 128).Frame();
    s.Op(OP_SHOW_MOUSE).Int(50).Int(60).Op(OP_GET_MOUSE).Frame();
    Script pick;
    pick.Op(OP_PICK_OBJECT).Pixel(120, 90).Byte(3).Op(OP_HILIGHT).Byte(0).Op(OP_HAS_OPERATOR);
    // The click lands on the pixel that the handler picks at, so the pick, highlight and query run
    // from inside the handling of that click.
    s.HostOperator(0, ON_L_BUTTON_DOWN, 0, pick).Op(OP_CLICK).Byte(0).Pixel(120, 90).Frame();
    Script move;
    move.Op(OP_SHOW_MOUSE).Int(10).Int(10).Op(OP_UNLIGHT_DETECTED);
    s.HostOperator(1, ON_MOUSE_MOVE, 1, move).Op(OP_POINTER_MOTION).Pixel(30, 30).Frame();
    s.Op(OP_NULL_OPERATOR).Op(OP_HAS_OPERATOR).Op(OP_DEACTIVATE_OPERATOR).Op(OP_NO_SELECT_EVENT).Frame();
    s.Op(OP_PICK_Z_VALUE).Byte(NO_OBJECT).Byte(0).Frame();
    return s;
}

/// A host operator with a script in every handler, and the events that call each of them.
Script HostOperatorHandlers()
{
    Script s;
    s.ShowLattices();
    // Indexed by handler number, so the order of the assignments below does not matter. A handler
    // that gets no steps still has its entry, with an empty script.
    Script scripts[HANDLER_COUNT];
    scripts[ON_L_BUTTON_DOWN].Op(OP_PICK_OBJECT).Pixel(120, 90).Byte(1).Op(OP_SELECTION_QUERIES).Int(0);
    scripts[ON_L_BUTTON_UP].Op(OP_PICK_2D_POINT).Pixel(120, 90).Op(OP_CLEAR_SEL_POINT);
    scripts[ON_MOUSE_MOVE].Op(OP_GET_MOUSE).Op(OP_SHOW_MOUSE).Int(20).Int(20);
    scripts[ON_L_BUTTON_DBL_CLK].Op(OP_TRANSLATE_AXIS_DRAGGER).Byte(SMALL_LATTICE);
    scripts[ON_M_BUTTON_DOWN].Op(OP_HILIGHT).Byte(0).Op(OP_CAMERA_MODE).Byte(0);
    scripts[ON_M_BUTTON_UP].Op(OP_UNHILIGHT).Byte(0).Op(OP_CAMERA_MODE).Byte(2);
    scripts[ON_M_BUTTON_DBL_CLK].Op(OP_ZOOM_VIEW);
    scripts[ON_R_BUTTON_DOWN].Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(1);
    scripts[ON_R_BUTTON_UP].Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(0);
    scripts[ON_R_BUTTON_DBL_CLK].Op(OP_DELETE_ALL_OBJECTS);
    scripts[ON_MOUSE_DRAG].Op(OP_POLYLINE_ON_WINDOW).Byte(2).Point(0, 0, 0).Point(50, 50, 0);
    scripts[ON_MOUSE_WHEEL].Op(OP_SET_VIEW_POS).Value(100).Value(100).Value(2);
    // The steps of this handler go on in the next statement, which adds the remaining operands of
    // OP_TAKE_PICTURE. Together they come to 56 bytes: 23 from this line, then 11 + 11 for the two
    // directions, 9 for 600 and 2 for the sides.
    scripts[ON_KEY_DOWN].Op(OP_TAKE_PICTURE).Byte(1).Byte(SMALL_LATTICE).Byte(SHOT_PNG).Point(500, 500, 0);
    scripts[ON_KEY_DOWN].Point(0, 0, 1).Point(0, 1, 0).Value(600).Byte(SIDE_16).Byte(SIDE_16);
    scripts[ON_KEY_UP].Update(NAN_LATTICE, 9).Op(OP_MANIPULATOR_ENABLE).Byte(1);
    // The count must equal the number of entries the loop below writes; a reader told of more
    // would take the clicks that follow for handlers. The loop also alternates the handlers'
    // results, 0 for even numbers and 1 for odd ones.
    s.Op(OP_HOST_OPERATOR).Byte(0).Byte(HANDLER_COUNT);
    for (unsigned handler = 0; handler < HANDLER_COUNT; ++handler)
        s.Handler(handler, handler % 2, scripts[handler]);
    // Left, middle and right clicks, double clicks (X11 has none: put on the queue), a drag, the
    // wheel, a key and pointer motion.
    for (unsigned button = 0; button < 3; ++button)
        s.Op(OP_CLICK).Byte(button).Pixel(100, 80).Op(OP_QUEUED_EVENT).Byte(0).Pixel(100, 80).Byte(button).Byte(0);
    s.Frame().Op(OP_DRAG).Byte(0).Pixel(50, 50).Pixel(150, 120).Byte(3).Op(OP_CLICK).Byte(3).Pixel(100, 80);
    s.Op(OP_QUEUED_EVENT).Byte(1).Pixel(100, 80).Byte(0).Byte(0).Op(OP_KEY).Byte(KEY_Z).Byte(2);
    s.Op(OP_POINTER_MOTION).Pixel(60, 60).Op(OP_QUEUED_EVENT).Byte(6).Pixel(70, 70).Byte(0).Byte(0).Frame().Frame();
    // The same operator on the second view as well.
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Op(OP_HOST_OPERATOR).Byte(2).Byte(0);
    // The header above ends with a handler count of 0, so this click is already a step of the
    // outer script and not part of an entry.
    s.Op(OP_CLICK).Byte(0).Pixel(100, 80).Op(OP_KEY).Byte(KEY_Z).Byte(2).Frame().Frame();
    return s;
}

Script Markup()
{
    Script s;
    s.ShowLattices();
    s.Op(OP_POLYLINES_ON_SCREEN).Byte(2).Byte(3).Point(0, 0, 0).Point(100, 50, 0).Point(200, 10, 0);
    s.Byte(0).Point(10, 10, 0);
    // Four points, the third with NaN for its x. Special writes just that one coordinate, so y
    // follows here and z opens the next line; without it every later coordinate would shift by
    // one.
    s.Op(OP_POLYLINE_ON_WINDOW).Byte(4).Point(10, 10, 0).Point(200, 10, 0).Special(LatticeFuzz::VALUE_NAN).Value(5);
    s.Value(0).Point(5, 170, 0);
    s.Op(OP_POLYLINE_ON_MFC_WINDOW).Byte(2).Point(10, 10, 0).Point(50, 50, 0).Int(1);
    s.Op(OP_POLYLINE_ON_MFC_WINDOW).Byte(1).Point(10, 10, 0).Int(-1);
    s.Op(OP_POLYLINE_ON_SCENE).Byte(25).Point(0, 0, 0).Point(1000, 1000, 0).Frame();
    // The second circle lies outside the 240 by 180 window, at (-10, 400), and has an infinite
    // radius.
    s.Op(OP_CIRCLE_ON_WINDOW).Pixel(120, 90).Value(20).Op(OP_CIRCLE_ON_WINDOW).Pixel(-10, 400).Special(
        LatticeFuzz::VALUE_INF);
    s.Frame().Op(OP_CLEAR_POLYLINES_ON_SCREEN).Op(OP_CLEAR_POLYLINE_ON_WINDOW).Op(OP_CLEAR_POLYLINE_ON_SCENE);
    s.Op(OP_CLEAR_CIRCLE_ON_WINDOW).Op(OP_POLYLINE_ON_SCENE).Byte(0).Op(OP_CLEAR_MARKUP).Frame();
    return s;
}

Script TemporaryItems()
{
    Script s;
    s.ShowLattices().Update(TEMP_LATTICE, 0);
    // The set has three points: two plain ones here and (NaN, 0, 0), spelled out on the next line
    // because Point cannot take a selector.
    s.Op(OP_SHOW_SEL_POINT).Point(500, 500, 1200).Op(OP_SHOW_POINT_SET).Byte(3).Point(0, 0, 0).Point(10, 10, 0);
    s.Special(LatticeFuzz::VALUE_NAN).Value(0).Value(0);
    s.Op(OP_SHOW_LINE_SET).Byte(3).Point(0, 0, 0).Point(50, 50, 50).Point(90, 90, 90).Frame();
    s.Op(OP_SHOW_POINT_SET).Byte(26).Point(0, 0, 0).Point(200, 200, 0).Op(OP_SHOW_LINE_SET).Byte(0).Frame();
    s.Op(OP_CREATE_TEMP_OBJECT).Byte(TEMP_LATTICE).Op(OP_DELETE_TEMP_OBJECT_OF).Byte(TEMP_LATTICE);
    // SMALL_LATTICE was never made a temporary object in this script, so this asks for the removal
    // of one that is not there.
    s.Op(OP_DELETE_TEMP_OBJECT_OF).Byte(SMALL_LATTICE).Op(OP_DELETE_TEMP_OBJECT).Op(OP_DELETE_TEMP_OFFSET_PLANE);
    s.Op(OP_DELETE_TEMP_PATTERN).Op(OP_CLEAR_SEL_POINT).Op(OP_CLEAR_POINT_SET).Op(OP_CLEAR_LINE_SET).Frame();
    return s;
}

Script BackgroundAndHud()
{
    Script s;
    s.ShowLattices();
    // -100 and 99 are the ends of what Int can hold, bytes 0 and 199, and the last component is
    // NaN.
    s.Op(OP_BACKGROUND_COLOR).Int(50).Int(-100).Int(99).Special(LatticeFuzz::VALUE_NAN).Frame();
    // Readable pictures stand before and after the unreadable ones, so a load that fails meets a
    // background already in place, and a later good picture has to replace whatever the failures
    // left.
    const unsigned paths[] = {PICTURE_PNG, GARBAGE_FILE, TRUNCATED_PNG,  FOLDER,
                              PICTURE_BMP, EMPTY_FILE,   PICTURE_UNICODE};
    for (unsigned path : paths)
        s.Op(OP_PICTURE_ON_BACKGROUND).Byte(path).Frame();
    s.Op(OP_BACKGROUND_PATH).Byte(PICTURE_PNG).Op(OP_DEFAULT_BACKGROUND).Frame();
    s.Op(OP_HUD_TEXT).Byte(2).Int(0).Int(4).Op(OP_HUD_TEXT).Byte(3).Int(1).Int(14);
    s.Op(OP_HUD_TEXT).Byte(0).Int(2).Int(0).Op(OP_HUD_TEXT).Byte(255).Byte(100).Int(2).Int(99);
    s.Op(OP_HUD_TEXT).Byte(205).Byte(3).Byte(230).Byte(1).Byte(249).Int(3).Int(-1);
    s.Op(OP_HUD_TEXT_PROPERTIES).Value(20).Byte(7).Byte(1).Op(OP_HUD_TEXT).Byte(2).Int(0).Int(4).Frame();
    s.Op(OP_HUD_TEXT_PROPERTIES).Special(LatticeFuzz::VALUE_NAN).Byte(3).Byte(2).Op(OP_HUD_TEXT).Byte(2).Int(1).Int(4);
    s.Op(OP_HUD_TEXT_PROPERTIES).Value(-5).Byte(3).Byte(4).Op(OP_HUD_TEXT).Byte(2).Int(2).Int(4).Frame();
    s.Op(OP_RESIZE).Word(159).Word(99).Frame();
    return s;
}

Script CameraAndProjection()
{
    Script s;
    s.ShowLattices();
    // Each round pairs a type with 7 - type, so both commands get each number from 0 to 7 and the
    // view changes between two different projections: 0 with 7, 1 with 6 and so on.
    for (unsigned type = 0; type < 8; ++type)
        s.Op(OP_PROJ_VIEW).Byte(type).Op(OP_GET_CAMERA).Op(OP_PROJ_VIEW_NO_ZOOM).Byte(7 - type).Frame();
    s.Op(OP_PERSPECTIVE).Op(OP_ZOOM_VIEW).Frame().Op(OP_SET_VIEW_POS).Value(100).Value(200).Value(2.5);
    s.Op(OP_GET_VIEW_POS).Op(OP_ORTHO).Op(OP_SET_VIEW_POS).Value(0).Value(0).Value(0).Frame();
    s.Op(OP_LOOK_AT_DIRECTION).Point(0, 0, -1).Point(0, 1, 0).Frame();
    // Direction and up are both zero, which gives no camera axes to work from. Two lines down the
    // eye equals its target and the up vector holds a NaN.
    s.Op(OP_LOOK_AT_DIRECTION).Point(0, 0, 0).Point(0, 0, 0).Frame();
    s.Op(OP_LOOK_AT_EYE).Point(500, 500, 2000).Point(500, 500, 0).Point(0, 1, 0).Frame();
    s.Op(OP_LOOK_AT_EYE).Point(1, 1, 1).Point(1, 1, 1).Special(LatticeFuzz::VALUE_NAN).Value(0).Value(0).Frame();
    s.Op(OP_PERSPECTIVE).Op(OP_SET_VIEW_POS).Special(LatticeFuzz::VALUE_HUGE).Value(0).Value(1).Frame();
    return s;
}

Script Conversions()
{
    Script s;
    s.ShowLattices();
    // The second pick writes its selectors directly, in place of Pixel: the row, 207, is the
    // lowest int, the case LowestRow is about.
    s.Op(OP_PICK_2D_POINT).Pixel(120, 90).Op(OP_PICK_2D_POINT).Byte(0).Byte(209).Byte(207);
    s.Op(OP_W2NP).Point(120, 90, 0).Value(10).Op(OP_W2NFP).Point(120, 90, 0);
    s.Op(OP_W2NFP).Special(LatticeFuzz::VALUE_NAN).Value(0).Value(0);
    s.Op(OP_PROJECT_TO_WINDOW).Point(50, 50, 10);
    s.Op(OP_PROJECT_TO_WINDOW).Special(LatticeFuzz::VALUE_HUGE).Value(0).Value(0);
    s.Op(OP_DRAG_POINT).Point(1, 2, 3).Pixel(5, 5).Op(OP_PERSPECTIVE).Op(OP_PICK_2D_POINT).Pixel(0, 0).Frame();
    return s;
}

Script Selection()
{
    Script s;
    s.ShowLattices().Update(LARGE_LATTICE, 0).Op(OP_ZOOM_VIEW).Frame();
    // The second number of the pick differs between this line and the next, so the same spot is
    // picked in two ways, each followed by a query of the result.
    s.Op(OP_PICK_OBJECT).OnObject(SMALL_LATTICE, 128, 128).Byte(1).Op(OP_SELECTION_QUERIES).Int(0);
    s.Op(OP_PICK_OBJECT).OnObject(SMALL_LATTICE, 128, 128).Byte(3).Op(OP_PICKED_POINTS);
    s.Op(OP_CLICK).Byte(0).OnObject(LARGE_LATTICE, 100, 100).Frame().Op(OP_PICKED_POINTS);
    // Int(key - 2) runs from -2 to 9, so the queries get negative indices and ones beyond what
    // these few objects can fill.
    for (unsigned key = 0; key < 12; ++key)
        s.Op(OP_SELECT).Byte(key).Op(OP_HILIGHT).Byte(key).Op(OP_SELECTION_QUERIES).Int(static_cast<int>(key) - 2);
    s.Op(OP_KEY_BY_OSG_KEY).Byte(SMALL_LATTICE).Int(0).Op(OP_KEY_BY_OSG_KEY).Byte(200).Byte(201);
    s.Op(OP_INVISIBLE_SELECTION).Byte(1).Frame().Op(OP_TRANSPARENT_SELECTION).Byte(1).Frame();
    s.Op(OP_WIREFRAME_SELECTION).Byte(1).Frame().Op(OP_INVISIBLE_SELECTION).Byte(0).Op(OP_UNHILIGHT).Byte(0);
    s.Op(OP_PICK_MODE).Int(1).Op(OP_POINTER_MOTION).OnObject(SMALL_LATTICE, 50, 50).Frame();
    // The object is removed while it may still be selected or highlighted; the query and
    // OP_DESELECT_ALL then have to cope with a selection whose object has gone.
    s.Update(SMALL_LATTICE, 9).Op(OP_SELECTION_QUERIES).Int(0).Op(OP_DESELECT_ALL).Frame();
    return s;
}

Script Draggers()
{
    Script s;
    // Set before any dragger exists, so the drags below snap to these steps.
    s.ShowLattices().Op(OP_MOVE_STEP).Value(10).Op(OP_ROTATE_STEP).Value(15);
    // These four take a single object as their operand, so one loop can write them all. The
    // draggers that also need directions or a list of objects have their own lines further down.
    const Opcode single[] = {OP_TRANSLATE_AXIS_DRAGGER, OP_TRACKBALL_DRAGGER, OP_TRANSLATE_2D_DRAGGER,
                             OP_TRACKBALL_2D_DRAGGER};
    for (Opcode op : single)
    {
        // Nothing clears a dragger between rounds, so each new one has to take over from the one
        // before. The frame comes ahead of the drag so that the dragger has been drawn by the time
        // the pointer grabs it.
        s.Op(op).Byte(SMALL_LATTICE).Op(OP_IS_EXIST_DRAGGER).Frame();
        s.Op(OP_DRAG).Byte(0).OnObject(SMALL_LATTICE, 128, 128).OnObject(SMALL_LATTICE, 200, 160).Byte(5).Frame();
    }
    // The first byte is the number of objects, two here, and it must match the object bytes after
    // it; the direction follows the list.
    s.Op(OP_TRANSLATE_DIR_DRAGGER).Byte(2).Byte(SMALL_LATTICE).Byte(NAN_LATTICE).Point(1, 0, 0).Frame();
    s.Op(OP_DRAG).Byte(0).OnObject(SMALL_LATTICE, 128, 128).OnObject(SMALL_LATTICE, 250, 128).Byte(3).Frame();
    s.Op(OP_TRANSLATE_DIR_ROTATE_DRAGGER).Byte(1).Byte(SMALL_LATTICE).Point(0, 1, 1).Frame();
    s.Op(OP_ROTATE_DIR_DRAGGER).Byte(SMALL_LATTICE).Point(0, 0, 1).Frame();
    s.Op(OP_TRANSLATE_LOCAL_DRAGGER).Byte(NAN_LATTICE).Point(1, 0, 0).Point(0, 1, 0).Point(0, 0, 1).Frame();
    // The three axes are all zero, so the local frame this dragger is given cannot be a basis.
    s.Op(OP_TRACKBALL_LOCAL_DRAGGER).Byte(NAN_LATTICE).Point(0, 0, 0).Point(0, 0, 0).Point(0, 0, 0).Frame();
    s.Op(OP_CLEAR_DRAGGER).Op(OP_TRANSLATE_OBJECT).Byte(SMALL_LATTICE).Value(10).Value(-20).Value(0);
    s.Op(OP_ROTATE_OBJECT).Byte(SMALL_LATTICE).Point(500, 500, 0).Point(0, 0, 1).Value(45);
    s.Op(OP_GET_OBJECT_TRANSFORM).Byte(SMALL_LATTICE).Op(OP_TRANSFORM_ONCE).Byte(SMALL_LATTICE).Point(0, 0, 0);
    s.Point(0, 0, 1).Point(1, 0, 0).Op(OP_RESET_OBJECT_POS).Byte(SMALL_LATTICE);
    s.Op(OP_DIR_TO_ANGLE_AXIS).Point(0, 0, -1).Op(OP_DIR_TO_ANGLE_AXIS).Point(0, 0, 0);
    s.Op(OP_ROTATION_BY_AXES).Point(1, 0, 0).Point(0, 1, 0).Point(0, 0, 1).Byte(2);
    // The first two axes are the same, unlike the proper set of three on the line above.
    s.Op(OP_ROTATION_BY_AXES).Point(1, 0, 0).Point(1, 0, 0).Point(0, 0, 1).Byte(0).Frame();
    // Removes the lattice that the draggers worked on, then drags through the middle of the
    // window, where a dragger left behind could still be hit.
    s.Update(SMALL_LATTICE, 9).Op(OP_DRAG).Byte(0).Pixel(120, 90).Pixel(140, 90).Byte(2).Frame();
    return s;
}

Script SecondViewDraggers()
{
    Script s;
    s.ShowLattices().Op(OP_TRANSLATE_AXIS_DRAGGER).Byte(SMALL_LATTICE).Frame();
    // Each view now has a dragger, on a different lattice. The steps after this drag in the second
    // view, clear the first view's dragger, destroy the second view and make a dragger in the main
    // one again.
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).ShowLattices().Op(OP_TRACKBALL_DRAGGER).Byte(NAN_LATTICE);
    s.Frame().Op(OP_DRAG).Byte(0).OnObject(NAN_LATTICE, 128, 128).OnObject(NAN_LATTICE, 200, 200).Byte(4).Frame();
    s.Target(SLOT_MAIN).Frame().Op(OP_IS_EXIST_DRAGGER).Op(OP_CLEAR_DRAGGER).Target(SLOT_SECOND).Op(OP_DESTROY_VIEW);
    s.Target(SLOT_MAIN).Op(OP_TRANSLATE_AXIS_DRAGGER).Byte(SMALL_LATTICE).Frame();
    return s;
}

Script Snapshots()
{
    Script s;
    s.ShowLattices();
    // The normals here are all non-zero, which keeps these steps clear of FAULT_ZERO_PLANE_NORMAL.
    s.Op(OP_PLANE_INTERSECTION).Byte(SMALL_LATTICE).Byte(0).Point(1, 0, 0).Point(500, 0, 0).Byte(1);
    s.Op(OP_PLANE_INTERSECTION).Byte(NAN_LATTICE).Byte(0).Point(0, 1, 1).Point(50, 50, 10).Byte(0);
    s.Op(OP_PLANE_INTERSECTION).Byte(LARGE_LATTICE).Byte(3).Point(1, 0, 0).Point(0, 0, 0).Byte(0);
    s.Op(OP_INTERSECT_POINT).Byte(SMALL_LATTICE).Point(500, 500, 5000).Point(0, 0, -1);
    // A ray with a zero direction, beside the downward one on the line above.
    s.Op(OP_INTERSECT_POINT).Byte(NAN_LATTICE).Point(50, 50, 100).Point(0, 0, 0);
    s.Op(OP_POLYGON_OFFSETS).Byte(SMALL_LATTICE).Value(1).Value(1);
    s.Op(OP_POLYGON_OFFSETS).Byte(NO_OBJECT).Value(0).Value(0);
    s.Op(OP_SHOW_IN_FRONT).Byte(NAN_LATTICE).Op(OP_DRAW_IMAGE).Byte(PICTURE_PNG).Frame();
    // Two ordinary targets come first, then an unknown format, a folder that does not exist, an
    // empty path and a folder in place of a file. The frame after each picture shows whether the
    // view still draws once a save has failed.
    const unsigned paths[] = {SHOT_PNG, SHOT_BMP, SHOT_UNKNOWN_FORMAT, SHOT_IN_MISSING_FOLDER, EMPTY_PATH, FOLDER};
    for (unsigned path : paths)
    {
        s.Op(OP_TAKE_PICTURE).Byte(2).Byte(SMALL_LATTICE).Byte(NAN_LATTICE).Byte(path).Point(500, 500, 0);
        s.Point(0, 0, 1).Point(0, 1, 0).Value(600).Byte(SIDE_100).Byte(SIDE_64).Frame();
    }
    return s;
}

Script SnapshotSizes()
{
    Script s;
    s.ShowLattices();
    // The long sides are paired with 1 to keep the images small: 32767 by 1 is under 33,000
    // pixels. Zero and -1 are each paired with a side of 16, so that one side alone is out of
    // range.
    const unsigned sides[][2] = {{SIDE_ONE, SIDE_ONE}, {SIDE_TWO, SIDE_THREE}, {SIDE_32767, SIDE_ONE},
                                 {SIDE_ZERO, SIDE_16}, {SIDE_MINUS_ONE, SIDE_16}, {SIDE_257, SIDE_ONE}};
    for (const auto& side : sides)
    {
        s.Op(OP_TAKE_PICTURE).Byte(1).Byte(SMALL_LATTICE).Byte(SHOT_PNG).Point(500, 500, 0).Point(0, 0, 1);
        s.Point(0, 1, 0).Value(600).Byte(side[0]).Byte(side[1]).Frame();
    }
    // No objects, zero vectors and a NaN where the other pictures have 600; just the two sides are
    // ordinary.
    s.Op(OP_TAKE_PICTURE).Byte(0).Byte(SHOT_PNG).Point(0, 0, 0).Point(0, 0, 0).Point(0, 0, 0);
    s.Special(LatticeFuzz::VALUE_NAN).Byte(SIDE_16).Byte(SIDE_16).Frame();
    return s;
}

Script HostObjects()
{
    Script s;
    // Nine operands, NO_OBJECT included, by ten types: 90 updates in a row before the first frame.
    // Many of them reach an object that has not been added yet or has just been removed.
    for (unsigned object = 0; object <= NO_OBJECT; ++object)
        for (unsigned type = 0; type < 10; ++type)
            s.Update(static_cast<Object>(object), type);
    s.Op(OP_ZOOM_VIEW).Frame();
    // Adds each object, then sends it a type from 20 to 27, beyond those of the loop above.
    // UpdateTypeFromSelector, for one, maps such selectors to out-of-range types: 20 % 6 = 2 gives
    // 11.
    for (unsigned object = 0; object < NO_OBJECT; ++object)
        s.Update(static_cast<Object>(object), 0).Update(static_cast<Object>(object), 20 + object);
    s.Frame();
    // Replaces the grid by one of 3 rows and 2 columns from (0, 0) to (100, 100). The skew on the
    // next line is 1, so ReadValues takes 6 + 1 - 1 = 6 values, the numbers 1 to 6.
    s.Op(OP_CHANGE_LATTICE).Byte(SMALL_LATTICE).Byte(LatticeFuzz::OP_GRID).Byte(3).Byte(2).Value(0).Value(0);
    s.Value(100).Value(100).Byte(1).Value(1).Value(2).Value(3).Value(4).Value(5).Value(6);
    for (unsigned type = 0; type < 9; ++type)
        s.Update(SMALL_LATTICE, type);
    s.Frame().Op(OP_CHANGE_LATTICE).Byte(LARGE_LATTICE).Byte(LatticeFuzz::OP_CLEAR).Update(LARGE_LATTICE, 2);
    // Colour data of five floats: the word is the length, the byte 0 asks for a pattern of 1 + 0
    // values, and 50 / 100 makes each of the five 0.5. That length need not suit the lattice's
    // grid.
    s.Op(OP_CHANGE_LATTICE).Byte(NAN_LATTICE).Byte(LatticeFuzz::OP_COLORS).Word(5).Byte(0).Value(50);
    s.Update(NAN_LATTICE, 1).Update(NAN_LATTICE, 6).Frame();
    s.Op(OP_CHANGE_OBJECT).Byte(SMALL_LATTICE).Byte(0x2E).Value(0.5).Byte(9).Byte(2).Update(SMALL_LATTICE, 0);
    s.Op(OP_CHANGE_OBJECT).Byte(TEMP_LATTICE).Byte(0x09).Value(1).Byte(3).Byte(200).Update(TEMP_LATTICE, 4).Frame();
    s.Op(OP_CHANGE_OBJECT).Byte(NAN_LATTICE).Byte(0x01).Value(0).Byte(0).Byte(0).Update(NAN_LATTICE, 0);
    s.Update(SMALL_LATTICE, 0).Frame().Op(OP_DELETE_ALL_OBJECTS).Frame().Update(NAN_LATTICE, 9).Update(NAN_LATTICE, 0);
    s.Frame();
    return s;
}

Script WindowEvents()
{
    Script s;
    s.ShowLattices();
    s.Op(OP_POINTER_MOTION).Pixel(10, 10).Op(OP_POINTER_MOTION).Byte(0).Byte(205).Byte(207);
    // The release comes ten pixels to the right of the press, so each button makes a short move as
    // well. The five buttons include 3 and 4, which are clicked again below.
    for (unsigned button = 0; button < 5; ++button)
        s.Op(OP_BUTTON).Byte(button).Byte(1).Pixel(100, 80).Op(OP_BUTTON).Byte(button).Byte(0).Pixel(110, 80).Frame();
    s.Op(OP_CLICK).Byte(3).Pixel(100, 100).Op(OP_CLICK).Byte(4).Pixel(100, 100).Frame();
    for (unsigned key = 0; key < 23; ++key)
        s.Op(OP_KEY).Byte(key).Byte(key % 3);
    // Keys are drawn before the window changes size. Each resize then has its own frame, so none
    // of them is the resize before a first frame that KnownFaults.h names.
    s.Frame().Op(OP_RESIZE).Word(99).Word(79).Frame().Op(OP_RESIZE).Word(0).Word(0).Frame();
    s.Op(OP_RESIZE).Word(639).Word(479).Frame();
    for (unsigned kind = 0; kind < 6; ++kind)
        s.Op(OP_WINDOW_NOTICE).Byte(kind).Pixel(20, 20);
    s.Frame();
    // Goes through the queued event kinds 0 to 6, with the button taken as kind % 3.
    for (unsigned kind = 0; kind < 7; ++kind)
        s.Op(OP_QUEUED_EVENT).Byte(kind).Pixel(120, 90).Byte(kind % 3).Byte(kind);
    s.Frame().Op(OP_RUN_EVENT_HANDLE).Op(OP_RENDER);
    return s;
}

/// Objects that go while something still holds on to them: a dragger mid-drag whose handler
/// removes its object, a dragger of a view that is destroyed, a z-value pick on a removed lattice,
/// a selected object whose key changes, a temporary object that stops being one.
Script ObjectsThatGo()
{
    Script s;
    s.ShowLattices().Op(OP_TRANSLATE_AXIS_DRAGGER).Byte(SMALL_LATTICE).Frame();
    Script remove;
    // Runs in the middle of a drag: the object goes first and the dragger after it, so for a
    // moment the dragger has no object in the view.
    remove.Update(SMALL_LATTICE, 9).Op(OP_CLEAR_DRAGGER);
    s.HostOperator(0, ON_MOUSE_DRAG, 0, remove);
    s.Op(OP_DRAG).Byte(0).OnObject(SMALL_LATTICE, 128, 128).OnObject(SMALL_LATTICE, 220, 128).Byte(6).Frame();
    // Ends the host operator first, or its handler would remove SMALL_LATTICE again in the drags
    // below. ShowLattices then puts that lattice back.
    s.Op(OP_NO_SELECT_EVENT).ShowLattices().Op(OP_TRACKBALL_DRAGGER).Byte(NAN_LATTICE).Frame();
    s.Op(OP_DRAG).Byte(0).OnObject(NAN_LATTICE, 128, 128).OnObject(NAN_LATTICE, 200, 60).Byte(4);
    // The position is asked for on NAN_LATTICE after its removal, while the trackball dragger made
    // for it has not been cleared.
    s.Update(NAN_LATTICE, 9).Frame().Op(OP_DRAG).Byte(0).OnObject(NAN_LATTICE, 128, 128).Pixel(10, 10).Byte(4).Frame();
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Update(LARGE_LATTICE, 0).Op(OP_ZOOM_VIEW);
    s.Op(OP_TRANSLATE_DIR_DRAGGER).Byte(1).Byte(LARGE_LATTICE).Point(0, 1, 0).Frame().Op(OP_DESTROY_VIEW);
    // The dragger went with the second view; dragging and asking for a dragger in the main view
    // must not lead back to it.
    s.Target(SLOT_MAIN).Frame().Op(OP_DRAG).Byte(0).Pixel(120, 90).Pixel(160, 90).Byte(4).Frame();
    s.Op(OP_IS_EXIST_DRAGGER).Op(OP_MOVE_STEP).Value(5).Op(OP_CLEAR_DRAGGER);
    // The pick is switched on before the lattice is removed, so the pointer move on the next line
    // works with a lattice that is no longer in the view, and switching the pick off names it once
    // more.
    s.Update(SMALL_LATTICE, 0).Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(1).Update(SMALL_LATTICE, 9);
    s.Op(OP_POINTER_MOTION).OnObject(SMALL_LATTICE, 100, 100).Frame().Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(0);
    s.Update(SMALL_LATTICE, 0).Op(OP_SELECT).Byte(0).Op(OP_HILIGHT).Byte(0);
    // Must come after the selection above: the change is made while the lattice is selected and
    // highlighted, and the update then brings it to the view.
    s.Op(OP_CHANGE_OBJECT).Byte(SMALL_LATTICE).Byte(0x01).Value(0.5).Byte(3).Byte(1).Update(SMALL_LATTICE, 0);
    s.Op(OP_SELECTION_QUERIES).Int(0).Op(OP_TRANSPARENT_SELECTION).Byte(1).Update(SMALL_LATTICE, 9).Frame();
    s.Op(OP_SELECTION_QUERIES).Int(1).Op(OP_WIREFRAME_SELECTION).Byte(1).Op(OP_DESELECT_ALL).Frame();
    s.Update(TEMP_LATTICE, 0).Op(OP_CHANGE_OBJECT).Byte(TEMP_LATTICE).Byte(0x01).Value(0.5).Byte(3).Byte(200);
    s.Update(TEMP_LATTICE, 0).Op(OP_DELETE_TEMP_OBJECT_OF).Byte(TEMP_LATTICE).Update(TEMP_LATTICE, 4).Frame();
    // Both objects named for the picture have been through a removal or a change of kind by now,
    // so the snapshot meets keys the view may no longer know.
    s.Op(OP_TAKE_PICTURE).Byte(2).Byte(TEMP_LATTICE).Byte(SMALL_LATTICE).Byte(SHOT_PNG).Point(0, 0, 0);
    s.Point(0, 0, 1).Point(0, 1, 0).Value(600).Byte(SIDE_16).Byte(SIDE_16).Op(OP_DELETE_ALL_OBJECTS).Frame();
    return s;
}

/// A key handler of the main view closes the second view while the second's rendering thread
/// runs and waits for the lock that the handler's frame holds.
Script HandlerClosesAnotherView()
{
    Script s;
    // The thread has to be running before the handler is set on the main view; started later,
    // there would be nothing for the closing view to wait for.
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).ShowLattices().Op(OP_START_RENDERING_THREAD);
    s.Target(SLOT_MAIN).ShowLattices();
    Script close;
    close.Target(SLOT_SECOND).Op(OP_DESTROY_VIEW);
    s.HostOperator(0, ON_KEY_DOWN, 0, close);
    // Event kind 5 is the key event that calls ON_KEY_DOWN. Being queued, it needs no click first
    // to give the window the keyboard, unlike the key in SelfEndingOperator.
    s.Op(OP_QUEUED_EVENT).Byte(5).Pixel(100, 80).Byte(0).Byte(0).Frame().Frame();
    return s;
}

/// Handlers that close their own view: a click handler inside Render, then, on a new view, a key
/// handler inside runEventHandle.
Script HandlerClosesItsOwnView()
{
    Script s;
    s.ShowLattices();
    Script close;
    // The zoom runs in the same handler after the view has gone, so the handler goes on calling
    // into a slot without a view.
    close.Op(OP_DESTROY_VIEW).Op(OP_ZOOM_VIEW);
    s.HostOperator(0, ON_L_BUTTON_DOWN, 0, close);
    s.Op(OP_QUEUED_EVENT).Byte(0).Pixel(100, 80).Byte(0).Byte(0).Frame().Op(OP_ZOOM_VIEW).Frame();
    // A new view is needed as the first handler closed the old one. The same closing script now
    // serves as the key handler.
    s.Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).ShowLattices().HostOperator(0, ON_KEY_DOWN, 0, close);
    // OP_RUN_EVENT_HANDLE comes before any frame here, so the queued key is handled there and not
    // inside Render.
    s.Op(OP_QUEUED_EVENT).Byte(5).Pixel(100, 80).Byte(0).Byte(0).Op(OP_RUN_EVENT_HANDLE).Frame();
    return s;
}

/// A locked block of the host closes the second view while its rendering thread runs.
Script LockedBlockClosesAThreadedView()
{
    Script s;
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).ShowLattices().Op(OP_START_RENDERING_THREAD);
    s.Target(SLOT_MAIN).ShowLattices();
    // The byte is one less than the steps meant for the block: 2 for the zoom, the change of
    // target and the destruction. LockedEditsUnderAThreadedPick follows the same count, with 0 for
    // one step and 1 for two. The target set inside is put back to the main view on the next line.
    s.Op(OP_LOCKED_BLOCK).Byte(2).Op(OP_ZOOM_VIEW).Target(SLOT_SECOND).Op(OP_DESTROY_VIEW);
    s.Target(SLOT_MAIN).Frame();
    return s;
}

/// The main view's rendering thread handles pointer moves over a lattice with the z-value pick on
/// while the host changes the nodes under the pointer in locked blocks; a host operator's move
/// handler opens a block of its own.
Script LockedEditsUnderAThreadedPick()
{
    Script s;
    s.ShowLattices().Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(1);
    Script handler;
    handler.Op(OP_LOCKED_BLOCK).Byte(0).Op(OP_GET_MOUSE);
    // Pick and operator are both in place before the thread starts, so it handles the first
    // pointer move with them already set.
    s.HostOperator(1, ON_MOUSE_MOVE, 0, handler).Op(OP_START_RENDERING_THREAD);
    // Nodes (row 3, column 4) and (row 4, column 5) of the 10 x 12 lattice, and the block of four
    // nodes around them.
    for (unsigned k = 0; k < 8; ++k)
    {
        // Positions are in 1/255ths of the lattice, with 11 intervals across the columns and 9
        // across the rows. Column 4 is 4 / 11 * 255 = 93 and row 3 is 3 / 9 * 255 = 85; column 5
        // and row 4 give 116 and 113 in the same way.
        s.Op(OP_POINTER_MOTION).OnObject(SMALL_LATTICE, k % 2 ? 116 : 93, k % 2 ? 113 : 85);
        s.Op(OP_LOCKED_BLOCK).Byte(1).Op(OP_CHANGE_LATTICE).Byte(SMALL_LATTICE).Byte(LatticeFuzz::OP_NODE_VALUES);
        // First column 4, first row 3, two by two nodes and skew 1, hence four values. The first
        // and last change with k, from 0 and 0 up to 70 and 17.5, so each round gives the pick
        // different numbers to read.
        s.Byte(4).Byte(3).Byte(2).Byte(2).Byte(1).Value(10.0 * k).Value(20).Value(30).Value(2.5 * k);
        s.Update(SMALL_LATTICE, 1);
    }
    s.Op(OP_POINTER_MOTION).Pixel(20, 20).Op(OP_PICK_Z_VALUE).Byte(SMALL_LATTICE).Byte(0);
    return s;
}

// ---- Regression seeds -------------------------------------------------------------------------

/// Anti-aliasing switched on after frames, then a snapshot and another frame.
Script AntiAliasingThenSnapshot()
{
    Script s;
    // The frames before the switch are the point of this seed, the sequence KnownFaults.h calls
    // aa-after-frames. The snapshot after it is what compiles shaders again.
    s.ShowLattices().Frame().Op(OP_ENABLE_ANTI_ALIASING).Byte(1).Frame();
    s.Op(OP_TAKE_PICTURE).Byte(1).Byte(SMALL_LATTICE).Byte(SHOT_PNG).Point(500, 500, 0).Point(0, 0, 1);
    s.Point(0, 1, 0).Value(600).Byte(SIDE_100).Byte(SIDE_64).Frame();
    // The same switch on a second view that has drawn a single frame.
    s.Target(SLOT_SECOND).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Frame().Op(OP_ENABLE_ANTI_ALIASING).Byte(1).Frame();
    return s;
}

/// A host operator whose key handler ends it (OnNoSelectEvent) inside the event traversal.
Script SelfEndingOperator()
{
    Script s;
    s.ShowLattices();
    Script end;
    end.Op(OP_NO_SELECT_EVENT);
    // A click first: keys reach the view once a click has given it the keyboard.
    s.Op(OP_CLICK).Byte(0).Pixel(30, 30).Frame();
    // The frames that follow let the view handle the key, and then draw with the operator already
    // gone.
    s.HostOperator(1, ON_KEY_DOWN, 1, end).Op(OP_KEY).Byte(KEY_A).Byte(2).Frame().Frame();
    Script replace;
    // Starting to draw a polygon replaces the current operator, the other way in which a handler
    // can lose the operator that is running it.
    replace.Op(OP_DRAW_POLYGON).Byte(1);
    s.HostOperator(1, ON_L_BUTTON_DOWN, 0, replace).Op(OP_CLICK).Byte(0).Pixel(50, 50).Frame().Frame();
    return s;
}

/// A new view on the window, resized before its first frame.
Script ResizeBeforeFirstFrame()
{
    Script s;
    // There must be no frame between OP_INIT_OSG and OP_RESIZE: with one, the resize would no
    // longer be the case named resize-before-first-frame.
    s.Op(OP_DESTROY_VIEW).Op(OP_CREATE_VIEW).Op(OP_INIT_OSG).Op(OP_RESIZE).Word(99).Word(59).Frame().Frame();
    return s;
}

/// The window resized and anti-aliasing switched before the next frame, as a toolkit does both
/// in one pass of its loop: the new context must fill the new size.
Script ResizeThenAntiAliasing()
{
    Script s;
    // No frame stands between the resize and the switch, so the new size has not been drawn when
    // the context is replaced. 514 by 359 is well away from the 240 by 180 of the main window, so
    // a context left at the old size would show.
    s.ShowLattices().Frame().Op(OP_RESIZE).Word(514).Word(359).Op(OP_ENABLE_ANTI_ALIASING).Byte(1).Frame().Frame();
    return s;
}

/// A window row at the lowest int, whose flip by the window height overflowed an int in the pick,
/// the circle marker and the viewer's conversions.
Script LowestRow()
{
    Script s;
    // Selectors 206 and 207 of WindowCoordinate: INT_MAX and INT_MIN.
    s.ShowLattices().Op(OP_PICK_2D_POINT).Byte(0).Byte(206).Byte(207);
    // The 0 is the one Pixel writes for a plain window position; the two selectors after it are
    // written directly, as in the pick above.
    s.Op(OP_CIRCLE_ON_WINDOW).Byte(0).Byte(206).Byte(207).Value(5).Frame();
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    // The directory must exist already: Save opens the file for writing and creates no folders.
    const std::string dir = argv[1];
    // The results are gathered with &=, which evaluates its right side each time, so one failed
    // save does not stop the others. A single failure is enough to make the exit status 1, while a
    // wrong call gives 2.
    bool ok = true;
    ok &= ViewsAndFrames().Save(dir, "views_and_frames");
    ok &= RenderingThread().Save(dir, "rendering_thread");
    ok &= CameraModes().Save(dir, "camera_modes");
    ok &= Operators().Save(dir, "operators");
    ok &= HostOperatorHandlers().Save(dir, "host_operator_handlers");
    ok &= Markup().Save(dir, "markup");
    ok &= TemporaryItems().Save(dir, "temporary_items");
    ok &= BackgroundAndHud().Save(dir, "background_and_hud");
    ok &= CameraAndProjection().Save(dir, "camera_and_projection");
    ok &= Conversions().Save(dir, "conversions");
    ok &= Selection().Save(dir, "selection");
    ok &= Draggers().Save(dir, "draggers");
    ok &= SecondViewDraggers().Save(dir, "second_view_draggers");
    ok &= Snapshots().Save(dir, "snapshots");
    ok &= SnapshotSizes().Save(dir, "snapshot_sizes");
    ok &= HostObjects().Save(dir, "host_objects");
    ok &= ObjectsThatGo().Save(dir, "objects_that_go");
    ok &= WindowEvents().Save(dir, "window_events");
    ok &= HandlerClosesAnotherView().Save(dir, "handler_closes_another_view");
    ok &= HandlerClosesItsOwnView().Save(dir, "handler_closes_its_own_view");
    ok &= LockedBlockClosesAThreadedView().Save(dir, "locked_block_closes_threaded_view");
    ok &= LockedEditsUnderAThreadedPick().Save(dir, "locked_edits_under_threaded_pick");
    // The names from here on begin with regression_. A seed saved under a new name does not
    // replace the old file, which stays in the corpus until it is deleted by hand.
    ok &= AntiAliasingThenSnapshot().Save(dir, "regression_aa_switch_then_snapshot");
    ok &= SelfEndingOperator().Save(dir, "regression_self_ending_operator");
    ok &= ResizeBeforeFirstFrame().Save(dir, "regression_resize_before_first_frame");
    ok &= LowestRow().Save(dir, "regression_lowest_window_row");
    ok &= ResizeThenAntiAliasing().Save(dir, "regression_resize_then_anti_aliasing");
    return ok ? 0 : 1;
}
