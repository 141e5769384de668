#pragma once
// osgtt::DepthPeeling: order-independent transparency by depth peeling.
//
// A switch whose children are one render-to-texture camera per peeling pass and a composite
// camera. Pass 0 draws the scene as it is; each later pass keeps only the fragments behind the
// depth layer of the pass before (a shadow comparison against that layer's depth texture). The
// composite camera blends the layer textures over the window, deepest layer first. Nothing is
// built until a scene is set and resize or rebuildPasses runs with a non-zero size; each rebuild
// replaces every pass camera and colour texture.
//
// Owned (ref_ptr) by the scene graph it is part of. Without a class name of its own it reports
// itself as a "Switch".

#include <osg/Camera>
#include <osg/Geode>
#include <osg/NodeCallback>
#include <osg/Switch>
#include <osg/Texture>
#include <osg/ref_ptr>

#include <vector>

namespace osgtt
{

class DepthPeeling : public osg::Switch
{
public:
    /// Sets, while culling, the texture matrix that maps a fragment to its texel in the previous
    /// depth layer. Owned (ref_ptr) by the camera whose cull callback it is.
    class CullCallback : public osg::NodeCallback
    {
    public:
        CullCallback(int textureUnit, int textureWidth, int textureHeight, int offsetValue, int texRectangle);

        /// Pushes the layer texture matrix for this camera's viewport, traverses, pops it.
        virtual void operator()(osg::Node* node, osg::NodeVisitor* nv) override;

        int getTextureUnit() const { return _textureUnit; }
        int getTextureWidth() const { return _textureWidth; }
        int getTextureHeight() const { return _textureHeight; }
        int getOffsetValue() const { return _offsetValue; }
        int getTexRectangle() const { return _texRectangle; }

    protected:
        virtual ~CullCallback() = default;

        int _textureUnit;
        int _textureWidth;
        int _textureHeight;
        int _offsetValue;
        int _texRectangle;
    };

    /// Stores the texture size unchanged; builds nothing.
    DepthPeeling(int width, int height);

    /// Brings the textures to a new size (powers of two unless rectangle textures are used) and
    /// rebuilds the passes; nothing when the size does not change.
    void resize(int width, int height);
    /// Replaces all passes; nothing without a scene or with a zero texture size.
    void rebuildPasses();
    /// The full-window quad showing the colour texture of `pass`.
    osg::Geode* createLayerQuad(int pass);

    /// The scene to peel; takes effect at the next rebuild.
    void setScene(osg::Node* scene) { _scene = scene; }
    osg::Node* getScene() const { return _scene.get(); }
    /// Non-zero: texture rectangles of exactly the stored size; takes effect at the next rebuild.
    void setTexRectangle(int flag) { _texRectangle = flag; }
    int getTexRectangle() const { return _texRectangle; }
    int getTexturePacked() const { return _texturePacked; }
    int getNumPasses() const { return _numPasses; }
    int getTextureUnit() const { return _textureUnit; }
    int getTextureWidth() const { return _textureWidth; }
    int getTextureHeight() const { return _textureHeight; }
    int getOffsetValue() const { return _offsetValue; }
    osg::Camera* getCompositeCamera() const { return _compositeCamera.get(); }
    osg::Texture* getDepthTexture(unsigned index) const { return index < 2 ? _depthTextures[index].get() : nullptr; }
    const std::vector<osg::ref_ptr<osg::Texture>>& getColorTextures() const { return _colorTextures; }

protected:
    virtual ~DepthPeeling() = default;

    /// A new texture of the kind the rectangle flag chooses.
    osg::Texture* createTexture(int width, int height) const;
    static osg::Texture* createTexture2D(int width, int height);
    static osg::Texture* createTextureRectangle(int width, int height);
    /// Sets the size of a 2-D or rectangle texture; any other texture is left alone.
    static void resizeTexture(osg::Texture* texture, int width, int height);

    int _texRectangle;
    int _texturePacked;
    int _numPasses;
    int _textureUnit;
    int _textureWidth;
    int _textureHeight;
    int _offsetValue;
    osg::ref_ptr<osg::Node> _scene;
    osg::ref_ptr<osg::Camera> _compositeCamera;
    osg::ref_ptr<osg::Texture> _depthTextures[2];
    std::vector<osg::ref_ptr<osg::Texture>> _colorTextures;
};

} // namespace osgtt
