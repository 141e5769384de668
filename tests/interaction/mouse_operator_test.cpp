// The host operators' base: which named handler each event reaches and when handle consumes it.

#include <gtest/gtest.h>

#include <string>

#include "KWMouseOperator.h"
#include "OperatorTestSupport.h"
#include "support/CaseNames.h"

namespace
{

using osgGA::GUIEventAdapter;

/// Records the last handler called and answers every handler with a chosen result.
class RecordingOperator : public Grafel::CKWMouseOperator
{
public:
    // Each override ignores its arguments and passes on a fixed name. The handler column of kCases
    // is compared with these strings, so both must be spelled alike.
    int OnLButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("LDown"); }
    int OnLButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("LUp"); }
    int OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("Move"); }
    int OnLButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("LDbl"); }
    int OnMButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("MDown"); }
    int OnMButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("MUp"); }
    int OnMButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("MDbl"); }
    int OnRButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("RDown"); }
    int OnRButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("RUp"); }
    int OnRButtonDblClk(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("RDbl"); }
    int OnMouseDrag(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("Drag"); }
    int OnMouseWheel(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("Wheel"); }
    int OnKeyDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("KeyDown"); }
    int OnKeyUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Record("KeyUp"); }

    // Appends the name instead of replacing the last one, so an event that reached two handlers,
    // or one handler twice, gives a string such as "Move,Move" and fails the comparison with a
    // single name.
    int Record(const char* name)
    {
        called += called.empty() ? name : std::string(",") + name;
        return result;
    }

    // Stays empty as long as no handler has been reached, which is what the rows with an empty
    // handler name expect.
    std::string called;
    // The answer of every handler. The default 0 means not consumed; tests that look at
    // consumption set it before they send the event.
    int result = 0;

protected:
    // Protected because the object is reference counted: it has to be created with new and held in
    // a ref_ptr, and a local variable of this type does not compile.
    ~RecordingOperator() override = default;
};

// One row of the dispatch table: the event to send, the answer the handlers give, and what must
// come of it.
struct DispatchCase
{
    GUIEventAdapter::EventType type;
    // Zero stands for no button. Values that are none of the three named buttons, such as 3 or 8,
    // must reach no handler.
    int button;
    int result;
    // An empty string means that no handler may be called.
    const char* handler;
    // What handle must return. A PUSH row with result 1 still expects false here, while a MOVE row
    // with result 1 expects true.
    bool consumed;
};

// Button events are watched and never consumed; drag, move, key and wheel events are consumed
// exactly when the handler returns non-zero.
const DispatchCase kCases[] = {
    {GUIEventAdapter::PUSH, GUIEventAdapter::LEFT_MOUSE_BUTTON, 1, "LDown", false},
    {GUIEventAdapter::PUSH, GUIEventAdapter::MIDDLE_MOUSE_BUTTON, 1, "MDown", false},
    {GUIEventAdapter::PUSH, GUIEventAdapter::RIGHT_MOUSE_BUTTON, 1, "RDown", false},
    {GUIEventAdapter::PUSH, 3, 1, "", false},
    {GUIEventAdapter::PUSH, 0, 1, "", false},
    {GUIEventAdapter::RELEASE, GUIEventAdapter::LEFT_MOUSE_BUTTON, 1, "LUp", false},
    {GUIEventAdapter::RELEASE, GUIEventAdapter::MIDDLE_MOUSE_BUTTON, 1, "MUp", false},
    {GUIEventAdapter::RELEASE, GUIEventAdapter::RIGHT_MOUSE_BUTTON, 1, "RUp", false},
    {GUIEventAdapter::RELEASE, 8, 1, "", false},
    {GUIEventAdapter::DOUBLECLICK, GUIEventAdapter::LEFT_MOUSE_BUTTON, 1, "LDbl", false},
    {GUIEventAdapter::DOUBLECLICK, GUIEventAdapter::MIDDLE_MOUSE_BUTTON, 1, "MDbl", false},
    {GUIEventAdapter::DOUBLECLICK, GUIEventAdapter::RIGHT_MOUSE_BUTTON, 1, "RDbl", false},
    {GUIEventAdapter::DRAG, 0, 7, "Drag", true},
    {GUIEventAdapter::DRAG, GUIEventAdapter::RIGHT_MOUSE_BUTTON, 0, "Drag", false},
    {GUIEventAdapter::MOVE, 0, 1, "Move", true},
    {GUIEventAdapter::MOVE, 0, 0, "Move", false},
    {GUIEventAdapter::KEYDOWN, 0, -1, "KeyDown", true},
    {GUIEventAdapter::KEYUP, 0, 1, "KeyUp", true},
    {GUIEventAdapter::KEYUP, 0, 0, "KeyUp", false},
    {GUIEventAdapter::SCROLL, 0, 1, "Wheel", true},
    {GUIEventAdapter::FRAME, 0, 1, "", false},
    {GUIEventAdapter::RESIZE, 0, 1, "", false},
};

