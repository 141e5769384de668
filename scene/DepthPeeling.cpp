// Depth peeling: the pass cameras, their layer textures, the composite camera and the cull-time
// texture matrix that finds a fragment's texel in the previous depth layer.

#include "scene/DepthPeeling.h"

#include <osg/AlphaFunc>
#include <osg/BlendFunc>
#include <osg/FrameBufferObject>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/Notify>
#include <osg/TexGenNode>
#include <osg/TexMat>
#include <osg/Texture2D>
#include <osg/TextureRectangle>
#include <osgUtil/CullVisitor>

#include <sstream>

namespace osgtt
{

namespace
{
/// One unit of the offset value, as a fraction of the depth range (24-bit depth buffers).
const double DEPTH_OFFSET_UNIT = 1.0 / (1 << 24);

std::string Numbered(const char* prefix, int number, const char* suffix = "")
{
    std::ostringstream name;
    name << prefix << number << suffix;
    return name.str();
}

// Neighbouring depth texels may belong to different surfaces, so a texel is read as it is, never
// averaged; clamping keeps lookups at the border from wrapping to the opposite edge.
void SetNearestClamped(osg::Texture& texture)
{
    texture.setFilter(osg::Texture::MIN_FILTER, osg::Texture::NEAREST);
    texture.setFilter(osg::Texture::MAG_FILTER, osg::Texture::NEAREST);
    texture.setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture.setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
}
} // namespace

DepthPeeling::CullCallback::CullCallback(int textureUnit, int textureWidth, int textureHeight, int offsetValue,
                                         int texRectangle)
    : _textureUnit(textureUnit), _textureWidth(textureWidth), _textureHeight(textureHeight),
      _offsetValue(offsetValue), _texRectangle(texRectangle)
{
}

// The matrix starts from the camera's projection and is worked out again on each cull, since
// viewport and projection can change without a rebuild of the passes.
void DepthPeeling::CullCallback::operator()(osg::Node* node, osg::NodeVisitor* nv)
{
    auto* cv = dynamic_cast<osgUtil::CullVisitor*>(nv);
    const osg::Viewport* viewport =
        cv && cv->getCurrentRenderStage() ? cv->getCurrentRenderStage()->getViewport() : nullptr;
    const osg::RefMatrix* projection = cv ? cv->getProjectionMatrix() : nullptr;
    if (!viewport || !projection)
    {
        traverse(node, nv);
        return;
    }

    // Clip coordinates to 0..1, then to the part of the texture the viewport covers.
    osg::Matrixd m = *projection;
    // These steps act before the division by w, so the shift by 1 is in effect a shift by w: x in
    // -w..w becomes 0..2w, then 0..w, which divides to 0..1.
    m.postMultTranslate(osg::Vec3d(1.0, 1.0, 1.0));
    m.postMultScale(osg::Vec3d(0.5, 0.5, 0.5));
    double sx = viewport->width();
    double sy = viewport->height();
    // Rectangle textures are addressed in texels, so the viewport size is itself the scale. A 2-D
    // texture is addressed 0..1 and may exceed the viewport: 800 x 600 pixels in a 1024 x 1024
    // texture give 0.78125 and 0.5859.
    if (!_texRectangle)
    {
        sx /= _textureWidth;
        sy /= _textureHeight;
    }
    m.postMultScale(osg::Vec3d(sx, sy, 1.0));
    // Moves the fragment slightly towards the viewer before the comparison, so that a surface
    // drawn in the previous layer does not count as lying behind itself. An offset of 8 is 8 /
    // 16777216, about 4.8e-7 of the depth range.
    m.postMultTranslate(osg::Vec3d(0.0, 0.0, -_offsetValue * DEPTH_OFFSET_UNIT));

    osg::ref_ptr<osg::StateSet> state = new osg::StateSet;
    state->setTextureAttribute(_textureUnit, new osg::TexMat(m));
    cv->pushStateSet(state.get());
    traverse(node, nv);
    cv->popStateSet();
}

DepthPeeling::DepthPeeling(int width, int height)
    : _texRectangle(0), _texturePacked(0), _numPasses(2), _textureUnit(0), _textureWidth(width),
      _textureHeight(height), _offsetValue(8)
{
    setDataVariance(osg::Object::DYNAMIC);
}

void DepthPeeling::resize(int width, int height)
{
    if (!_texRectangle)
    {
        // A bias of 1 rounds up to the next power of two and leaves exact powers alone: 800 and
        // 600 both become 1024, so the window's pixels fit.
        width = osg::Image::computeNearestPowerOfTwo(width, 1.0f);
        height = osg::Image::computeNearestPowerOfTwo(height, 1.0f);
    }
    // Compared after rounding: going from 800 to 1000 pixels keeps 1024 and needs no rebuild,
    // because the cull callbacks read the new viewport themselves.
    if (width == _textureWidth && height == _textureHeight)
        return;
    if (osg::isNotifyEnabled(osg::WARN))
        osg::notify(osg::WARN) << width << " " << height << std::endl;

    resizeTexture(_depthTextures[0].get(), width, height);
    resizeTexture(_depthTextures[1].get(), width, height);
    for (const osg::ref_ptr<osg::Texture>& texture : _colorTextures)
        resizeTexture(texture.get(), width, height);
    _textureWidth = width;
    _textureHeight = height;
    rebuildPasses();
}

void DepthPeeling::rebuildPasses()
{
    if (_textureWidth == 0 || _textureHeight == 0 || !_scene.valid())
        return;

    removeChildren(0, getNumChildren());
    setName("DepthPeelingRoot");
    _colorTextures.clear();

    _compositeCamera = new osg::Camera;
    _compositeCamera->setName("CompositeCamera");
    _compositeCamera->setDataVariance(osg::Object::DYNAMIC);
    _compositeCamera->setInheritanceMask(osg::Camera::DRAW_BUFFER | osg::Camera::READ_BUFFER);
    // Drawn after the pass cameras have filled the textures, and without clearing, so the layers
    // blend over what the window already shows.
    _compositeCamera->setRenderOrder(osg::Camera::POST_RENDER, 0);
    _compositeCamera->setClearMask(0);
    _compositeCamera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    _compositeCamera->setViewMatrix(osg::Matrixd::identity());
    _compositeCamera->setProjectionMatrixAsOrtho2D(0.0, 1.0, 0.0, 1.0);
    // The quads' texture coordinates equal their corner positions, so the projection to -1..1 and
    // the callback's way back to 0..1 cancel out, leaving the scale to the texture part in use.
    // Nothing is compared here, hence offset 0.
    _compositeCamera->setCullCallback(new CullCallback(0, _textureWidth, _textureHeight, 0, _texRectangle));
    _compositeCamera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);
    // The layer quads must draw in the order they are children: deepest first.
    _compositeCamera->getOrCreateStateSet()->setRenderBinDetails(0, "TraversalOrderBin",
                                                                 osg::StateSet::USE_RENDERBIN_DETAILS);
    addChild(_compositeCamera.get());

