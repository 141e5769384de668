#pragma once
// osgDragger::TemplateRotateDragger: three rings that turn the targets about x, y or z, and a
// centre ball that moves the dragger itself onto the model surface.
//
// Registered as "rotate" with CylinderDragger rings; the sphere-handle type is kept for the
// instantiation's name only (no ball handle is made). The far halves of the rings are clipped
// away; two screen-facing circles and an axes tripod frame the dragger. Declares no object names
// of its own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include <osg/AutoTransform>

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"
#include "draggers/PointDragger.h"
#include "view/toolkit/GeometryFactories.h"

namespace osgDragger
{

template <class RingHandle, class SphereHandle>
class TemplateRotateDragger : public BaseDragger
{
public:
    /// Builds the node tree, the centre point and the three rings, without their geometry.
    TemplateRotateDragger()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        _centerDragger = AddHandle(*this, *frame.scaler, new PointDragger);
        _xDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        _yDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        _zDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        _screenFacing = AddClippedScreenFacing(frame);
        setParentDragger(getParentDragger());
    }

    /// One ring geode shared by the three rings (red, green, blue), a ball at the centre and the
    /// screen-facing circles.
    virtual void setupDefaultGeometry() override
    {
        osg::ref_ptr<osg::LineWidth> lineWidth = CreateLineWidth(1.4f);
        osg::ref_ptr<osg::Geode> ring = CreateRingGeode(0.15f, false, 1.0f, lineWidth.get());
        _centerDragger->addChild(Grafel::CreateSphereGeode(osg::Vec3f(0, 0, 0), 0.05f));
        _xDragger->addChild(ring.get());
        _yDragger->addChild(ring.get());
        _zDragger->addChild(ring.get());
        _screenFacing->addChild(CreateScreenCirclesGeode(lineWidth.get()));
        TurnHandle(*_xDragger, osg::Vec3f(1, 0, 0));
        TurnHandle(*_yDragger, osg::Vec3f(0, 1, 0));
        _xDragger->setColor(osg::Vec4f(1, 0, 0, 1));
        _yDragger->setColor(osg::Vec4f(0, 1, 0, 1));
        _zDragger->setColor(osg::Vec4f(0, 0, 1, 1));
    }

protected:
    virtual ~TemplateRotateDragger() = default;

    osg::ref_ptr<PointDragger> _centerDragger;
    osg::ref_ptr<RingHandle> _xDragger;
    osg::ref_ptr<RingHandle> _yDragger;
    osg::ref_ptr<RingHandle> _zDragger;
    osg::ref_ptr<SphereHandle> _sphereDragger;
    osg::ref_ptr<osg::AutoTransform> _screenFacing;
};

} // namespace osgDragger
