// The library operators' base: its defaults, its accessors and the mouse message to the host.

#include <gtest/gtest.h>

#include <cstdint>

#include "OperatorTestSupport.h"
#include "platform/Platform.h"
#include "interaction/OBaseOperator.h"

namespace
{

using osgGA::GUIEventAdapter;

/// Counts the handlers that the base's handle might call.
class CountingOperator : public Grafel::OBaseOperator
{
public:
    using Grafel::OBaseOperator::OBaseOperator;
    // Each override returns a nonzero count, so a dispatched event would show in the counter, and
    // also in the result if handle passed it on.
    int OnLButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return ++calls; }
    int OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return ++calls; }
    int OnMouseDrag(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return ++calls; }
    int calls = 0;

protected:
    // Protected because the object is reference counted: it can be neither deleted directly nor
    // placed on the stack, only released through its ref_ptr.
    ~CountingOperator() override = default;
};

TEST(BaseOperator, HandleCallsNoHandlerAndConsumesNothing)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<CountingOperator> op = new CountingOperator(scene.viewer.get());
    // The list holds ref_ptr copies, which keep the four events alive for the whole loop.
    for (auto event : {scene.LeftPress(5, 5), scene.LeftDrag(6, 6), scene.Move(7, 7), scene.LeftRelease(7, 7)})
        EXPECT_FALSE(op->handle(*event, *scene.viewer));
    EXPECT_EQ(op->calls, 0);
}

TEST(BaseOperator, StartsIdleWithDefaultAnswers)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OBaseOperator> op = new Grafel::OBaseOperator(scene.viewer.get());
    osg::ref_ptr<GUIEventAdapter> event = scene.Move(1, 1);
    osgGA::GUIActionAdapter& aa = *scene.viewer;

    EXPECT_STREQ(op->GetName(), "<Operator>");
    EXPECT_EQ(op->GetOperatorCode(), -1);
    EXPECT_FALSE(op->IsDragging());
    EXPECT_EQ(op->GetStartPoint(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(op->GetEndPoint(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(op->GetViewer(), scene.viewer.get());
    EXPECT_EQ(op->GetSelectionManager(), nullptr);
    // All twelve handlers run while the list is built, before the first comparison. They share one
    // move event, so the button, wheel and key handlers must also answer 0 to an event of another
    // type.
    for (int result : {op->OnLButtonDown(*event, aa), op->OnLButtonUp(*event, aa), op->OnLButtonDblClk(*event, aa),
                       op->OnMouseDrag(*event, aa), op->OnMButtonDown(*event, aa), op->OnMButtonUp(*event, aa),
                       op->OnRButtonDown(*event, aa), op->OnRButtonUp(*event, aa), op->OnMouseWheel(*event, aa),
                       op->OnKeyDown(*event, aa), op->OnKeyUp(*event, aa), op->OnMouseMove(*event, aa)})
        EXPECT_EQ(result, 0);

    // The message record exists before anything is posted, with its code at -1 like the operator
    // code.
    const Grafel::OperatorMessage* message = op->GetMessage();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->x, 0);
    EXPECT_EQ(message->y, 0);
    EXPECT_TRUE(message->values.empty());
    EXPECT_EQ(message->code, -1);

    // Without a viewer the operator still owns a message record, so GetMessage needs no null check
    // on this path.
    osg::ref_ptr<Grafel::OBaseOperator> bare = new Grafel::OBaseOperator;
    EXPECT_EQ(bare->GetViewer(), nullptr);
    EXPECT_NE(bare->GetMessage(), nullptr);
}

TEST(BaseOperator, AccessorsStoreWhatTheyAreGiven)
{
    osg::ref_ptr<Grafel::OBaseOperator> op = new Grafel::OBaseOperator;
    // Only the address of this local matters: it stands for a host window and is compared, not
    // read.
    int window = 0;
    op->SetDragging(true);
    op->SetStartPoint(osg::Vec3f(1, 2, 0));
    op->SetEndPoint(osg::Vec3f(3, 4, 0));
    op->SetMessageId(1234);
    op->SetHostWindow(&window);
    EXPECT_TRUE(op->IsDragging());
    EXPECT_EQ(op->GetStartPoint(), osg::Vec3f(1, 2, 0));
    EXPECT_EQ(op->GetEndPoint(), osg::Vec3f(3, 4, 0));
    EXPECT_EQ(op->GetMessageId(), 1234);
    EXPECT_EQ(op->GetHostWindow(), &window);
}

TEST(BaseOperator, PostsTheMousePositionCountedFromTheTopEdge)
{
    GrafelTest::OperatorScene scene(200, 100);
    osg::ref_ptr<Grafel::OBaseOperator> op = new Grafel::OBaseOperator(scene.viewer.get());
    // Empties the queue first, since messages left by an earlier test would upset the count of one
    // below.
    Platform::TakePostedMessages();
    int window = 0;

    // In a window 100 high, y = 20.2 from the bottom is 79.8 from the top, stored as 79, and x =
    // 10.7 becomes 10. Both show truncation, as rounding would give 80 and 11.
    EXPECT_TRUE(op->PostMouseMessage(&window, 0x0401, *scene.Move(10.7f, 20.2f)));

    EXPECT_EQ(op->GetMessage()->x, 10);
    EXPECT_EQ(op->GetMessage()->y, 79);
    const std::vector<Platform::PostedMessage> posted = Platform::TakePostedMessages();
    // An assertion rather than an expectation, because the lines below index the first element.
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].window, &window);
    EXPECT_EQ(posted[0].message, 0x0401u);
    EXPECT_EQ(posted[0].wParam, 0u);
    // The message carries the address of the operator's own record, not a copy, so whoever
    // receives it depends on the operator still being alive.
    EXPECT_EQ(posted[0].lParam, reinterpret_cast<std::intptr_t>(op->GetMessage()));

    // One record serves every post: the second overwrites the first in place.
    op->PostMouseMessage(&window, 0x0401, *scene.Move(50.0f, 0.5f));
    // 100 - 0.5 = 99.5 truncates to 99, the last row of a window whose rows run from 0 to 99.
    EXPECT_EQ(op->GetMessage()->y, 99);
    EXPECT_EQ(Platform::TakePostedMessages()[0].lParam, posted[0].lParam);
}

} // namespace
