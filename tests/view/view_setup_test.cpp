// The scene a view builds in InitOSG, and its lifetime.

#include <gtest/gtest.h>

#include <osg/Camera>
#include <osg/Switch>

#include <chrono>

#include "support/ViewFixture.h"
#include "scene/HUDAnalysis.h"
#include "scene/HUDText.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

using SetUpView = ViewFixture;

// One expected child of the scene root. The index is the argument to getChild and also labels a
// failed check, since several layers have no name to report.
struct LayerCase
{
    unsigned index;
    const char* name;
    unsigned nodeMask;
};

TEST_F(SetUpView, SceneRootHoldsTheNamedLayersInOrder)
{
    osg::Group* root = Internal()->GetSceneRoot();
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(Viewer()->getSceneData(), root);
    // ASSERT rather than EXPECT, because the loop below reads children 0 to 8 and must not run
    // past a shorter list. Children after the ninth are accepted.
    ASSERT_GE(root->getNumChildren(), 9u);
    // 0xffffffff is the mask an osg::Node starts with, so those rows expect a layer whose mask is
    // still the default. Rows 1, 6, 7 and 8 expect an empty name, which leaves position as the way
    // to reach them.
    const LayerCase layers[] = {
        {0, "BackgroundNode", 1}, {1, "", 0xffffffff}, {2, "3DModelLayer", 4},
        {3, "TempLayer", 8},      {4, "MarkupLayer", 2}, {5, "2DModelLayer", 1},
        {6, "", 2},               {7, "", 0xffffffff},   {8, "", 0xffffffff},
    };
    for (const LayerCase& layer : layers)
    {
        const osg::Node* child = root->getChild(layer.index);
        EXPECT_EQ(child->getName(), layer.name) << layer.index;
        EXPECT_EQ(child->getNodeMask(), layer.nodeMask) << layer.index;
    }
    // Layers 1, 7 and 8 have no name, so their dynamic type identifies them. The switch must also
    // start out empty.
    EXPECT_NE(dynamic_cast<osg::Switch*>(root->getChild(1)), nullptr);
    EXPECT_EQ(root->getChild(1)->asGroup()->getNumChildren(), 0u);
    // The accessors must return the very nodes in the tree, so pointers are compared rather than
    // names.
    EXPECT_EQ(root->getChild(2), Internal()->GetModelLayer());
    EXPECT_EQ(root->getChild(3), Internal()->GetTempLayer());
    EXPECT_NE(dynamic_cast<HUDText*>(root->getChild(7)), nullptr);
    EXPECT_NE(dynamic_cast<HUDAnalysis*>(root->getChild(8)), nullptr);
}

