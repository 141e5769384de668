// Operator activation on a real view: one current operator at a time beside the markup-mouse and
// z-value operators, host operators fed by real X input, the polygon clicked onto the window, the
// z-value label under the mouse, and the arrow cursor of ShowMouse.

#include <gtest/gtest.h>

#include <osg/observer_ptr>
#include <osgText/Text>

#include <algorithm>

#include <chrono>
#include <functional>
#include <thread>

#include "view/camera/KWManipulator.h"
#include "KWMouseOperator.h"
#include "VLPeriodicLattice.h"
#include "interaction/OpDrawPolyline.h"
#include "interaction/OpMarkupMouse.h"
#include "interaction/OpPickZValue.h"
#include "view/toolkit/SceneLookup.h"
#include "support/ViewFixture.h"

namespace
{

using osgGA::GUIEventAdapter;

// Records what reaches it: the count of left presses, the place of the last one and the last key.
// The destructor is protected, so an instance cannot live on the stack or be deleted directly; it
// is created with new and held by reference count.
class HostOperator : public Grafel::CKWMouseOperator
{
public:
    int OnLButtonDown(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override
    {
        ++leftPresses;
        pressX = ea.getX();
        pressY = ea.getY();
        return 1;
    }
    int OnKeyDown(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override
    {
        lastKey = ea.getKey();
        return 1;
    }
    int leftPresses = 0;
    // The start value lies outside the window, so a press that never arrived cannot pass for one
    // at the corner (0, 0).
    float pressX = -1.0f, pressY = -1.0f;
    // Zero means no key yet. Tests add this to leftPresses to ask whether any recorded event
    // arrived at all.
    int lastKey = 0;

protected:
    ~HostOperator() override = default;
};

// Offers helpers to look into the viewer's handler list and to send real clicks. The list is read
// anew on each call because the operator commands under test change it.
class OperatorCommands : public ViewFixture
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        // A skip inside the base SetUp returns only from that function, so this has to be checked
        // before the view is touched.
        if (IsSkipped())
            return;
        // World x and y equal OpenSceneGraph's window pixels: x 0 … 400, y 0 … 300 upward.
        view->SetViewPos(0.0, 300.0, 1.0);
        DrawFrames(2);
    }

