// Depth peeling: texture sizes on resize, the passes a rebuild makes and the texture matrix its
// cull callback pushes.

#include <gtest/gtest.h>

#include <osg/AlphaFunc>
#include <osg/Geometry>
#include <osg/Notify>
#include <osg/TexGenNode>
#include <osg/TexMat>
#include <osg/Texture2D>
#include <osg/TextureRectangle>
#include <osgUtil/CullVisitor>
#include <osgUtil/RenderStage>
#include <osgUtil/StateGraph>

#include <string>

#include "scene/DepthPeeling.h"

namespace
{

/// Collects what the scene-graph library writes at warning level or above.
class WarningRecorder : public osg::NotifyHandler
{
public:
    // Graver severities have lower numbers, so <= WARN also takes in FATAL and ALWAYS. Messages
    // are joined without a separator; line ends come from the writer.
    void notify(osg::NotifySeverity severity, const char* message) override
    {
        if (severity <= osg::WARN)
            text += message;
    }
    std::string text;
};

// The starting size of 600 by 400 is no power of two on either side, so a test can tell a size
// kept as given from one that was raised.
class DepthPeelingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        recorder = new WarningRecorder;
        // The reference keeps the old handler alive while the recorder stands in for it, since the
        // library gives up its own reference in setNotifyHandler.
        previousHandler = osg::getNotifyHandler();
        osg::setNotifyHandler(recorder.get());
        scene = new osg::Geode;
        peeling = new osgtt::DepthPeeling(600, 400);
    }
    // Without this, later tests in the same program would go on writing into the recorder instead
    // of the usual output.
    void TearDown() override { osg::setNotifyHandler(previousHandler.get()); }

    // Child 0 is the composite camera, so pass k is child k + 1. getChild does not check its
    // index, so tests assert the child count first; a child that is no camera gives null.
    osg::Camera* Pass(unsigned index) const { return dynamic_cast<osg::Camera*>(peeling->getChild(index + 1)); }
    // Uses find rather than the map's index operator, so asking for a missing attachment returns
    // null and does not add an empty one.
    static osg::Texture* Attached(osg::Camera* camera, osg::Camera::BufferComponent component)
    {
        auto found = camera->getBufferAttachmentMap().find(component);
        return found == camera->getBufferAttachmentMap().end() ? nullptr : found->second._texture.get();
    }

    osg::ref_ptr<WarningRecorder> recorder;
    osg::ref_ptr<osg::NotifyHandler> previousHandler;
    osg::ref_ptr<osg::Geode> scene;
    osg::ref_ptr<osgtt::DepthPeeling> peeling;
};

TEST_F(DepthPeelingTest, ConstructionStoresTheSizeAndBuildsNothing)
{
    EXPECT_EQ(peeling->getTextureWidth(), 600);
    EXPECT_EQ(peeling->getTextureHeight(), 400);
    EXPECT_EQ(peeling->getNumPasses(), 2);
    EXPECT_EQ(peeling->getOffsetValue(), 8);
    EXPECT_EQ(peeling->getTextureUnit(), 0);
    EXPECT_EQ(peeling->getTexRectangle(), 0);
    EXPECT_EQ(peeling->getTexturePacked(), 0);
    // The passes come with a later resize or rebuildPasses call, once there is a scene to draw.
    EXPECT_EQ(peeling->getNumChildren(), 0u);
    EXPECT_EQ(peeling->getDataVariance(), osg::Object::DYNAMIC);
    EXPECT_STREQ(peeling->className(), "Switch");
}

TEST_F(DepthPeelingTest, ResizeRaisesToPowersOfTwoAndReportsOnlyChanges)
{
    // The scene has to be set before the resize, because a rebuild without one leaves the switch
    // as it was.
    peeling->setScene(scene.get());
    peeling->resize(600, 400);
    // Each side goes up to the next power of two on its own: 600 to 1024 and 400 to 512.
    EXPECT_EQ(peeling->getTextureWidth(), 1024);
    EXPECT_EQ(peeling->getTextureHeight(), 512);
    EXPECT_EQ(recorder->text, "1024 512\n");
    // One composite camera and two pass cameras.
    ASSERT_EQ(peeling->getNumChildren(), 3u);

    recorder->text.clear();
    osg::Camera* composite = peeling->getCompositeCamera();
    // 1000 and 300 also round up to 1024 and 512, so nothing is reported and the cameras stay.
    peeling->resize(1000, 300);
    EXPECT_EQ(recorder->text, "");
    EXPECT_EQ(peeling->getCompositeCamera(), composite) << "no rebuild for the same powers of two";

    // Exact powers of two are kept, and a side may shrink: the width goes from 1024 to 512 while
    // the height stays.
    peeling->resize(512, 512);
    EXPECT_EQ(peeling->getTextureWidth(), 512);
    EXPECT_EQ(peeling->getTextureHeight(), 512);
    EXPECT_EQ(recorder->text, "512 512\n");
    // The size must reach the textures as well as the getters, or the passes would render into
    // targets of the old size.
    auto* texture = dynamic_cast<osg::Texture2D*>(peeling->getColorTextures()[0].get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTextureWidth(), 512);
}

