// A lattice drawn into a real window shows its node colours where its nodes are.

#include <osg/GraphicsContext>
#include <osgViewer/Viewer>

#include <cstdlib>

#include "platform/HostWindow.h"
#include "LatticeTestSupport.h"
#include "platform/WindowContext.h"

using namespace LatticeTest;

namespace
{
const int kWindowSize = 80;

struct Rgb
{
    int r, g, b;
};

::testing::AssertionResult Near(const Rgb& actual, const Rgb& expected, int tolerance)
{
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << actual.r << ", " << actual.g << ", " << actual.b
                                         << ") expected near (" << expected.r << ", " << expected.g << ", "
                                         << expected.b << ")";
}

// Reads a 3 × 3 neighbourhood and keeps the pixel closest to the expected colour, so that a
// rasterisation one pixel off does not fail the test.
Rgb ClosestAround(Platform::HostWindow& window, int x, int y, const Rgb& expected)
{
    Rgb best{-1000, -1000, -1000};
    int bestDistance = 1 << 30;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
        {
            unsigned char r = 0, g = 0, b = 0;
            if (!window.PixelAt(x + dx, y + dy, r, g, b))
                continue;
            const int distance = std::abs(r - expected.r) + std::abs(g - expected.g) + std::abs(b - expected.b);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = Rgb{r, g, b};
            }
        }
    return best;
}
} // namespace

TEST(LatticePixels, CornerColoursAtTheirWindowPositions)
{
    Platform::HostWindow window(kWindowSize, kWindowSize, "lattice pixels");
    if (!window.Valid())
        GTEST_SKIP() << "no X display";

    // 2 × 2 nodes over [0, 10]²: row 0 (bottom) red, green; row 1 (top) blue, yellow.
    auto lattice = MakeLattice(2, 2, 0.0, 0.0, 10.0, 10.0);
    const std::vector<float> colors{1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1};
    lattice->Data().SetColorData(colors);
    lattice->Data().SetColorData2(colors);
    osg::ref_ptr<COSGPeriodicLattice> display = BuildDisplay(*lattice);

    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->readDISPLAY();
    traits->x = 0;
    traits->y = 0;
    traits->width = kWindowSize;
    traits->height = kWindowSize;
    traits->doubleBuffer = true;
    traits->windowDecoration = false;
    traits->inheritedWindowData = Platform::MakeInheritedWindowData(window.Handle());
    osg::ref_ptr<osg::GraphicsContext> context = osg::GraphicsContext::createGraphicsContext(traits.get());
    if (!context)
        GTEST_SKIP() << "no OpenGL context on the display";

    osgViewer::Viewer viewer;
    viewer.setThreadingModel(osgViewer::Viewer::SingleThreaded);
    osg::Camera* camera = viewer.getCamera();
    camera->setGraphicsContext(context.get());
    camera->setViewport(0, 0, kWindowSize, kWindowSize);
    camera->setClearColor(osg::Vec4(0.5f, 0.5f, 0.5f, 1.0f));
    // The lattice fills the middle half of the window, so the clear colour frames it.
    camera->setProjectionResizePolicy(osg::Camera::FIXED);
    camera->setProjectionMatrixAsOrtho(-5.0, 15.0, -5.0, 15.0, -10.0, 10.0);
    camera->setViewMatrix(osg::Matrix::identity());
    viewer.setSceneData(display.get());
    viewer.realize();
    ASSERT_TRUE(viewer.isRealized());
    for (int frame = 0; frame < 4; ++frame)
        viewer.frame();
    context->makeCurrent();
    glFinish();

    // Lattice x 0 … 10 covers window columns 20 … 60; row 0 of the window is its top (y = 15).
    struct Probe
    {
        int x, y;
        Rgb color;
    };
    const Probe probes[] = {{22, 57, {255, 0, 0}},   {57, 57, {0, 255, 0}},   {22, 22, {0, 0, 255}},
                            {57, 22, {255, 255, 0}}, {5, 5, {128, 128, 128}}, {75, 40, {128, 128, 128}}};
    for (const Probe& probe : probes)
    {
        SCOPED_TRACE(::testing::Message() << "window pixel (" << probe.x << ", " << probe.y << ")");
        EXPECT_TRUE(Near(ClosestAround(window, probe.x, probe.y, probe.color), probe.color, 40));
    }
}
