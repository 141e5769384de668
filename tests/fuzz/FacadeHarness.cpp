#include "FacadeHarness.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonMode>
#include <osgDB/WriteFile>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "FacadeCommands.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "tests/support/TemporaryDirectory.h"
#include "view/KWGrafelInternal.h"
#include "view/SceneLock.h"

namespace FacadeFuzz
{

namespace
{

const int MAIN_WIDTH = 240;
const int MAIN_HEIGHT = 180;
const int SECOND_WIDTH = 200;
const int SECOND_HEIGHT = 150;
/// Right of every size the main window can be given, so that no window covers another.
const int SECOND_X = 700;
/// A window id no X server hands out (the top bits are never set).
void* const MISSING_WINDOW = reinterpret_cast<void*>(std::uintptr_t(0x7FFFFFF0));

/// Inputs kept in the history folder.
const unsigned HISTORY_LENGTH = 64;

/// Steps per input; the handlers of host operators add a bounded number of their own.
const int MAX_STEPS = 160;
/// Steps per input that make a graphics context or end a view (a tenth of a second or more each
/// on llvmpipe); later ones are skipped, so that no input takes long whatever it holds.
const unsigned MAX_COSTLY_STEPS = 3;

/// The marker: a square over the whole window and past its edges (so that every sample of a
/// multisampled pixel row is covered, however small the window), drawn after everything else. Its
/// colour changes from one check to the next, so that a frame left on the window from before
/// does not pass for a new one.
const osg::Vec4 MARKER_COLOURS[2] = {osg::Vec4(1.0f, 0.0f, 1.0f, 1.0f), osg::Vec4(0.0f, 1.0f, 1.0f, 1.0f)};
/// Out of every mask the view's picks and draggers use.
const unsigned MARKER_MASK = 0x80000000u;

osg::ref_ptr<osg::Camera> MakeMarker()
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(osg::Camera::POST_RENDER, 1 << 20);
    camera->setClearMask(0);
    camera->setAllowEventFocus(false);
    camera->setProjectionMatrixAsOrtho2D(0.0, 1.0, 0.0, 1.0);
    camera->setViewMatrix(osg::Matrixd::identity());
    camera->setNodeMask(MARKER_MASK);
    // No bound: the camera commands fit the view to the scene root's bound.
    camera->setComputeBoundingSphereCallback(new osg::Node::ComputeBoundingSphereCallback);

    osg::ref_ptr<osg::Geometry> square =
        osg::createTexturedQuadGeometry(osg::Vec3(-1.0f, -1.0f, 0.0f), osg::Vec3(3.0f, 0.0f, 0.0f),
                                        osg::Vec3(0.0f, 3.0f, 0.0f));
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array(1, &MARKER_COLOURS[0]);
    square->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    // Buffer objects take a changed colour with the array's dirty(); a display list would not.
    square->setUseDisplayList(false);
    square->setUseVertexBufferObjects(true);
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(square.get());
    camera->addChild(geode.get());

    // Whatever a command puts on the scene above it, the square stays flat and opaque.
    osg::StateSet* state = camera->getOrCreateStateSet();
    const auto off = osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE | osg::StateAttribute::PROTECTED;
    state->setMode(GL_LIGHTING, off);
    state->setMode(GL_DEPTH_TEST, off);
    state->setMode(GL_BLEND, off);
    state->setMode(GL_CULL_FACE, off);
    state->setTextureMode(0, GL_TEXTURE_2D, off);
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::FILL),
                                osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE |
                                    osg::StateAttribute::PROTECTED);
    return camera;
}

osg::Vec4Array* MarkerColours(osg::Camera& marker)
{
    osg::Geometry* square = marker.getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    return static_cast<osg::Vec4Array*>(square->getColorArray());
}