    for (osg::ref_ptr<osg::Texture>& depth : _depthTextures)
    {
        depth = createTexture(_textureWidth, _textureHeight);
        SetNearestClamped(*depth);
        if (_texturePacked)
        {
            depth->setInternalFormat(GL_DEPTH24_STENCIL8_EXT);
            depth->setSourceFormat(GL_DEPTH_STENCIL_EXT);
            depth->setSourceType(GL_UNSIGNED_INT_24_8_EXT);
        }
        else
        {
            depth->setInternalFormat(GL_DEPTH_COMPONENT24);
            depth->setSourceFormat(GL_DEPTH_COMPONENT);
            depth->setSourceType(GL_FLOAT);
        }
        // A lookup yields 1 where the fragment's offset depth is greater than the stored one and
        // 0, the ambient value, elsewhere. INTENSITY puts that result into alpha too, where the
        // alpha test of the later passes needs it.
        depth->setShadowComparison(true);
        depth->setShadowAmbient(0.0f);
        depth->setShadowCompareFunc(osg::Texture::GREATER);
        depth->setShadowTextureMode(osg::Texture::INTENSITY);
    }

    for (int pass = 0; pass < _numPasses; ++pass)
    {
        osg::ref_ptr<osg::Camera> camera = new osg::Camera;
        camera->setName(Numbered("Camera_Pass", pass));
        camera->setDataVariance(osg::Object::DYNAMIC);
        // Must come before the clear and near/far setters below: they take their own bits out of
        // this mask, and setting it afterwards would let the inherited values win again.
        camera->setInheritanceMask(osg::Camera::ALL_VARIABLES);
        camera->setRenderTargetImplementation(osg::Camera::FRAME_BUFFER_OBJECT);
        camera->setRenderOrder(osg::Camera::PRE_RENDER, pass);
        camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        camera->setClearColor(osg::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
        // Near and far planes fitted per pass could give one surface different depths in different
        // layers, and would change the projection after the cull callback has read it.
        camera->setComputeNearFarMode(osg::CullSettings::DO_NOT_COMPUTE_NEAR_FAR);

        // The two depth textures take turns: this pass writes one and compares against the other.
        osg::Texture* depth = _depthTextures[pass % 2].get();
        // Pass 1 writes texture 1 and reads texture 0; a pass 2 would write 0 and read 1. No pass
        // reads the texture it renders to.
        osg::Texture* previousDepth = _depthTextures[(pass + 1) % 2].get();
        camera->attach(_texturePacked ? osg::Camera::PACKED_DEPTH_STENCIL_BUFFER : osg::Camera::DEPTH_BUFFER, depth);

        osg::ref_ptr<osg::Texture> color = createTexture(_textureWidth, _textureHeight);
        SetNearestClamped(*color);
        color->setInternalFormat(GL_RGBA);
        _colorTextures.push_back(color);
        camera->attach(osg::Camera::COLOR_BUFFER, color.get());

        osg::StateSet* state = camera->getOrCreateStateSet();
        // Keeps each layer's own colour and alpha in its texture; blending waits for the composite
        // camera.
        state->setMode(GL_BLEND, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
        if (pass == 0)
        {
            camera->addChild(_scene.get());
        }
        else
        {
            // Drops the fragments whose comparison gave 0, as a modulating texture environment
            // (the default) brings their alpha to 0. Fragments with an alpha of 0.01 or less of
            // their own go too.
            state->setAttributeAndModes(new osg::AlphaFunc(osg::AlphaFunc::GREATER, 0.01f),
                                        osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
            state->setTextureAttributeAndModes(_textureUnit, previousDepth, osg::StateAttribute::ON);
            // The TexGenNode below supplies only the planes; generation has to be switched on
            // here. All four coordinates count: R carries the depth to compare, Q the w to divide
            // by.
            state->setTextureMode(_textureUnit, GL_TEXTURE_GEN_S, osg::StateAttribute::ON);
            state->setTextureMode(_textureUnit, GL_TEXTURE_GEN_T, osg::StateAttribute::ON);
            state->setTextureMode(_textureUnit, GL_TEXTURE_GEN_R, osg::StateAttribute::ON);
            state->setTextureMode(_textureUnit, GL_TEXTURE_GEN_Q, osg::StateAttribute::ON);

            // Eye-linear coordinates, which the cull callback's texture matrix takes to the texel
            // of the previous layer.
            osg::ref_ptr<osg::TexGenNode> texGen = new osg::TexGenNode;
            texGen->setReferenceFrame(osg::TexGenNode::ABSOLUTE_RF);
            texGen->setTextureUnit(_textureUnit);
            texGen->getTexGen()->setMode(osg::TexGen::EYE_LINEAR);
            texGen->addChild(_scene.get());
            camera->addChild(texGen.get());
            camera->addCullCallback(
                new CullCallback(_textureUnit, _textureWidth, _textureHeight, _offsetValue, _texRectangle));
        }
        addChild(camera.get());

        osg::ref_ptr<osg::Geode> layer = createLayerQuad(pass);
        osg::StateSet* layerState = layer->getOrCreateStateSet();
        layerState->setTextureAttributeAndModes(0, color.get(), osg::StateAttribute::ON);
        layerState->setAttributeAndModes(new osg::BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
                                         osg::StateAttribute::ON);
        layerState->setMode(GL_BLEND, osg::StateAttribute::ON);
        layerState->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
        // The quads all lie at z = 0, so a depth test could reject a nearer layer drawn over a
        // deeper one.
        layerState->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
        // With two passes the children end up as Layer1, Layer0: the nearest layer is drawn last.
        _compositeCamera->insertChild(0, layer.get());
    }
}

// The result has no reference yet; the caller must put it into a ref_ptr or a parent node.
osg::Geode* DepthPeeling::createLayerQuad(int pass)
{
    osg::Geode* geode = new osg::Geode;
    geode->setName(Numbered("Layer", pass));
    osg::ref_ptr<osg::Geometry> quad = osg::createTexturedQuadGeometry(
        osg::Vec3(0.0f, 0.0f, 0.0f), osg::Vec3(1.0f, 0.0f, 0.0f), osg::Vec3(0.0f, 1.0f, 0.0f), 0.0f, 0.0f, 1.0f, 1.0f);
    quad->setName(Numbered("Layer", pass, " (Geometry)"));
    geode->addDrawable(quad.get());
    return geode;
}

osg::Texture* DepthPeeling::createTexture(int width, int height) const
{
    return _texRectangle ? createTextureRectangle(width, height) : createTexture2D(width, height);
}

osg::Texture* DepthPeeling::createTexture2D(int width, int height)
{
    osg::Texture2D* texture = new osg::Texture2D;
    texture->setTextureSize(width, height);
    return texture;
}

osg::Texture* DepthPeeling::createTextureRectangle(int width, int height)
{
    osg::TextureRectangle* texture = new osg::TextureRectangle;
    texture->setTextureSize(width, height);
    return texture;
}

void DepthPeeling::resizeTexture(osg::Texture* texture, int width, int height)
{
    if (auto* texture2D = dynamic_cast<osg::Texture2D*>(texture))
        texture2D->setTextureSize(width, height);
    else if (auto* rectangle = dynamic_cast<osg::TextureRectangle*>(texture))
        rectangle->setTextureSize(width, height);
}

} // namespace osgtt
