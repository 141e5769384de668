// The dragger and object-transform commands on a set-up view with a small sample map: the shared
// dragger root in the scene, attaching the named draggers to the lattice's transform, their
// orientation and steps, directions of no length, the direct moves, rotations and reads of the
// transform, the angle conversions in degrees, real drags with the mouse of arrows, rings and the
// centre ball in turned frames, with their snapping, and two views sharing the draggers.

#include <gtest/gtest.h>

#include <osg/Math>
#include <osgManipulator/Dragger>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "VLPeriodicLattice.h"
#include "draggers/CylinderDragger.h"
#include "draggers/DraggerManager.h"
#include "draggers/Move1DDragger.h"
#include "scene/KWOSGObject.h"
#include "support/SampleMapViewFixture.h"

namespace
{

// The order matters: the first test compares entry i with child i of the shared root, so a dragger
// added or moved there needs the same change here.
const char* const kDraggerNames[] = {"move", "rotate", "moveDir", "moveDirAndRotate", "rotateDir", "MoveRotate2D"};

// OpenSceneGraph multiplies row vectors from the left, so rows 0 to 2 of a matrix are the images
// of the local x, y and z axes and row 3 is the translation. Row(m, 2) of a dragger's matrix is
// therefore the world direction of its z axis, with its scale if there is one.
osg::Vec3d Row(const osg::Matrixd& m, int row)
{
    return osg::Vec3d(m(row, 0), m(row, 1), m(row, 2));
}

// Compares the length of the difference, not single components: an error of (0.03, 0.04, 0) counts
// as 0.05. A NaN in either vector makes the length NaN, which fails the check.
void ExpectNearVec(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance, const char* what)
{
    EXPECT_NEAR((actual - expected).length(), 0.0, tolerance)
        << what << ": (" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

/// A view with an 8 x 8 sample map over 100 x 100 pushed, and the process-wide draggers detached.
class DraggerCommandsTest : public SampleMapViewFixture
{
protected:
    DraggerCommandsTest() : SampleMapViewFixture(41, 8, 8, 100.0), unpushed(42) {}

    void SetUp() override
    {
        SampleMapViewFixture::SetUp();
        // A skip or fatal failure inside the base SetUp returns from that function alone, so it
        // has to be tested here before the view is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        view->ClearDraggerObject();
        // A turn that was left pending by an attach without scene objects would otherwise go into
        // the first dragger this test attaches.
        Manager()->setPendingMatrix(osg::Matrixd::identity());
    }

    // GoogleTest runs TearDown even after a skipped SetUp, so the view is used here only when the
    // test was not skipped, while the base tear-down runs either way. The base comes last because
    // the commands before it still need the view.
    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The draggers outlive the view: leave them as the next test expects them.
            view->SetTranslationDraggerStep(0.0);
            // A step is kept in the shared handles: 15 degrees left behind would make a later
            // test's free ring drag snap.
            view->SetRotationDraggerStep(0.0);
            view->ClearDraggerObject();
        }
        SampleMapViewFixture::TearDown();
    }

    static osgDragger::DraggerManager* Manager() { return osgDragger::DraggerManager::instance(); }
    static osgManipulator::Dragger* Named(const char* name) { return Manager()->findDragger(name); }
    static bool IsShown(const char* name) { return Manager()->getRoot()->getChildValue(Named(name)); }
    // Counts the switched-on children of the shared root. IsShown(name) together with Shown() == 1
    // proves that the named dragger is on and the others are off.
    static unsigned Shown()
    {
        unsigned on = 0;
        for (unsigned i = 0; i < Manager()->getRoot()->getNumChildren(); ++i)
            on += Manager()->getRoot()->getValue(i) ? 1 : 0;
        return on;
    }
    // Looks the scene object up on each call and dereferences the result, so the lattice must have
    // been pushed to the view.
    osg::MatrixTransform* LatticeTransform() { return Internal()->FindOSGObject(&lattice)->GetTransform(); }
    // The bound of a transform node is given in its parent's coordinates, with the node's own
    // matrix applied. The centre thus follows the lattice: after a move by (5, 0, 0) it lies 5
    // further along x.
    osg::Vec3d LatticeCentre() { return LatticeTransform()->getBound().center(); }
    /// True when the dragger drives the lattice's transform.
    static bool Drives(osgManipulator::Dragger* dragger, osg::MatrixTransform* transform)
    {
        // A dragger moves a node through callbacks of several possible types, so the list is
        // searched for a transform callback whose target is exactly this node. Being visible does
        // not prove that link, which is why the tests check both.
        for (const auto& callback : dragger->getDraggerCallbacks())
            if (auto* t = dynamic_cast<osgManipulator::DraggerTransformCallback*>(callback.get()))
                if (t->getTransform() == transform)
                    return true;
        return false;
    }

