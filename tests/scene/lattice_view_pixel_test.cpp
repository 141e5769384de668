// A lattice pushed to a real view shows its colours where the view says its nodes are, and a
// colour update reaches the screen.

#include <gtest/gtest.h>

#include <cstdlib>

#include "LatticeTestSupport.h"
#include "support/ViewFixture.h"

namespace
{

struct Rgb
{
    int r, g, b;
};

bool Near(const Rgb& a, const Rgb& b, int tolerance)
{
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class LatticeInAView : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        // 2 × 2 nodes over [0, 10]²: row 0 (bottom) red, green; row 1 (top) blue, yellow.
        lattice = LatticeTest::MakeLattice(2, 2, 0.0, 0.0, 10.0, 10.0);
        lattice->Data().SetColorData({1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1});
        lattice->SetShowVertex(false);
        ASSERT_EQ(view->UpdateObjectView(lattice.get(), OSG_UPDATE_ALL), 0);
        ASSERT_EQ(view->UpdateObjectView(lattice.get(), OSG_UPDATE_VISIBILITY), 0);
        // World x -5 … 15 across the window's 400 pixels, y 12.5 … -2.5 down its 300.
        view->SetViewPos(-5.0, 12.5, 0.05);
        DrawFrames(3);
    }

    Rgb PixelNear(const Point3D& world, double towardX, double towardY)
    {
        int x = 0, y = 0;
        view->ProjectObjectToWindow(Point3D(world.x() + towardX, world.y() + towardY, -1.0), x, y);
        unsigned char r = 0, g = 0, b = 0;
        EXPECT_TRUE(window->PixelAt(x, y, r, g, b)) << x << ", " << y;
        return Rgb{r, g, b};
    }

    std::unique_ptr<VLPeriodicLattice> lattice;
};

TEST_F(LatticeInAView, CornerColoursAreWhereTheViewProjectsTheNodes)
{
    int x = 0, y = 0;
    view->ProjectObjectToWindow(Point3D(0, 0, -1), x, y);
    EXPECT_NEAR(x, 100, 1);
    EXPECT_NEAR(y, 250, 1);

    // Half a world unit inside each corner the interpolated colour is still the corner's.
    EXPECT_TRUE(Near(PixelNear(Point3D(0, 0, 0), 0.5, 0.5), Rgb{255, 0, 0}, 40));
    EXPECT_TRUE(Near(PixelNear(Point3D(10, 0, 0), -0.5, 0.5), Rgb{0, 255, 0}, 40));
    EXPECT_TRUE(Near(PixelNear(Point3D(0, 10, 0), 0.5, -0.5), Rgb{0, 0, 255}, 40));
    EXPECT_TRUE(Near(PixelNear(Point3D(10, 10, 0), -0.5, -0.5), Rgb{255, 255, 0}, 40));
    // Outside the lattice the background shows.
    EXPECT_TRUE(Near(PixelNear(Point3D(-2, -2, 0), 0, 0), Rgb{255, 255, 255}, 0));
}

TEST_F(LatticeInAView, DirtyColoursReachTheScreen)
{
    // Node (row 0, column 0) turns from red to cyan.
    lattice->Data().SetDirtyColorData(0, 0, 0, 0, {0, 1, 1, 1});
    ASSERT_EQ(view->UpdateObjectView(lattice.get(), OSG_UPDATE_COLOR), 0);
    DrawFrames(2);
    EXPECT_TRUE(Near(PixelNear(Point3D(0, 0, 0), 0.5, 0.5), Rgb{0, 255, 255}, 40));
    EXPECT_TRUE(Near(PixelNear(Point3D(10, 10, 0), -0.5, -0.5), Rgb{255, 255, 0}, 40));
}

TEST_F(LatticeInAView, RemovedLatticeLeavesTheBackground)
{
    ASSERT_EQ(view->UpdateObjectView(lattice.get(), OSG_UPDATE_REMOVE), 0);
    DrawFrames(2);
    EXPECT_TRUE(Near(PixelNear(Point3D(5, 5, 0), 0, 0), Rgb{255, 255, 255}, 0));
}

} // namespace
