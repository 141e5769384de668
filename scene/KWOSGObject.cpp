#include "scene/KWOSGObject.h"

#include <osg/Array>
#include <osg/Geometry>
#include <osg/PolygonMode>
#include <osg/StateSet>

#include <atomic>

#include "KWObject.h"

namespace
{

// Shared by every view of the process, so that an OSG key names one scene object process-wide.
// Atomic because views may be fed from several host threads.
std::atomic<int> s_nextOsgKey{10000};

/// One byte of a host colour word (red at shift 0, green 8, blue 16) as a component in 0 … 1.
float HostColorComponent(unsigned long word, int shift)
{
    return static_cast<float>(static_cast<double>((word >> shift) & 0xFFu) / 255.0);
}

} // namespace

CKWOSGObject::CKWOSGObject()
    : _osgKey(NextOsgKey())
{
}

CKWOSGObject::CKWOSGObject(CKWObject* object)
{
    if (!object)
        return; // no key is drawn for an object that shows nothing: the key stays -1

    // The host object is read in this order on purpose: hosts may count or log these calls.
    const float blue = HostColorComponent(object->GetColor(), 16);
    const float green = HostColorComponent(object->GetColor(), 8);
    const float red = HostColorComponent(object->GetColor(), 0);
    _visible = object->GetVisibility();
    _osgKey = NextOsgKey();
    _objectType = object->GetType();
    _wireframe = object->GetWireframe();
    _displayModel = object->GetDisplayModel();
    _transparent = object->GetTransparent();
    _transparentDegree = object->GetTransparentDegree();

    _object = object;
    // Alpha stays 1 even for a transparent object: the table's refresh right after creation sets it.
    _color.set(red, green, blue, 1.0f);
    _savedColor = _color;
}

CKWOSGObject::~CKWOSGObject() {}

void CKWOSGObject::accept(osg::NodeVisitor& nv)
{
    if (nv.validNodeMask(*this))
    {
        nv.pushOntoNodePath(this);
        nv.apply(static_cast<osg::Group&>(*this));
        nv.popFromNodePath();
    }
}

int CKWOSGObject::Update(EOSGUpdateType type)
{
    switch (type)
    {
    case OSG_UPDATE_ALL:
        // Through the virtual operation, so that a subclass's handlers of both types run.
        Update(OSG_UPDATE_GEOMETRY);
        Update(OSG_UPDATE_VISIBILITY);
        break;
    case OSG_UPDATE_COLOR:
        UpdateColor();
        break;
    case OSG_UPDATE_GEOMETRY:
        ResetTransform();
        break;
    case OSG_UPDATE_ISOPLETH:
        UpdateIsopleth();
        break;
    case OSG_UPDATE_VISIBILITY:
        UpdateVisibility();
        break;
    case OSG_UPDATE_POLYGON_MODE:
        UpdatePolygonMode();
        break;
    case OSG_UPDATE_VERTEX_COLOR:
        UpdateVertexColor();
        break;
    case OSG_UPDATE_WELL_STYLE:
        UpdateWellStyle();
        break;
    case OSG_UPDATE_FAULT:
        UpdateFault();
        break;
    default:
        // Removal (9) belongs to the object table; unknown values are ignored.
        break;
    }
    return 0;
}

int CKWOSGObject::UpdateFromObject(CKWObject* object)
{
    if (!object)
        return -1;

    _transparentDegree = object->GetTransparentDegree();
    _transparent = object->GetTransparent();

    const unsigned long word = object->GetColor();
    const float alpha = _transparent ? _transparentDegree : 1.0f;
    _color.set(HostColorComponent(word, 0), HostColorComponent(word, 8), HostColorComponent(word, 16), alpha);
    // The highlighted flag is left alone, so a selected object stays highlighted, now in orange.
    _highlightColor.set(1.0f, 0.65f, 0.0f, alpha);
    _savedColor = _color;

    _visible = object->GetVisibility();
    _wireframe = object->GetWireframe();
    _displayModel = object->GetDisplayModel();

    // Two host objects with one key share a scene object, which then shows the last one pushed.
    if (_object != object)
        _object = object;
    return 0;
}

void CKWOSGObject::ResetTransform()
{
    if (_transform)
        _transform->setMatrix(osg::Matrix::identity());
}

void CKWOSGObject::UpdateColor()
{
    const osg::Vec4f& shown = _highlighted ? _highlightColor : _color;
    for (unsigned int i = 0; i < getNumDrawables(); ++i)
    {
        // In OpenSceneGraph 3.6 a child of a Geode need not be a drawable at all.
        osg::Drawable* drawable = getDrawable(i);
        osg::Geometry* geometry = drawable ? drawable->asGeometry() : nullptr;
        if (!geometry)
            continue;
        osg::Vec4Array* colors = dynamic_cast<osg::Vec4Array*>(geometry->getColorArray());
        if (!colors || colors->empty())
            continue;
        (*colors)[0] = shown;
        colors->dirty();
        geometry->setColorArray(colors, osg::Array::BIND_OVERALL);
    }
}

void CKWOSGObject::UpdatePolygonMode()
{
    // A wireframe object keeps whatever polygon mode its wireframe drawing set.
    if (_wireframe)
        return;

    osg::PolygonMode::Mode mode = osg::PolygonMode::FILL;
    if (_displayModel == DISPLAY_POINTS)
        mode = osg::PolygonMode::POINT;
    else if (_displayModel == DISPLAY_LINES)
        mode = osg::PolygonMode::LINE;

    osg::StateSet* stateSet = getOrCreateStateSet();
    stateSet->setAttribute(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, mode),
                           osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

void CKWOSGObject::UpdateVisibility()
{
    if (_switch && _switch->getNumChildren() > 0)
        _switch->setValue(0, _visible);
}

void CKWOSGObject::SetTransparent(bool on)
{
    if (_object)
    {
        _object->SetTransparent(on);
        _transparent = on;
        _transparentDegree = _object->GetTransparentDegree();
    }
    const float alpha = on ? _transparentDegree : 1.0f;
    _color.a() = alpha;
    _highlightColor.a() = alpha;
}

void CKWOSGObject::SetTransparentDegree(float degree)
{
    if (!_object)
        return;
    _object->SetTransparentDegree(degree);
    _color.a() = degree;
    _highlightColor.a() = degree;
}

void CKWOSGObject::SetVisibility(bool visible)
{
    if (!_object)
        return;
    _object->SetVisibility(visible);
    _visible = visible;
}

void CKWOSGObject::SetWireframe(bool on)
{
    if (!_object)
        return;
    _object->SetWireframe(on);
    _wireframe = on;
}

void CKWOSGObject::Highlight(const osg::Vec4& color)
{
    if (_highlighted)
        return;
    _highlighted = true;
    _highlightColor = color;
    Update(OSG_UPDATE_COLOR);
}

void CKWOSGObject::Unhighlight()
{
    if (!_highlighted)
        return;
    _highlighted = false;
    Update(OSG_UPDATE_COLOR);
}

int CKWOSGObject::NextOsgKey()
{
    return s_nextOsgKey.fetch_add(1);
}

CKWOSGObject* FindNearestOSGObject(const osg::NodePath& path)
{
    for (auto it = path.rbegin(); it != path.rend(); ++it)
    {
        if (CKWOSGObject* object = dynamic_cast<CKWOSGObject*>(*it))
            return object;
    }
    return nullptr;
}