    /// The window pixel (x right, y down, as the pointer moves) over a world point.
    osg::Vec2d PixelOf(const osg::Vec3d& world) const
    {
        const osg::Camera* camera = Viewer()->getCamera();
        // Row vectors again: the world point goes through view, projection and window matrix from
        // left to right. The camera's current matrices are used, so frames must be drawn after a
        // change of view before this is called.
        const osg::Vec3d window = world * camera->getViewMatrix() * camera->getProjectionMatrix() *
                                  camera->getViewport()->computeWindowMatrix();
        // The window matrix counts rows from the bottom and the pointer from the top: row 0
        // becomes HEIGHT - 1.
        return osg::Vec2d(window.x(), HEIGHT - 1 - window.y());
    }
    /// World units per pixel of the orthographic view.
    double WorldPerPixel() const
    {
        // The width of the view volume over the window's width: 400 world units over 800 pixels
        // give 0.5. A projection that is not orthographic fails the check, and the result then
        // means nothing.
        double left, right, bottom, top, zNear, zFar;
        EXPECT_TRUE(Viewer()->getCamera()->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
        return (right - left) / WIDTH;
    }
    /// A left-button gesture through the pixels of the path: press at the first, release at the last.
    void Drag(const std::vector<osg::Vec2d>& path)
    {
        // Rounds to whole pixels and draws a frame, so that positions are handed over one by one.
        // ASSERT_TRUE leaves just this lambda on failure: the failure is recorded, but the rest of
        // the gesture still runs.
        auto moveTo = [this](const osg::Vec2d& p) {
            ASSERT_TRUE(window->MovePointer(int(std::lround(p.x())), int(std::lround(p.y()))));
            DrawFrames(1);
        };
        // The path needs at least one point. The pointer is put in place before the button goes
        // down, because the press decides which handle is picked.
        moveTo(path.front());
        ASSERT_TRUE(window->Button(1, true));
        DrawFrames(2);
        for (std::size_t k = 1; k < path.size(); ++k)
            moveTo(path[k]);
        ASSERT_TRUE(window->Button(1, false));
        // The server delivers the release asynchronously. Twenty frames with 5 ms pauses give it
        // at least 100 ms before the caller reads the result or attaches another dragger.
        for (int i = 0; i < 20; ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            DrawFrames(1);
        }
    }
    // The command answers in single precision, so comparisons of dragged positions allow for float
    // rounding.
    osg::Vec3d Translation()
    {
        float x = 0, y = 0, z = 0;
        view->GetObjectTranslation(&lattice, x, y, z);
        return osg::Vec3d(x, y, z);
    }
    /// With the lattice back where it was built, attaches "move" or "rotate" to it in the frame
    /// (x, y, z) with the step, draws, and gives the window pixel of the dragger's centre.
    osg::Vec2d AttachInFrame(const std::string& name, const osg::Vec3d& x, const osg::Vec3d& y, const osg::Vec3d& z,
                             double step)
    {
        // Detaching comes first, then the reset, so that successive gestures in one test start
        // from the same place and do not add up. The dragger is then attached at the centre of a
        // lattice that is back home.
        view->ClearDraggerObject();
        view->ResetObjectViewPos(&lattice);
        DrawFrames(2);
        const Point3D px(x.x(), x.y(), x.z()), py(y.x(), y.y(), y.z()), pz(z.x(), z.y(), z.z());
        if (name == "move")
        {
            view->TranslateLocalCordDragger(&lattice, px, py, pz);
            view->SetTranslationDraggerStep(step);
        }
        else
        {
            // Reached for any name other than "move"; the name is also looked up below for the
            // centre, so it must be that of an existing dragger.
            view->TrackBallLocalCordDragger(&lattice, px, py, pz);
            view->SetRotationDraggerStep(step);
        }
        // The pixel is computed from the camera's matrices, so the view is drawn with the dragger
        // in place before it is taken.
        DrawFrames(2);
        return PixelOf(Named(name.c_str())->getMatrix().getTrans());
    }
    // In this view world x points right and world y up on the window, which lets the tests turn a
    // world direction into pixels by flipping the sign of y. The frames bring the camera up to
    // date before pixels are computed from it.
    void LookFromPlusZ()
    {
        view->SetProjView(VIEW_FROM_PLUS_Z);
        DrawFrames(3);
    }

    // Never handed to the view, so it has no scene object; it plays the valid but unknown object
    // in the tests of ignored commands.
    VLPeriodicLattice unpushed;
};

// Tests the 16 elements one by one, since comparing whole matrices does not reveal a NaN.
bool IsFiniteMatrix(const osg::Matrixd& m)
{
    for (int i = 0; i < 16; ++i)
        if (!std::isfinite(m.ptr()[i]))
            return false;
    return true;
}

/// A row of the snapping tables: a step, and what a gesture then moves or turns the lattice by.
struct StepCase
{
    // Printed through SCOPED_TRACE, so that a failure names its row of the table.
    const char* name;
    double step;
    // World units along the arrow, or degrees about the ring's axis, with a sign.
    double expected;
    // Tight (1e-3) where the result is a whole number of steps, and wider where it follows the
    // mouse and so depends on the exact pixels of the gesture.
    double tolerance;
};

/// A frame turned so that none of its axes lies in the screen of the view from +z: every ring of
/// "rotate" is seen as an open ellipse, none over the centre ball.
struct TurnedFrame
{
    TurnedFrame()
    {
        // 40 degrees about x, then 30 about y.
        const osg::Matrixd turn = osg::Matrixd::rotate(osg::DegreesToRadians(40.0), osg::Vec3d(1, 0, 0)) *
                                  osg::Matrixd::rotate(osg::DegreesToRadians(30.0), osg::Vec3d(0, 1, 0));
        // transform3x3 applies the rotation part to a row vector, so the 40 degree turn comes
        // first. The images are about x = (0.87, 0, -0.5), y = (0.32, 0.77, 0.56) and z = (0.38,
        // -0.64, 0.66); their z components are all well away from 0, which is what keeps the axes
        // out of the screen plane.
        x = osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), turn);
        y = osg::Matrixd::transform3x3(osg::Vec3d(0, 1, 0), turn);
        z = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), turn);
    }
    osg::Vec3d x, y, z;
};

