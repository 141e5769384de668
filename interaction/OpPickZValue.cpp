// The z-value label that follows the mouse over a periodic lattice.

#include "interaction/OpPickZValue.h"

#include <osgText/Text>

#include <cmath>
#include <iomanip>
#include <sstream>

#include "scene/KWOSGObject.h"
#include "KWV3D_Viewer.h"
#include "Point2D.h"
#include "view/toolkit/SceneLookup.h"
#include "VLPeriodicLattice.h"

namespace Grafel
{

using osgGA::GUIEventAdapter;

namespace
{
// A node farther than this from the mouse, in window pixels, shows no label.
const float PICK_DISTANCE = 5.0f;
const float LABEL_Z = 10.0f;
// Values above this in magnitude are written in scientific notation.
const double SCIENTIFIC_ABOVE = 1e7;
} // namespace

OpPickZValue::OpPickZValue(osgViewer::Viewer* viewer) : OBaseOperator(viewer), _labelGeode(new osg::Geode)
{
    if (osg::Group* markup = FindOrCreateNamedGroup("MarkupLayer", dynamic_cast<KWV3D_Viewer*>(viewer)))
        markup->addChild(_labelGeode.get());
}

OpPickZValue::~OpPickZValue()
{
    // Taken out through its own parent list, which stays valid even when the viewer is already
    // being torn down.
    if (_labelGeode.valid())
    {
        while (_labelGeode->getNumParents() > 0)
            _labelGeode->getParent(0)->removeChild(_labelGeode.get());
        _labelGeode = nullptr;
    }
}

bool OpPickZValue::handle(const GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa)
{
    if (!ea.getHandled() && ea.getEventType() == GUIEventAdapter::MOVE)
        OnMouseMove(ea, aa);
    return false;
}

int OpPickZValue::OnMouseMove(const GUIEventAdapter& ea, osgGA::GUIActionAdapter&)
{
    if (_target.valid())
        PickZValue(ea);
    return 0;
}

void OpPickZValue::PickZValue(const GUIEventAdapter& ea)
{
    _labelGeode->removeDrawables(0, _labelGeode->getNumDrawables());

    osg::Matrixd vpw;
    if (!ComputeVPW(vpw))
        return;
    const osg::Matrixd inverse = osg::Matrixd::inverse(vpw);
    const osg::Vec3f mouse(ea.getX(), ea.getY(), 0.0f);
    osg::Vec3f world = mouse * inverse;
    world.z() = LABEL_Z;

    osg::ref_ptr<CKWOSGObject> target;
    if (!_target.lock(target))
        return;
    VLPeriodicLattice* lattice = dynamic_cast<VLPeriodicLattice*>(target->GetKWObject());
    if (!lattice)
        return;

    Point2D node(world.x(), world.y());
    const double z = lattice->GetNearPoint(node);
    // An empty lattice has no node to label (the point stays under the mouse, the value is NaN).
    if (!std::isfinite(z))
        return;
    osg::Vec3f onWindow = osg::Vec3f(node.x(), node.y(), 0.0f) * vpw;
    onWindow.z() = 0.0f;
    if ((onWindow - mouse).length() < PICK_DISTANCE)
        _labelGeode->addDrawable(CreateZValueLabel(world, z));
}

osgText::Text* OpPickZValue::CreateZValueLabel(const osg::Vec3f& position, double z)
{
    std::ostringstream stream;
    if (std::fabs(z) > SCIENTIFIC_ABOVE)
        stream << std::scientific;
    else
        stream << std::fixed;
    stream << std::setprecision(3) << z;

    osgText::Text* text = new osgText::Text;
    text->setPosition(position);
    text->setText(stream.str(), osgText::String::ENCODING_SIGNATURE);
    text->setCharacterSizeMode(osgText::TextBase::SCREEN_COORDS);
    text->setCharacterSize(12.0f, 1.2f);
    text->setDrawMode(osgText::TextBase::TEXT | osgText::TextBase::FILLEDBOUNDINGBOX);
    text->setAlignment(osgText::TextBase::CENTER_BOTTOM);
    text->setAxisAlignment(osgText::TextBase::SCREEN);
    text->setColor(osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    text->setBoundingBoxColor(osg::Vec4(0.9f, 0.9f, 0.9f, 1.0f));
    text->setBoundingBoxMargin(5.0f);
    text->setName("text");
    return text;
}

} // namespace Grafel