/// The event kind, the button and the handler's result: "PushButton1Returns1".
std::string DispatchCaseName(const ::testing::TestParamInfo<DispatchCase>& info)
{
    // Test names within a suite must be unique, so no two rows may share type, button and result,
    // even if their expectations differ.
    const DispatchCase& c = info.param;
    std::string kind;
    switch (c.type)
    {
    case GUIEventAdapter::PUSH: kind = "Push"; break;
    case GUIEventAdapter::RELEASE: kind = "Release"; break;
    case GUIEventAdapter::DOUBLECLICK: kind = "DoubleClick"; break;
    case GUIEventAdapter::DRAG: kind = "Drag"; break;
    case GUIEventAdapter::MOVE: kind = "Move"; break;
    case GUIEventAdapter::KEYDOWN: kind = "KeyDown"; break;
    case GUIEventAdapter::KEYUP: kind = "KeyUp"; break;
    case GUIEventAdapter::SCROLL: kind = "Scroll"; break;
    case GUIEventAdapter::FRAME: kind = "Frame"; break;
    case GUIEventAdapter::RESIZE: kind = "Resize"; break;
    // Keeps the name usable when a row with a further event type is added without a case of its
    // own.
    default: kind = "Type" + std::to_string(c.type); break;
    }
    // Button 0 is left out of the name: the DRAG row with result 7 starts with "DragReturns", the
    // one with the right button has "Button4" in between.
    const std::string button = c.button ? "Button" + std::to_string(c.button) : "";
    // The KEYDOWN row has the result -1. A plain std::to_string would put a minus sign into the
    // name, and gtest accepts only letters, digits and underscores.
    return kind + button + "Returns" + GrafelTest::NumberName(c.result);
}

class MouseOperatorDispatch : public ::testing::TestWithParam<DispatchCase>
{
};

TEST_P(MouseOperatorDispatch, CallsTheNamedHandlerAndConsumesOnlyWhereAllowed)
{
    const DispatchCase& c = GetParam();
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<RecordingOperator> op = new RecordingOperator;
    // One answer for all handlers, so a wrongly chosen handler shows up in the recorded name and
    // not in the return value.
    op->result = c.result;
    osg::ref_ptr<GUIEventAdapter> event = scene.Event(c.type, 10.0f, 20.0f, c.button, c.button);

    // The call goes through the base class, so its two-argument handle is found whatever overloads
    // the derived class declares, and virtual dispatch still leads to the operator.
    osgGA::GUIEventHandler& handler = *op;
    // The handler's int becomes a bool: 7 and -1 both count as consumed, only 0 does not.
    EXPECT_EQ(handler.handle(*event, *scene.viewer), c.consumed);
    EXPECT_EQ(op->called, c.handler);
}

INSTANTIATE_TEST_SUITE_P(EventKinds, MouseOperatorDispatch, ::testing::ValuesIn(kCases), DispatchCaseName);

TEST(MouseOperator, AnEventAlreadyHandledReachesNoHandler)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<RecordingOperator> op = new RecordingOperator;
    // With 0 a move or key event would be unconsumed anyway. With 1 a false result must come from
    // the handled flag.
    op->result = 1;
    for (GUIEventAdapter::EventType type : {GUIEventAdapter::PUSH, GUIEventAdapter::MOVE, GUIEventAdapter::KEYDOWN})
    {
        osg::ref_ptr<GUIEventAdapter> event = scene.Event(type, 1.0f, 1.0f, 1, 1);
        event->setHandled(true);
        EXPECT_FALSE(static_cast<osgGA::GUIEventHandler&>(*op).handle(*event, *scene.viewer));
    }
    // One check after the loop covers all three events, since the names add up. For PUSH it is the
    // only evidence, as button events return false in any case.
    EXPECT_EQ(op->called, "");
}

TEST(MouseOperator, ScrollInEitherDirectionReachesTheWheelHandler)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<RecordingOperator> op = new RecordingOperator;
    // The wheel handler is reached by the event type alone; a sideways motion arrives there like
    // up and down.
    for (auto motion : {GUIEventAdapter::SCROLL_UP, GUIEventAdapter::SCROLL_DOWN, GUIEventAdapter::SCROLL_LEFT})
    {
        osg::ref_ptr<GUIEventAdapter> event = scene.Event(GUIEventAdapter::SCROLL, 1.0f, 1.0f);
        event->setScrollingMotion(motion);
        static_cast<osgGA::GUIEventHandler&>(*op).handle(*event, *scene.viewer);
    }
    EXPECT_EQ(op->called, "Wheel,Wheel,Wheel");
}

TEST(MouseOperator, DefaultsAnswerNothingAndReportTheBaseClassNames)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::CKWMouseOperator> op = new Grafel::CKWMouseOperator;
    osg::ref_ptr<GUIEventAdapter> event = scene.Event(GUIEventAdapter::MOVE, 1.0f, 1.0f);
    EXPECT_STREQ(op->GetName(), "<Operator>");
    // The handlers are called directly, so the event's type plays no part and a MOVE event serves
    // for OnKeyDown as well.
    EXPECT_EQ(op->OnMouseMove(*event, *scene.viewer), 0);
    EXPECT_EQ(op->OnKeyDown(*event, *scene.viewer), 0);
    EXPECT_FALSE(static_cast<osgGA::GUIEventHandler&>(*op).handle(*event, *scene.viewer));
    // The class keeps the names of its osgGA base, so className cannot tell operators apart;
    // GetName is the operator's own name.
    EXPECT_STREQ(op->className(), "GUIEventHandler");
    EXPECT_STREQ(op->libraryName(), "osgGA");

    // A copy is a separate object with its own reference count, hence a ref_ptr of its own. It
    // must answer with the same name.
    osg::ref_ptr<Grafel::CKWMouseOperator> copy = new Grafel::CKWMouseOperator(*op);
    EXPECT_STREQ(copy->GetName(), "<Operator>");
}

} // namespace