    /// The viewer's event handlers, in the order they are offered events.
    std::vector<osgGA::EventHandler*> Handlers() const
    {
        // The copied pointers hold no reference. A handler removed later may be deleted, so an old
        // snapshot is good for comparing addresses, not for calling into.
        std::vector<osgGA::EventHandler*> handlers;
        for (const auto& handler : Viewer()->getEventHandlers())
            handlers.push_back(handler.get());
        return handlers;
    }
    // Returns the first handler in list order that is a T, or null. When several match, the later
    // ones are not seen.
    template <class T>
    T* FindHandler() const
    {
        for (osgGA::EventHandler* handler : Handlers())
            if (T* found = dynamic_cast<T*>(handler))
                return found;
        return nullptr;
    }
    /// Draws frames with Render until the condition holds, so that real X events are handled.
    bool RenderUntil(const std::function<bool()>& done)
    {
        // Gives up after 100 rounds of 10 ms plus the drawing time, so about a second or a little
        // more. If the condition already holds, no frame is drawn at all.
        for (int i = 0; i < 100 && !done(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            CKWGrafel::Render(view.get());
        }
        // Asks once more so that the result covers the last frame too. The condition is therefore
        // evaluated again after it held and must not change anything by being asked.
        return done();
    }
    // Takes host pixels with y down from the top edge. It only sends the input; the view handles
    // it in a later frame, so callers follow with RenderUntil or DrawFrames. A failed assertion
    // here leaves this helper only, and the calling test goes on.
    void Click(int x, int y)
    {
        ASSERT_TRUE(window->MovePointer(x, y));
        window->Button(1, true);
        window->Button(1, false);
        window->Flush();
    }
};

TEST(OperatorCommandsBeforeInit, ChangeNothing)
{
    // InitOSG is not called on this view, and it has no host window either.
    CKWGrafel view(nullptr, 0);
    osg::ref_ptr<HostOperator> host = new HostOperator;
    view.ActivateEventOperator(host.get());
    view.EnableOpDrawPolygon(true);
    EXPECT_FALSE(view.HasOperatorHandler());
    // Recognisable start values, so that it shows whether GetMousePos leaves its arguments alone.
    int x = 7, y = 8;
    view.GetMousePos(x, y);
    EXPECT_EQ(x, 7);
    EXPECT_EQ(y, 8);
    // Only the test's own reference is left, so the view did not keep the operator for later.
    EXPECT_EQ(host->referenceCount(), 1);
}

TEST_F(OperatorCommands, SetUpInstallsTheMarkupMouseOperatorFirst)
{
    ASSERT_FALSE(Handlers().empty());
    EXPECT_NE(dynamic_cast<Grafel::OpMarkupMouse*>(Handlers().front()), nullptr);
    EXPECT_FALSE(view->HasOperatorHandler());
    // Starting from -1 proves that the zeros below were written by the call, unlike before
    // InitOSG, where the arguments stay as they were.
    int x = -1, y = -1;
    view->GetMousePos(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST_F(OperatorCommands, NullHostOperatorChangesNothing)
{
    const std::size_t before = Handlers().size();
    view->ActivateEventOperator(nullptr);
    EXPECT_FALSE(view->HasOperatorHandler());
    EXPECT_EQ(Handlers().size(), before);
}

TEST_F(OperatorCommands, ActivatingAHostOperatorReplacesTheCurrentOne)
{
    osg::ref_ptr<HostOperator> a = new HostOperator;
    osg::ref_ptr<HostOperator> b = new HostOperator;
    view->ActivateEventOperator(a.get());
    EXPECT_TRUE(view->HasOperatorHandler());
    view->ActivateEventOperator(b.get());

    const std::vector<osgGA::EventHandler*> handlers = Handlers();
    // Both operators are still held by the test, so no other handler can have taken over the
    // address of the removed one.
    EXPECT_EQ(std::count(handlers.begin(), handlers.end(), a.get()), 0);
    EXPECT_EQ(std::count(handlers.begin(), handlers.end(), b.get()), 1);
    EXPECT_EQ(handlers.back(), b.get());
    EXPECT_NE(dynamic_cast<Grafel::OpMarkupMouse*>(handlers.front()), nullptr) << "the markup mouse stays";

    // Activating the current operator again keeps it installed.
    view->ActivateEventOperator(b.get());
    EXPECT_EQ(FindHandler<HostOperator>(), b.get());
}

TEST_F(OperatorCommands, RemovalReleasesAHostOperatorNobodyElseHolds)
{
    // Watches without counting as a reference and turns invalid when the operator is deleted.
    osg::observer_ptr<HostOperator> watched;
    {
        osg::ref_ptr<HostOperator> host = new HostOperator;
        watched = host.get();
        view->ActivateEventOperator(host.get());
    }
    // The block has ended and with it the test's own reference, so the operator lives on only
    // through the view.
    ASSERT_TRUE(watched.valid());
    view->DeactiveEventOperator();
    EXPECT_FALSE(watched.valid());
    EXPECT_FALSE(view->HasOperatorHandler());

    // Nothing current: both removals are no-ops.
    const std::size_t before = Handlers().size();
    view->DeactiveEventOperator();
    view->OnNoSelectEvent();
    EXPECT_EQ(Handlers().size(), before);
}

TEST_F(OperatorCommands, OnNoSelectEventRemovesTheCurrentOperator)
{
    osg::ref_ptr<HostOperator> host = new HostOperator;
    view->ActivateEventOperator(host.get());
    view->OnNoSelectEvent();
    EXPECT_FALSE(view->HasOperatorHandler());
    EXPECT_EQ(FindHandler<HostOperator>(), nullptr);
    // A count of one is the test's reference alone: the view and its viewer have let go of theirs.
    EXPECT_EQ(host->referenceCount(), 1);
}

TEST_F(OperatorCommands, HostOperatorReceivesRealWindowInput)
{
    osg::ref_ptr<HostOperator> host = new HostOperator;
    view->ActivateEventOperator(host.get());
    DrawFrames(2);

    Click(120, 100);
    // The click gives the view the keyboard: keys typed from then on are the view's.
    ASSERT_TRUE(RenderUntil([&] { return window->FocusInside() == 1; }));
    ASSERT_TRUE(window->Key(0x62 /* XK_b */, true));
    ASSERT_TRUE(window->Key(0x62, false));
    EXPECT_TRUE(RenderUntil([&] { return host->leftPresses > 0 && host->lastKey != 0; }));
    EXPECT_EQ(host->leftPresses, 1);
    EXPECT_NEAR(host->pressX, 120.0f, 1.0f);
    // In the 300 pixel high window, host y 100 arrives as about 200. The wider tolerance leaves
    // room for counting pixel rows from 0 or from 1.
    EXPECT_NEAR(host->pressY, HEIGHT - 100.0f, 1.5f) << "OpenSceneGraph counts y up from the bottom";
    // The keysym 0x62 is also the character code of b, so the two compare directly.
    EXPECT_EQ(host->lastKey, 'b');
}

/// What a handler saw at once after it changed the operators.
struct ChangeSeen
{
    // The results are kept outside the operator because it is already deleted when the test reads
    // them.
    int changes = 0;
    /// Events that reached the operator after the change, which took it out of the list.
    int lateEvents = 0;
    bool hasOperator = false;
    // The handler list as it stood right after the command, while the operator's handler was still
    // running. The entries are plain addresses without a reference.
    std::vector<osgGA::EventHandler*> handlers;
};

/// A host tool that ends itself or hands over from inside its own handler: its first left press
/// or key press runs one operator command on the view.
class SelfChangingOperator : public Grafel::CKWMouseOperator
{
public:
    // The view and the record are kept by reference, so both have to outlive the operator; the
    // command is stored as the operator's own copy.
    SelfChangingOperator(CKWGrafel& view, std::function<void(CKWGrafel&)> command, ChangeSeen& seen)
        : _view(view), _command(std::move(command)), _seen(seen)
    {
    }
    int OnLButtonDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Change(); }
    int OnKeyDown(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Change(); }
    // The release that follows the triggering press or key is the first event that could wrongly
    // reach an operator already taken out of the list.
    int OnLButtonUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Late(); }
    int OnKeyUp(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Late(); }
    int OnMouseMove(const GUIEventAdapter&, osgGA::GUIActionAdapter&) override { return Late(); }

protected:
    ~SelfChangingOperator() override = default;

private:
    int Change()
    {
        // The command runs once. A further press or key press counts as an event that came too
        // late.
        if (_changed)
            return Late();
        _command(_view);
        // The view may have dropped its last reference to this operator: its members must still
        // be there until the handler returns.
        _changed = true;
        ++_seen.changes;
        // Read before the handler returns, so the test can tell a change that takes effect at once
        // from one put off until the event is through.
        _seen.hasOperator = _view.HasOperatorHandler();
        _seen.handlers.clear();
        auto* internal = static_cast<CKWGrafelInternal*>(_view.GetOSGInternal());
        for (const auto& handler : internal->GetViewer()->getEventHandlers())
            _seen.handlers.push_back(handler.get());
        return 0;
    }
    int Late()
    {
        // Adds one only after the change. The pointer move that Click sends ahead of the first
        // press therefore does not count.
        _seen.lateEvents += _changed;
        return 0;
    }

    CKWGrafel& _view;
    std::function<void(CKWGrafel&)> _command;
    ChangeSeen& _seen;
    bool _changed = false;
};

// The kind of operator that should be current once the command has run.
enum class Replacement
{
    None,
    HostOperator,
    Polygon
};

// The name selects the command and labels failures; key chooses a key press instead of a left
// click as the trigger.
struct SelfChangeCase
{
    const char* name;
    bool key;
    Replacement replacement;
};

TEST_F(OperatorCommands, AnOperatorChangesTheOperatorsFromInsideItsOwnHandler)
{
    // Four commands, each run from a key press and from a left press, since either kind of handler
    // may remove its own operator.
    const SelfChangeCase cases[] = {
        {"OnNoSelectEvent", true, Replacement::None},
        {"OnNoSelectEvent", false, Replacement::None},
        {"DeactiveEventOperator", true, Replacement::None},
        {"DeactiveEventOperator", false, Replacement::None},
        {"ActivateEventOperator", true, Replacement::HostOperator},
        {"ActivateEventOperator", false, Replacement::HostOperator},
        {"EnableOpDrawPolygon", true, Replacement::Polygon},
        {"EnableOpDrawPolygon", false, Replacement::Polygon},
    };
    const unsigned long keyC = 0x63; // XK_c
    for (const SelfChangeCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + (c.key ? " from a key press" : " from a left press"));
        // A fresh operator for each case, so its counters start at zero. Only the
        // ActivateEventOperator cases install it.
        osg::ref_ptr<HostOperator> next = new HostOperator;
        std::function<void(CKWGrafel&)> command;
        const std::string name = c.name;
        if (name == "OnNoSelectEvent")
            command = [](CKWGrafel& v) { v.OnNoSelectEvent(); };
        else if (name == "DeactiveEventOperator")
            command = [](CKWGrafel& v) { v.DeactiveEventOperator(); };
        else if (name == "ActivateEventOperator")
            command = [&](CKWGrafel& v) { v.ActivateEventOperator(next.get()); };
        else
            command = [](CKWGrafel& v) { v.EnableOpDrawPolygon(true); };

        // Keys reach the view once a click has given it the keyboard.
        if (c.key)
        {
            Click(300, 200);
            ASSERT_TRUE(RenderUntil([&] { return window->FocusInside() == 1; }));
        }

        // The view holds the only reference, as for a tool the host creates and forgets.
        ChangeSeen seen;
        // Nothing owns the new operator until the next line, where the view takes the first
        // reference; the observer pointer does not count as one.
        osg::observer_ptr<SelfChangingOperator> tool = new SelfChangingOperator(*view, command, seen);
        view->ActivateEventOperator(tool.get());
        ASSERT_TRUE(tool.valid());
        DrawFrames(1);

        // The second click lands away from the first: a second press at the same place this soon
        // is a double click.
        auto input = [&](int x) {
            // The x argument matters to clicks only; a key case sends the same key both times.
            if (c.key)
            {
                ASSERT_TRUE(window->Key(keyC, true));
                ASSERT_TRUE(window->Key(keyC, false));
                window->Flush();
            }
            else
                Click(x, 150);
        };
        input(200);
        // Waits on the record and not on the tool, which may be deleted during the very frame that
        // handles the input.
        ASSERT_TRUE(RenderUntil([&] { return seen.changes > 0; }));
        EXPECT_EQ(seen.changes, 1);
        EXPECT_EQ(std::count(seen.handlers.begin(), seen.handlers.end(), tool.get()), 0)
            << "the operator left the list at once";
        EXPECT_EQ(seen.hasOperator, c.replacement != Replacement::None);
        EXPECT_FALSE(tool.valid()) << "released once its handler returned";

        // Null unless the polygon command ran. The pointer holds no reference, but the operator
        // stays installed until the OnNoSelectEvent at the end of the pass.
        Grafel::OpDrawPolyline* polygon = FindHandler<Grafel::OpDrawPolyline>();
        switch (c.replacement)
        {
        case Replacement::None:
            EXPECT_FALSE(view->HasOperatorHandler());
            break;
        case Replacement::HostOperator:
            ASSERT_FALSE(seen.handlers.empty());
            EXPECT_EQ(seen.handlers.back(), next.get());
            // Both fields are still zero, so neither a press nor a key press was passed on to the
            // newcomer.
            EXPECT_EQ(next->leftPresses + next->lastKey, 0) << "the event that installed it is not its own";
            break;
        case Replacement::Polygon:
            ASSERT_NE(polygon, nullptr);
            EXPECT_EQ(seen.handlers.back(), polygon);
            EXPECT_TRUE(polygon->GetPoints().empty()) << "the press that installed it is not its own";
            break;
        }

        // The next event goes to the operators the change left.
        input(240);
        // A host operator must get the second input, and a polygon must turn a second click into
        // its first point. The other cases have no result to wait for, so a few frames give a
        // stray event the chance to show up.
        if (c.replacement == Replacement::HostOperator)
            EXPECT_TRUE(RenderUntil([&] { return next->leftPresses + next->lastKey > 0; }));
        else if (c.replacement == Replacement::Polygon && !c.key)
            EXPECT_TRUE(RenderUntil([&] { return polygon->GetPoints().size() == 1; }));
        else
            DrawFrames(3);
        // Covers the release of the first input as well as the whole second input.
        EXPECT_EQ(seen.lateEvents, 0);
        // Takes out the replacement so that the next case starts without a current operator.
        view->OnNoSelectEvent();
    }
}

TEST_F(OperatorCommands, PolygonOperatorReplacesAHostOperatorAndEnablesTheCamera)
{
    osg::ref_ptr<HostOperator> host = new HostOperator;
    view->ActivateEventOperator(host.get());
    // Switched off first, so that the enabled check below proves the polygon command turned it on.
    view->SetViewManipulatorEnable(false);
    view->EnableOpDrawPolygon(true);

    EXPECT_TRUE(view->HasOperatorHandler());
    EXPECT_EQ(FindHandler<HostOperator>(), nullptr);
    auto* drawing = FindHandler<Grafel::OpDrawPolyline>();
    ASSERT_NE(drawing, nullptr);
    EXPECT_TRUE(Internal()->GetKeySwitch()->isEnabled());
    EXPECT_EQ(drawing->GetHostWindow(), window->Handle());
    EXPECT_EQ(drawing->GetSelectionManager(), Internal()->GetSelectionManager());

    // Every call brings a fresh operator.
    view->EnableOpDrawPolygon(true);
    EXPECT_NE(FindHandler<Grafel::OpDrawPolyline>(), drawing);

    view->EnableOpDrawPolygon(false);
    EXPECT_FALSE(view->HasOperatorHandler());
    EXPECT_EQ(FindHandler<Grafel::OpDrawPolyline>(), nullptr);

    // Off removes a host operator just the same.
    view->ActivateEventOperator(host.get());
    view->EnableOpDrawPolygon(false);
    EXPECT_FALSE(view->HasOperatorHandler());
}

TEST_F(OperatorCommands, GetOpDrawPolygonLeavesTheVectorWithoutAClosedPolygon)
{
    // Recognisable contents that have to survive three situations: no operator, a host operator,
    // and a polygon with two points that is not closed.
    const std::vector<Point2D> before{Point2D(1, 2), Point2D(3, 4)};
    std::vector<Point2D> polygon = before;
    view->GetOpDrawPolygon(polygon);
    EXPECT_EQ(polygon, before);

    osg::ref_ptr<HostOperator> host = new HostOperator;
    view->ActivateEventOperator(host.get());
    view->GetOpDrawPolygon(polygon);
    EXPECT_EQ(polygon, before);

    view->EnableOpDrawPolygon(true);
    DrawFrames(1);
    Click(100, 100);
    Click(250, 100);
    auto* drawing = FindHandler<Grafel::OpDrawPolyline>();
    ASSERT_TRUE(RenderUntil([&] { return drawing->GetPoints().size() == 2; }));
    view->GetOpDrawPolygon(polygon);
    EXPECT_EQ(polygon, before) << "the polygon is still open";
}

TEST_F(OperatorCommands, PolygonClickedOnTheWindowComesBackInWorldCoordinates)
{
    view->EnableOpDrawPolygon(true);
    DrawFrames(1);
    auto* drawing = FindHandler<Grafel::OpDrawPolyline>();
    ASSERT_NE(drawing, nullptr);

    // Host pixels, y down from the top edge; the last click lands 2 pixels from the first.
    const int clicks[][2] = {{100, 100}, {300, 100}, {300, 200}, {102, 101}};
    for (const auto& click : clicks)
    {
        // Each click is waited for before the next is sent, so the points arrive in order. The
        // closing click adds a point too, which makes four in the end.
        const std::size_t count = drawing->GetPoints().size();
        Click(click[0], click[1]);
        ASSERT_TRUE(RenderUntil([&] { return drawing->GetPoints().size() == count + 1; }));
    }
    ASSERT_TRUE(drawing->IsFinished());

    std::vector<Point2D> polygon;
    view->GetOpDrawPolygon(polygon);
    ASSERT_EQ(polygon.size(), 4u);
    // In this view world (x, y) is the window pixel counted up from the bottom edge.
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(polygon[i].x(), clicks[i][0], 1.5) << i;
        EXPECT_NEAR(polygon[i].y(), HEIGHT - clicks[i][1], 1.5) << i;
    }
    // The last click at (102, 101) is not stored where it landed but as an exact copy of the first
    // point, so this compares without a tolerance.
    EXPECT_EQ(polygon[3], polygon[0]);

