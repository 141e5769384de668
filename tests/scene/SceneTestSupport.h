#pragma once
// Test doubles shared by the scene and interaction tests: a host object that records the getter
// calls made on it, a scene object with one geometry drawable that records its update handlers,
// a viewer that counts redraw requests, and a scene root with the view's two object layers.

#include <osg/Geometry>
#include <osg/Group>
#include <osg/Switch>

#include <string>
#include <vector>

#include "KWObject.h"
#include "KWV3D_Viewer.h"
#include "scene/KWOSGObject.h"

namespace SceneTest
{

/// A host object that logs the order of its getter calls.
class RecordingObject : public CKWObject
{
public:
    RecordingObject(int key, KWObejctType type)
        : CKWObject(key, type)
    {
    }

    unsigned long GetColor() const override
    {
        _calls.push_back("GetColor");
        return CKWObject::GetColor();
    }
    bool GetVisibility() const override
    {
        _calls.push_back("GetVisibility");
        return CKWObject::GetVisibility();
    }
    KWObejctType GetType() override
    {
        _calls.push_back("GetType");
        return CKWObject::GetType();
    }
    bool GetWireframe() const override
    {
        _calls.push_back("GetWireframe");
        return CKWObject::GetWireframe();
    }
    DisplayModel GetDisplayModel() override
    {
        _calls.push_back("GetDisplayModel");
        return CKWObject::GetDisplayModel();
    }
    bool GetTransparent() const override
    {
        _calls.push_back("GetTransparent");
        return CKWObject::GetTransparent();
    }
    float GetTransparentDegree() const override
    {
        _calls.push_back("GetTransparentDegree");
        return CKWObject::GetTransparentDegree();
    }

    std::vector<std::string>& Calls() const { return _calls; }

private:
    mutable std::vector<std::string> _calls;
};

/// A scene object drawn as one geometry with a single overall colour; logs its handlers.
class TestSceneObject : public CKWOSGObject
{
public:
    explicit TestSceneObject(CKWObject* object, bool buildSucceeds = true)
        : CKWOSGObject(object)
        , _buildSucceeds(buildSucceeds)
    {
        _geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec4Array> colors = new osg::Vec4Array;
        colors->push_back(osg::Vec4(0.0f, 0.0f, 0.0f, 0.0f));
        _geometry->setColorArray(colors.get(), osg::Array::BIND_OVERALL);
        addDrawable(_geometry.get());
    }

    osg::Node* Build() override
    {
        _log.push_back("Build");
        return _buildSucceeds ? this : nullptr;
    }
    int UpdateFromObject(CKWObject* object) override
    {
        _log.push_back("UpdateFromObject");
        return CKWOSGObject::UpdateFromObject(object);
    }
    void ResetTransform() override
    {
        _log.push_back("ResetTransform");
        CKWOSGObject::ResetTransform();
    }
    void UpdateColor() override
    {
        _log.push_back("UpdateColor");
        CKWOSGObject::UpdateColor();
    }
    void UpdatePolygonMode() override
    {
        _log.push_back("UpdatePolygonMode");
        CKWOSGObject::UpdatePolygonMode();
    }
    void UpdateIsopleth() override { _log.push_back("UpdateIsopleth"); }
    void UpdateVisibility() override
    {
        _log.push_back("UpdateVisibility");
        CKWOSGObject::UpdateVisibility();
    }
    void UpdateVertexColor() override { _log.push_back("UpdateVertexColor"); }
    void UpdateWellStyle() override { _log.push_back("UpdateWellStyle"); }
    void UpdateFault() override { _log.push_back("UpdateFault"); }

    /// Element 0 of the geometry's colour array: what the object shows.
    osg::Vec4f ShownColor() const
    {
        return (*static_cast<const osg::Vec4Array*>(_geometry->getColorArray()))[0];
    }
    osg::Geometry* GetGeometry() const { return _geometry.get(); }
    std::vector<std::string>& Log() { return _log; }

protected:
    ~TestSceneObject() override = default;

private:
    osg::ref_ptr<osg::Geometry> _geometry;
    std::vector<std::string> _log;
    bool _buildSucceeds;
};

/// A viewer without a window that counts redraw requests.
class CountingViewer : public Grafel::KWV3D_Viewer
{
public:
    void requestRedraw() override
    {
        ++_redraws;
        Grafel::KWV3D_Viewer::requestRedraw();
    }
    int Redraws() const { return _redraws; }
    void ResetRedraws() { _redraws = 0; }

private:
    int _redraws = 0;
};

/// A window-less viewer with a scene root holding "3DModelLayer" (switch, mask 4) and
/// "TempLayer" (group, mask 8), as the view's set-up makes them.
struct LayeredScene
{
    LayeredScene()
    {
        viewer = new CountingViewer;
        root = new osg::Group;
        modelLayer = new osg::Switch;
        modelLayer->setName("3DModelLayer");
        modelLayer->setNodeMask(4);
        tempLayer = new osg::Group;
        tempLayer->setName("TempLayer");
        tempLayer->setNodeMask(8);
        root->addChild(modelLayer.get());
        root->addChild(tempLayer.get());
        viewer->setSceneData(root.get());
    }

    osg::ref_ptr<CountingViewer> viewer;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Switch> modelLayer;
    osg::ref_ptr<osg::Group> tempLayer;
};

} // namespace SceneTest
