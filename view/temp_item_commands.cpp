// Temporary items: the green point and line sets in "TempLayer", the blue selected-point marker in
// "ConstructLayer", the removal of further named temporary nodes, and the two temporary-object
// commands. Each item lives under a fixed name and is replaced or removed by that name.
//
// Before InitOSG there is no temporary layer and no scene to find "ConstructLayer" in; the
// commands then change nothing.

#include "view/KWGrafelInternal.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/PolygonOffset>

#include "view/toolkit/GeometryFactories.h"
#include "view/toolkit/SceneLookup.h"
#include "view/toolkit/VectorFunctions.h"
#include "scene/KWOSGObject.h"
#include "scene/OSGObjectTable.h"

namespace
{
const char* const CONSTRUCT_LAYER = "ConstructLayer";
const char* const LINE_SET = "LineSet";
const char* const POINT_SET = "PointSet";
const char* const SELECTED_POINT = "SelPoint";
const char* const TEMP_OFFSET_PLANE = "TempOffsetPlane";
const char* const TEMP_PATTERN = "TempPatternNode";
const char* const SPLINE_CURVE_POINTS = "SplineCurvePoints";

const osg::Vec4f GREEN(0.0f, 1.0f, 0.0f, 1.0f);
const osg::Vec4f BLUE(0.0f, 0.0f, 1.0f, 1.0f);
const float MARKER_POINT_SIZE = 10.0f;
} // namespace

void CKWGrafelInternal::ShowLineSet(const std::vector<Point3D>& points)
{
    if (points.empty() || !_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(LINE_SET, _tempLayer.get());

    // The points pair up as segments 0-1, 2-3, ...; an odd last point has no partner.
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    for (std::size_t i = 0; i + 1 < points.size(); i += 2)
        geode->addDrawable(
            Grafel::CreateLineGeometry(Grafel::ToVec3(points[i]), Grafel::ToVec3(points[i + 1]), GREEN, 1.0f));
    geode->setName(LINE_SET);
    _tempLayer->addChild(geode.get());
    // Pulled towards the eye, so segments lying on a model surface are not hidden in it.
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f),
                                                       osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    RequestRedraw();
}

void CKWGrafelInternal::ClearLineSet()
{
    if (!_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(LINE_SET, _tempLayer.get());
    RequestRedraw();
}

void CKWGrafelInternal::ShowPointSet(const std::vector<Point3D>& points)
{
    if (points.empty() || !_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(POINT_SET, _tempLayer.get());

    std::vector<osg::Vec3f> vertices;
    vertices.reserve(points.size());
    for (const Point3D& point : points)
        vertices.push_back(Grafel::ToVec3(point));
    osg::ref_ptr<osg::Geode> geode = Grafel::CreatePointSetGeode(vertices, GREEN, MARKER_POINT_SIZE);
    geode->setName(POINT_SET);
    _tempLayer->addChild(geode.get());
    RequestRedraw();
}

void CKWGrafelInternal::ClearPointSet()
{
    if (!_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(POINT_SET, _tempLayer.get());
    RequestRedraw();
}

void CKWGrafelInternal::ShowSelPt(Point3D& point)
{
    osg::Group* layer = Grafel::FindOrCreateNamedGroup(CONSTRUCT_LAYER, _viewer.get());
    if (!layer)
        return;
    Grafel::RemoveChildByName(SELECTED_POINT, layer);
    osg::ref_ptr<osg::Geode> marker = Grafel::CreatePointGeode(Grafel::ToVec3(point), BLUE, MARKER_POINT_SIZE);
    marker->setName(SELECTED_POINT);
    layer->addChild(marker.get());
    RequestRedraw();
}

void CKWGrafelInternal::ClearSelPt()
{
    if (osg::Group* layer = Grafel::FindOrCreateNamedGroup(CONSTRUCT_LAYER, _viewer.get()))
        Grafel::RemoveChildByName(SELECTED_POINT, layer);
    RequestRedraw();
}

void CKWGrafelInternal::DeleteTempOffsetPlane()
{
    if (!_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(TEMP_OFFSET_PLANE, _tempLayer.get());
    RequestRedraw();
}

void CKWGrafelInternal::DeleteTempPattern2D()
{
    if (!_tempLayer.valid())
        return;
    Grafel::RemoveChildByName(TEMP_PATTERN, _tempLayer.get());
    RequestRedraw();
}

int CKWGrafelInternal::CreateTempObject(CKWObject*)
{
    // Temporary host objects are shown through UpdateObjectView; there is nothing to create here.
    return 0;
}

int CKWGrafelInternal::DeleteTempObject()
{
    if (!_tempLayer.valid())
        return 0;
    const bool removed = Grafel::RemoveChildByName(SPLINE_CURVE_POINTS, _tempLayer.get());
    RequestRedraw();
    return removed ? 1 : 0;
}

void CKWGrafelInternal::DeleteTempObject(const CKWObject* object)
{
    if (!object || !_objectTable)
        return;
    // The table only reads the host object's key; it does not change the object.
    CKWOSGObject* sceneObject = _objectTable->FindOSGObject(const_cast<CKWObject*>(object));
    if (!sceneObject)
        return;
    sceneObject->DeleteTempObject();
    RequestRedraw();
}