TEST_F(DepthPeelingTest, RectangleTexturesKeepTheSizeAsGiven)
{
    // Set before the resize so that the rebuild makes rectangle textures, which need no
    // power-of-two size; 601 by 399 would otherwise become 1024 by 512.
    peeling->setTexRectangle(1);
    peeling->setScene(scene.get());
    peeling->resize(601, 399);
    EXPECT_EQ(peeling->getTextureWidth(), 601);
    EXPECT_EQ(peeling->getTextureHeight(), 399);
    auto* texture = dynamic_cast<osg::TextureRectangle*>(peeling->getColorTextures()[1].get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getTextureWidth(), 601);
    EXPECT_NE(dynamic_cast<osg::TextureRectangle*>(peeling->getDepthTexture(0)), nullptr);
}

TEST_F(DepthPeelingTest, TwoPassesPeelOneLayerAndCompositeDeepestFirst)
{
    peeling->setScene(scene.get());
    peeling->rebuildPasses();
    EXPECT_EQ(peeling->getName(), "DepthPeelingRoot");
    ASSERT_EQ(peeling->getNumChildren(), 3u);
    osg::Camera* composite = peeling->getCompositeCamera();
    ASSERT_EQ(peeling->getChild(0), composite);
    EXPECT_EQ(composite->getName(), "CompositeCamera");
    // The composite reads the colour textures, so it has to run after the pre-render passes that
    // fill them.
    EXPECT_EQ(composite->getRenderOrder(), osg::Camera::POST_RENDER);
    // Clearing here would wipe what the main camera has already drawn beneath the layers.
    EXPECT_EQ(composite->getClearMask(), 0u);
    // This bin draws in traversal order, so the order of the children below is the order of
    // blending.
    EXPECT_EQ(composite->getStateSet()->getBinName(), "TraversalOrderBin");
    EXPECT_NE(dynamic_cast<osgtt::DepthPeeling::CullCallback*>(composite->getCullCallback()), nullptr);

    osg::Texture* depth0 = peeling->getDepthTexture(0);
    osg::Texture* depth1 = peeling->getDepthTexture(1);
    ASSERT_EQ(peeling->getColorTextures().size(), 2u);
    // With GREATER the lookup gives 1 for a fragment behind the stored depth and 0 for one at or
    // before it. That is how a later pass tells the fragments it should keep from the layer
    // already peeled.
    EXPECT_TRUE(depth0->getShadowComparison());
    EXPECT_EQ(depth0->getShadowCompareFunc(), osg::Texture::GREATER);
    EXPECT_EQ(depth0->getInternalFormat(), GL_DEPTH_COMPONENT24);

    osg::Camera* first = Pass(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getName(), "Camera_Pass0");
    EXPECT_EQ(first->getRenderOrder(), osg::Camera::PRE_RENDER);
    EXPECT_EQ(first->getRenderOrderNum(), 0);
    EXPECT_EQ(Attached(first, osg::Camera::DEPTH_BUFFER), depth0);
    EXPECT_EQ(Attached(first, osg::Camera::COLOR_BUFFER), peeling->getColorTextures()[0].get());
    // The first pass has no earlier layer to compare with, so it keeps the nearest fragments by
    // the ordinary depth test.
    EXPECT_EQ(first->getStateSet()->getAttribute(osg::StateAttribute::ALPHAFUNC), nullptr);
    EXPECT_EQ(first->getChild(0), scene.get());

    osg::Camera* second = Pass(1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getName(), "Camera_Pass1");
    // Pass 1 reads the depth written by pass 0, so it must come later in the pre-render order.
    EXPECT_EQ(second->getRenderOrderNum(), 1);
    EXPECT_EQ(Attached(second, osg::Camera::DEPTH_BUFFER), depth1);
    EXPECT_EQ(Attached(second, osg::Camera::COLOR_BUFFER), peeling->getColorTextures()[1].get());
    // Reads the depth of pass 0 while writing its own into depth1. Two textures are needed because
    // sampling a texture that is also the render target is undefined in OpenGL.
    EXPECT_EQ(second->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE), depth0);
    auto* alpha = dynamic_cast<osg::AlphaFunc*>(second->getStateSet()->getAttribute(osg::StateAttribute::ALPHAFUNC));
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ(alpha->getFunction(), osg::AlphaFunc::GREATER);
    // The small threshold drops fragments whose alpha is at or near 0.
    EXPECT_FLOAT_EQ(alpha->getReferenceValue(), 0.01f);
    auto* texGen = dynamic_cast<osg::TexGenNode*>(second->getChild(0));
    ASSERT_NE(texGen, nullptr);
    // The coordinates come from each vertex's eye position, not from the model's own texture
    // coordinates, so the depth lookup can follow the place on the screen.
    EXPECT_EQ(texGen->getTexGen()->getMode(), osg::TexGen::EYE_LINEAR);
    EXPECT_EQ(texGen->getChild(0), scene.get());
    EXPECT_NE(dynamic_cast<osgtt::DepthPeeling::CullCallback*>(second->getCullCallback()), nullptr);

    ASSERT_EQ(composite->getNumChildren(), 2u);
    // Layer 1 lies behind layer 0. Drawing it first lets the nearer layer blend over it; the other
    // order would show the far surface in front.
    EXPECT_EQ(composite->getChild(0)->getName(), "Layer1");
    EXPECT_EQ(composite->getChild(1)->getName(), "Layer0");
    osg::StateSet* layer0 = composite->getChild(1)->getStateSet();
    EXPECT_EQ(layer0->getTextureAttribute(0, osg::StateAttribute::TEXTURE), peeling->getColorTextures()[0].get());
    EXPECT_EQ(layer0->getMode(GL_BLEND), osg::StateAttribute::ON);
    // With the depth test off, a quad cannot be rejected for lying at the same depth as one
    // already drawn.
    EXPECT_EQ(layer0->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF);
}

