// A host that changes its lattice inside CKWSceneLock blocks while the view's rendering thread
// handles real mouse moves over it with the z-value pick on, which reads the lattice at every
// move: the thread sanitizer build (which runs this program) finds no race between the host's
// writes and the pick's reads, and the move after the last edit labels the value it set.

#include <gtest/gtest.h>

#include <osgText/Text>

#include <chrono>
#include <string>
#include <thread>

#include "KWGrafel.h"
#include "interaction/OpPickZValue.h"
#include "support/SampleMapViewFixture.h"
#include "support/Watchdog.h"

namespace
{

class LockedHostEdits : public SampleMapViewFixture
{
protected:
    LockedHostEdits() : SampleMapViewFixture(61, 8, 8, 700.0) {}

    /// The text of the z-value label, empty while none is shown. The label is the rendering
    /// thread's: read under the lock.
    std::string Label()
    {
        CKWSceneLock lock;
        for (const auto& handler : Viewer()->getEventHandlers())
            if (auto* pick = dynamic_cast<Grafel::OpPickZValue*>(handler.get()))
            {
                osg::Geode* geode = pick->GetLabelGeode();
                if (geode->getNumDrawables() == 0)
                    return std::string();
                auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(0));
                return text ? text->getText().createUTF8EncodedString() : std::string();
            }
        return std::string();
    }

    Watchdog watchdog{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(LockedHostEdits, EditsInLockedBlocksMeetThePicksOfTheRenderingThreadInOrder)
{
    view->SetProjView(VIEW_FROM_PLUS_Z);
    view->EnablePickZValue(&lattice, true);
    DrawFrames(2);
    // Host pixels of two neighbouring nodes.
    const unsigned row = 3, columns[2] = {3, 4};
    int x[2] = {0, 0}, y[2] = {0, 0};
    for (int i = 0; i < 2; ++i)
    {
        const Point2D node = lattice.Data().GetNodePoint(row, columns[i]);
        view->ProjectObjectToWindow(Point3D(node.x(), node.y(), 0.0), x[i], y[i]);
        ASSERT_TRUE(x[i] > 0 && x[i] < WIDTH && y[i] > 0 && y[i] < HEIGHT) << x[i] << ", " << y[i];
    }
    view->StartRenderingThread();

    // The pointer goes back and forth between the nodes while the host changes both, without
    // waiting for the thread: the thread's picks read the nodes while the host writes them.
    auto setBoth = [&](double value) {
        CKWSceneLock lock;
        ASSERT_TRUE(lattice.Data().SetNodeValues(columns[0], row, 2, 1, std::vector<double>(2, value)));
        EXPECT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_COLOR), 0);
        lattice.Data().ClearDirty();
    };
    const int MOVES = 300;
    for (int k = 0; k < MOVES; ++k)
    {
        ASSERT_TRUE(window->MovePointer(x[k % 2], y[k % 2]));
        setBoth(1000.0 + k);
    }
    // Then one more edit and one more move: its pick sees the edit.
    setBoth(5000.0);
    ASSERT_TRUE(window->MovePointer(x[MOVES % 2], y[MOVES % 2]));
    // Until the thread has handled the move; a move that never arrives is the watchdog's.
    while (Label() != "5000.000")
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    view.reset();
}

} // namespace
