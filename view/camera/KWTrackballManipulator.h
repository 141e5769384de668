#pragma once
// CKWTrackballManipulator: the camera manipulator the user drives in every view.
//
// OpenSceneGraph's trackball reworked for map-like work: the camera never turns under the mouse,
// the left button pans only while the space bar is held, the wheel and a middle-button click
// zoom towards the point under the cursor (in orthographic projection too), and the home
// position is fixed rather than fitted to the scene.
//
// Owned (ref_ptr) by the view's implementation object and by the key-switch manipulator that
// hands it the viewer's events; the camera it zooms is only observed, never owned.

#include <osg/Camera>
#include <osg/observer_ptr>
#include <osgGA/TrackballManipulator>

class CKWTrackballManipulator : public osgGA::TrackballManipulator
{
    typedef osgGA::TrackballManipulator inherited;

public:
    /// `flags` are the standard manipulator flags (DEFAULT_SETTINGS: model size and wheel).
    CKWTrackballManipulator(int flags = DEFAULT_SETTINGS);
    /// The copy starts with no camera and the space bar up.
    CKWTrackballManipulator(const CKWTrackballManipulator& other,
                            const osg::CopyOp& copyOp = osg::CopyOp::SHALLOW_COPY);

    META_Object(osgGA, CKWTrackballManipulator);

    /// Writes one informational notice, then sets the fixed home (eye (0, -20, 0) looking at the
    /// origin, +z up) once a scene is attached. The scene's bound is not used.
    virtual void computeHomePosition(const osg::Camera* camera = NULL, bool useBoundingBox = false) override;

    /// Zooms by the relative change `factor` (negative zooms in) about the window point (x, y),
    /// y counted upward, so that the world point under it stays there.
    void zoomAt(float x, float y, float factor);

    /// The camera of the viewer that sent the latest frame or wheel event, null when none.
    osg::Camera* getCachedCamera() const { return _camera.get(); }
    /// True while the space bar is held down.
    bool isSpaceHeld() const { return _spaceHeld; }

protected:
    virtual ~CKWTrackballManipulator();

    using inherited::rotateWithFixedVertical;

    /// Caches the viewer's camera, then the standard frame handling.
    virtual bool handleFrame(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    /// The standard drag: record, move, redraw when something moved.
    virtual bool handleMouseDrag(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    /// A middle-button release zooms in tenfold about the cursor; other buttons as the base.
    virtual bool handleMouseRelease(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    /// The space bar only marks itself held (it does not send the camera home).
    virtual bool handleKeyDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    /// The space bar marks itself released.
    virtual bool handleKeyUp(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;
    /// One wheel step zooms about the cursor by the wheel zoom factor.
    virtual bool handleMouseWheel(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;

    /// Pans with the left button while space is held; no other combination moves the camera.
    virtual bool performMovement() override;
    /// The pan: the scene follows the mouse by the same world distance per pixel in x and y.
    virtual bool performMovementLeftMouseButton(const double eventTimeDelta, const double dx,
                                                const double dy) override;
    /// Moves nothing.
    virtual bool performMovementRightMouseButton(const double eventTimeDelta, const double dx,
                                                 const double dy) override;
    /// Turns by twice the trackball angle between the two points; the scale is not used.
    virtual void rotateTrackball(const float px0, const float py0, const float px1, const float py1,
                                 const float scale) override;
    /// Turns about the line of sight by -dx; dy is not applied.
    virtual void rotateWithFixedVertical(const float dx, const float dy) override;

    /// Does nothing.
    virtual bool performMovementIdle(double time, double dx, double dy);
    /// The same pan as the left button.
    virtual bool performMovementPan(double time, double dx, double dy);

    /// Yaw about `localUp` (the camera's own up when it is zero); the pitch is not applied.
    void rotateYawPitch(osg::Quat& rotation, const double yaw, const double pitch, const osg::Vec3d& localUp);

    /// Refreshes the cached camera from the action adapter when it is a viewer.
    void cacheCamera(osgGA::GUIActionAdapter& us);
    /// Pans by the normalised mouse motion (dx, dy); false when no scale is known to pan by.
    bool panByMouse(double dx, double dy);

    osg::observer_ptr<osg::Camera> _camera;
    bool _spaceHeld;
};