TEST_F(DraggerCommandsTest, SetUpHangsTheSharedRootWithTheSixNamedDraggersSwitchedOff)
{
    osg::Group* root = Internal()->GetSceneRoot();
    // Fatal, because the next check reads child 6, which exists only from seven children on.
    ASSERT_GE(root->getNumChildren(), 7u);
    osg::Switch* draggers = Manager()->getRoot();
    EXPECT_EQ(root->getChild(6), draggers);
    // The same bit as the intersection mask checked on the draggers below: a pick with that mask
    // has to pass this node to reach them.
    EXPECT_EQ(draggers->getNodeMask(), 2u);
    const osg::StateSet* state = draggers->getStateSet();
    ASSERT_NE(state, nullptr);
    // Without the depth test the draggers stay visible in front of the model, and the transparent
    // bin draws them after the opaque geometry. GL_NORMALIZE keeps the lighting right when a
    // dragger is scaled.
    EXPECT_EQ(state->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF);
    EXPECT_EQ(state->getMode(GL_NORMALIZE), osg::StateAttribute::ON);
    EXPECT_EQ(state->getRenderingHint(), osg::StateSet::TRANSPARENT_BIN);
    ASSERT_EQ(draggers->getNumChildren(), 6u);
    for (unsigned i = 0; i < 6; ++i)
    {
        auto* dragger = dynamic_cast<osgManipulator::Dragger*>(draggers->getChild(i));
        ASSERT_NE(dragger, nullptr) << i;
        EXPECT_EQ(dragger->getName(), kDraggerNames[i]);
        EXPECT_EQ(dragger->getIntersectionMask(), 2u) << kDraggerNames[i];
        EXPECT_TRUE(dragger->getHandleEvents()) << kDraggerNames[i];
        EXPECT_FALSE(draggers->getValue(i)) << kDraggerNames[i];
        // The six share one outer class; the actual handles are reached through getComposite(), as
        // the step test does.
        EXPECT_STREQ(dragger->className(), "BaseDragger");
    }
}

TEST_F(DraggerCommandsTest, TranslateAxisDraggerAttachesMoveAtTheLatticeCentre)
{
    view->TranslateAxisDragger(&lattice);
    EXPECT_TRUE(view->IsExistDragger());
    EXPECT_TRUE(IsShown("move"));
    EXPECT_EQ(Shown(), 1u);
    EXPECT_TRUE(Drives(Named("move"), LatticeTransform()));
    // An exact comparison: without a frame or direction the dragger is placed by a pure
    // translation, with no turn and no scale.
    EXPECT_EQ(Named("move")->getMatrix(), osg::Matrixd::translate(LatticeCentre()));
    DrawFrames();

    view->ClearDraggerObject();
    EXPECT_FALSE(view->IsExistDragger());
    EXPECT_EQ(Shown(), 0u);
}

// The commands run one after another with no detach in between. Neighbouring rows show different
// draggers, so a command that failed to switch off its predecessor would make Shown() 2. The 2D
// commands show "move" and "rotate", not "MoveRotate2D".
TEST_F(DraggerCommandsTest, EachAttachCommandShowsItsDragger)
{
    const Point3D x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    const struct
    {
        const char* what;
        std::function<void()> attach;
        const char* shown;
    } cases[] = {
        {"TrackBallDragger", [&] { view->TrackBallDragger(&lattice); }, "rotate"},
        {"RotateDirDragger", [&] { view->RotateDirDragger(&lattice, x); }, "rotateDir"},
        {"TranslateDirDragger", [&] { view->TranslateDirDragger({&lattice}, x); }, "moveDir"},
        {"TranslateDirAndRotateDragger", [&] { view->TranslateDirAndRotateDragger({&lattice}, x); }, "moveDirAndRotate"},
        {"TranslateLocalCordDragger", [&] { view->TranslateLocalCordDragger(&lattice, x, y, z); }, "move"},
        {"TrackBallLocalCordDragger", [&] { view->TrackBallLocalCordDragger(&lattice, x, y, z); }, "rotate"},
        {"Translate2DDragger", [&] { view->Translate2DDragger(&lattice); }, "move"},
        {"TrackBall2DDragger", [&] { view->TrackBall2DDragger(&lattice); }, "rotate"},
    };
    for (const auto& c : cases)
    {
        c.attach();
        EXPECT_TRUE(view->IsExistDragger()) << c.what;
        EXPECT_TRUE(IsShown(c.shown)) << c.what;
        EXPECT_EQ(Shown(), 1u) << c.what;
        EXPECT_TRUE(Drives(Named(c.shown), LatticeTransform())) << c.what;
    }
}

// Pins down three different answers: null is ignored by TrackBallDragger, an object without a
// scene object is ignored by TranslateLocalCordDragger, and the same object makes TrackBallDragger
// detach what was there. The order matters, since "rotate" has to survive the first two calls for
// the last check to show a detach.
TEST_F(DraggerCommandsTest, SingleObjectAttachIgnoresNullButDetachesForAnObjectWithoutSceneObject)
{
    view->TrackBallDragger(&lattice);
    view->TrackBallDragger(nullptr);
    EXPECT_TRUE(IsShown("rotate"));
    view->TranslateLocalCordDragger(&unpushed, Point3D(1, 0, 0), Point3D(0, 1, 0), Point3D(0, 0, 1));
    EXPECT_TRUE(IsShown("rotate"));
    view->TrackBallDragger(&unpushed);
    EXPECT_FALSE(view->IsExistDragger());
    EXPECT_EQ(Shown(), 0u);
}

TEST_F(DraggerCommandsTest, DirectionDraggerWithoutSceneObjectsLeavesItsOrientationForTheNextAttach)
{
    view->TranslateAxisDragger(&lattice);
    // An empty list is ignored altogether, unlike the list below, which has entries but none with
    // a scene object.
    view->TranslateDirDragger({}, Point3D(1, 0, 0));
    EXPECT_TRUE(IsShown("move"));

    // Here the old dragger is switched off although no new one is shown, IsExistDragger still
    // answers true, and the turn from z onto (1, 0, 0) stays in the manager's pending matrix.
    view->TranslateDirDragger({&unpushed, nullptr}, Point3D(1, 0, 0));
    EXPECT_TRUE(view->IsExistDragger());
    EXPECT_EQ(Shown(), 0u);

    // This attach asks for no direction, yet "move" gets the pending turn, so its z axis points
    // along world x. Using the turn resets it to identity, and it cannot reach a second attach.
    view->TranslateAxisDragger(&lattice);
    ExpectNearVec(Row(Named("move")->getMatrix(), 2), osg::Vec3d(1, 0, 0), 1e-6, "move's z after a pending turn");
    EXPECT_TRUE(Manager()->getPendingMatrix().isIdentity());
}