    // The closed outline is drawn: white on the lattice-free white background cannot be told, so
    // the drawing is checked in the scene.
    osg::Group* markup = Grafel::FindOrCreateNamedGroup("MarkupLayer", Viewer());
    // The cast gives null both for a missing child and for one that is no group, and the assertion
    // below catches either.
    osg::Group* group = dynamic_cast<osg::Group*>(Grafel::FindChildByName(markup, "constructpolyline"));
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getNumChildren(), 1u);

    view->EnableOpDrawPolygon(false);
    EXPECT_EQ(group->getNumChildren(), 0u) << "removing the operator clears its drawing";
}

// Adds two lattices that are shown in the view and one that is never handed to it.
class ZValueCommands : public OperatorCommands
{
protected:
    void SetUp() override
    {
        OperatorCommands::SetUp();
        if (IsSkipped())
            return;
        // Nodes lie 100 apart, and the fifth of the nine values, 1234.5, belongs to the centre
        // node at (100, 100).
        first.Data().SetGrid(3, 3, Point2D(0, 0), Point2D(200, 200), {1, 2, 3, 4, 1234.5, 6, 7, 8, 9});
        second.Data().SetGrid(2, 2, Point2D(0, 0), Point2D(100, 100), {10, 20, 30, 40});
        ASSERT_EQ(view->UpdateObjectView(&first, OSG_UPDATE_ALL), 0);
        ASSERT_EQ(view->UpdateObjectView(&second, OSG_UPDATE_ALL), 0);
        // Set again after the lattices were added, so that world coordinates equal window pixels
        // when a test starts.
        view->SetViewPos(0.0, 300.0, 1.0);
        DrawFrames(2);
    }
    std::size_t ZValueOperators() const
    {
        std::size_t count = 0;
        for (osgGA::EventHandler* handler : Handlers())
            count += dynamic_cast<Grafel::OpPickZValue*>(handler) != nullptr;
        return count;
    }

