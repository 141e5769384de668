// The leaf draggers: distance snapping of the arrows, angle snapping of the rings, where their
// commands go, and the centre point's refusals.

#include <gtest/gtest.h>

#include <osg/Math>
#include <osgManipulator/Constraint>

#include <cmath>

#include "DraggerTestSupport.h"
#include "draggers/CylinderDragger.h"
#include "draggers/Move1DDragger.h"
#include "draggers/Move2DDragger.h"
#include "draggers/PointDragger.h"
#include "draggers/SphereDragger.h"
#include "support/CaseNames.h"

namespace
{

using draggertest::CommandRecorder;
using draggertest::CountingAdapter;
using draggertest::MouseEvent;
using draggertest::PixelOf;
using osgGA::GUIEventAdapter;

/// A dragger on its own, seen by the orthographic test camera, with a recorder on its callbacks.
template <class DraggerType>
class LoneDragger
{
public:
    // The member takes its reference before the body runs, so the raw parameter, which hides the
    // member of the same name here, stays valid during the set-up. The hit path holds the dragger
    // alone, hit at the local origin.
    explicit LoneDragger(DraggerType* dragger) : dragger(dragger), camera(new osg::Camera), recorder(new CommandRecorder)
    {
        // The camera needs its matrices before setCamera below: PointerInfo works out its
        // window-to-world transform at that call and does not follow later changes of the camera.
        draggertest::SetUpOrthoCamera(*camera);
        dragger->addDraggerCallback(recorder.get());
        pointer.addIntersection(osg::NodePath{dragger}, osg::Vec3d());
        pointer.setCamera(camera.get());
    }

    // Plays one mouse event at a world position. PixelOf converts it for the pointer and for the
    // event alike, so the two agree, and the pointer is moved first because handle works with it
    // as it stands.
    bool Send(GUIEventAdapter::EventType type, double x, double y)
    {
        pointer.setMousePosition(PixelOf(x), PixelOf(y));
        return dragger->handle(pointer, *MouseEvent(type, PixelOf(x), PixelOf(y)), adapter);
    }