TEST_F(DraggerCommandsTest, DirectionDraggersTurnTheirZOntoTheDirection)
{
    // The dragger's own z is already this direction, so no turn is applied and the matrix can be
    // compared exactly; the cases after it go through a rotation and need tolerances.
    view->TranslateDirDragger({&lattice}, Point3D(0, 0, 1));
    EXPECT_EQ(Named("moveDir")->getMatrix(), osg::Matrixd::translate(LatticeCentre()));
    view->TranslateDirDragger({&lattice}, Point3D(1, 0, 0));
    ExpectNearVec(Row(Named("moveDir")->getMatrix(), 2), osg::Vec3d(1, 0, 0), 1e-6, "moveDir's z");
    ExpectNearVec(Named("moveDir")->getMatrix().getTrans(), LatticeCentre(), 1e-4, "moveDir's place");
    view->RotateDirDragger(&lattice, Point3D(0, 1, 0));
    ExpectNearVec(Row(Named("rotateDir")->getMatrix(), 2), osg::Vec3d(0, 1, 0), 1e-6, "rotateDir's z");
}

TEST_F(DraggerCommandsTest, LocalFrameAndScreenFrameOrientTheDraggersAxes)
{
    // A quarter turn about z: x goes to (0, 1, 0) and y to (-1, 0, 0). The given axes are expected
    // in the rows of the dragger's matrix in the same order.
    view->TrackBallLocalCordDragger(&lattice, Point3D(0, 1, 0), Point3D(-1, 0, 0), Point3D(0, 0, 1));
    ExpectNearVec(Row(Named("rotate")->getMatrix(), 0), osg::Vec3d(0, 1, 0), 1e-9, "rotate's x");
    ExpectNearVec(Row(Named("rotate")->getMatrix(), 1), osg::Vec3d(-1, 0, 0), 1e-9, "rotate's y");

    view->SetProjView(VIEW_FROM_PLUS_Z);
    // Translate2DDragger takes its axes from the camera, so the new view has to be drawn before
    // the attach.
    DrawFrames();
    view->Translate2DDragger(&lattice);
    const osg::Matrixd m = Named("move")->getMatrix();
    ExpectNearVec(Row(m, 0), osg::Vec3d(1, 0, 0), 1e-5, "screen x");
    ExpectNearVec(Row(m, 1), osg::Vec3d(0, 1, 0), 1e-5, "screen y");
    // The third axis points into the screen, away from the viewer at +z. With x right and y up
    // this makes a left-handed frame, so the matrix is not a plain rotation.
    ExpectNearVec(Row(m, 2), osg::Vec3d(0, 0, -1), 1e-5, "screen z");
}

TEST_F(DraggerCommandsTest, StepsReachTheHandlesOfMoveAndRotate)
{
    // No dragger is attached at this point: the steps go to the shared handles by themselves and
    // do not wait for an attach.
    view->SetTranslationDraggerStep(0.5);
    view->SetRotationDraggerStep(15.0);
    auto* move = Named("move")->getComposite();
    for (unsigned i = 0; i < move->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<osgDragger::Move1DDragger*>(move->getDragger(i))->getMoveStep(), 0.5);
    auto* rotate = Named("rotate")->getComposite();
    // Starts at 1 because the static_cast is meant for the rings alone; handle 0 of "rotate" is
    // not checked for a step.
    for (unsigned i = 1; i < rotate->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<osgDragger::CylinderDragger*>(rotate->getDragger(i))->getRotateStep(), 15.0);
    auto* moveDir = Named("moveDir")->getComposite();
    // The translation step is for the handles of "move"; the single-direction dragger keeps its
    // step of 0 and moves freely.
    EXPECT_DOUBLE_EQ(static_cast<osgDragger::Move1DDragger*>(moveDir->getDragger(0))->getMoveStep(), 0.0);
}

TEST_F(DraggerCommandsTest, TranslateObjectAddsToTheTranslationRow)
{
    view->TranslateObject(&lattice, 1, 0, 0);
    // The second call tells adding from replacing: 1 + 1 gives 2, while a replaced translation
    // would read 1.
    view->TranslateObject(&lattice, 1, 0, 0);
    float x = 0, y = 0, z = 0;
    view->GetObjectTranslation(&lattice, x, y, z);
    EXPECT_FLOAT_EQ(x, 2.0f);
    EXPECT_FLOAT_EQ(y, 0.0f);
    EXPECT_FLOAT_EQ(z, 0.0f);

    view->ResetObjectViewPos(&lattice);
    EXPECT_TRUE(LatticeTransform()->getMatrix().isIdentity());
}

TEST_F(DraggerCommandsTest, RotateObjectTurnsAboutTheCentreInDegreesAndReadsBackInRadians)
{
    // Starting from 9 shows that the outputs are written for an unturned object too: angle 0 about
    // (0, 0, 1).
    float x = 9, y = 9, z = 9, angle = 9;
    view->GetObjectRotation(&lattice, x, y, z, angle);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);

    // (2, 0, 0) lies (1, 0, 0) from the centre; a quarter turn about z makes that offset (0, 1,
    // 0), so the point lands on (1, 1, 0). The centre itself must not move, which a turn about the
    // origin would get wrong.
    view->RotateObject(&lattice, Point3D(1, 0, 0), Point3D(0, 0, 1), 90.0f);
    const osg::Matrixd m = LatticeTransform()->getMatrix();
    ExpectNearVec(osg::Vec3d(2, 0, 0) * m, osg::Vec3d(1, 1, 0), 1e-6, "(2, 0, 0)");
    ExpectNearVec(osg::Vec3d(1, 0, 0) * m, osg::Vec3d(1, 0, 0), 1e-6, "(1, 0, 0)");
    view->GetObjectRotation(&lattice, x, y, z, angle);
    EXPECT_NEAR(angle, osg::PI_2, 1e-5);
    EXPECT_NEAR(z, 1.0f, 1e-6);
}