    // The view is given the addresses of these objects, so they are fixture members and not locals
    // of SetUp.
    VLPeriodicLattice first{41};
    VLPeriodicLattice second{42};
    VLPeriodicLattice neverShown{43};
};

TEST_F(ZValueCommands, OnlyALatticeWithASceneObjectSwitchesItOn)
{
    view->EnablePickZValue(nullptr, true);
    view->EnablePickZValue(&neverShown, true);
    EXPECT_EQ(ZValueOperators(), 0u);
    // Switching off with no lattice and no operator installed has to be harmless as well.
    view->EnablePickZValue(nullptr, false);
    EXPECT_EQ(ZValueOperators(), 0u);
}

TEST_F(ZValueCommands, SwitchingOnTwiceRetargetsTheOneOperator)
{
    view->EnablePickZValue(&first, true);
    view->EnablePickZValue(&second, true);
    ASSERT_EQ(ZValueOperators(), 1u);
    // The second call moved the existing operator over to the other lattice's scene object and did
    // not add a second one.
    EXPECT_EQ(FindHandler<Grafel::OpPickZValue>()->GetTargetObject(), Internal()->FindOSGObject(&second));
}

TEST_F(ZValueCommands, StandsBesideTheCurrentOperatorInOrderOfAddition)
{
    view->EnablePickZValue(&first, true);
    view->EnableOpDrawPolygon(true);
    const std::vector<osgGA::EventHandler*> handlers = Handlers();
    // The three positions checked below, first, last but one and last, are different entries only
    // from three handlers on.
    ASSERT_GE(handlers.size(), 3u);
    EXPECT_NE(dynamic_cast<Grafel::OpMarkupMouse*>(handlers[0]), nullptr);
    // It was switched on before the polygon operator was appended, so it stands directly ahead of
    // it.
    EXPECT_NE(dynamic_cast<Grafel::OpPickZValue*>(handlers[handlers.size() - 2]), nullptr);
    EXPECT_NE(dynamic_cast<Grafel::OpDrawPolyline*>(handlers.back()), nullptr);

    view->OnNoSelectEvent();
    EXPECT_EQ(ZValueOperators(), 1u) << "the z-value operator is not the current operator";
}