    osg::ref_ptr<DraggerType> dragger;
    osg::ref_ptr<osg::Camera> camera;
    osg::ref_ptr<CommandRecorder> recorder;
    osgManipulator::PointerInfo pointer;
    CountingAdapter adapter;
};

struct MoveSnapCase
{
    double step;
    double dragTo;
    double expected;
};

class MoveSnapping : public ::testing::TestWithParam<MoveSnapCase>
{
};

// Trace for a step of 1 and a drag to 1.6: the push at 0 fixes the start, 1.6 steps round to 2,
// and the last recorded translation is (2, 0, 0).
TEST_P(MoveSnapping, TranslationIsAWholeNumberOfStepsFromThePush)
{
    const MoveSnapCase c = GetParam();
    LoneDragger<osgDragger::Move1DDragger> lone(new osgDragger::Move1DDragger(osg::Vec3d(0, 0, 0), osg::Vec3d(1, 0, 0)));
    lone.dragger->setMoveStep(c.step);

    EXPECT_TRUE(lone.Send(GUIEventAdapter::PUSH, 0.0, 0.0));
    EXPECT_TRUE(lone.Send(GUIEventAdapter::DRAG, c.dragTo, 0.0));
    // An assertion and not an expectation, because back() on an empty vector is undefined.
    ASSERT_FALSE(lone.recorder->translations.empty());
    const osg::Vec3d translation = lone.recorder->translations.back();
    EXPECT_NEAR(translation.x(), c.expected, 1e-6);
    EXPECT_NEAR(translation.y(), 0.0, 1e-9);
    EXPECT_NEAR(translation.z(), 0.0, 1e-9);
}

// Rounding goes to the nearest step on both sides of zero: 1.3 / 0.5 is 2.6, so three steps give
// 1.5, and -1.6 gives -2. With a step of 1e-9 a drag to 9.98 would take 9.98e9 steps, past the
// 2147483647 of a 32-bit int, and comes through unchanged.
INSTANTIATE_TEST_SUITE_P(Steps, MoveSnapping,
                         ::testing::Values(MoveSnapCase{1.0, 1.4, 1.0}, MoveSnapCase{1.0, 1.6, 2.0},
                                           MoveSnapCase{1.0, 0.4, 0.0}, MoveSnapCase{1.0, -1.6, -2.0},
                                           MoveSnapCase{0.5, 1.3, 1.5}, MoveSnapCase{0.0, 1.37, 1.37},
                                           MoveSnapCase{-1.0, 1.37, 1.37},
                                           // More steps than an int counts: as good as no snapping.
                                           MoveSnapCase{1e-9, 9.98, 9.98}, MoveSnapCase{1e-300, 9.98, 9.98},
                                           MoveSnapCase{HUGE_VAL, 1.37, 1.37}),
                         [](const ::testing::TestParamInfo<MoveSnapCase>& info) {
                             // googletest wants unique names without signs or points, so the
                             // numbers go through NumberName; step and drag target together tell
                             // the rows apart.
                             return "Step" + GrafelTest::NumberName(info.param.step) + "DragTo" +
                                    GrafelTest::NumberName(info.param.dragTo);
                         });

TEST(Move1DDragger, GestureGoesToTheParentItselfAndItsCallbacksWithPickColourWhileDragged)
{
    LoneDragger<osgDragger::Move1DDragger> lone(new osgDragger::Move1DDragger(osg::Vec3d(0, 0, 0), osg::Vec3d(1, 0, 0)));
    lone.Send(GUIEventAdapter::PUSH, 0.0, 0.0);
    lone.Send(GUIEventAdapter::DRAG, 2.0, 0.0);
    // The lone dragger is its own parent: it moved itself along the line.
    EXPECT_NEAR(lone.dragger->getMatrix().getTrans().x(), 2.0, 1e-6);
    lone.Send(GUIEventAdapter::RELEASE, 2.0, 0.0);
    using Stage = osgManipulator::MotionCommand::Stage;
    // The push, the single drag and the release give one command each, in the order of the
    // gesture.
    EXPECT_EQ(lone.recorder->stages,
              (std::vector<Stage>{osgManipulator::MotionCommand::START, osgManipulator::MotionCommand::MOVE,
                                  osgManipulator::MotionCommand::FINISH}));
    EXPECT_EQ(lone.adapter.redraws, 3);
}

TEST(Move1DDragger, IgnoresAPointerWhoseHitPathMissesIt)
{
    LoneDragger<osgDragger::Move1DDragger> lone(new osgDragger::Move1DDragger(osg::Vec3d(0, 0, 0), osg::Vec3d(1, 0, 0)));
    osg::ref_ptr<osg::Group> other = new osg::Group;
    // reset() drops the hit list and the camera's transform, so both are given again, this time
    // with a path through an unrelated group. The refusal then comes from the path and not from a
    // missing camera.
    lone.pointer.reset();
    lone.pointer.addIntersection(osg::NodePath{other.get()}, osg::Vec3d());
    lone.pointer.setCamera(lone.camera.get());
    EXPECT_FALSE(lone.Send(GUIEventAdapter::PUSH, 0.0, 0.0));
    EXPECT_TRUE(lone.recorder->stages.empty());
}

TEST(Move1DDragger, OwnConstraintsApplyBeforeTheCommandIsSent)
{
    LoneDragger<osgDragger::Move1DDragger> lone(new osgDragger::Move1DDragger(osg::Vec3d(0, 0, 0), osg::Vec3d(1, 0, 0)));
    osg::ref_ptr<osg::Group> reference = new osg::Group;
    // The grid has a point every 5 units, so the drag to 3 is 0.6 of a cell and rounds up to 5. No
    // move step is set in this test, so the recorded 5 shows that the callbacks get the command
    // after the constraint has changed it.
    osg::ref_ptr<osgManipulator::GridConstraint> grid =
        new osgManipulator::GridConstraint(*reference, osg::Vec3d(0, 0, 0), osg::Vec3d(5, 5, 5));
    lone.dragger->addConstraint(grid.get());
    lone.Send(GUIEventAdapter::PUSH, 0.0, 0.0);
    lone.Send(GUIEventAdapter::DRAG, 3.0, 0.0);
    ASSERT_FALSE(lone.recorder->translations.empty());
    EXPECT_NEAR(lone.recorder->translations.back().x(), 5.0, 1e-6);
}

struct RotateSnapCase
{
    double step;
    // Pointer angles measured from the push at 0 degrees, not increments: {23, 37} turns by 23 and
    // then by 14 more.
    std::vector<double> dragDegrees;
    double expectedDegrees;
};

class RotateSnapping : public ::testing::TestWithParam<RotateSnapCase>
{
};

TEST_P(RotateSnapping, RotationSinceThePushSnapsAsAWhole)
{
    const RotateSnapCase c = GetParam();
    LoneDragger<osgDragger::CylinderDragger> lone(new osgDragger::CylinderDragger);
    lone.dragger->setRotateStep(c.step);
    // The push lands at (3, 0), which is angle zero, and the drags stay on the same circle, so the
    // pointer's angle is the rotation asked for.
    const double radius = 3.0;
    EXPECT_TRUE(lone.Send(GUIEventAdapter::PUSH, radius, 0.0));
    for (double degrees : c.dragDegrees)
    {
        const double a = osg::DegreesToRadians(degrees);
        EXPECT_TRUE(lone.Send(GUIEventAdapter::DRAG, radius * std::cos(a), radius * std::sin(a)));
    }
    // One rotation per drag and none from the push. As each row has at least one drag, this also
    // makes back() below valid.
    ASSERT_EQ(lone.recorder->rotations.size(), c.dragDegrees.size());
    double angle = 0.0;
    osg::Vec3d axis;
    lone.recorder->rotations.back().getRotate(angle, axis);
    EXPECT_NEAR(osg::RadiansToDegrees(angle), c.expectedDegrees, 0.05);
    // Left out for a zero rotation, which has no axis of its own to compare.
    if (c.expectedDegrees != 0.0)
    {
        // The snapped rotation keeps the axis of the unsnapped one: the ring's z.
        EXPECT_NEAR(axis.z(), 1.0, 1e-6);
    }
}

// Trace of {23, 37} with step 15: 37 / 15 is 2.47, so 30 is sent. Adding the 14 to a sent 30 would
// give 44 and snap to 45. In the row of four drags the total of 40 snaps to 45, while snapping the
// tens one by one would add up to 60.
INSTANTIATE_TEST_SUITE_P(Steps, RotateSnapping,
                         ::testing::Values(RotateSnapCase{15.0, {20.0}, 15.0}, RotateSnapCase{15.0, {23.0}, 30.0},
                                           RotateSnapCase{15.0, {5.0}, 0.0},
                                           // Carries on from the unsnapped 23, not from the 30 sent.
                                           RotateSnapCase{15.0, {23.0, 37.0}, 30.0},
                                           RotateSnapCase{15.0, {10.0, 20.0, 30.0, 40.0}, 45.0},
                                           RotateSnapCase{0.0, {23.0}, 23.0}, RotateSnapCase{-5.0, {23.0}, 23.0},
                                           RotateSnapCase{1e-9, {14.4}, 14.4}, RotateSnapCase{HUGE_VAL, {23.0}, 23.0}),
                         [](const ::testing::TestParamInfo<RotateSnapCase>& info) {
                             // Joining the drags with Then keeps rows such as {23} and {23, 37}
                             // apart, as googletest refuses duplicate names.
                             std::string name = "Step" + GrafelTest::NumberName(info.param.step) + "DragTo";
                             for (std::size_t i = 0; i < info.param.dragDegrees.size(); ++i)
                                 name += (i ? "Then" : "") + GrafelTest::NumberName(info.param.dragDegrees[i]);
                             return name;
                         });

TEST(CylinderDragger, RotationsReachOnlyTheCallbacksNotTheParent)
{
    LoneDragger<osgDragger::CylinderDragger> lone(new osgDragger::CylinderDragger);
    lone.Send(GUIEventAdapter::PUSH, 3.0, 0.0);
    lone.Send(GUIEventAdapter::DRAG, 0.0, 3.0);
    lone.Send(GUIEventAdapter::RELEASE, 0.0, 3.0);
    EXPECT_EQ(lone.recorder->stages.size(), 3u);
    // The callbacks saw the whole gesture, yet the dragger's own matrix is untouched, unlike that
    // of the arrow, whose drag moves the dragger itself.
    EXPECT_TRUE(lone.dragger->getMatrix().isIdentity());
}

TEST(PlaneAndBallDraggers, CallbacksComeFirstAndTheParentMovesOnlyWhenNoneTakesTheCommand)
{
    // When the first recorder takes the commands, the second sees none and the dragger stays at 0.
    // When it declines, both see START and MOVE, and the dragger moves to x = 1.
    for (bool takes : {true, false})
    {
        osg::ref_ptr<osgDragger::Move2DDragger> dragger = new osgDragger::Move2DDragger;
        osg::ref_ptr<CommandRecorder> first = new CommandRecorder, second = new CommandRecorder;
        first->takes = takes;
        second->takes = false;
        dragger->addDraggerCallback(first.get());
        dragger->addDraggerCallback(second.get());
        osg::ref_ptr<osgManipulator::TranslateInPlaneCommand> command = new osgManipulator::TranslateInPlaneCommand;
        command->setStage(osgManipulator::MotionCommand::START);
        dragger->dispatch(*command);
        command->setStage(osgManipulator::MotionCommand::MOVE);
        command->setTranslation(osg::Vec3d(1, 2, 0));
        dragger->dispatch(*command);

        EXPECT_EQ(first->stages.size(), 2u) << takes;
        EXPECT_EQ(second->stages.size(), takes ? 0u : 2u) << takes;
        EXPECT_NEAR(dragger->getMatrix().getTrans().x(), takes ? 0.0 : 1.0, 1e-9) << takes;
    }
}

TEST(PointDragger, WithoutATargetShowsThePickColourAndDeclines)
{
    osg::ref_ptr<osgDragger::PointDragger> point = new osgDragger::PointDragger;
    EXPECT_EQ(point->getColor(), osg::Vec4f(0, 1, 0, 1));
    EXPECT_EQ(point->getPickColor(), osg::Vec4f(1, 1, 0, 1));
    osgManipulator::PointerInfo pointer;
    pointer.addIntersection(osg::NodePath{point.get()}, osg::Vec3d());
    // Not a viewer: declined before anything else.
    CountingAdapter adapter;
    EXPECT_FALSE(point->handle(pointer, *MouseEvent(GUIEventAdapter::PUSH, 10, 10), adapter));
}

struct ClassNameCase
{
    osg::ref_ptr<osg::Object> object;
    const char* name;
};

TEST(LeafDraggers, ReportTheirOwnNamesInTheOsgDraggerLibrary)
{
    const ClassNameCase cases[] = {
        {new osgDragger::PointDragger, "PointDragger"},     {new osgDragger::Move1DDragger, "Move1DDragger"},
        {new osgDragger::Move2DDragger, "Move2DDragger"},   {new osgDragger::CylinderDragger, "CylinderDragger"},
        {new osgDragger::SphereDragger, "SphereDragger"},
    };
    for (const ClassNameCase& c : cases)
    {
        EXPECT_STREQ(c.object->className(), c.name);
        EXPECT_STREQ(c.object->libraryName(), "osgDragger");
        // cloneType returns a new object that nothing owns yet, so the ref_ptr takes it over. A
        // class that inherited cloneType would hand back an object of its base, and the checks
        // below would fail.
        osg::ref_ptr<osg::Object> clone = c.object->cloneType();
        EXPECT_STREQ(clone->className(), c.name);
        EXPECT_TRUE(c.object->isSameKindAs(clone.get())) << c.name;
    }
}

} // namespace
