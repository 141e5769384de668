// The axis overlay's per-traversal projection and view matrix.

#include "scene/HUDAxis.h"

namespace
{
/// The aspect ratio used when the main camera gives none.
const double DEFAULT_ASPECT = 1.619;
/// Half height of the overlay's view volume; the width follows the aspect ratio.
const double HALF_HEIGHT = 7.0;
} // namespace

HUDAxis::HUDAxis(const HUDAxis& other, const osg::CopyOp& copyop)
    : osg::Camera(other, copyop), _mainCamera(other._mainCamera)
{
}

double HUDAxis::getAspectRatio() const
{
    osg::ref_ptr<osg::Camera> camera;
    if (!_mainCamera.lock(camera))
        return DEFAULT_ASPECT;
    double fovy, aspect, zNear, zFar;
    if (camera->getProjectionMatrixAsPerspective(fovy, aspect, zNear, zFar))
        return aspect;
    double left, right, bottom, top;
    if (camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar))
        return (right - left) / (top - bottom);
    return DEFAULT_ASPECT;
}

void HUDAxis::traverse(osg::NodeVisitor& nv)
{
    const double a = getAspectRatio();
    setProjectionMatrixAsOrtho(-HALF_HEIGHT * a, HALF_HEIGHT * a, -HALF_HEIGHT, HALF_HEIGHT, 2.0, -2.0);

    osg::ref_ptr<osg::Camera> camera;
    if (nv.getVisitorType() == osg::NodeVisitor::CULL_VISITOR && _mainCamera.lock(camera))
    {
        osg::Matrixd view = camera->getViewMatrix();
        view.setTrans(-6.0 * a, -5.5, -8.5);
        setViewMatrix(view);
    }
    osg::Group::traverse(nv);
}
