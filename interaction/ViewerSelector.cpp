#include "interaction/ViewerSelector.h"

#include <osg/Geode>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/LineSegmentIntersector>
#include <osgUtil/PolytopeIntersector>
#include <osgViewer/View>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "interaction/BoundedLineSegmentIntersector.h"
#include "interaction/BoundedPolytopeIntersector.h"
#include "view/toolkit/GeometryFactories.h"
#include "interaction/KWPolytopeIntersector.h"
#include "KWV3D_Viewer.h"
#include "view/toolkit/SceneLookup.h"
#include "scene/KWOSGObject.h"

namespace
{

/// Node mask of the model layer: picks see the host's objects and nothing else.
const unsigned MODEL_TRAVERSAL_MASK = 4;
/// Half the side of the pick box around the mouse, in pixels.
const double PICK_HALF_BOX = 5.0;
/// Window depths closer than this are one depth: objects drawn on top of each other.
const double DEPTH_TIE = 1e-6;

/// view × projection × window of the camera; without a viewport the window factor is left out.
osg::Matrixd ComputeViewProjectionWindow(const osg::Camera& camera)
{
    osg::Matrixd vpw = camera.getViewMatrix() * camera.getProjectionMatrix();
    if (camera.getViewport())
        vpw.postMult(camera.getViewport()->computeWindowMatrix());
    return vpw;
}

/// Runs the intersector over the model layer below the camera.
void IntersectModelLayer(osg::Camera& camera, osgUtil::Intersector* intersector)
{
    osgUtil::IntersectionVisitor visitor(intersector);
    visitor.setTraversalMask(MODEL_TRAVERSAL_MASK);
    camera.accept(visitor);
}

/// Window depth of a point given in the coordinates of the last node of the path.
double WindowDepth(const osg::Vec3d& local, const osg::NodePath& path, const osg::Matrixd& vpw)
{
    const osg::Vec3d world = local * osg::computeLocalToWorld(path);
    return (world * vpw).z();
}

} // namespace

ViewerSelector::ViewerSelector() = default;

ViewerSelector::ViewerSelector(osgViewer::ViewerBase* viewer) : _viewer(viewer)
{
}

ViewerSelector::~ViewerSelector() = default;

bool ViewerSelector::DetectDynamicObject(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    osgViewer::View* view = dynamic_cast<osgViewer::View*>(&aa);
    if (!view || !view->getCamera())
        return false;
    osg::Camera* camera = view->getCamera();

    const double x = ea.getX();
    const double y = ea.getY();
    CKWOSGObject* best = nullptr;
    double bestZ = DBL_MAX;

    // Both intersectors give the plain ones' hits; the bounds let them pass over the parts of large
    // geometries (face tiles, isopleth layers) that cannot meet the box or the ray.
    _primitiveBounds->Prune();

    // Points and lines first: line work is hard to hit with a single ray.
    osg::ref_ptr<osgUtil::PolytopeIntersector> polytope =
        new osgUtil::BoundedPolytopeIntersector(osgUtil::Intersector::WINDOW, x - PICK_HALF_BOX, y - PICK_HALF_BOX,
                                                x + PICK_HALF_BOX, y + PICK_HALF_BOX, _primitiveBounds.get());
    polytope->setPrimitiveMask(osgUtil::PolytopeIntersector::POINT_PRIMITIVES |
                               osgUtil::PolytopeIntersector::LINE_PRIMITIVES);
    IntersectModelLayer(*camera, polytope.get());
    _pickedList.clear();
    if (polytope->containsIntersections())
    {
        const osg::Matrixd vpw = ComputeViewProjectionWindow(*camera);
        for (const auto& hit : polytope->getIntersections())
        {
            CKWOSGObject* object = FindNearestOSGObject(hit.nodePath);
            if (!object || object->GetObjectType() < 1 || object->GetObjectType() > 2)
                continue;
            const double z = WindowDepth(osg::Vec3d(hit.localIntersectionPoint), hit.nodePath, vpw);
            if (_pickedList.empty())
            {
                if (z < bestZ)
                {
                    best = object;
                    _pickedList.push_back(object);
                    bestZ = z;
                }
            }
            else if (std::fabs(z - bestZ) < DEPTH_TIE)
            {
                _pickedList.push_back(object);
            }
            else
            {
                break;
            }
        }
    }

    // A surface nearer than the line work under the mouse wins.
    osg::ref_ptr<osgUtil::LineSegmentIntersector> line =
        new osgUtil::BoundedLineSegmentIntersector(osgUtil::Intersector::WINDOW, x, y, _primitiveBounds.get());
    IntersectModelLayer(*camera, line.get());
    if (line->containsIntersections())
    {
        const osg::Matrixd vpw = ComputeViewProjectionWindow(*camera);
        for (const auto& hit : line->getIntersections())
        {
            CKWOSGObject* object = FindNearestOSGObject(hit.nodePath);
            if (!object)
                continue;
            const double z = WindowDepth(hit.localIntersectionPoint, hit.nodePath, vpw);
            if (z < bestZ)
            {
                best = object;
                _pickedList.clear();
                _pickedList.push_back(object);
            }
            break;
        }
    }

    std::sort(_pickedList.begin(), _pickedList.end(),
              [](const osg::observer_ptr<CKWOSGObject>& a, const osg::observer_ptr<CKWOSGObject>& b) {
                  return std::less<CKWOSGObject*>()(a.get(), b.get());
              });
    _pickedList.erase(std::unique(_pickedList.begin(), _pickedList.end()), _pickedList.end());

    if (best && (best->GetObjectType() & _kindMask) != 0)
    {
        if (best != _detected.get())
        {
            if (_detected.valid())
                _detected->UnhighlightDynamic();
            _detected = best;
            best->HighlightDynamic();
        }
    }
    else
    {
        UnlightDynamicDetectedObject();
    }
    return false;
}