TEST_F(DraggerCommandsTest, TransformObjectOnceReplacesTheMatrix)
{
    view->TranslateObject(&lattice, 5, 0, 0);
    // Turns direction x onto y about (1, 0, 0). The earlier move by 5 must vanish, and the
    // repeated call must give the same matrix: multiplied onto the first, it would add up to 180
    // degrees and send (2, 0, 0) to the origin.
    view->TransformObjectOnce(&lattice, Point3D(1, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0));
    const osg::Matrixd first = LatticeTransform()->getMatrix();
    view->TransformObjectOnce(&lattice, Point3D(1, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0));
    EXPECT_EQ(LatticeTransform()->getMatrix(), first);
    ExpectNearVec(osg::Vec3d(2, 0, 0) * first, osg::Vec3d(1, 1, 0), 1e-6, "(2, 0, 0)");
}

TEST_F(DraggerCommandsTest, ObjectCommandsWithoutASceneObjectChangeNothing)
{
    // The lattice is moved first, so that a command which wrongly reset or changed it would show
    // against this matrix.
    view->TranslateObject(&lattice, 3, 0, 0);
    const osg::Matrixd before = LatticeTransform()->getMatrix();
    for (CKWObject* object : {static_cast<CKWObject*>(nullptr), static_cast<CKWObject*>(&unpushed)})
    {
        view->TranslateObject(object, 1, 1, 1);
        view->RotateObject(object, Point3D(), Point3D(0, 0, 1), 30.0f);
        view->TransformObjectOnce(object, Point3D(), Point3D(1, 0, 0), Point3D(0, 1, 0));
        view->ResetObjectViewPos(object);
        float x = 7, y = 7, z = 7, angle = 7;
        view->GetObjectTranslation(object, x, y, z);
        view->GetObjectRotation(object, x, y, z, angle);
        // The four outputs start at 7, and 4 x 7 = 28: the read commands must leave them alone
        // when there is nothing to read.
        EXPECT_EQ(x + y + z + angle, 28.0f);
    }
    EXPECT_EQ(LatticeTransform()->getMatrix(), before);
}

// The turn is the one that takes +z onto the direction, so its axis is z cross the direction: for
// (1, 0, 0) that is (0, 1, 0), for (0, 1, 0) it is (-1, 0, 0). For +z itself the cross product is
// zero and the axis is z with an angle of 0.
TEST_F(DraggerCommandsTest, ConvertDirToAngleAxisAnswersInDegrees)
{
    const struct
    {
        Point3D direction;
        double degrees;
        osg::Vec3d axis;
    } cases[] = {
        {Point3D(1, 0, 0), 90.0, osg::Vec3d(0, 1, 0)},
        {Point3D(0, 1, 0), 90.0, osg::Vec3d(-1, 0, 0)},
        {Point3D(0, 0, 1), 0.0, osg::Vec3d(0, 0, 1)},
    };
    for (const auto& c : cases)
    {
        Point3D axis;
        double degrees = -1.0;
        view->ConvertDirToAngleAxis(c.direction, axis, degrees);
        EXPECT_NEAR(degrees, c.degrees, 1e-4);
        ExpectNearVec(osg::Vec3d(axis.x(), axis.y(), axis.z()), c.axis, 1e-6, "axis");
    }
}

TEST_F(DraggerCommandsTest, MakeRotationByAxesAnswersInDegreesAndWritesItsOutputsOnFailure)
{
    Point3D axis;
    double degrees = 0.0;
    EXPECT_TRUE(view->MakeRotationByAxes(Point3D(0, 1, 0), Point3D(-1, 0, 0), Point3D(0, 0, 1), axis, degrees, "XYZ"));
    EXPECT_NEAR(degrees, 90.0, 1e-4);
    ExpectNearVec(osg::Vec3d(axis.x(), axis.y(), axis.z()), osg::Vec3d(0, 0, 1), 1e-6, "axis");

    // "XXZ" names one axis twice, so no rotation follows from it. The outputs still hold 90
    // degrees and (0, 0, 1) from the call above, so the zeros prove that they are overwritten. The
    // axis is zero here, not z as in ConvertDirToAngleAxis.
    EXPECT_FALSE(view->MakeRotationByAxes(Point3D(0, 1, 0), Point3D(-1, 0, 0), Point3D(0, 0, 1), axis, degrees, "XXZ"));
    EXPECT_EQ(degrees, 0.0);
    EXPECT_EQ(axis.Length(), 0.0);
}

