#pragma once
// A view set up with InitOSG on a real 800 x 600 window, with helpers to give the scene a known
// bound, to set and read the main camera's projection and to draw frames. Skips the test when no
// X display or no OpenGL context can be had.

#include <gtest/gtest.h>

#include <osg/Group>

#include <memory>

#include "HostWindow.h"
#include "KWGrafel.h"
#include "view/KWGrafelInternal.h"
#include "view/KWManipulator.h"
#include "view/KWTrackballManipulator.h"

struct OrthoExtents
{
    double left, right, bottom, top, zNear, zFar;
};

class CameraViewFixture : public ::testing::Test
{
protected:
    static const int WIDTH = 800;
    static const int HEIGHT = 600;

    void SetUp() override
    {
        window.reset(new Platform::HostWindow(WIDTH, HEIGHT));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
        view.reset(new CKWGrafel(window->Handle(), 0));
        view->InitOSG("");
        if (!Internal()->GetGraphicsContext())
            GTEST_SKIP() << "no OpenGL context";
        DrawFrames();
    }

    void TearDown() override
    {
        view.reset();
        window.reset();
    }

    CKWGrafelInternal* Internal() const { return static_cast<CKWGrafelInternal*>(view->GetOSGInternal()); }
    Grafel::KWV3D_Viewer* Viewer() const { return Internal()->GetViewer(); }
    osg::Camera* Camera() const { return Viewer()->getCamera(); }
    CKWManipulator* KeySwitch() const { return Internal()->GetKeySwitch(); }

    /// Frames through the on-demand Render; the camera follows the manipulator at each one.
    void DrawFrames(int count = 2)
    {
        for (int i = 0; i < count; ++i)
        {
            view->RequestRedraw();
            CKWGrafel::Render(view.get());
        }
    }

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

    std::unique_ptr<Platform::HostWindow> window;
    std::unique_ptr<CKWGrafel> view;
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
