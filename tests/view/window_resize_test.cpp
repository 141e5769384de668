// The view follows every resize of the host's window: a context replaced right after a resize
// fills the new size, and the window markup keeps its shape and its host pixels (y down from the
// top edge) when the width or the height changes. Real windows, pixels read back.

#include <gtest/gtest.h>

#include <osg/Camera>

#include <functional>

#include "support/CaseNames.h"
#include "support/HostViewWaits.h"
#include "view/KWGrafelInternal.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

bool IsBlue(const unsigned char* p)
{
    return p[2] > 200 && p[0] < 60 && p[1] < 60;
}

bool IsBlack(const unsigned char* p)
{
    return p[0] < 60 && p[1] < 60 && p[2] < 60;
}

bool IsWhite(const unsigned char* p)
{
    return p[0] > 200 && p[1] > 200 && p[2] > 200;
}

struct Box
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
    double CenterX() const { return 0.5 * (left + right); }
    double CenterY() const { return 0.5 * (top + bottom); }
};

/// The box around the window's pixels that pass `test`, in host pixels.
Box Bounds(Platform::HostWindow& window, const std::function<bool(const unsigned char*)>& test)
{
    Box box;
    osg::ref_ptr<osg::Image> image = window.ReadPixels();
    for (int y = 0; image.valid() && y < window.Height(); ++y)
        for (int x = 0; x < window.Width(); ++x)
            if (test(image->data(x, image->t() - 1 - y)))
            {
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
    return box;
}

CKWGrafelInternal* InternalOf(CKWGrafel& view)
{
    return static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
}

struct FrameCase
{
    const char* name;
    bool thread;
};

const FrameCase FRAME_CASES[] = {{"Render", false}, {"RenderingThread", true}};

class WindowResize : public ::testing::TestWithParam<FrameCase>
{
protected:
    void SetUp() override
    {
        window.reset(new Platform::HostWindow(400, 300));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
        view.reset(new CKWGrafel(window->Handle(), 0));
        // Before set-up: the background camera clears to it from the start.
        view->SetBackGroudColor(0, 0, 255, 1.0f);
        view->InitOSG("");
        if (GetParam().thread)
            view->StartRenderingThread();
    }
    void TearDown() override
    {
        view.reset();
        window.reset();
    }

    bool Shows(const std::function<bool()>& done) { return DrawUntil(*view, !GetParam().thread, done); }

    std::unique_ptr<Platform::HostWindow> window;
    std::unique_ptr<CKWGrafel> view;
};

TEST_P(WindowResize, AContextReplacedRightAfterAResizeFillsTheNewSize)
{
    ASSERT_TRUE(Shows([&] { return CountPixels(*window, 0, 0, 400, 300, IsBlue) == 400 * 300; }));

    // One pass of a toolkit's loop: the window grows, then anti-aliasing is switched, before the
    // view has drawn (or heard of) the new size.
    window->Resize(600, 450);
    view->EnableAntiAliasing(true);

    EXPECT_TRUE(Shows([&] { return CountPixels(*window, 0, 0, 600, 450, IsBlue) == 600 * 450; }))
        << CountPixels(*window, 0, 0, 600, 450, IsBlue) << " of " << 600 * 450 << " pixels drawn";
    CKWGrafelInternal* internal = InternalOf(*view);
    const osg::Viewport* viewport = internal->GetViewer()->getCamera()->getViewport();
    EXPECT_EQ(viewport->width(), 600);
    EXPECT_EQ(viewport->height(), 450);
    auto* layer = dynamic_cast<osg::Camera*>(Grafel::FindChildByName(internal->GetSceneRoot(), "2DModelLayer"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(Shows([&] { return layer->getProjectionMatrix() == osg::Matrixd::ortho2D(0, 600, 0, 450); }));
}

TEST_P(WindowResize, TheWindowCircleAndHostPixelPolylinesKeepTheirShapeAndPlace)
{
    // A circle of radius 40 around host pixel (100, 120), and a white line along host row 40.
    ASSERT_EQ(view->DrawCircleOnWindow(100, 120, 40.0f), 1);
    std::vector<Point3D> line{Point3D(20, 40, 0), Point3D(180, 40, 0)};
    ASSERT_EQ(view->DrawPolylineOnMFCWindow(line, 0), 1);
    auto circle = [&] { return Bounds(*window, IsBlack); };
    ASSERT_TRUE(Shows([&] { return circle().Width() > 70; }));

    struct Step
    {
        const char* name;
        int width, height;
    } const steps[] = {{"half the width", 200, 300}, {"a lower window", 200, 200}, {"a higher one", 300, 420}};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        window->Resize(step.width, step.height);
        ASSERT_TRUE(Shows([&] {
            const Box c = circle();
            return window->Width() == step.width && std::abs(c.Width() - c.Height()) <= 2 &&
                   std::abs(c.CenterY() - 120) <= 2;
        })) << "circle " << circle().Width() << " x " << circle().Height() << " at (" << circle().CenterX() << ", "
            << circle().CenterY() << ")";
        const Box c = circle();
        EXPECT_NEAR(c.Width(), 81, 3);
        EXPECT_NEAR(c.CenterX(), 100, 2);
        EXPECT_NEAR(c.CenterY(), 120, 2);
        // The line's pixels (the circle's white ring aside) stay on host row 40.
        EXPECT_NEAR(Bounds(*window, IsWhite).top, 40, 2);
        EXPECT_GT(CountPixels(*window, 20, 38, 180, 43, IsWhite), 100);
    }
}

INSTANTIATE_TEST_SUITE_P(Frames, WindowResize, ::testing::ValuesIn(FRAME_CASES), GrafelTest::NameField());

} // namespace