TEST_F(DraggerCommandsTest, DraggingTheXArrowWithTheMouseMovesTheLattice)
{
    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames(3);
    view->TranslateAxisDragger(&lattice);
    DrawFrames(3);
    const osg::Vec3d draggerStart = Named("move")->getMatrix().getTrans();

    // The dragger's centre on the window, y up; its x arrow points right, 80 pixels long.
    osg::Camera* camera = Viewer()->getCamera();
    const osg::Matrixd toWindow =
        camera->getViewMatrix() * camera->getProjectionMatrix() * camera->getViewport()->computeWindowMatrix();
    const osg::Vec3d centre = Named("move")->getMatrix().getTrans() * toWindow;
    // The push is half-way along the arrow, clear of the dragger's centre.
    const int x0 = static_cast<int>(centre.x() + 40.0);
    const int y0 = HEIGHT - 1 - static_cast<int>(centre.y());

    ASSERT_TRUE(window->MovePointer(x0, y0));
    DrawFrames(1);
    ASSERT_TRUE(window->Button(1, true));
    DrawFrames(2);
    // Eight moves of 5 pixels with a frame after each, so the arrow sees a drag and not one jump.
    for (int dx = 5; dx <= 40; dx += 5)
    {
        ASSERT_TRUE(window->MovePointer(x0 + dx, y0));
        DrawFrames(1);
    }
    ASSERT_TRUE(window->Button(1, false));
    for (int i = 0; i < 20; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        DrawFrames(1);
    }

    float x = 0, y = 0, z = 0;
    view->GetObjectTranslation(&lattice, x, y, z);
    // Only the direction is checked; the length of such a drag is measured in the snapping test.
    EXPECT_GT(x, 0.0f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    EXPECT_NEAR(z, 0.0f, 1e-3f);
    // The arrow moved the dragger with the lattice.
    ExpectNearVec(Named("move")->getMatrix().getTrans() - draggerStart, osg::Vec3d(x, y, z), 1e-3, "dragger's move");
}

TEST_F(DraggerCommandsTest, DirectionsOfNoLengthLeaveTheAttachedDraggerAlone)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        const char* what;
        std::function<void()> attach;
        // The dragger the command would have shown. Its matrix is compared too, since the refusal
        // has to come before the dragger is turned, not just before it is shown.
        const char* untouched;
    } cases[] = {
        {"TranslateDirDragger (0, 0, 0)", [&] { view->TranslateDirDragger({&lattice}, Point3D(0, 0, 0)); }, "moveDir"},
        {"TranslateDirAndRotateDragger (0, 0, 0)",
         [&] { view->TranslateDirAndRotateDragger({&lattice}, Point3D(0, 0, 0)); }, "moveDirAndRotate"},
        {"RotateDirDragger (0, 0, 0)", [&] { view->RotateDirDragger(&lattice, Point3D(0, 0, 0)); }, "rotateDir"},
        {"TranslateDirDragger (NaN, 0, 1)", [&] { view->TranslateDirDragger({&lattice}, Point3D(NaN, 0, 1)); }, "moveDir"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // "move" is attached afresh for each row, so it is known what a refused command must leave
        // in place.
        view->TranslateAxisDragger(&lattice);
        const osg::Matrixd before = Named(c.untouched)->getMatrix();

        c.attach();

        EXPECT_TRUE(IsShown("move"));
        EXPECT_EQ(Shown(), 1u);
        EXPECT_TRUE(Drives(Named("move"), LatticeTransform()));
        EXPECT_EQ(Named(c.untouched)->getMatrix(), before);
        EXPECT_TRUE(Manager()->getPendingMatrix().isIdentity());
    }
    // The matrix comparison in the loop would not notice a NaN, so the elements are tested
    // separately.
    for (const char* name : kDraggerNames)
        EXPECT_TRUE(IsFiniteMatrix(Named(name)->getMatrix())) << name;
    DrawFrames();
}

TEST_F(DraggerCommandsTest, TransformObjectOnceWithoutBothDirectionsKeepsTheObjectsMatrix)
{
    const struct
    {
        const char* what;
        Point3D from, to;
    } cases[] = {
        {"zero from", Point3D(0, 0, 0), Point3D(0, 1, 0)},
        {"zero to", Point3D(1, 0, 0), Point3D(0, 0, 0)},
        {"both zero", Point3D(0, 0, 0), Point3D(0, 0, 0)},
    };
    // A translation that must survive: TransformObjectOnce normally replaces the whole matrix, so
    // both a replaced and a reset matrix would lose the 5.
    view->TranslateObject(&lattice, 5, 0, 0);
    const osg::Matrixd before = LatticeTransform()->getMatrix();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        view->TransformObjectOnce(&lattice, Point3D(1, 0, 0), c.from, c.to);

        EXPECT_EQ(LatticeTransform()->getMatrix(), before);
        ExpectNearVec(Translation(), osg::Vec3d(5, 0, 0), 1e-6, "translation");
    }
    DrawFrames();
}

TEST_F(DraggerCommandsTest, RotateObjectWithoutAnAxisAnAngleOrACentreKeepsTheObjectsMatrix)
{
    // The angle is a float and the points are doubles, so the unusable values are needed in both
    // types. The row with 1e300 has finite components, but their squares overflow, so the axis has
    // an infinite length and cannot be normalised.
    const double NaN = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const float floatNaN = std::numeric_limits<float>::quiet_NaN(), floatInf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        Point3D center, axis;
        float degrees;
    } cases[] = {
        {"zero axis", Point3D(1, 0, 0), Point3D(0, 0, 0), 30.0f},
        {"NaN axis", Point3D(1, 0, 0), Point3D(NaN, 0, 1), 30.0f},
        {"infinite axis", Point3D(1, 0, 0), Point3D(0, inf, 1), 30.0f},
        {"axis too long to measure", Point3D(1, 0, 0), Point3D(1e300, 1e300, 0), 30.0f},
        {"NaN angle", Point3D(1, 0, 0), Point3D(0, 0, 1), floatNaN},
        {"infinite angle", Point3D(1, 0, 0), Point3D(0, 0, 1), floatInf},
        {"minus infinite angle", Point3D(1, 0, 0), Point3D(0, 0, 1), -floatInf},
        {"NaN centre", Point3D(NaN, 0, 0), Point3D(0, 0, 1), 30.0f},
        {"infinite centre", Point3D(0, -inf, 0), Point3D(0, 0, 1), 30.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Reset before the move, so that damage from one row does not carry over into the next.
        view->ResetObjectViewPos(&lattice);
        view->TranslateObject(&lattice, 5, 0, 0);
        const osg::Matrixd before = LatticeTransform()->getMatrix();

        view->RotateObject(&lattice, c.center, c.axis, c.degrees);

        // Element by element: osg::Matrixd's own comparison takes NaN for equal to anything.
        const osg::Matrixd after = LatticeTransform()->getMatrix();
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(after.ptr()[i], before.ptr()[i]) << "element " << i;
    }
    DrawFrames();
}