TEST_F(DepthPeelingTest, LayerQuadsAreUnitQuadsNamedAfterTheirPass)
{
    // Works before any rebuild and for a number beyond the two passes, since the name comes from
    // the argument.
    osg::ref_ptr<osg::Geode> layer = peeling->createLayerQuad(3);
    EXPECT_EQ(layer->getName(), "Layer3");
    ASSERT_EQ(layer->getNumDrawables(), 1u);
    EXPECT_EQ(layer->getDrawable(0)->getName(), "Layer3 (Geometry)");
    const osg::BoundingBox box = layer->getDrawable(0)->getBoundingBox();
    EXPECT_FLOAT_EQ(box.xMax() - box.xMin(), 1.0f);
    EXPECT_FLOAT_EQ(box.yMax() - box.yMin(), 1.0f);
}

TEST_F(DepthPeelingTest, RebuildWithoutSceneOrSizeLeavesTheSwitch)
{
    struct Case
    {
        const char* what;
        int width;
        int height;
        bool withScene;
    };
    const Case cases[] = {{"no scene", 64, 64, false}, {"zero width", 0, 64, true}, {"zero height", 64, 0, true}};
    for (const Case& c : cases)
    {
        osg::ref_ptr<osgtt::DepthPeeling> fresh = new osgtt::DepthPeeling(c.width, c.height);
        // Stands for children already in the switch. If a rebuild cleared them before checking the
        // scene and the size, the marker would be gone.
        osg::ref_ptr<osg::Node> marker = new osg::Group;
        fresh->addChild(marker.get());
        if (c.withScene)
            fresh->setScene(scene.get());
        fresh->rebuildPasses();
        ASSERT_EQ(fresh->getNumChildren(), 1u) << c.what;
        EXPECT_EQ(fresh->getChild(0), marker.get()) << c.what;
        // A rebuild that goes through names the node DepthPeelingRoot, so an empty name means that
        // it stopped before that.
        EXPECT_EQ(fresh->getName(), "") << c.what;
    }
}

