// The dragger and object-transform commands on a set-up view with a small lattice: the shared
// dragger root in the scene, attaching the named draggers to the lattice's transform, their
// orientation and steps, the direct moves, rotations and reads of the transform, the angle
// conversions in degrees, a real drag with the mouse, and two views sharing the draggers.

#include <gtest/gtest.h>

#include <osg/Math>
#include <osgManipulator/Dragger>

#include <chrono>
#include <thread>

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "draggers/CylinderDragger.h"
#include "draggers/DraggerManager.h"
#include "draggers/Move1DDragger.h"
#include "scene/KWOSGObject.h"
#include "support/ViewFixture.h"

namespace
{

const char* const kDraggerNames[] = {"move", "rotate", "moveDir", "moveDirAndRotate", "rotateDir", "MoveRotate2D"};

osg::Vec3d Row(const osg::Matrixd& m, int row)
{
    return osg::Vec3d(m(row, 0), m(row, 1), m(row, 2));
}

void ExpectNearVec(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance, const char* what)
{
    EXPECT_NEAR((actual - expected).length(), 0.0, tolerance)
        << what << ": (" << actual.x() << ", " << actual.y() << ", " << actual.z() << ")";
}

/// A view with an 8 x 8 lattice of 100 x 100 pushed, and the process-wide draggers detached.
class DraggerCommandsTest : public ViewFixture
{
protected:
    DraggerCommandsTest() : lattice(41), unpushed(42)
    {
        SampleLatticeOptions options;
        options.rows = 8;
        options.columns = 8;
        options.width = 100.0;
        options.height = 100.0;
        MakeSampleLattice(lattice, options);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        view->ClearDraggerObject();
        Manager()->setPendingMatrix(osg::Matrixd::identity());
    }

    void TearDown() override
    {
        if (!IsSkipped())
        {
            // The draggers outlive the view: leave them as the next test expects them.
            view->SetTranslationDraggerStep(0.0);
            view->SetRotationDraggerStep(0.0);
            view->ClearDraggerObject();
        }
        ViewFixture::TearDown();
    }

    static osgDragger::DraggerManager* Manager() { return osgDragger::DraggerManager::instance(); }
    static osgManipulator::Dragger* Named(const char* name) { return Manager()->findDragger(name); }
    static bool IsShown(const char* name) { return Manager()->getRoot()->getChildValue(Named(name)); }
    static unsigned Shown()
    {
        unsigned on = 0;
        for (unsigned i = 0; i < Manager()->getRoot()->getNumChildren(); ++i)
            on += Manager()->getRoot()->getValue(i) ? 1 : 0;
        return on;
    }
    osg::MatrixTransform* LatticeTransform() { return Internal()->FindOSGObject(&lattice)->GetTransform(); }
    osg::Vec3d LatticeCentre() { return LatticeTransform()->getBound().center(); }
    /// True when the dragger drives the lattice's transform.
    static bool Drives(osgManipulator::Dragger* dragger, osg::MatrixTransform* transform)
    {
        for (const auto& callback : dragger->getDraggerCallbacks())
            if (auto* t = dynamic_cast<osgManipulator::DraggerTransformCallback*>(callback.get()))
                if (t->getTransform() == transform)
                    return true;
        return false;
    }

    VLPeriodicLattice lattice;
    VLPeriodicLattice unpushed;
};

TEST_F(DraggerCommandsTest, SetUpHangsTheSharedRootWithTheSixNamedDraggersSwitchedOff)
{
    osg::Group* root = Internal()->GetSceneRoot();
    ASSERT_GE(root->getNumChildren(), 7u);
    osg::Switch* draggers = Manager()->getRoot();
    EXPECT_EQ(root->getChild(6), draggers);
    EXPECT_EQ(draggers->getNodeMask(), 2u);
    const osg::StateSet* state = draggers->getStateSet();
    ASSERT_NE(state, nullptr);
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
    EXPECT_EQ(Named("move")->getMatrix(), osg::Matrixd::translate(LatticeCentre()));
    DrawFrames();

    view->ClearDraggerObject();
    EXPECT_FALSE(view->IsExistDragger());
    EXPECT_EQ(Shown(), 0u);
}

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
    view->TranslateDirDragger({}, Point3D(1, 0, 0));
    EXPECT_TRUE(IsShown("move"));

    view->TranslateDirDragger({&unpushed, nullptr}, Point3D(1, 0, 0));
    EXPECT_TRUE(view->IsExistDragger());
    EXPECT_EQ(Shown(), 0u);