TEST_F(DraggerCommandsTest, ConvertDirToAngleAxisOfNoDirectionIsNoTurnAboutZ)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const struct
    {
        const char* what;
        Point3D direction;
    } cases[] = {
        {"zero", Point3D(0, 0, 0)},
        {"NaN", Point3D(NaN, 0, 1)},
        {"infinite", Point3D(inf, 0, 0)},
        // Zero once in single precision, in which the rotation is taken.
        {"below single precision", Point3D(1e-60, 0, 0)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Both outputs start at 7, so the exact values below show that they are written, not
        // merely left at a suitable default.
        Point3D axis(7, 7, 7);
        double degrees = 7.0;
        view->ConvertDirToAngleAxis(c.direction, axis, degrees);

        EXPECT_EQ(degrees, 0.0);
        EXPECT_EQ(axis.x(), 0.0);
        EXPECT_EQ(axis.y(), 0.0);
        EXPECT_EQ(axis.z(), 1.0);
    }
}

TEST_F(DraggerCommandsTest, ArrowsSnapInWorldUnitsAlongATurnedFrame)
{
    // "move" turned 30 degrees about z: its x arrow points along (cos 30, sin 30, 0), on screen too.
    const osg::Vec3d x(std::cos(osg::DegreesToRadians(30.0)), std::sin(osg::DegreesToRadians(30.0)), 0.0);
    // x turned by 90 degrees about z, about (-0.5, 0.87, 0), which makes the three axes a
    // right-handed frame.
    const osg::Vec3d y(-x.y(), x.x(), 0.0), z(0, 0, 1);
    LookFromPlusZ();
    auto dragTheXArrow = [&](double step) {
        const osg::Vec2d centre = AttachInFrame("move", x, y, z, step);
        // From half-way along the 80-pixel arrow, 45 pixels further along it (y down on the window).
        const osg::Vec2d along(x.x(), -x.y());
        // Ten points, from 40 to 85 pixels from the centre. The pointer may run past the arrow's
        // tip, because the handle is chosen at the press.
        std::vector<osg::Vec2d> path;
        for (int pixels = 0; pixels <= 45; pixels += 5)
            path.push_back(centre + along * (40.0 + pixels));
        Drag(path);
        return Translation();
    };

    const osg::Vec3d followed = dragTheXArrow(0.0);
    // The product of two osg vectors is the dot product: the signed length of the move along the
    // arrow.
    const double length = followed * x;
    // 45 pixels of the window, along the arrow.
    ASSERT_NEAR(length, 45.0 * WorldPerPixel(), 1.5 * WorldPerPixel());
    ExpectNearVec(followed, x * length, 1e-3, "unsnapped move");

    // The dragger's place, and so the pixels of the gesture, may differ by a pixel from one attach
    // to the next: a move that follows the mouse is the same to within that.
    const double pixel = WorldPerPixel();
    // Rounds to the nearest whole number of steps: a move of 21 units gives 5.25 + 0.5 = 5.75, so
    // 5 steps and an expected 20.
    const double wholeSteps = std::floor(length / 4.0 + 0.5);
    // The expected count comes from one gesture and is checked on another, which may differ by up
    // to 1.5 pixels. The move therefore has to be that far from the half-step point at 2 units, or
    // the second gesture could round to a different count.
    ASSERT_LT(std::fabs(length - 4.0 * wholeSteps), 2.0 - 1.5 * pixel) << "the move lies too near half a step";
    // A step of 4 snaps. A negative or tiny step lets the arrow follow the mouse as with step 0,
    // and a step far longer than the drag rounds the move to nothing.
    const StepCase cases[] = {
        {"step 4", 4.0, 4.0 * wholeSteps, 1e-3},
        {"step 1e-9 is too small to matter", 1e-9, length, 1.5 * pixel},
        {"step larger than the drag", 1e9, 0.0, 1e-3},
        {"negative step", -4.0, length, 1.5 * pixel},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const osg::Vec3d moved = dragTheXArrow(c.step);
        // Takes away the part along the arrow; what is left must vanish, as snapping may shorten
        // the move but not bend it.
        ExpectNearVec(moved, x * (moved * x), 1e-3, "move off the arrow");
        EXPECT_NEAR(moved * x, c.expected, c.tolerance);
        // The arrow took the dragger along.
        ExpectNearVec(Named("move")->getMatrix().getTrans() - LatticeCentre(), osg::Vec3d(), 1e-3, "dragger");
    }
}

