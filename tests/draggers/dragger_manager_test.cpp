// The dragger manager: registration by name, activation, attaching to targets and placing the
// dragger at their world bound centre, the pending matrix, expired targets, the hand-over between
// draggers and the snapping steps. Each test uses a manager of its own, not the process-wide one.

#include <gtest/gtest.h>

#include <osg/Geode>
#include <osg/ShapeDrawable>
#include <osgManipulator/RotateSphereDragger>
#include <osgManipulator/Translate2DDragger>

#include "draggers/CylinderDragger.h"
#include "draggers/DraggerManager.h"
#include "draggers/Move1DDragger.h"
#include "draggers/TemplateMoveDirDragger.h"
#include "draggers/TemplateMoveDragger.h"
#include "draggers/TemplateRotateDragger.h"

namespace
{

using namespace osgDragger;
using MoveDragger = TemplateMoveDragger<Move1DDragger, osgManipulator::Translate2DDragger>;
using MoveDirDragger = TemplateMoveDirDragger<Move1DDragger, osgManipulator::Translate2DDragger>;
using RotateDragger = TemplateRotateDragger<CylinderDragger, osgManipulator::RotateSphereDragger>;

/// A transform holding a sphere of radius 1 about `centre`.
osg::MatrixTransform* SphereTarget(const osg::Vec3f& centre)
{
    // The geode is held by a ref_ptr until the target owns it. release() then hands the target out
    // with no reference left, so the caller must store it in a ref_ptr at once.
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->addDrawable(new osg::ShapeDrawable(new osg::Sphere(centre, 1.0f)));
    osg::ref_ptr<osg::MatrixTransform> target = new osg::MatrixTransform;
    target->addChild(geode.get());
    return target.release();
}

// Holds three registered draggers and two spheres of radius 1 centred at x = 0 and x = 4. Their
// joint bound runs from -1 to 5, so its centre is (2, 0, 0), the place the tests below expect.
class DraggerManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        manager = new DraggerManager;
        // The names are set before addDragger because the manager registers by name.
        move = Named(new MoveDragger, "move");
        moveDir = Named(new MoveDirDragger, "moveDir");
        rotate = Named(new RotateDragger, "rotate");
        for (osgManipulator::Dragger* dragger : {move.get(), moveDir.get(), rotate.get()})
            manager->addDragger(dragger);
        scene = new osg::Group;
        left = SphereTarget(osg::Vec3f(0, 0, 0));
        right = SphereTarget(osg::Vec3f(4, 0, 0));
        scene->addChild(left.get());
        scene->addChild(right.get());
    }

    template <class T>
    static osg::ref_ptr<T> Named(T* dragger, const char* name)
    {
        dragger->setName(name);
        return dragger;
    }

    // Switch::getChildValue also returns false for a node that is not a child, so false alone does
    // not prove that the dragger is registered.
    bool IsOn(osgManipulator::Dragger* dragger) const
    {
        return manager->getRoot()->getChildValue(dragger);
    }
    // Used beside IsOn: that one shows the right dragger is on, and a count of 1 shows that no
    // other is.
    unsigned ChildrenOn() const
    {
        unsigned on = 0;
        for (unsigned i = 0; i < manager->getRoot()->getNumChildren(); ++i)
            on += manager->getRoot()->getValue(i) ? 1 : 0;
        return on;
    }
    // Targets does not keep its nodes alive, as the test of expired targets shows; here the
    // fixture's own references and the scene do.
    DraggerManager::Targets Both() const { return {left.get(), right.get()}; }

    osg::ref_ptr<DraggerManager> manager;
    osg::ref_ptr<BaseDragger> move, moveDir, rotate;
    osg::ref_ptr<osg::Group> scene;
    osg::ref_ptr<osg::MatrixTransform> left, right;
};

TEST_F(DraggerManagerTest, RegistersByNameSwitchedOffAndRefusesASecondOfTheSameName)
{
    ASSERT_EQ(manager->getRoot()->getNumChildren(), 3u);
    EXPECT_EQ(ChildrenOn(), 0u);
    osg::ref_ptr<MoveDragger> second = new MoveDragger;
    second->setName("move");
    manager->addDragger(second.get());
    EXPECT_EQ(manager->getRoot()->getNumChildren(), 3u);
    EXPECT_EQ(manager->findDragger("move"), move.get());
    // The one reference is the test's own, so the manager kept nothing of the refused dragger.
    EXPECT_EQ(second->referenceCount(), 1);
}

