#pragma once
// The viewer of one view: OpenSceneGraph's single-view viewer with an on-demand frame test of its
// own and the matrices and projections that carry points between world, eye, projection and
// window space.
//
// Owned by the view's implementation object, which creates it during InitOSG and deletes it at
// teardown. No exported command hands it to the host (CKWGrafel::GetOSGInternal is the
// implementation object, whose type is not exported). A host reaches it inside its own event
// handlers (CKWGrafel::ActivateEventOperator): the action adapter they are handed is this viewer,
// dynamic_cast<Grafel::KWV3D_Viewer*>(&aa). Call it there only: the handlers run under the scene
// lock, and a call from anywhere else would race the view's frames. The static Point3DToVec3 and
// Vec3ToPoint3D need no viewer.
//
// Window coordinates: the host counts y down from the top edge, OpenSceneGraph up from the bottom
// edge. Operations that take host positions flip y as H - y, H being the height of the main
// camera's graphics-context traits; the events handed to the handlers carry ea.getY() = H - 1 -
// X's row, one below the flip of that row.

#include <osg/Matrixd>
#include <osg/Vec2f>
#include <osg/Vec3d>
#include <osg/Vec3f>
#include <osg/Viewport>
#include <osgViewer/Viewer>

#include "GrafelExport.h"
#include "GrafelTypes.h"
#include "Point3D.h"

namespace Grafel
{

class GRAFEL_EXPORT KWV3D_Viewer : public osgViewer::Viewer
{
public:
    /// OpenSceneGraph's viewer with its defaults; the view sets it up during InitOSG.
    KWV3D_Viewer();
    /// A shallow copy of the other viewer.
    KWV3D_Viewer(const KWV3D_Viewer& other);
    virtual ~KWV3D_Viewer();

    /// True when an on-demand frame must be drawn: a redraw or continuous update was asked for, the
    /// main camera has an update callback, or window events are pending (gathered by this call).
    virtual bool checkNeedToDoFrame() override;
    /// OpenSceneGraph's event traversal, except that each event goes to a copy of the handler
    /// list taken for it, holding every handler: a handler may add or remove handlers, itself
    /// among them, and the change holds from the next event on.
    virtual void eventTraversal() override;
    /// OpenSceneGraph's threading set-up without its processor affinity: the thread that realizes
    /// the viewer keeps the CPUs it may run on, and so does every thread it starts afterwards.
    /// The view's viewers are single-threaded and draw on the thread that calls their frame.
    virtual void setUpThreading() override;
    using osgViewer::Viewer::setSceneData;
    /// OpenSceneGraph's scene assignment, except that the renderers do not compile the whole scene
    /// at their next draw: a drawable is compiled for a context when it is first drawn in it, so a
    /// part of the scene that is hidden then (a switch child that is off) waits until it is shown.
    virtual void setSceneData(osg::Node* node) override;

    /// The main camera's projection matrix.
    osg::Matrixd& getProjectionMatrix();
    const osg::Matrixd& getProjectionMatrix() const;
    /// The main camera's view matrix.
    osg::Matrixd& getViewMatrix();
    const osg::Matrixd& getViewMatrix() const;
    /// The main camera's viewport, null when it has none.
    osg::Viewport* getViewport();
    const osg::Viewport* getViewport() const;

    /// The view matrix as a look-at, the centre `lookDistance` in front of the eye.
    void getViewMatrixAsLookAt(osg::Vec3f& eye, osg::Vec3f& center, osg::Vec3f& up, float lookDistance) const;
    /// The projection's orthographic extents and planes; false when it is not orthographic.
    bool getProjectionMatrixAsOrtho(double& left, double& right, double& bottom, double& top, double& zNear,
                                    double& zFar) const;
    /// The projection's frustum at the near plane; false when it is not a perspective.
    bool getProjectionMatrixAsFrustum(double& left, double& right, double& bottom, double& top, double& zNear,
                                      double& zFar) const;
    /// The projection's vertical field of view in degrees, aspect and planes; false when it is not
    /// a symmetric perspective.
    bool getProjectionMatrixAsPerspective(double& fovy, double& aspectRatio, double& zNear, double& zFar) const;

    /// view · projection · window (the window factor only with a viewport): world to window pixels.
    osg::Matrixd computeMVPW() const;
    /// The inverse of computeMVPW: window pixels with depth (0 near, 1 far) to world.
    osg::Matrixd computeMVPWInverse() const;
    /// projection · window (the window factor only with a viewport).
    osg::Matrixd computePW() const;

    /// Near and far of a perspective or orthographic projection; false, outputs untouched, otherwise.
    bool getNearAndFarPlaneDistance(double& zNear, double& zFar);
    /// The projection's aspect ratio; 1.5 for a projection of neither form.
    float getProjectionAspectRatio();
    /// Unit view direction, from the eye forward.
    osg::Vec3f GetCameraNormal();
    /// The viewport as whole pixels; left as it was without a viewport.
    void GetViewRect(ViewRect& rect);

    /// The point in single precision.
    static osg::Vec3f Point3DToVec3(const Point3D& p);
    /// The vector as a Point3D.
    static Point3D Vec3ToPoint3D(const osg::Vec3f& v);

    // ---- Window and world projections ----------------------------------------------------

    /// Host pixel (y flipped) to the world point on the near plane.
    void Convert(int x, int y, osg::Vec3f& world) const;
    /// World point to host pixel (y flipped), truncated toward zero.
    void projecObjectIntoWindowXY(osg::Vec3f world, int& x, int& y);
    /// Window pixel (no flip) to the world point on the near plane.
    void projectWindowXYIntoObject(int x, int y, osg::Vec3f& world) const;
    /// Window or host pixel to the near and far world points under it; always true.
    bool projectWindowXYIntoObject(int x, int y, osg::Vec3d& nearPoint, osg::Vec3d& farPoint, bool flip);
    /// Window point with depth (0 near, 1 far) to world.
    void projectWindowIntoObject(const osg::Vec3f& window, osg::Vec3f& world) const;
    /// Window pixel to projection space (-1 … 1 across the viewport).
    void projectWindowXYIntoProjection(int x, int y, osg::Vec3f& p) const;
    /// Window pixel to the eye-space point on the near plane.
    void projectWindowXYIntoViewPoint(int x, int y, osg::Vec3f& p) const;
    /// Eye-space point to world.
    void ProjectViewpointIntoObject(const osg::Vec3f& eyePoint, osg::Vec3f& world) const;
    /// Scales the projection's extent: below 1 zooms in, above 1 out.
    void ScaleProjectWindow(float s);
    /// Moves nothing: how a window offset should pan the camera is not settled.
    void panCamera(osg::Vec2f offset);

protected:
    /// Height of the main camera's graphics-context traits, 0 without a context.
    int GetTraitsHeight() const;
};

} // namespace Grafel