/// Runs a cull callback in a minimal cull traversal and returns the texture matrix it pushed.
class TexMatProbe : public osg::NodeCallback
{
public:
    // Runs as the cull callback of the child, while the state set pushed for the parent is still
    // current. Its texture matrix can be read only at this moment, as it is popped once the
    // traversal returns.
    void operator()(osg::Node* node, osg::NodeVisitor* nv) override
    {
        auto* cv = static_cast<osgUtil::CullVisitor*>(nv);
        const osg::StateSet* state = cv->getCurrentStateGraph()->getStateSet();
        if (state)
            if (auto* texMat = dynamic_cast<const osg::TexMat*>(state->getTextureAttribute(0, osg::StateAttribute::TEXMAT)))
                matrix = texMat->getMatrix();
        traverse(node, nv);
    }
    // Starts as identity and stays so when no texture matrix is found; the corner checks then
    // fail, since identity leaves (1, 1, 1) in place.
    osg::Matrixd matrix;
};

osg::Matrixd PushedMatrix(osgtt::DepthPeeling::CullCallback* callback, int viewportWidth, int viewportHeight)
{
    // The visitor runs outside a viewer, so it is given by hand the state graph root, render stage
    // and projection that a viewer would supply. The viewport is set on the stage alone, so the
    // callback's result depends on it being read from there.
    osg::ref_ptr<osgUtil::CullVisitor> cv = new osgUtil::CullVisitor;
    osg::ref_ptr<osgUtil::StateGraph> graph = new osgUtil::StateGraph;
    osg::ref_ptr<osgUtil::RenderStage> stage = new osgUtil::RenderStage;
    stage->setViewport(new osg::Viewport(0, 0, viewportWidth, viewportHeight));
    cv->setStateGraph(graph.get());
    cv->setRenderStage(stage.get());
    cv->pushProjectionMatrix(new osg::RefMatrix(osg::Matrixd::identity()));

    osg::ref_ptr<osg::Group> node = new osg::Group;
    osg::ref_ptr<osg::Group> child = new osg::Group;
    osg::ref_ptr<TexMatProbe> probe = new TexMatProbe;
    // The probe sits one level below the tested node because the callback pushes its state before
    // it goes down to the children.
    child->setCullCallback(probe.get());
    node->addChild(child.get());
    (*callback)(node.get(), cv.get());
    EXPECT_EQ(cv->getCurrentStateGraph(), graph.get()) << "the state set is popped again";
    return probe->matrix;
}

TEST(DepthPeelingCullCallback, TextureMatrixMapsClipSpaceToTheLayerTexels)
{
    struct Case
    {
        const char* what;
        int texRectangle;
        osg::Vec3d expectedCorner; // where clip (1, 1, 1) lands
    };
    // The offset of 8 counts in steps of a 24-bit depth value: 8 / 16777216 is about 4.8e-7. It
    // pulls the compared depth slightly forward, so that a surface does not pass as lying behind
    // itself.
    const double offset = 8.0 / (1 << 24);
    // Clip coordinates from -1 to 1 first become 0 to 1. The viewport fills only part of a raised
    // texture, so x is scaled by 300 / 1024 = 0.293 and y by 200 / 512 = 0.391. Rectangle textures
    // are addressed in texels, so there the factors are 300 and 200.
    const Case cases[] = {
        {"2-D texture: viewport share of the texture", 0, osg::Vec3d(300.0 / 1024, 200.0 / 512, 1.0 - offset)},
        {"rectangle: viewport pixels", 1, osg::Vec3d(300.0, 200.0, 1.0 - offset)},
    };
    for (const Case& c : cases)
    {
        osg::ref_ptr<osgtt::DepthPeeling::CullCallback> callback =
            new osgtt::DepthPeeling::CullCallback(0, 1024, 512, 8, c.texRectangle);
        const osg::Matrixd m = PushedMatrix(callback.get(), 300, 200);
        // OSG treats points as row vectors, so the point stands to the left of the matrix.
        const osg::Vec3d corner = osg::Vec3d(1, 1, 1) * m;
        EXPECT_NEAR(corner.x(), c.expectedCorner.x(), 1e-9) << c.what;
        EXPECT_NEAR(corner.y(), c.expectedCorner.y(), 1e-9) << c.what;
        // The tolerance is far below the offset of about 4.8e-7, so leaving the offset out would
        // fail here.
        EXPECT_NEAR(corner.z(), c.expectedCorner.z(), 1e-12) << c.what;
        // The opposite corner checks the shift, as the first corner alone could be met by a wrong
        // mix of scale and shift.
        const osg::Vec3d origin = osg::Vec3d(-1, -1, -1) * m;
        EXPECT_NEAR(origin.x(), 0.0, 1e-9) << c.what;
        EXPECT_NEAR(origin.y(), 0.0, 1e-9) << c.what;
    }
}

} // namespace