void ViewerSelector::UnlightDynamicDetectedObject()
{
    osg::ref_ptr<CKWOSGObject> detected;
    if (!_detected.lock(detected))
    {
        _detected = nullptr;
        return;
    }
    detected->UnhighlightDynamic();
    _detected = nullptr;
}

void ViewerSelector::SelectInRect(osg::Camera* camera, int x1, int y1, int x2, int y2)
{
    if (!camera)
        return;
    osg::ref_ptr<osgUtil::KWPolytopeIntersector> intersector = new osgUtil::KWPolytopeIntersector(
        osgUtil::Intersector::WINDOW, double(x1), double(y1), double(x2), double(y2));
    IntersectModelLayer(*camera, intersector.get());

    for (const auto& hit : intersector->getIntersections())
    {
        CKWOSGObject* object = FindNearestOSGObject(hit.nodePath);
        if (IsSelected(object))
            continue;
        _pickedPoint = osg::Vec3d(hit.localIntersectionPoint);
        _pointPicked = true;
        _pickedList.push_back(object);
    }
}

CKWOSGObject* ViewerSelector::SelectAtMouse(osg::Camera* camera, const osgGA::GUIEventAdapter& ea)
{
    if (!camera)
        return nullptr;
    const double x = ea.getX();
    const double y = ea.getY();
    osg::ref_ptr<osgUtil::PolytopeIntersector> intersector = new osgUtil::PolytopeIntersector(
        osgUtil::Intersector::WINDOW, x - PICK_HALF_BOX, y - PICK_HALF_BOX, x + PICK_HALF_BOX, y + PICK_HALF_BOX);
    IntersectModelLayer(*camera, intersector.get());

    for (const auto& hit : intersector->getIntersections())
    {
        CKWOSGObject* object = FindNearestOSGObject(hit.nodePath);
        if (IsSelected(object))
            continue;
        _pickedList.push_back(object);
        return object;
    }
    return nullptr;
}

void ViewerSelector::AddSelected(CKWOSGObject* object)
{
    if (IsSelected(object))
        return;
    _pickedList.push_back(object);
    _detected = object;
    _pointPicked = true;
}

void ViewerSelector::ClearSelection()
{
    _pickedList.clear();
    _detected = nullptr;
    _pointPicked = false;
}

CKWOSGObject* ViewerSelector::GetSelected(int index) const
{
    if (index < 0 || index >= GetSelectedCount())
        return nullptr;
    return _pickedList[index].get();
}

bool ViewerSelector::IsSelected(CKWOSGObject* object) const
{
    if (!object)
        return true;
    return std::any_of(_pickedList.begin(), _pickedList.end(),
                       [object](const osg::observer_ptr<CKWOSGObject>& listed) { return listed.get() == object; });
}

void ViewerSelector::SetPickedPoint(const osg::Vec3d& point)
{
    _pickedPoint = point;
    _pointPicked = true;
}

osg::Vec3f ViewerSelector::GetPickedPoint() const
{
    // Kept out of line: g++ 12 at -O2 folds a double -> float -> double chain seen in one piece
    // into a plain copy for the first two coordinates, and callers widen the result again.
    return osg::Vec3f(_pickedPoint);
}

CKWOSGObject* ViewerSelector::GetDynamicDetectedObject() const
{
    return _detected.get();
}

void ViewerSelector::ShowSelPoint(const osg::Vec3f& point, Grafel::KWV3D_Viewer* viewer)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup("ConstructLayer", viewer);
    if (!layer)
        return;
    Grafel::RemoveChildByName("SelPoint", layer);
    osg::Geode* marker = Grafel::CreatePointGeode(point, osg::Vec4f(0.0f, 0.0f, 1.0f, 1.0f), 10.0f);
    marker->setName("SelPoint");
    layer->addChild(marker);
}