bool IsColour(const osg::Vec4& colour, unsigned char red, unsigned char green, unsigned char blue)
{
    auto near = [](float wanted, unsigned char got) { return std::abs(wanted * 255.0f - got) < 16.0f; };
    return near(colour.r(), red) && near(colour.g(), green) && near(colour.b(), blue);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

Harness::Harness() : _slots(SLOT_COUNT), _marker(MakeMarker()), _fuzzerThread(std::this_thread::get_id())
{
    if (!_sender.Valid())
    {
        std::fprintf(stderr, "facade_fuzz: no X display (set DISPLAY)\n");
        std::exit(1);
    }
    _slots[SLOT_MAIN].window.reset(new Platform::HostWindow(MAIN_WIDTH, MAIN_HEIGHT, "Grafel fuzz"));
    _slots[SLOT_MAIN].defaultWidth = MAIN_WIDTH;
    _slots[SLOT_MAIN].defaultHeight = MAIN_HEIGHT;
    _slots[SLOT_SECOND].window.reset(new Platform::HostWindow(SECOND_WIDTH, SECOND_HEIGHT, "Grafel fuzz 2"));
    _slots[SLOT_SECOND].defaultWidth = SECOND_WIDTH;
    _slots[SLOT_SECOND].defaultHeight = SECOND_HEIGHT;
    _sender.Move(_slots[SLOT_SECOND].window->Handle(), SECOND_X, 0);
    _sender.Sync();

    for (unsigned i = 0; i < OBJECT_COUNT; ++i)
        MakeObject(i);
    _objectChanged.assign(OBJECT_COUNT, false);
    MakeScratchFiles();
    _historyFolder = "facade-history-" + std::to_string(getpid());
    std::filesystem::remove_all(_historyFolder);
    std::filesystem::create_directory(_historyFolder);
    // Gone when the process ends normally; a crash, a timeout or a failed check leaves it.
    static struct RemoveAtExit
    {
        std::string folder;
        ~RemoveAtExit()
        {
            std::error_code error;
            std::filesystem::remove_all(folder, error);
        }
    } history{_historyFolder};

    CreateView(SLOT_MAIN);
    InitView(SLOT_MAIN);
    CreateView(SLOT_UNINITIALISED);
    CreateView(SLOT_NO_CONTEXT);
    InitView(SLOT_NO_CONTEXT);
}

Harness::~Harness()
{
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
        DestroyView(slot);
    _operators.clear();
}

// ---- Views ----------------------------------------------------------------------------------------

CKWGrafelInternal* Harness::Internal(unsigned slot) const
{
    const ViewSlot& s = _slots[slot];
    return s.view ? static_cast<CKWGrafelInternal*>(s.view->GetOSGInternal()) : nullptr;
}

bool Harness::Initialised(unsigned slot) const
{
    CKWGrafelInternal* internal = Internal(slot);
    return internal && internal->IsInitialised();
}

unsigned Harness::FramesOnContext(unsigned slot) const
{
    CKWGrafelInternal* internal = Internal(slot);
    if (!internal || !internal->GetViewer())
        return 0;
    Grafel::HostLock lock;
    const osg::FrameStamp* stamp = internal->GetViewer()->getFrameStamp();
    const unsigned frame = stamp ? stamp->getFrameNumber() : 0;
    return frame > _slots[slot].contextFrame ? frame - _slots[slot].contextFrame : 0;
}

void Harness::CreateView(unsigned slot)
{
    DestroyView(slot);
    ViewSlot& s = _slots[slot];
    void* window = s.window ? s.window->Handle() : slot == SLOT_NO_CONTEXT ? MISSING_WINDOW : nullptr;
    s.view.reset(new CKWGrafel(window, static_cast<int>(slot)));
}

void Harness::DestroyView(unsigned slot)
{
    ViewSlot& s = _slots[slot];
    s.view.reset();
    s.contextFrame = 0;
    s.threaded = false;
    s.switchedAntiAliasing = false;
    s.heldButtons = 0;
}

void Harness::InitView(unsigned slot)
{
    ViewSlot& s = _slots[slot];
    if (!s.view || slot == SLOT_UNINITIALISED)
        return;
    const bool before = Initialised(slot);
    s.view->InitOSG("");
    if (before || !Initialised(slot))
        return;
    Grafel::HostLock lock;
    if (osg::Group* root = Internal(slot)->GetSceneRoot())
        root->addChild(_marker.get());
    s.contextFrame = 0;
}

void Harness::Frame(unsigned slot)
{
    if (CKWGrafel* view = _slots[slot].view.get())
    {
        view->RequestRedraw();
        CKWGrafel::Render(view);
    }
}

// ---- Between inputs -------------------------------------------------------------------------------

void Harness::ResetView(CKWGrafel& view)
{
    view.OnNoSelectEvent();
    view.EnablePickZValue(nullptr, false);
    view.ClearMarkUp();
    view.ClearPolyLineOnScreen();
    view.ClearPolylineOnWindow();
    view.ClearPolylineOnSceneGraph();
    view.ClearCircleOnWindow();
    view.ClearSelPt();
    view.ClearPointSet();
    view.ClearLineSet();
    view.DeleteTempObject();
    view.DeleteTempOffsetPlane();
    view.DeleteTempPattern2D();
    view.ClearDraggerObject();
    view.SetTranslationDraggerStep(0.0);
    view.SetRotationDraggerStep(0.0);
    view.DeSelectSelList();
    view.UnlightDynamicDetectedObject();
    view.DeleteAllOSGObjects();
    view.SetBackGroudColor(255, 255, 255, 1.0f);
    view.setDefaultBackGround();
    std::string font;
    view.setHUDTextProperties(12.0f, 0xFFFFFF, font);
    wchar_t empty[] = L"";
    for (int corner = 0; corner < 3; ++corner)
        view.setHUDText(empty, static_cast<HUDTextWinPos>(corner), LEFT_BASE_LINE);
    view.SetPickMode(0);
    view.OnCameraTrackball();
    view.SetViewManipulatorEnable(true);
    view.StartOrthoProjection();
    view.SetProjView(VIEW_FROM_PLUS_Z);
}

void Harness::Reset()
{
    DestroyView(SLOT_SECOND);
    // Before any view is made again: a view set up on the window and resized before its first
    // frame would keep the old size.
    for (ViewSlot& s : _slots)
        if (s.window && (s.window->Width() != s.defaultWidth || s.window->Height() != s.defaultHeight))
            s.window->Resize(s.defaultWidth, s.defaultHeight);
    for (unsigned slot = 0; slot < SLOT_COUNT; ++slot)
    {
        ViewSlot& s = _slots[slot];
        // A view whose thread runs, or whose context was switched, starts again from a new view.
        if (s.threaded || s.switchedAntiAliasing || (slot != SLOT_SECOND && !s.view))
        {
            CreateView(slot);
            InitView(slot);
        }
        if (s.view && slot != SLOT_SECOND && !Initialised(slot))
            InitView(slot);
        if (s.view)
            ResetView(*s.view);
        s.heldButtons = 0;
    }
    _operators.clear();

    for (unsigned i = 0; i < OBJECT_COUNT; ++i)
        if (_objectChanged[i])
            MakeObject(i);
    _objectChanged.assign(OBJECT_COUNT, false);

    // The main view takes in the resize and the reset, and has drawn before the input starts.
    Frame(SLOT_MAIN);
    _costlySteps = 0;
}

bool Harness::TakeCostlyStep()
{
    return ++_costlySteps <= MAX_COSTLY_STEPS;
}

void Harness::CheckDraws(unsigned slot)
{
    ViewSlot& s = _slots[slot];
    CKWGrafelInternal* internal = Internal(slot);
    if (!s.window || !internal || !internal->IsInitialised() || !internal->GetGraphicsContext())
        return;
    const int x = s.window->Width() / 2, y = s.window->Height() / 2;
    const osg::Vec4 colour = MARKER_COLOURS[++_checks % 2];
    {
        Grafel::HostLock lock;
        osg::Vec4Array* colours = MarkerColours(*_marker);
        (*colours)[0] = colour;
        colours->dirty();
    }
    unsigned char red = 0, green = 0, blue = 0;
    const unsigned framesBefore = FramesOnContext(slot);
    // The view's connection puts the frame on the window; the server may show it a moment later,
    // the more so on a busy machine: a second and more of frames before the view counts as broken.
    for (int frame = 0; frame < 10; ++frame)
    {
        Frame(slot);
        // A host operator's handler may have destroyed the view in that frame.
        if (!s.view)
            return;
        for (int poll = 0; poll < 50; ++poll)
        {
            if (s.window->PixelAt(x, y, red, green, blue) && IsColour(colour, red, green, blue))
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    std::fprintf(stderr,
                 "==facade_fuzz== the view of slot %u draws no frame: pixel (%d, %d) of its %d x %d window is "
                 "%d %d %d, not the marker, after %u frames\n",
                 slot, x, y, s.window->Width(), s.window->Height(), red, green, blue,
                 FramesOnContext(slot) - framesBefore);
    DescribeView(*internal);
    int coverWidth = 0, coverHeight = 0;
    if (void* top = _sender.TopWindowAt(s.window->Handle(), x, y, coverWidth, coverHeight))
        if (top != s.window->Handle())
            std::fprintf(stderr, "  another window (%d x %d) covers the view's window there\n", coverWidth,
                         coverHeight);
    std::fprintf(stderr, "==facade_fuzz== the inputs that ran before are in %s/\n", _historyFolder.c_str());
    std::abort();
}

void Harness::DescribeView(CKWGrafelInternal& internal)
{
    Grafel::HostLock lock;
    osg::Camera* camera = internal.GetViewer()->getCamera();
    if (const osg::Viewport* viewport = camera->getViewport())
        std::fprintf(stderr, "  viewport %g %g %g %g\n", viewport->x(), viewport->y(), viewport->width(),
                     viewport->height());
    osg::GraphicsContext* context = internal.GetGraphicsContext();
    if (const osg::GraphicsContext::Traits* traits = context->getTraits())
        std::fprintf(stderr, "  context traits %d %d %d %d, %u samples; %s, %s; viewer %s\n", traits->x, traits->y,
                     traits->width, traits->height, traits->samples, context->valid() ? "valid" : "not valid",
                     context->isRealized() ? "realized" : "not realized",
                     internal.GetViewer()->done() ? "done" : "not done");
    const osg::Matrixd& view = camera->getViewMatrix();
    const osg::Matrixd& projection = camera->getProjectionMatrix();
    std::fprintf(stderr, "  view matrix row 3 %g %g %g %g, projection diagonal %g %g %g %g\n", view(3, 0), view(3, 1),
                 view(3, 2), view(3, 3), projection(0, 0), projection(1, 1), projection(2, 2), projection(3, 3));
    osg::Group* root = internal.GetSceneRoot();
    const osg::BoundingSphere& bound = root->getBound();
    std::fprintf(stderr, "  scene bound %g %g %g radius %g\n", bound.center().x(), bound.center().y(),
                 bound.center().z(), bound.radius());
    for (unsigned i = 0; i < root->getNumChildren(); ++i)
    {
        osg::Node* child = root->getChild(i);
        const osg::BoundingSphere& b = child->getBound();
        std::fprintf(stderr, "  child %u %s \"%s\" mask %x bound %g %g %g radius %g\n", i, child->className(),
                     child->getName().c_str(), child->getNodeMask(), b.center().x(), b.center().y(), b.center().z(),
                     b.radius());
    }
}

void Harness::RecordInput(const std::uint8_t* bytes, std::size_t size)
{
    auto name = [this](unsigned input) {
        char file[16];
        std::snprintf(file, sizeof file, "/%08u", input);
        return _historyFolder + file;
    };
    std::ofstream out(name(_inputs), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    if (_inputs >= HISTORY_LENGTH)
        std::remove(name(_inputs - HISTORY_LENGTH).c_str());
    ++_inputs;
}

void Harness::RunInput(const std::uint8_t* bytes, std::size_t size)
{
    RecordInput(bytes, size);
    Reset();
    Reader in(bytes, size);
    Commands commands(*this, SLOT_MAIN, 0);
    for (int step = 0; step < MAX_STEPS && !in.AtEnd(); ++step)
        commands.Step(in);

    // The main view must exist and be set up to be checked; the input may have left it otherwise.
    if (!_slots[SLOT_MAIN].view)
        CreateView(SLOT_MAIN);
    InitView(SLOT_MAIN);
    CheckDraws(SLOT_MAIN);
    CheckDraws(SLOT_SECOND);
    DestroyView(SLOT_SECOND);
}

// ---- Host objects ---------------------------------------------------------------------------------

void Harness::MakeObject(unsigned index)
{
    if (_objects.size() < OBJECT_COUNT)
        _objects.resize(OBJECT_COUNT);
    auto sample = [](int key, unsigned rows, unsigned columns, unsigned layers, unsigned faults, unsigned wells) {
        std::unique_ptr<VLPeriodicLattice> lattice(new VLPeriodicLattice(key));
        SampleLatticeOptions options;
        options.rows = rows;
        options.columns = columns;
        options.isoplethLayers = layers;
        options.markEvery = 3;
        options.faults = faults;
        options.wells = wells;
        MakeSampleLattice(*lattice, options);
        return lattice;
    };
    std::unique_ptr<CKWObject> object;
    switch (index)
    {
    case 0: object = sample(1, 10, 12, 8, 2, 3); break;
    case 1: object = sample(2, 40, 40, 20, 3, 8); break;
    case 2: object = sample(3, 1, 8, 4, 1, 1); break;
    case 3:
    {
        // Hand-made: three by three with a NaN and an infinite node, labelled levels, one well.
        std::unique_ptr<VLPeriodicLattice> lattice(new VLPeriodicLattice(4));
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();
        lattice->Data().SetGrid(3, 3, Point2D(0, 0), Point2D(100, 100), {0, 10, 20, 10, nan, 30, 20, 30, inf});
        lattice->Data().SetIsoplethLevels(5, 5, 5, 2);
        lattice->Data().SetControlPoints({ControlPoint2d(Point2D(50, 50), 12.5f, 0.5f, "W")});
        object = std::move(lattice);
        break;
    }
    case 4: object.reset(new VLPeriodicLattice(5)); break;
    case 5:
    {
        std::unique_ptr<VLPeriodicLattice> lattice = sample(6, 8, 8, 5, 1, 2);
        lattice->SetIsTempObject(true);
        object = std::move(lattice);
        break;
    }
    case 6: object.reset(new CKWObject(7, KW_OBJECT_POINT_SET)); break;
    // A second host object under the key of the first.
    default: object = sample(1, 6, 6, 4, 1, 1); break;
    }
    // Replaced only after every view has deleted its scene objects: from then on no view may
    // point at the old one, and the host frees it.
    _objects[index] = std::move(object);
}

// ---- Scratch files --------------------------------------------------------------------------------

void Harness::MakeScratchFiles()
{
    // Static, so that it goes at exit although the harness never does.
    static TemporaryDirectory folder;
    if (!folder.Valid())
    {
        std::fprintf(stderr, "facade_fuzz: no scratch folder\n");
        std::exit(1);
    }
    _scratch = folder.Prefix();
    const std::string& s = _scratch;

    osg::ref_ptr<osg::Image> picture = new osg::Image;
    picture->allocateImage(16, 8, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (unsigned i = 0; i < picture->getTotalSizeInBytes(); ++i)
        picture->data()[i] = static_cast<unsigned char>(i * 37);
    osgDB::writeImageFile(*picture, s + "picture.png");
    osgDB::writeImageFile(*picture, s + "picture.bmp");
    osgDB::writeImageFile(*picture, s + "bild-\xc3\xbc\xc3\xa4.png");
    WriteFile(s + "empty.png", "");
    std::string garbage;
    for (int i = 0; i < 512; ++i)
        garbage.push_back(static_cast<char>((i * 7919) & 0xFF));
    WriteFile(s + "garbage.png", garbage);
    WriteFile(s + "garbage.ttf", garbage);
    // A PNG signature in front of nonsense: the reader gets past the first check.
    WriteFile(s + "truncated.png", std::string("\x89PNG\r\n\x1a\n", 8) + garbage.substr(0, 40));
    std::filesystem::create_directory(s + "folder.png");

    _paths = {s + "picture.png",
              s + "picture.bmp",
              s + "bild-\xc3\xbc\xc3\xa4.png",
              s + "empty.png",
              s + "garbage.png",
              s + "truncated.png",
              s + "folder.png",
              s + "missing.png",
              s + "shot.png",
              s + "shot.bmp",
              s + "shot.no-such-format",
              s + "no/such/folder/shot.png",
              s + std::string(300, 'x') + ".png",
              s,
              "",
              "relative-name-that-is-not-there.png"};
    _fonts = {"",           "font/times.ttf", s + "garbage.ttf", s + "missing.ttf", s + "folder.png",
              "LiberationSans-Regular.ttf"};
}

} // namespace FacadeFuzz