TEST_F(DraggerCommandsTest, RingsSnapTheWholeRotationSinceThePushToTheRotationStep)
{
    // "rotate" tilted 40 degrees about x: its blue ring, about z', is an ellipse on the window.
    const double c = std::cos(osg::DegreesToRadians(40.0)), s = std::sin(osg::DegreesToRadians(40.0));
    // The unit axes turned by 40 degrees about x. On the window the ring keeps its full width
    // along x and is flattened by cos 40 along y.
    const osg::Vec3d x(1, 0, 0), y(0, c, s), z(0, -s, c);
    LookFromPlusZ();
    auto dragTheBlueRing = [&](double step) {
        const osg::Vec2d centre = AttachInFrame("rotate", x, y, z, step);
        // Along the ring, 80 pixels in radius, from 60 to 80 degrees of its own frame, where no
        // other ring is near.
        std::vector<osg::Vec2d> path;
        for (double degrees = 60.0; degrees <= 80.0; degrees += 2.5)
        {
            const double a = osg::DegreesToRadians(degrees);
            const osg::Vec3d onRing = x * std::cos(a) + y * std::sin(a);
            // The view looks along z, so a point's z drops out and y changes sign for the window.
            // At 60 degrees the point is about 40 pixels right of the centre and 53 above it.
            path.push_back(centre + osg::Vec2d(onRing.x(), -onRing.y()) * 80.0);
        }
        Drag(path);
        float ax = 0, ay = 0, az = 0, angle = 0;
        view->GetObjectRotation(&lattice, ax, ay, az, angle);
        osg::Vec3d axis(ax, ay, az);
        // One rotation, written about +z' whatever sense the drag had.
        double degrees = osg::RadiansToDegrees(double(angle));
        // The same turn can be read back as 18 degrees about -z' or as -18 about z'. Flipping both
        // gives one signed number for the table.
        if (axis * z < 0.0)
        {
            axis = -axis;
            degrees = -degrees;
        }
        // Without a turn the axis read back is a fixed default, not z', so it is compared only
        // when there is an angle.
        if (std::fabs(degrees) > 1e-6)
            ExpectNearVec(axis, z, 1e-3, "axis");
        return degrees;
    };

    // The pointer's path projected onto the ring's cylinder spans a little less than the path's 20 degrees.
    const double followed = dragTheBlueRing(0.0);
    // The table relies on this range. From 16.5 to 19.5 degrees the nearest multiple of 15 is 15,
    // that of 6 is 18, and that of 90 is 0.
    ASSERT_NEAR(followed, 18.0, 1.5);
    // A pixel of the ring is about 0.7 degrees; its place may differ by one from attach to attach.
    const StepCase cases[] = {
        {"step 15", 15.0, 15.0, 1e-3},
        {"step 6", 6.0, 18.0, 1e-3},
        {"step 1e-9 is too small to matter", 1e-9, followed, 1.5},
        {"step larger than the drag", 90.0, 0.0, 1e-3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(dragTheBlueRing(c.step), c.expected, c.tolerance);
    }
}

TEST_F(DraggerCommandsTest, TheCentreBallFollowsTheModelUnderTheMouseAndStaysOverEmptySpace)
{
    // With the rings seen as open ellipses, a press at the dragger's centre meets the ball and not
    // a ring.
    const TurnedFrame frame;
    LookFromPlusZ();
    const struct
    {
        const char* name;
        // Where the ball is dragged to, straight from the push on it.
        osg::Vec3d to;
        bool overTheModel;
    } cases[] = {
        {"over the model", osg::Vec3d(30, 70, 0), true},
        {"over empty space, above the map's top edge", osg::Vec3d(50, 115, 0), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const osg::Vec2d centre = AttachInFrame("rotate", frame.x, frame.y, frame.z, 0.0);
        const osg::Matrixd placed = Named("rotate")->getMatrix();
        const osg::Vec2d to = PixelOf(c.to);
        // A target outside the window could not be reached by the pointer, so the gesture would
        // prove nothing.
        ASSERT_TRUE(to.x() >= 0 && to.x() < WIDTH && to.y() >= 0 && to.y() < HEIGHT);

        // Two points suffice: the ball's place depends on what lies under the pointer, not on the
        // path to it.
        Drag({centre, to});

        const osg::Matrixd moved = Named("rotate")->getMatrix();
        if (c.overTheModel)
        {
            // Onto the model's surface under the pointer and upright: the face at z -1 or a line
            // or fill just above it.
            ExpectNearVec(osg::Vec3d(moved.getTrans().x(), moved.getTrans().y(), 0.0), c.to, WorldPerPixel(),
                          "the dragger's place");
            EXPECT_GE(moved.getTrans().z(), -1.0 - 1e-6);
            EXPECT_LE(moved.getTrans().z(), 0.1 + 1e-6);
            // The frame given at the attach is dropped when the ball lands on the model: the
            // dragger's axes are the world's again.
            EXPECT_TRUE(moved.getRotate().zeroRotation());
        }
        else
        {
            // With nothing under the pointer the dragger keeps both its place and its turned
            // frame, unchanged to the last element.
            EXPECT_EQ(moved, placed);
        }
        // The ball moves the dragger alone.
        ExpectNearVec(Translation(), osg::Vec3d(), 1e-6, "the lattice");
        // Moving the ball must not break the link to the lattice, or later ring drags would turn
        // the dragger alone.
        EXPECT_TRUE(Drives(Named("rotate"), LatticeTransform()));
    }
}

TEST_F(DraggerCommandsTest, TwoViewsShareTheDraggerRoot)
{
    // The root belongs to the process-wide manager and hangs under the scene root of each view, so
    // its number of parents tells how many views hold it.
    osg::Switch* draggers = Manager()->getRoot();
    {
        // Declared before the view that draws into it, so that it is destroyed after that view
        // when the block ends.
        Platform::HostWindow secondWindow(WIDTH, HEIGHT);
        ASSERT_TRUE(secondWindow.Valid());
        CKWGrafel second(secondWindow.Handle(), 0);
        second.InitOSG("");
        auto* secondInternal = static_cast<CKWGrafelInternal*>(second.GetOSGInternal());
        EXPECT_EQ(secondInternal->GetSceneRoot()->getChild(6), draggers);
        EXPECT_EQ(draggers->getNumParents(), 2u);
        EXPECT_EQ(draggers->getNumChildren(), 6u);

        // Attaching through the second view detaches what the first had attached.
        view->TranslateAxisDragger(&lattice);
        second.ClearDraggerObject();
        EXPECT_FALSE(view->IsExistDragger());
        // Draws the second view as well, while the shared root hangs in both scenes.
        second.RequestRedraw();
        CKWGrafel::Render(&second);
    }
    // The end of the block destroyed the second view, which must let go of the shared root without
    // taking the draggers away from the first; the attach below proves that they still work.
    EXPECT_EQ(draggers->getNumParents(), 1u);
    view->TranslateAxisDragger(&lattice);
    EXPECT_TRUE(IsShown("move"));
    DrawFrames();
}

} // namespace
