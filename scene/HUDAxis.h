#pragma once
// HUDAxis: an orientation overlay that draws a model of the coordinate axes in the lower-left part
// of the view, turning with the main camera while staying in place.
//
// Every traversal refits its orthographic projection to the main camera's aspect ratio; during
// culling it also takes the main camera's rotation, with a fixed translation that keeps the axes'
// origin near the lower-left corner.
//
// Owned (ref_ptr) by the scene root it hangs under; the main camera is observed, not owned.

#include <osg/Camera>
#include <osg/observer_ptr>

class HUDAxis : public osg::Camera
{
public:
    /// Camera defaults, no main camera.
    HUDAxis() = default;
    /// Copies the camera and observes the same main camera.
    HUDAxis(const HUDAxis& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Node(osg, HUDAxis);

    /// The camera whose rotation and aspect ratio the overlay follows.
    void setMainCamera(osg::Camera* camera) { _mainCamera = camera; }
    osg::Camera* getMainCamera() const { return _mainCamera.get(); }

    /// The main camera's aspect ratio (perspective or orthographic); 1.619 otherwise or without it.
    double getAspectRatio() const;

    /// Refits the projection, follows the main camera's rotation while culling, then traverses
    /// the children as a plain group does.
    virtual void traverse(osg::NodeVisitor& nv) override;

protected:
    virtual ~HUDAxis() = default;

    osg::observer_ptr<osg::Camera> _mainCamera;
};