TEST_F(DraggerManagerTest, AttachingPlacesTheDraggerAloneAtTheCentreOfTheTargetsAlignedWithTheWorld)
{
    manager->activateDragger("move");
    manager->setTargets(Both());
    EXPECT_TRUE(manager->isDraggerActive());
    EXPECT_TRUE(IsOn(move.get()));
    EXPECT_EQ(ChildrenOn(), 1u);
    // The exact match with a pure translation shows both the place, (0 + 4) / 2 = 2, and that no
    // turn was added.
    EXPECT_EQ(move->getMatrix(), osg::Matrixd::translate(2, 0, 0));
    // One callback for each target, in the order of the targets, which is why index 1 below
    // belongs to `right`.
    EXPECT_EQ(move->getDraggerCallbacks().size(), 2u);

    // The attached dragger moves the targets.
    auto* callback = dynamic_cast<osgManipulator::DraggerTransformCallback*>(move->getDraggerCallbacks()[1].get());
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->getTransform(), right.get());
}

TEST_F(DraggerManagerTest, TargetCentresAreTakenInWorldCoordinates)
{
    // The sphere's centre is 0 in the target's own frame and 10 only through this parent, so a
    // centre taken from the local bound would leave the dragger at the origin.
    osg::ref_ptr<osg::MatrixTransform> shifted = new osg::MatrixTransform(osg::Matrixd::translate(10, 0, 0));
    osg::ref_ptr<osg::MatrixTransform> target = SphereTarget(osg::Vec3f(0, 0, 0));
    shifted->addChild(target.get());
    manager->activateDragger("move");
    manager->setTargets({target.get()});
    EXPECT_EQ(move->getMatrix().getTrans(), osg::Vec3d(10, 0, 0));
}

TEST_F(DraggerManagerTest, PendingRotationTurnsTheDraggerOnceAndIsThenIdentity)
{
    osg::Matrixd turn;
    turn.makeRotate(osg::Vec3f(0, 0, 1), osg::Vec3f(1, 0, 0));
    manager->setPendingMatrix(turn);
    manager->activateDragger("moveDir");
    manager->setTargets(Both());
    const osg::Vec3d z = osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), moveDir->getMatrix());
    EXPECT_NEAR((z - osg::Vec3d(1, 0, 0)).length(), 0.0, 1e-6);
    // The turn has to come before the translation, so that the dragger turns about its own centre.
    // In the opposite order the centre (2, 0, 0) would itself be turned, to (0, 0, -2).
    EXPECT_NEAR((moveDir->getMatrix().getTrans() - osg::Vec3d(2, 0, 0)).length(), 0.0, 1e-6);
    EXPECT_TRUE(manager->getPendingMatrix().isIdentity());
}

TEST_F(DraggerManagerTest, WithoutTargetsTheChosenDraggerIsActiveButHiddenAndThePendingMatrixWaits)
{
    const osg::Matrixd turn = osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(0, 1, 0));
    manager->setPendingMatrix(turn);
    manager->activateDragger("moveDir");
    // With an empty list there is no place to put the dragger, so it stays off and the pending
    // matrix is not used up.
    manager->setTargets({});
    EXPECT_TRUE(manager->isDraggerActive());
    EXPECT_EQ(ChildrenOn(), 0u);
    EXPECT_EQ(manager->getPendingMatrix(), turn);

    // Clearing the targets keeps the pending matrix too: a different dragger, activated
    // afterwards, receives it.
    manager->clearTargets();
    manager->activateDragger("move");
    manager->setTargets(Both());
    EXPECT_EQ(move->getMatrix(), turn * osg::Matrixd::translate(2, 0, 0));
}

TEST_F(DraggerManagerTest, ClearingDetachesAndSwitchesEverythingOff)
{
    manager->activateDragger("move");
    manager->setTargets(Both());
    // Clearing also forgets which dragger was chosen, so activateDragger has to be called again
    // before new targets can show one.
    manager->clearTargets();
    EXPECT_FALSE(manager->isDraggerActive());
    EXPECT_EQ(ChildrenOn(), 0u);
    EXPECT_TRUE(manager->getTargets().empty());
}

TEST_F(DraggerManagerTest, UnknownNamesAndNonDraggersLeaveTheActiveDraggerAlone)
{
    // A child of the root with a matching name that is no dragger: finding the name is not enough,
    // the type has to fit as well.
    osg::ref_ptr<osg::Group> impostor = new osg::Group;
    impostor->setName("impostor");
    manager->getRoot()->addChild(impostor.get(), false);
    manager->activateDragger("move");
    manager->setTargets(Both());
    for (const char* name : {"nothing", "impostor"})
    {
        manager->activateDragger(name);
        EXPECT_EQ(manager->getActiveDragger(), move.get()) << name;
        EXPECT_TRUE(IsOn(move.get())) << name;
    }
}

