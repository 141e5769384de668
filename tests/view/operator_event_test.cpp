// What a host operator is handed for real X input, and how a host relates it to the view's own
// numbers: the pointer's row as OpenSceneGraph counts it, GetMousePos's row, the host-pixel
// commands' flip, and the view's viewer as the action adapter.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

#include "KWMouseOperator.h"
#include "KWV3D_Viewer.h"
#include "support/ViewFixture.h"

namespace
{

using osgGA::GUIActionAdapter;
using osgGA::GUIEventAdapter;

/// Writes down the last pointer motion it is handed, and the viewer behind the action adapter.
class MotionRecorder : public Grafel::CKWMouseOperator
{
public:
    int OnMouseMove(const GUIEventAdapter& ea, GUIActionAdapter& aa) override
    {
        ++moves;
        x = ea.getX();
        y = ea.getY();
        viewer = dynamic_cast<Grafel::KWV3D_Viewer*>(&aa);
        return 0;
    }
    int moves = 0;
    float x = -1.0f, y = -1.0f;
    Grafel::KWV3D_Viewer* viewer = nullptr;

protected:
    ~MotionRecorder() override = default;
};

class OperatorEvents : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        // One world unit per pixel with the window's bottom-left corner at the world origin, so a
        // world point's x and y are the window point's.
        view->SetViewPos(0.0, HEIGHT, 1.0);
        recorder = new MotionRecorder;
        view->ActivateEventOperator(recorder.get());
        DrawFrames(2);
    }

    /// Moves the pointer to X's column x and row y and draws frames until the motion arrives.
    bool MoveTo(int x, int y)
    {
        const int before = recorder->moves;
        if (!window->MovePointer(x, y))
            return false;
        for (int i = 0; i < 100 && recorder->moves == before; ++i)
        {
            window->Flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            CKWGrafel::Render(view.get());
        }
        return recorder->moves > before;
    }

    osg::ref_ptr<MotionRecorder> recorder;
};

struct PointerCase
{
    int x, y;     ///< X's column and row, counted from the window's top-left pixel
    float eventY; ///< what ea.getY() gives: H - 1 - row
    int mouseY;   ///< what GetMousePos gives as y: H - ea.getY(), the row + 1
};

TEST_F(OperatorEvents, RowsCountUpFromZeroInEventsAndDownFromOneInGetMousePos)
{
    // The window is 300 pixels high.
    const PointerCase cases[] = {
        {0, 0, 299.0f, 1},
        {10, 20, 279.0f, 21},
        {399, 299, 0.0f, 300},
    };
    for (const PointerCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "pointer at column " << c.x << ", row " << c.y);
        ASSERT_TRUE(MoveTo(c.x, c.y)) << "the motion did not arrive";
        EXPECT_EQ(recorder->x, static_cast<float>(c.x));
        EXPECT_EQ(recorder->y, c.eventY);

        int mouseX = -1, mouseY = -1;
        view->GetMousePos(mouseX, mouseY);
        EXPECT_EQ(mouseX, c.x);
        EXPECT_EQ(mouseY, c.mouseY);

        // The commands that take host pixels flip y as H - y: GetMousePos's position addresses
        // the window point the event named.
        Point3D world;
        ASSERT_EQ(view->Pick2DPoint(mouseX, mouseY, world), 1);
        EXPECT_NEAR(world.x(), recorder->x, 1e-3);
        EXPECT_NEAR(world.y(), recorder->y, 1e-3);
    }
}

TEST_F(OperatorEvents, TheActionAdapterIsTheViewsViewer)
{
    ASSERT_TRUE(MoveTo(120, 80)) << "the motion did not arrive";
    EXPECT_EQ(recorder->viewer, Viewer());
}

} // namespace
