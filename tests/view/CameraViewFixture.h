#pragma once
// A view set up with InitOSG on a real 800 x 600 window, with helpers to give the scene a known
// bound, to set and read the main camera's projection and to draw frames. Skips the test when no
// X display or no OpenGL context can be had.

#include <gtest/gtest.h>

#include <osg/Group>

#include "support/ViewFixture.h"
#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"

struct OrthoExtents
{
    double left, right, bottom, top, zNear, zFar;
};

class CameraViewFixture : public SizedViewFixture<800, 600>
{
protected:
    void SetUp() override
    {
        SizedViewFixture::SetUp();
        if (IsSkipped())
            return;
        if (!Internal()->GetGraphicsContext())
            GTEST_SKIP() << "no OpenGL context";
        DrawFrames();
    }

    osg::Camera* Camera() const { return Viewer()->getCamera(); }
    CKWManipulator* KeySwitch() const { return Internal()->GetKeySwitch(); }

    /// Adds an empty node to "3DModelLayer" whose bound is the given sphere.
    void AddBound(const osg::Vec3f& center, float radius)
    {
        osg::ref_ptr<osg::Group> node = new osg::Group;
        node->setInitialBound(osg::BoundingSphere(center, radius));
        Internal()->GetModelLayer()->addChild(node.get());
    }

    void SetOrtho(double left, double right, double bottom, double top, double zNear, double zFar)
    {
        Camera()->setProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar);
    }

    OrthoExtents Ortho() const
    {
        OrthoExtents e{};
        EXPECT_TRUE(Camera()->getProjectionMatrixAsOrtho(e.left, e.right, e.bottom, e.top, e.zNear, e.zFar))
            << "not orthographic";
        return e;
    }

    void Home(osg::Vec3d& eye, osg::Vec3d& center, osg::Vec3d& up) const { KeySwitch()->getHomePosition(eye, center, up); }
};

inline void ExpectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance) << "x";
    EXPECT_NEAR(actual.y(), expected.y(), tolerance) << "y";
    EXPECT_NEAR(actual.z(), expected.z(), tolerance) << "z";
}

inline osg::Vec3d ToVec3d(const Point3D& p)
{
    return osg::Vec3d(p.x(), p.y(), p.z());
}