TEST_F(ZValueCommands, LabelFollowsRealMovesAndGoesWhenSwitchedOff)
{
    view->EnablePickZValue(&first, true);
    Grafel::OpPickZValue* op = FindHandler<Grafel::OpPickZValue>();
    ASSERT_NE(op, nullptr);
    // This reference keeps the geode alive after the operator is removed, so that its parents can
    // still be counted at the end.
    osg::ref_ptr<osg::Geode> label = op->GetLabelGeode();
    DrawFrames(1);

    // The centre node (100, 100) of the first lattice is at host pixel (100, 200).
    ASSERT_TRUE(window->MovePointer(101, 199));
    window->Flush();
    ASSERT_TRUE(RenderUntil([&] { return label->getNumDrawables() == 1; }));
    auto* text = dynamic_cast<osgText::Text*>(label->getDrawable(0));
    ASSERT_NE(text, nullptr);
    // The value 1234.5 is shown with three decimals.
    EXPECT_EQ(text->getText().createUTF8EncodedString(), "1234.500");

    // Host (130, 170) is world (130, 130), about 42 pixels from the centre node and still inside
    // the grid, so the label goes because no node is near.
    ASSERT_TRUE(window->MovePointer(130, 170));
    window->Flush();
    EXPECT_TRUE(RenderUntil([&] { return label->getNumDrawables() == 0; }));

    view->EnablePickZValue(&first, false);
    EXPECT_EQ(ZValueOperators(), 0u);
    EXPECT_EQ(label->getNumParents(), 0u) << "the label geode left the markup layer";
}

