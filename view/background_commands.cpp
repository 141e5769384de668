// Background and HUD commands: the colour and picture that background cameras are built with,
// the picture background switch, the corner texts and the overlays InitHUD and InitAxesHUD add.

#include "view/KWGrafelInternal.h"

#include <osgDB/ReadFile>
#include <osgDB/Registry>
#include <osgViewer/GraphicsWindow>

#include <cstring>
#include <iostream>

#include "view/HUDTextHook.h"
#include "scene/HUDAnalysis.h"
#include "scene/HUDAxis.h"
#include "scene/HUDText.h"

namespace
{
/// The node mask of the axis overlay's model and the overlay's cull mask.
const unsigned AXES_MASK = 8;
} // namespace

void CKWGrafelInternal::InitHUD()
{
    if (!_viewer.valid())
        return;
    _hudText = new HUDText(_viewer->getCamera());
    _hudText->createText();
    // An X11 window sends no resize event when the view starts on it, so the texts would stay
    // off screen until the host first resizes: fit the camera to the window as that event would.
    const osg::GraphicsContext* context = _viewer->getCamera()->getGraphicsContext();
    if (const osg::GraphicsContext::Traits* traits = context ? context->getTraits() : nullptr)
    {
        _hudText->setProjectionMatrixAsOrtho2D(0.0, traits->width, 0.0, traits->height);
        _hudText->setViewport(0, 0, traits->width, traits->height);
    }
    if (_hudTextHook.valid())
        _hudTextHook->SetHUDTextPointer(_hudText.get());
    if (_sceneRoot.valid())
        _sceneRoot->addChild(_hudText.get());

    // Laid out once now, hidden: the first resize event fits it to the window.
    _analysisLegend = new HUDAnalysis;
    _analysisLegend->createLegend();
    _analysisLegend->setMeanStdDev(0.0f, 0.0f);
    _analysisLegend->setVisible(false);
    if (_sceneRoot.valid())
        _sceneRoot->addChild(_analysisLegend.get());
}

void CKWGrafelInternal::InitAxesHUD()
{
    if (!_viewer.valid() || !dynamic_cast<osgViewer::GraphicsWindow*>(_viewer->getCamera()->getGraphicsContext()))
        return;
    osg::ref_ptr<HUDAxis> axes = new HUDAxis;
    // Replaced at every traversal, which knows the main camera's aspect ratio.
    axes->setProjectionMatrixAsOrtho(0.0, 0.0, 0.0, 0.0, 0.0, 0.0);
    axes->setCullMask(AXES_MASK);
    axes->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF);
    axes->setMainCamera(_viewer->getCamera());
    axes->setRenderOrder(osg::Camera::POST_RENDER, 0);
    axes->setClearMask(GL_DEPTH_BUFFER_BIT);
    axes->setAllowEventFocus(false);
    axes->setReferenceFrame(osg::Transform::ABSOLUTE_RF);

    // No separator is added: the stored path is a folder prefix ending in its own separator.
    osg::ref_ptr<osg::Node> model =
        osgDB::readRefNodeFile(_backgroundPath + "axes.osgt", osgDB::Registry::instance()->getOptions());
    if (model.valid())
    {
        model->setNodeMask(AXES_MASK);
        axes->addChild(model.get());
    }
    if (_sceneRoot.valid())
        _sceneRoot->addChild(axes.get());
}

void CKWGrafelInternal::SetBackGroudBmpPath(const std::string& path)
{
    _backgroundPath = path;
    _colorOnly = false;
}

void CKWGrafelInternal::SetBackGroudColor(int red, int green, int blue, float alpha)
{
    _backgroundColor.set(static_cast<float>(red) / 255.0f, static_cast<float>(green) / 255.0f,
                         static_cast<float>(blue) / 255.0f, alpha);
    _colorOnly = true;
}

void CKWGrafelInternal::setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment)
{
    if (_hudText.valid())
        _hudText->setText(text, corner, alignment);
}

void CKWGrafelInternal::setHUDTextProperties(float size, const osg::Vec4& color, const std::string& font)
{
    if (_hudText.valid())
        _hudText->setStyle(size, color, font);
}

bool CKWGrafelInternal::setPictureOnBackGround(const std::string& path)
{
    if (!_pictureBackground.valid())
        return false;
    _pictureBackground->setAllChildrenOn();
    if (_pictureBackground->getNumChildren() == 0)
    {
        // The camera builder reads the picture itself, so an unreadable one still gives a camera.
        _pictureBackground->insertChild(0, CreateBackgroundCamera(path).get());
        RequestRedraw();
        return true;
    }

    osg::Node* current = _pictureBackground->getChild(0);
    if (std::strcmp(current->className(), "Camera") != 0 || current->getName() != "BackgroundNode" ||
        !dynamic_cast<osg::Camera*>(current))
    {
        RequestRedraw();
        return true;
    }
    // The old camera stays unless the new picture can be read.
    osg::ref_ptr<osg::Image> image = osgDB::readRefImageFile(path, osgDB::Registry::instance()->getOptions());
    if (!image.valid())
    {
        std::cout << "read image failure" << std::endl;
        return false;
    }
    _pictureBackground->removeChild(0u, 1u);
    _pictureBackground->insertChild(0, CreateBackgroundCamera(path).get());
    RequestRedraw();
    return true;
}

void CKWGrafelInternal::setDefaultBackGround()
{
    if (!_pictureBackground.valid())
        return;
    _pictureBackground->setAllChildrenOff();
    RequestRedraw();
}