TEST_F(DraggerManagerTest, ExpiredTargetsAreErasedAndWithNoneLeftTheDraggerStandsAtTheOrigin)
{
    manager->setPendingMatrix(osg::Matrixd::identity());
    manager->activateDragger("move");
    // The list is copied while the nodes still exist. The next three lines drop the scene's
    // references and then the fixture's, which destroys both targets and leaves two expired
    // entries.
    DraggerManager::Targets targets = Both();
    scene->removeChildren(0, 2);
    left = nullptr;
    right = nullptr;
    manager->setTargets(targets);
    EXPECT_TRUE(manager->getTargets().empty());
    // Unlike an empty list, which hides the dragger, a list whose entries have all expired still
    // shows it. With no bound to centre on and an identity pending matrix, its matrix is identity.
    EXPECT_TRUE(IsOn(move.get()));
    EXPECT_TRUE(move->getMatrix().isIdentity());
    EXPECT_TRUE(move->getDraggerCallbacks().empty());
}

TEST_F(DraggerManagerTest, ActivatingAnotherWhileAttachedHandsOverCallbacksAndPlace)
{
    manager->activateDragger("move");
    manager->setTargets(Both());
    const osg::Matrixd turn = osg::Matrixd::rotate(osg::PI_2, osg::Vec3d(1, 0, 0));
    // Set before the activation, because the hand-over itself applies and resets the pending
    // matrix; no further setTargets call follows.
    manager->setPendingMatrix(turn);
    manager->activateDragger("rotate");
    EXPECT_EQ(manager->getActiveDragger(), rotate.get());
    EXPECT_TRUE(IsOn(rotate.get()));
    EXPECT_EQ(ChildrenOn(), 1u);
    // The former dragger must lose its callbacks, or moving it would still move the targets.
    EXPECT_TRUE(move->getDraggerCallbacks().empty());
    EXPECT_EQ(rotate->getDraggerCallbacks().size(), 2u);
    EXPECT_EQ(rotate->getMatrix(), turn * osg::Matrixd::translate(2, 0, 0));
    EXPECT_TRUE(manager->getPendingMatrix().isIdentity());
}

TEST_F(DraggerManagerTest, RemovingForgetsTheActiveDraggerOfThatName)
{
    manager->activateDragger("move");
    manager->removeDragger("move");
    EXPECT_FALSE(manager->isDraggerActive());
    EXPECT_EQ(manager->findDragger("move"), nullptr);
    // By pointer this time. Two of the three registered draggers are now gone and only moveDir
    // remains.
    manager->removeDragger(rotate.get());
    EXPECT_EQ(manager->getRoot()->getNumChildren(), 1u);
    // The cast selects the overload that takes a dragger rather than a name; null removes nothing.
    manager->removeDragger(static_cast<osgManipulator::Dragger*>(nullptr));
    EXPECT_EQ(manager->getRoot()->getNumChildren(), 1u);
}

TEST_F(DraggerManagerTest, NullDraggersAndTargetsAreIgnored)
{
    manager->addDragger(nullptr);
    manager->addTransformUpdating(nullptr, move.get());
    manager->addTransformUpdating(left.get(), nullptr);
    DraggerManager::Targets targets = Both();
    // Valid targets without a dragger must have no effect either, so nothing is switched on.
    manager->attachDragger(targets, nullptr);
    EXPECT_TRUE(move->getDraggerCallbacks().empty());
    EXPECT_EQ(ChildrenOn(), 0u);
}

TEST_F(DraggerManagerTest, MoveStepReachesOnlyTheArrowsOfMoveAndRotateStepOnlyTheRingsOfRotate)
{
    manager->setMoveStep(0.5);
    manager->setRotateStep(15.0);
    // The unchecked casts rely on each handle of `move` being an arrow.
    for (unsigned i = 0; i < move->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<Move1DDragger*>(move->getDragger(i))->getMoveStep(), 0.5);
    // moveDir has the same type of arrow but another name, and its step stays at 0.
    EXPECT_DOUBLE_EQ(static_cast<Move1DDragger*>(moveDir->getDragger(0))->getMoveStep(), 0.0);
    // Starts at 1 because handle 0 is the centre ball, which is no CylinderDragger, so the
    // static_cast would be invalid for it.
    for (unsigned i = 1; i < rotate->getNumDraggers(); ++i)
        EXPECT_DOUBLE_EQ(static_cast<CylinderDragger*>(rotate->getDragger(i))->getRotateStep(), 15.0);
}

} // namespace