TEST_F(SetUpView, BackgroundCameraClearsToWhiteBeforeTheScene)
{
    auto* background = dynamic_cast<osg::Camera*>(Internal()->GetSceneRoot()->getChild(0));
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background->getRenderOrder(), osg::Camera::PRE_RENDER);
    EXPECT_EQ(background->getRenderOrderNum(), 0);
    // The main camera and the window-space layer clear with 0x100 alone; this mask has the 0x4000
    // bit as well.
    EXPECT_EQ(background->getClearMask(), 0x4100u);
    EXPECT_EQ(background->getClearColor(), osg::Vec4(1, 1, 1, 1));
    EXPECT_EQ(background->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    EXPECT_FALSE(background->getAllowEventFocus());
    EXPECT_EQ(background->getNumChildren(), 0u);
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(background->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    // Only the extents are fixed, so bounds of 0 to 1 and of -0.5 to 0.5 would both pass.
    EXPECT_DOUBLE_EQ(right - left, 1.0);
    EXPECT_DOUBLE_EQ(top - bottom, 1.0);
}

TEST_F(SetUpView, WindowSpaceLayerFitsTheWindowAndAddsNothingToTheBound)
{
    auto* layer = dynamic_cast<osg::Camera*>(Internal()->GetSceneRoot()->getChild(5));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(layer->getRenderOrderNum(), 10);
    EXPECT_EQ(layer->getClearMask(), 0x100u);
    EXPECT_EQ(layer->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
    // An identity view in an absolute frame leaves the projection as the only transform. With the
    // bounds checked below, one unit is one window pixel and (0, 0) is the bottom left corner.
    EXPECT_TRUE(layer->getViewMatrix().isIdentity());
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(layer->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_DOUBLE_EQ(left, 0.0);
    EXPECT_DOUBLE_EQ(right, WIDTH);
    EXPECT_DOUBLE_EQ(bottom, 0.0);
    EXPECT_DOUBLE_EQ(top, HEIGHT);
    EXPECT_NE(layer->getEventCallback(), nullptr);
    // OVERRIDE makes this OFF win over a lighting mode set on a node further down, unless that
    // mode is PROTECTED.
    EXPECT_EQ(layer->getStateSet()->getMode(GL_LIGHTING), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // An invalid bounding sphere is skipped when a parent merges its children's bounds, so pixel
    // coordinates cannot inflate the extent of the scene.
    EXPECT_FALSE(layer->getBound().valid());
}

TEST_F(SetUpView, LayersAreFoundByNameWithoutCreatingAny)
{
    osg::Group* root = Internal()->GetSceneRoot();
    // Counted before the lookups: a lookup that added a new group to the root would raise the
    // number and fail the last check.
    const unsigned children = root->getNumChildren();
    for (const char* name : {"3DModelLayer", "TempLayer", "MarkupLayer", "2DModelLayer"})
    {
        osg::Group* found = Grafel::FindOrCreateNamedGroup(name, Viewer());
        ASSERT_NE(found, nullptr) << name;
        EXPECT_EQ(found->getName(), name);
    }
    EXPECT_EQ(root->getNumChildren(), children);
}

TEST_F(SetUpView, MainCameraSettings)
{
    osg::Camera* camera = Viewer()->getCamera();
    ASSERT_NE(camera->getGraphicsContext(), nullptr);
    EXPECT_EQ(camera->getClearMask(), 0x100u);
    EXPECT_EQ(camera->getDrawBuffer(), static_cast<GLenum>(GL_BACK));
    EXPECT_EQ(camera->getReadBuffer(), static_cast<GLenum>(GL_BACK));
    // The mask picks out two culling bits and both must be off; the other bits of the mode are
    // left open.
    EXPECT_EQ(camera->getCullingMode() & (osg::CullSettings::SMALL_FEATURE_CULLING | osg::CullSettings::NEAR_PLANE_CULLING),
              0u);
    const osg::Viewport* viewport = camera->getViewport();
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->width(), WIDTH);
    EXPECT_EQ(viewport->height(), HEIGHT);
    EXPECT_EQ(Viewer()->getRunFrameScheme(), osgViewer::ViewerBase::ON_DEMAND);
    // 0 stands for no key, so a key press cannot end the viewer; OpenSceneGraph's own default is
    // Escape.
    EXPECT_EQ(Viewer()->getKeyEventSetsDone(), 0);
    EXPECT_EQ(Viewer()->getThreadingModel(), osgViewer::ViewerBase::SingleThreaded);
    EXPECT_NE(Internal()->GetSelectionManager(), nullptr);
    EXPECT_NE(Internal()->GetObjectTable(), nullptr);
    // InitOSG ends in orthographic projection: the perspective's near-plane extents.
    double left, right, bottom, top, zNear, zFar;
    // The call returns false for a perspective matrix, so this assertion settles which kind of
    // projection is active.
    ASSERT_TRUE(camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    EXPECT_NEAR(zNear, 1.0, 1e-6);
    EXPECT_NEAR(zFar, 1000.0, 1e-3);
    EXPECT_NEAR((right - left) / (top - bottom), double(WIDTH) / HEIGHT, 1e-6);
}

TEST_F(SetUpView, SecondInitOsgKeepsTheFirstViewer)
{
    Grafel::KWV3D_Viewer* first = Viewer();
    osg::Group* root = Internal()->GetSceneRoot();
    // The fixture's view already has its viewer, so this is a repeated call. Equal pointers show
    // that neither viewer nor scene root was replaced.
    view->InitOSG("");
    EXPECT_EQ(Viewer(), first);
    EXPECT_EQ(Internal()->GetSceneRoot(), root);
}

TEST_F(SetUpView, BackgroundColourIsDrawn)
{
    DrawFrames(3);
    // Black start values cannot be mistaken for the expected white if the read leaves them unset.
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(WIDTH / 2, HEIGHT / 2, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
}

TEST_F(SetUpView, DestroyingAnInitialisedViewWaitsForTheViewer)
{
    // reset() runs the destructor of the view. Only a lower limit of 100 ms is checked, so a slow
    // machine cannot fail the test.
    const auto start = std::chrono::steady_clock::now();
    view.reset();
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

TEST(ViewLifetime, ViewWithoutInitOsgTouchesNothing)
{
    // The made-up handle is only stored and read back here; without InitOSG no viewer is created
    // for it.
    CKWGrafel view(reinterpret_cast<void*>(0x1234), 0);
    EXPECT_NE(view.GetOSGInternal(), nullptr);
    EXPECT_EQ(view.GetOSGInternal(), view.GetOSGInternal());
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    EXPECT_EQ(internal->GetViewer(), nullptr);
    EXPECT_EQ(internal->GetHostWindow(), reinterpret_cast<void*>(0x1234));
    EXPECT_DOUBLE_EQ(view.GetRunMaxFrameRate(), 0.0);
    // A negative rate must read back unchanged, which shows that the setter does not clamp.
    view.SetRunMaxFrameRate(-3.5);
    EXPECT_DOUBLE_EQ(view.GetRunMaxFrameRate(), -3.5);
    // Commands before InitOSG are clean no-ops.
    view.RequestRedraw();
    view.runEventHandle();
    CKWGrafel::Render(&view);
    CKWGrafel::Render(nullptr);
    view.EnableAntiAliasing(true);
    EXPECT_EQ(view.TerminateOSG(), 0);
}

TEST(ViewLifetime, ViewOnAWindowThatDoesNotExistHasNoContextAndDrawsNothing)
{
    CKWGrafel view(reinterpret_cast<void*>(0x7ffff01), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    // The viewer must exist even though the window does not; only the graphics context is missing.
    ASSERT_NE(internal->GetViewer(), nullptr);
    EXPECT_EQ(internal->GetGraphicsContext(), nullptr);
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    view.EnableAntiAliasing(true);
    view.runEventHandle();
    // Checked again after the commands, since none of them may create a context late.
    EXPECT_EQ(internal->GetGraphicsContext(), nullptr);
}

} // namespace
