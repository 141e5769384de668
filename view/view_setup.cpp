// Construction, InitOSG with its scene layers, and teardown of the view's implementation object.

#include "view/KWGrafelInternal.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Texture2D>
#include <osgDB/ReadFile>
#include <osgDB/Registry>

#include <iostream>

#include "view/HUDTextHook.h"
#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"
#include "view/camera/KWWindowReSizeCallBack.h"
#include "platform/Platform.h"
#include "interaction/SelectionManager.h"
#include "scene/HUDAnalysis.h"
#include "scene/HUDText.h"
#include "scene/OSGObjectTable.h"
#include "draggers/DraggerManager.h"

namespace
{
// One bit per layer, so masks can be combined: a visitor with traversal mask 12 (4 | 8) enters the
// model and temporary layers but skips the markup layer and the overlay cameras.
const unsigned MODEL_LAYER_MASK = 4;
const unsigned TEMP_LAYER_MASK = 8;
const unsigned MARKUP_LAYER_MASK = 2;
const unsigned OVERLAY_CAMERA_MASK = 1;
} // namespace

CKWGrafelInternal::CKWGrafelInternal() = default;

CKWGrafelInternal::~CKWGrafelInternal()
{
    // Skipped when no viewer was ever made. The first two calls come before anything is shut down,
    // so they still find a live viewer.
    if (_viewer.valid())
    {
        ForgetZValueOperator();
        OnNoSelectEvent();
        _viewer->setDone(true);
        // Lets a frame that the viewer's own threads may still be finishing run out.
        Platform::Sleep(100);
        // The viewer's threads have to be stopped before the reference is dropped, or they could
        // go on drawing with objects being destroyed.
        _viewer->stopThreading();
        _viewer = nullptr;
    }
    _objectTable.reset();
    ReleaseViewerSelector();
    // The remaining references go in reverse order of declaration with the members.
}

// The string argument is ignored. The order matters: the scene root exists before InitViewer runs,
// and the object table is handed the viewer pointer, so it can only be made after that.
void CKWGrafelInternal::InitOSG(const std::string&)
{
    // A second call would put a second viewer on the same window and leak the first.
    if (_viewer.valid() || _sceneRoot.valid())
        return;
    InitManipulators();
    InitSceneLayers();
    InitViewer();
    InitMarkupOperator();
    InitHUD();
    _objectTable.reset(new OSGObjectTable(_viewer.get()));
    _objectTable->SetSelectionManager(_selectionManager.get());
    _objectTable->SetOwner(this);
    InitViewerSelector();
}

// Builds the root and hangs the layers under it. The place among the children does not decide when
// a camera layer is drawn; its render order does, so the background comes before the main scene
// and the 2D layer after it.
void CKWGrafelInternal::InitSceneLayers()
{
    _sceneRoot = new osg::Group;

    _sceneRoot->addChild(CreateBackgroundCamera(_backgroundPath));

    _pictureBackground = new osg::Switch;
    _sceneRoot->addChild(_pictureBackground.get());

    _modelLayer = new osg::Switch;
    _modelLayer->setName("3DModelLayer");
    _modelLayer->setNodeMask(MODEL_LAYER_MASK);
    _sceneRoot->addChild(_modelLayer.get());

    _tempLayer = new osg::Group;
    _tempLayer->setName("TempLayer");
    _tempLayer->setNodeMask(TEMP_LAYER_MASK);
    _sceneRoot->addChild(_tempLayer.get());

    // Unlike the model and temporary layers, this one has no member: after the return only the
    // root holds it, and its name is what a search can find it by.
    osg::ref_ptr<osg::Group> markupLayer = new osg::Group;
    markupLayer->setName("MarkupLayer");
    markupLayer->setNodeMask(MARKUP_LAYER_MASK);
    _sceneRoot->addChild(markupLayer.get());

    Init2DModelLayer();
    InitDraggers();
}

