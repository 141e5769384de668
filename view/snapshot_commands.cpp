// Commands on single host objects outside the camera and selection flow: a picture of chosen
// objects rendered off the view into a file, the polylines in which a plane cuts an object, the
// first point where a short ray meets one, and the polygon offsets that decide which of two
// coincident surfaces is drawn in front.

#include "view/KWGrafelInternal.h"

#include <osg/BoundingSphere>
#include <osg/Plane>
#include <osg/PolygonOffset>
#include <osg/StateSet>
#include <osgGA/TrackballManipulator>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>
#include <osgText/TextBase>
#include <osgViewer/Viewer>

#include <cfloat>
#include <cmath>

#include "KWObject.h"
#include "view/KWOSGPostDrawCallback.h"
#include "view/toolkit/VectorFunctions.h"
#include "view/toolkit/WindowTraits.h"
#include "interaction/KWPlaneIntersector.h"
#include "scene/KWOSGObject.h"
#include "scene/OSGObjectTable.h"

namespace
{

/// How far the cutting plane is moved along its normal, so that a plane through grid nodes or
/// along grid edges still cuts the cells on one side of them instead of grazing them.
const float PLANE_NUDGE = 0.001f;

/// The offset that draws a surface in front of one lying in the same place.
const float IN_FRONT_FACTOR = -1.0f;
const float IN_FRONT_UNITS = -1.0f;

/// The largest drawable side the X protocol can carry.
const int MAX_PICTURE_SIDE = 32767;

/// A point from an intersector, in the frame of the node the intersector was run from.
osg::Vec3d ToRootFrame(const osg::Vec3d& local, const osg::RefMatrix* matrix)
{
    return matrix ? local * (*matrix) : local;
}

/// Puts the in-front offset on the object, switched on or, with front false, switched off; off
/// still overrides, so that no offset of a child brings the object forward again.
void ShowInFront(CKWOSGObject& sceneObject, bool front)
{
    const osg::StateAttribute::GLModeValue value =
        front ? osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE : osg::StateAttribute::OVERRIDE;
    sceneObject.getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonOffset(IN_FRONT_FACTOR, IN_FRONT_UNITS),
                                                            value);
}

} // namespace

void CKWGrafelInternal::SetPolygonOffsets(CKWObject* object, float factor, float units)
{
    if (!object)
        return;
    if (CKWOSGObject* sceneObject = FindOSGObject(object))
        sceneObject->getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonOffset(factor, units),
                                                                 osg::StateAttribute::ON);
    RequestRedraw();
}

void CKWGrafelInternal::setModelShowInFront(CKWObject* object)
{
    if (CKWOSGObject* sceneObject = FindOSGObject(object))
        ShowInFront(*sceneObject, true);
}

int CKWGrafelInternal::GetPlaneMeshIntersection(CKWObject* object, double* const normal, double* const point,
                                                std::vector<std::vector<Point3D>>& polylines, int& count)
{
    if (!object || !normal || !point)
        return -1;
    // A normal without direction, or a plane not all of whose numbers are finite, is no plane:
    // the intersector would find every triangle in it.
    osg::Vec3f n(static_cast<float>(normal[0]), static_cast<float>(normal[1]), static_cast<float>(normal[2]));
    const osg::Vec3f at(static_cast<float>(point[0]), static_cast<float>(point[1]), static_cast<float>(point[2]));
    const double length = osg::Vec3d(n).length();
    if (!(length > 0.0) || !std::isfinite(length) || !Grafel::IsFiniteVec3(at))
        return -1;
    count = 0;
    // The cut is made on a scene object that the view does not show: one created here stays
    // hidden by its switch, and the host's next push keeps it so.
    object->SetVisibility(false);

    CKWOSGObject* sceneObject = FindOSGObject(object);
    if (!sceneObject && _objectTable)
    {
        _objectTable->CreateOSGObject(object);
        sceneObject = FindOSGObject(object);
    }
    if (!sceneObject)
        return -1;

    // Divided in double: a normal of tiny float components has a length whose square underflows.
    n = osg::Vec3f(osg::Vec3d(n) / length);
    const osg::Vec3f p = at + n * PLANE_NUDGE;

    // Run over the object's own subgraph, so the polylines are in the object's coordinates,
    // without the matrix that a dragger may have put on its wrapper transform.
    osg::ref_ptr<osgUtil::KWPlaneIntersector> intersector =
        new osgUtil::KWPlaneIntersector(osgUtil::Intersector::MODEL, osg::Plane(osg::Vec3d(n), osg::Vec3d(p)));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    sceneObject->accept(visitor);

    osgUtil::PlaneIntersector::Intersections& intersections = intersector->getIntersections();
    if (intersections.empty())
        return -1;
    for (const osgUtil::PlaneIntersector::Intersection& intersection : intersections)
    {
        if (FindNearestOSGObject(intersection.nodePath) != sceneObject)
            continue;
        std::vector<Point3D> polyline;
        polyline.reserve(intersection.polyline.size());
        for (const osg::Vec3d& vertex : intersection.polyline)
        {
            const osg::Vec3d v = ToRootFrame(vertex, intersection.matrix.get());
            polyline.emplace_back(v.x(), v.y(), v.z());
        }
        polylines.push_back(std::move(polyline));
        ++count;
    }
    return 1;
}

