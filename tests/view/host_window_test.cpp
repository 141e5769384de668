// The view inside a real host window as X11 hosts build theirs: a window whose client already
// selects button presses, a window mapped only after the view is set up, a window resized before
// the first frame.

#include <gtest/gtest.h>

#include <osgText/Text>

#include <chrono>
#include <functional>
#include <thread>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "KWMouseOperator.h"
#include "view/toolkit/SceneLookup.h"
#include "scene/HUDText.h"
#include "support/HostViewWaits.h"
#include "support/SampleMap.h"
#include "view/KWGrafelInternal.h"

namespace
{

// Counts the presses and wheel steps that reach the host's operator. Both handlers return 0, and
// the test using it expects the wheel step to move the camera as well.
class PressRecorder : public Grafel::CKWMouseOperator
{
public:
    int OnLButtonDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override
    {
        ++presses;
        x = ea.getX();
        return 0;
    }
    int OnMouseWheel(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter&) override
    {
        ++wheels;
        return 0;
    }
    int presses = 0;
    int wheels = 0;
    // Starts outside the window, so a press that never arrived cannot pass for a position.
    float x = -1.0f;

protected:
    // Protected because the object is reference counted: it must be made with new and held in a
    // ref_ptr, never placed on the stack.
    ~PressRecorder() override = default;
};

CKWGrafelInternal* InternalOf(CKWGrafel& view)
{
    return static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
}

bool RenderUntil(CKWGrafel& view, const std::function<bool()>& done)
{
    return DrawUntil(view, true, done);
}

// Gives the upper edge of the camera's view volume, which shrinks as the view zooms in. Valid only
// while the projection is orthographic.
double OrthoTop(CKWGrafel& view)
{
    double left, right, bottom, top, zNear, zFar;
    InternalOf(view)->GetViewer()->getCamera()->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar);
    return top;
}

/// Pixels of the window that are neither the window's black nor the view's white background.
int CountDrawnPixels(Platform::HostWindow& window)
{
    return CountPixels(window, 0, 0, window.Width(), window.Height(), [](const unsigned char* p) {
        // Black sums to 0 and white to 765; sums from 31 to 749 count as drawn. Pure blue, at 255,
        // counts, while near-black and near-white pixels do not.
        const int sum = p[0] + p[1] + p[2];
        return sum > 30 && sum < 3 * 250;
    });
}

TEST(HostWindow, AHostThatSelectsButtonPressesStillGivesTheViewButtonsAndWheel)
{
    Platform::HostWindow window(400, 300, "toolkit");
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    // The host's own client takes the button presses first, as a toolkit does.
    ASSERT_TRUE(window.SelectButtons());
    // X lets only one client select button presses on a window, and the host holds that already.
    // The view therefore has to receive them without selecting them on the host's window itself.
    CKWGrafel view(window.Handle(), 0);
    view.SetBackGroudColor(0, 0, 255, 1.0f);
    view.InitOSG("");
    ASSERT_NE(InternalOf(view)->GetGraphicsContext(), nullptr);
    osg::ref_ptr<PressRecorder> host = new PressRecorder;
    view.ActivateEventOperator(host.get());
    view.SetViewPos(0.0, 300.0, 1.0);
    ASSERT_TRUE(RenderUntil(view, [&] { return true; }));
    // Read before the wheel turns, as the reference for the zoom check.
    const double top = OrthoTop(view);

    ASSERT_TRUE(window.MovePointer(200, 150));
    ASSERT_TRUE(window.Button(1, true));
    ASSERT_TRUE(window.Button(1, false));
    // X reports the wheel as buttons; 4 is a step up, which zooms in here.
    ASSERT_TRUE(window.Button(4, true));
    ASSERT_TRUE(window.Button(4, false));
    // The events arrive asynchronously, so frames are drawn until both have been counted. The
    // exact counts also catch an event delivered twice.
    EXPECT_TRUE(RenderUntil(view, [&] { return host->presses == 1 && host->wheels == 1; }))
        << host->presses << " presses, " << host->wheels << " wheel steps";
    EXPECT_NEAR(host->x, 200.0f, 1.0f);
    // The wheel reached the camera too: one step in shows 0.9 of the height.
    EXPECT_NEAR(OrthoTop(view), top * 0.9, 1e-6 * top);

    // What the view draws shows in the host's window.
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window.PixelAt(10, 10, r, g, b));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 255);
}

TEST(HostWindow, AWindowMappedAfterSetUpIsDrawnByTheRenderingThread)
{
    // The last argument leaves the window unmapped; it is mapped below, after InitOSG.
    Platform::HostWindow window(300, 240, "late map", false);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    // Declared before the view, so it is destroyed after the view and its rendering thread.
    VLPeriodicLattice lattice(900);
    MakeSampleMap(lattice, 24, 24);

    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");
    window.Map();
    ASSERT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
    view.SetProjView(VIEW_FROM_PLUS_Z);
    view.StartRenderingThread();

    // Negative until GetViewPos writes a real scale, which tells a call that wrote nothing from
    // one that succeeded.
    double scale = -1.0;
    int drawn = 0;
    // Polls for at most 300 x 10 ms, about three seconds plus the time to read pixels, and stops
    // early once there is a scale and at least 1000 drawn pixels.
    for (int i = 0; i < 300 && (scale <= 0.0 || drawn < 1000); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Point2D corner;
        view.GetViewPos(corner, scale);
        if (scale > 0.0)
            drawn = CountDrawnPixels(window);
    }
    EXPECT_GT(scale, 0.0) << "GetViewPos wrote no scale";
    // The lattice's coloured surface covers most of the window.
    EXPECT_GT(drawn, 300 * 240 / 4);
}

TEST(HostWindow, AResizeBeforeTheFirstFrameReachesTheViewAndItsOverlays)
{
    Platform::HostWindow window(700, 500, "early resize");
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    CKWGrafel view(window.Handle(), 0);
    view.InitOSG("");
    wchar_t text[] = L"corner";
    view.setHUDText(text, HUD_TEXT_TOP_RIGHT, RIGHT_TOP);
    // Comes after the overlay text is placed for 700 x 500 and before any frame, so the first
    // frames have to carry the new size to both.
    window.Resize(760, 560);

    CKWGrafelInternal* internal = InternalOf(view);
    // Fetched before the resize is handled: the checks below expect this same context and camera
    // to take the new size, not replacements.
    osg::GraphicsContext* context = internal->GetGraphicsContext();
    ASSERT_NE(context, nullptr);
    osg::Camera* camera = internal->GetViewer()->getCamera();
    EXPECT_TRUE(RenderUntil(view, [&] { return camera->getViewport()->width() == 760; }));
    EXPECT_EQ(context->getTraits()->width, 760);
    EXPECT_EQ(context->getTraits()->height, 560);
    EXPECT_EQ(camera->getViewport()->height(), 560);
    auto* layer = dynamic_cast<osg::Camera*>(Grafel::FindChildByName(internal->GetSceneRoot(), "2DModelLayer"));
    ASSERT_NE(layer, nullptr);
    // One unit per pixel with the origin at the lower left, so overlay coordinates match the
    // resized window exactly.
    EXPECT_TRUE(layer->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 760, 0, 560));
    HUDText* hud = internal->GetHUDText();
    auto* upperRight = dynamic_cast<osgText::Text*>(hud->getTextNode()->getDrawable(1));
    // The text sits 3 pixels in from the upper right corner: 760 - 3 = 757 and 560 - 3 = 557. At
    // the old size it would have been at 697, 497.
    EXPECT_EQ(upperRight->getPosition(), osg::Vec3(757, 557, 0));
}

} // namespace