void CKWGrafelInternal::Init2DModelLayer()
{
    if (!_sceneRoot.valid())
        return;
    int width = 0, height = 0;
    Platform::GetWindowSize(_hostWindow, width, height);

    osg::ref_ptr<osg::Camera> layer = new osg::Camera;
    layer->setName("2DModelLayer");
    layer->setNodeMask(OVERLAY_CAMERA_MASK);
    layer->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    // Drawn after the main scene and after post-render cameras with a number below 10. Clearing
    // only depth keeps the scene's colours while stopping its depth values from hiding this layer.
    layer->setRenderOrder(osg::Camera::POST_RENDER, 10);
    layer->setClearMask(GL_DEPTH_BUFFER_BIT);
    // OVERRIDE keeps lighting off even where a child's own state turns it on, unless that state is
    // marked PROTECTED.
    layer->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    layer->setViewMatrix(osg::Matrixd::identity());
    // One unit is one pixel with the origin at the bottom left: in an 800 by 600 window, (800,
    // 600) is the top right corner.
    layer->setProjectionMatrixAsOrtho2D(0.0, width, 0.0, height);
    // An empty bound keeps the window-space layer out of the scene bound the camera fits to.
    layer->setComputeBoundingSphereCallback(new osg::Node::ComputeBoundingSphereCallback);
    layer->setEventCallback(new Grafel::KWWindowReSizeCallBack);
    _sceneRoot->addChild(layer.get());
}

// Makes the camera that fills the window behind the scene, with a plain colour or a picture over
// it. The caller gets a camera in every case; without a picture it simply has no children.
osg::ref_ptr<osg::Camera> CKWGrafelInternal::CreateBackgroundCamera(std::string path)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setName("BackgroundNode");
    camera->setNodeMask(OVERLAY_CAMERA_MASK);
    camera->setAllowEventFocus(false);
    // The 0..1 range matches the unit quad below, so the picture is stretched over the whole
    // viewport whatever its proportions.
    camera->setProjectionMatrixAsOrtho2D(0.0, 1.0, 0.0, 1.0);
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(osg::Camera::PRE_RENDER, 0);
    // This clear lays down the background colour, so a main camera that cleared colour afterwards
    // would wipe out both colour and picture.
    camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    camera->setClearColor(_backgroundColor);
    if (_colorOnly)
        return camera;

    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(path, osgDB::Registry::instance()->getOptions());
    // A failed load is not fatal: the camera still clears to the background colour.
    if (!image.valid())
    {
        std::cout << "read image failure" << std::endl;
        return camera;
    }
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    geode->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    osg::ref_ptr<osg::Geometry> quad =
        osg::createTexturedQuadGeometry(osg::Vec3(0, 0, 0), osg::Vec3(1, 0, 0), osg::Vec3(0, 1, 0), 0, 0, 1, 1);
    osg::ref_ptr<osg::Texture2D> texture = new osg::Texture2D(image.get());
    // The default wrap mode blends the picture's border colour into its outermost texels.
    texture->setWrap(osg::Texture::WRAP_S, osg::Texture::CLAMP_TO_EDGE);
    texture->setWrap(osg::Texture::WRAP_T, osg::Texture::CLAMP_TO_EDGE);
    quad->getOrCreateStateSet()->setTextureAttributeAndModes(0, texture.get(), osg::StateAttribute::ON);
    geode->addDrawable(quad.get());
    camera->addChild(geode.get());
    return camera;
}

// Returns a bare camera with a 0..1 projection that ignores the main camera's view. It has no
// name, node mask or parent yet; those are left to the caller, who holds the only reference.
osg::ref_ptr<osg::Camera> CKWGrafelInternal::CreateOverlayCamera(osg::Camera::RenderOrder order)
{
    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setAllowEventFocus(false);
    camera->setProjectionMatrixAsOrtho2D(0.0, 1.0, 0.0, 1.0);
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setRenderOrder(order, 0);
    // A pre-render camera starts the frame and so clears colour too, while a post-render one must
    // keep the colours already drawn. Any other order keeps the camera's default clear mask.
    if (order == osg::Camera::PRE_RENDER)
        camera->setClearMask(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    else if (order == osg::Camera::POST_RENDER)
        camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    return camera;
}