    view->TranslateAxisDragger(&lattice);
    ExpectNearVec(Row(Named("move")->getMatrix(), 2), osg::Vec3d(1, 0, 0), 1e-6, "move's z after a pending turn");
    EXPECT_TRUE(Manager()->getPendingMatrix().isIdentity());
}

TEST_F(DraggerCommandsTest, DirectionDraggersTurnTheirZOntoTheDirection)
{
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
    view->TrackBallLocalCordDragger(&lattice, Point3D(0, 1, 0), Point3D(-1, 0, 0), Point3D(0, 0, 1));
    ExpectNearVec(Row(Named("rotate")->getMatrix(), 0), osg::Vec3d(0, 1, 0), 1e-9, "rotate's x");
    ExpectNearVec(Row(Named("rotate")->getMatrix(), 1), osg::Vec3d(-1, 0, 0), 1e-9, "rotate's y");

    view->SetProjView(VIEW_FROM_PLUS_Z);
    DrawFrames();
    view->Translate2DDragger(&lattice);
    const osg::Matrixd m = Named("move")->getMatrix();
    ExpectNearVec(Row(m, 0), osg::Vec3d(1, 0, 0), 1e-5, "screen x");
    ExpectNearVec(Row(m, 1), osg::Vec3d(0, 1, 0), 1e-5, "screen y");
    ExpectNearVec(Row(m, 2), osg::Vec3d(0, 0, -1), 1e-5, "screen z");
}

TEST_F(DraggerCommandsTest, StepsReachTheHandlesOfMoveAndRotate)
{
    view->SetTranslationDraggerStep(0.5);
    view->SetRotationDraggerStep(15.0);
    auto* move = Named("move")->getComposite();
    for (unsigned i = 0; i < move->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<osgDragger::Move1DDragger*>(move->getDragger(i))->getMoveStep(), 0.5);
    auto* rotate = Named("rotate")->getComposite();
    for (unsigned i = 1; i < rotate->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<osgDragger::CylinderDragger*>(rotate->getDragger(i))->getRotateStep(), 15.0);
    auto* moveDir = Named("moveDir")->getComposite();
    EXPECT_DOUBLE_EQ(static_cast<osgDragger::Move1DDragger*>(moveDir->getDragger(0))->getMoveStep(), 0.0);
}

TEST_F(DraggerCommandsTest, TranslateObjectAddsToTheTranslationRow)
{
    view->TranslateObject(&lattice, 1, 0, 0);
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
    float x = 9, y = 9, z = 9, angle = 9;
    view->GetObjectRotation(&lattice, x, y, z, angle);
    EXPECT_FLOAT_EQ(angle, 0.0f);
    EXPECT_FLOAT_EQ(z, 1.0f);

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
    view->TransformObjectOnce(&lattice, Point3D(1, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0));
    const osg::Matrixd first = LatticeTransform()->getMatrix();
    view->TransformObjectOnce(&lattice, Point3D(1, 0, 0), Point3D(1, 0, 0), Point3D(0, 1, 0));
    EXPECT_EQ(LatticeTransform()->getMatrix(), first);
    ExpectNearVec(osg::Vec3d(2, 0, 0) * first, osg::Vec3d(1, 1, 0), 1e-6, "(2, 0, 0)");
}

TEST_F(DraggerCommandsTest, ObjectCommandsWithoutASceneObjectChangeNothing)
{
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
        EXPECT_EQ(x + y + z + angle, 28.0f);
    }
    EXPECT_EQ(LatticeTransform()->getMatrix(), before);
}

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
    const int x0 = static_cast<int>(centre.x() + 40.0);
    const int y0 = HEIGHT - 1 - static_cast<int>(centre.y());

    ASSERT_TRUE(window->MovePointer(x0, y0));
    DrawFrames(1);
    ASSERT_TRUE(window->Button(1, true));
    DrawFrames(2);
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
    EXPECT_GT(x, 0.0f);
    EXPECT_NEAR(y, 0.0f, 1e-3f);
    EXPECT_NEAR(z, 0.0f, 1e-3f);
    // The arrow moved the dragger with the lattice.
    ExpectNearVec(Named("move")->getMatrix().getTrans() - draggerStart, osg::Vec3d(x, y, z), 1e-3, "dragger's move");
}

TEST_F(DraggerCommandsTest, TwoViewsShareTheDraggerRoot)
{
    osg::Switch* draggers = Manager()->getRoot();
    {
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
        second.RequestRedraw();
        CKWGrafel::Render(&second);
    }
    EXPECT_EQ(draggers->getNumParents(), 1u);
    view->TranslateAxisDragger(&lattice);
    EXPECT_TRUE(IsShown("move"));
    DrawFrames();
}

} // namespace
