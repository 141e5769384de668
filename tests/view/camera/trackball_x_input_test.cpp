// Real X input moves the camera as the trackball says: a wheel step zooms the orthographic view
// about the pointer, and a left drag with the space bar held pans it.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "view/CameraViewFixture.h"

namespace
{

const unsigned long SPACE_KEYSYM = 0x20;

class TrackballXInput : public CameraViewFixture
{
protected:
    /// Draws frames, which gather the window's events, until `done` holds or about a second passes.
    bool PumpUntil(const std::function<bool()>& done, int passes = 100)
    {
        for (int i = 0; i < passes; ++i)
        {
            window->Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            DrawFrames(1);
            if (done())
                return true;
        }
        return false;
    }

    /// Lets the server deliver what was sent, without waiting for any particular change.
    void Pump() { PumpUntil([] { return false; }, 15); }

    osg::Vec3d Center() const { return Internal()->GetTrackball()->getCenter(); }
};

TEST_F(TrackballXInput, WheelZoomsAndSpaceDragPans)
{
    // Half a world unit per pixel, the view centre at (200, 150).
    view->SetViewPos(0, 300, 0.5);
    DrawFrames();
    ASSERT_NEAR(Ortho().top, 150, 1e-6);

    ASSERT_TRUE(window->MovePointer(400, 300));
    ASSERT_TRUE(window->Button(4, true));
    ASSERT_TRUE(window->Button(4, false));
    ASSERT_TRUE(PumpUntil([&] { return Ortho().top < 149; })) << "the wheel step did not arrive";

    // One step up at the window centre: the half-height times 0.9, the centre kept (OpenSceneGraph
    // counts the pointer's row from the bottom, so it sits half a pixel off the middle).
    EXPECT_NEAR(Ortho().top, 135, 1e-3);
    EXPECT_NEAR(Ortho().right, 180, 1e-3);
    EXPECT_NEAR(Center().x(), 200, 0.1);
    EXPECT_NEAR(Center().y(), 150, 0.1);

    ASSERT_TRUE(window->Key(SPACE_KEYSYM, true));
    ASSERT_TRUE(window->Button(1, true));
    Pump();
    ASSERT_TRUE(Internal()->GetTrackball()->isSpaceHeld()) << "the space bar did not arrive";
    const osg::Vec3d before = Center();
    ASSERT_TRUE(window->MovePointer(440, 320));
    ASSERT_TRUE(PumpUntil([&] { return Center() != before; })) << "the drag did not arrive";
    // Released well after the last motion, so the release repeats no movement.
    Pump();
    ASSERT_TRUE(window->Button(1, false));
    ASSERT_TRUE(window->Key(SPACE_KEYSYM, false));
    Pump();

    // 40 pixels right and 20 down at 360 / 800 = 0.45 world units per pixel: the scene follows
    // the pointer, so the centre moves 18 left and 9 up. The window's events are normalised over
    // W - 1 pixels, which makes the pan 1 / W longer than the pixels moved.
    const double tolerance = 0.05;
    EXPECT_NEAR(Center().x(), before.x() - 18, tolerance);
    EXPECT_NEAR(Center().y(), before.y() + 9, tolerance);
    EXPECT_FALSE(Internal()->GetTrackball()->isSpaceHeld());

    Point3D eye, center, up;
    view->GetCameraLookAt(eye, center, up);
    EXPECT_NEAR(eye.x(), before.x() - 18, tolerance);
    EXPECT_NEAR(eye.y(), before.y() + 9, tolerance);
}

TEST_F(TrackballXInput, ADragWithoutSpaceLeavesTheCamera)
{
    view->SetViewPos(0, 300, 0.5);
    DrawFrames();
    const osg::Vec3d before = Center();

    ASSERT_TRUE(window->MovePointer(400, 300));
    ASSERT_TRUE(window->Button(1, true));
    Pump();
    ASSERT_TRUE(window->MovePointer(480, 360));
    Pump();
    ASSERT_TRUE(window->Button(1, false));
    Pump();

    EXPECT_EQ(Center(), before);
}

} // namespace