int CKWGrafelInternal::GetIntersectPt(CKWObject* object, const Point3D& origin, Point3D& direction, Point3D& hit)
{
    CKWOSGObject* sceneObject = FindOSGObject(object);
    if (!sceneObject)
        return 0;

    direction.Normalize();
    const osg::Vec3f start = Grafel::ToVec3(origin);
    const osg::Vec3f end = start + Grafel::ToVec3(direction);

    osg::ref_ptr<osgUtil::LineSegmentIntersector> intersector =
        new osgUtil::LineSegmentIntersector(osgUtil::Intersector::MODEL, osg::Vec3d(start), osg::Vec3d(end));
    osgUtil::IntersectionVisitor visitor(intersector.get());
    sceneObject->accept(visitor);

    // Sorted by distance along the segment: the first that belongs to a scene object is the hit.
    // Texts are no geometry of the object: their quads lie in text units, not where they are drawn.
    for (const osgUtil::LineSegmentIntersector::Intersection& intersection : intersector->getIntersections())
    {
        if (dynamic_cast<const osgText::TextBase*>(intersection.drawable.get()) ||
            !FindNearestOSGObject(intersection.nodePath))
            continue;
        hit = Grafel::ToPoint3D(osg::Vec3f(ToRootFrame(intersection.localIntersectionPoint, intersection.matrix.get())));
        break;
    }
    return 1;
}

void CKWGrafelInternal::DrawImage(std::string path)
{
    // Kept for the hosts that call it; the view has no image of that name to draw.
}

void CKWGrafelInternal::TakeObjectPicture(const std::vector<CKWObject*>& objects, std::string path, Point3D center,
                                          Point3D direction, Point3D up, double extent, int width, int height)
{
    // Nothing could be written: no buffer is made for it. Larger sides than an X drawable can
    // have would also make the read-back's byte count overflow.
    if (path.empty() || width <= 0 || height <= 0 || width > MAX_PICTURE_SIDE || height > MAX_PICTURE_SIDE)
        return;

    // A second parent of each wrapper transform: the objects keep their place in the view and
    // appear here with the matrices they have there.
    osg::ref_ptr<osg::Group> group = new osg::Group;
    for (CKWObject* object : objects)
    {
        CKWOSGObject* sceneObject = FindOSGObject(object);
        if (sceneObject && sceneObject->GetTransform())
            group->addChild(sceneObject->GetTransform());
    }

    // Off screen: a pixel buffer maps no window, so nothing flashes on the user's screen and the
    // keyboard focus stays where it is; its alpha channel keeps the clear colour's transparency
    // for the file.
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = Grafel::MakeWindowTraits(width, height);
    traits->pbuffer = true;
    traits->alpha = 8;
    traits->doubleBuffer = false;
    traits->windowDecoration = false;
    osg::ref_ptr<osg::GraphicsContext> context = GetGraphicsContextFactory()(traits.get());
    // A viewer without a context would open windows across every screen on its own.
    if (!context.valid() || !context->valid())
        return;

    // The view's viewer class: its set-up leaves the calling thread's CPUs as they are.
    osg::ref_ptr<osgViewer::Viewer> viewer = new Grafel::KWV3D_Viewer;
    // The picture is drawn inside this command, under the scene lock: no thread of its own.
    viewer->setThreadingModel(osgViewer::ViewerBase::SingleThreaded);
    viewer->setKeyEventSetsDone(0);
    osg::Camera* camera = viewer->getCamera();
    camera->setGraphicsContext(context.get());
    camera->setDrawBuffer(GL_FRONT);
    camera->setReadBuffer(GL_FRONT);
    camera->setViewMatrixAsLookAt(osg::Vec3d(0, -10, 0), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    camera->setViewport(0, 0, width, height);
    camera->setClearColor(osg::Vec4(1.0f, 1.0f, 1.0f, 0.0f));
    camera->setProjectionMatrixAsOrtho(-(width / 2), width / 2, -(height / 2), height / 2, 0.0, 1000.0);
    // Texts sized in pixels, such as the wells', have bounds of next to no world size: the view's
    // camera draws them, and so must the picture's.
    camera->setCullingMode(camera->getCullingMode() & ~osg::CullSettings::SMALL_FEATURE_CULLING);

    osg::ref_ptr<osgGA::TrackballManipulator> manipulator = new osgGA::TrackballManipulator;
    viewer->setCameraManipulator(manipulator.get(), true);
    viewer->setSceneData(group.get());

    osg::ref_ptr<CKWOSGPostDrawCallback> writer = new CKWOSGPostDrawCallback;
    writer->SetFileName(path);
    camera->setFinalDrawCallback(writer.get());

    // The direction is not normalised: its length scales the distance of the eye.
    const osg::Vec3d c(center.x(), center.y(), center.z());
    const osg::Vec3d d(direction.x(), direction.y(), direction.z());
    const double radius = std::fabs(group->getBound().radius());
    manipulator->setHomePosition(c + d * radius, c, osg::Vec3d(up.x(), up.y(), up.z()), false);

    // The extent is the picture's half-height in world units; the window's aspect stays.
    double left = 0.0, right = 0.0, bottom = 0.0, top = 0.0, zNear = 0.0, zFar = 0.0;
    camera->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar);
    // A picture one pixel high has no integer half-height to take the aspect from.
    const double aspect = top > bottom ? (right - left) / (top - bottom) : static_cast<double>(width) / height;
    camera->setProjectionMatrixAsOrtho(-extent * aspect, extent * aspect, -extent, extent, zNear, zFar);

    viewer->home();
    viewer->frame(DBL_MAX);

    // The viewer closes its context as it goes; the group then lets go of the transforms.
    viewer = nullptr;
    context = nullptr;
    group = nullptr;
}