TEST_F(ZValueCommands, UnlightForgetsTheHoverSelectorsDetectedObject)
{
    ViewerSelector* selector = Internal()->GetViewerSelector();
    ASSERT_NE(selector, nullptr);
    // The first call comes with nothing detected and must do no harm.
    view->UnlightDynamicDetectedObject();
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);

    selector->AddSelected(Internal()->FindOSGObject(&first));
    // Makes sure there is something to forget, or the check after the second call would prove
    // nothing.
    ASSERT_NE(selector->GetDynamicDetectedObject(), nullptr);
    view->UnlightDynamicDetectedObject();
    EXPECT_EQ(selector->GetDynamicDetectedObject(), nullptr);
}

TEST_F(OperatorCommands, ShowMouseDrawsTheArrowUntilTheRealMouseMoves)
{
    ASSERT_TRUE(window->MovePointer(350, 280));
    window->Flush();
    int x = 0, y = 0;
    ASSERT_TRUE(RenderUntil([&] {
        // The position reads (0, 0) until the first move is handled, so a nonzero x shows that the
        // move has arrived.
        view->GetMousePos(x, y);
        return x != 0;
    }));
    EXPECT_NEAR(x, 350, 1);
    EXPECT_NEAR(y, 280, 1.5) << "host coordinates, y down from the top";

    auto arrowPixels = [&] {
        // The arrow's dark outline, counted over its box: the tip at host (100, 50), 20 pixels
        // down and about 11 to the right.
        int dark = 0;
        // The box spans 25 rows and 17 columns, with a margin of two pixels above and to the left
        // of the tip.
        for (int py = 48; py <= 72; ++py)
            for (int px = 98; px <= 114; ++px)
            {
                // Starts out white, so a pixel that could not be read is not counted as dark.
                unsigned char r = 255, g = 255, b = 255;
                window->PixelAt(px, py, r, g, b);
                dark += r < 128 && g < 128 && b < 128;
            }
        return dark;
    };
    // The area holds no dark pixels beforehand, so those counted after ShowMouse come from the
    // arrow.
    EXPECT_EQ(arrowPixels(), 0);
    view->ShowMouse(100, 50);
    DrawFrames(2);
    EXPECT_GE(arrowPixels(), 15);
    Grafel::OpMarkupMouse* markup = FindHandler<Grafel::OpMarkupMouse>();
    // The transform counts y up from the bottom: host (100, 50) becomes (100, 250) in the 300
    // pixel high window.
    EXPECT_EQ(markup->GetCursorTransform()->getMatrix().getTrans(), osg::Vec3d(100, HEIGHT - 50, 0));

    ASSERT_TRUE(window->MovePointer(340, 270));
    window->Flush();
    // The first child of the switch is the arrow's visibility; it goes off when the real move is
    // handled. The frames after it then repaint the window before its pixels are read.
    ASSERT_TRUE(RenderUntil([&] { return !markup->GetCursorSwitch()->getValue(0); }));
    DrawFrames(2);
    EXPECT_EQ(arrowPixels(), 0);
}

} // namespace
