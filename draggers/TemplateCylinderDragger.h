#pragma once
// osgDragger::TemplateCylinderDragger: one blue ring that turns the targets about the dragger's z.
//
// Registered as "rotateDir" with a CylinderDragger ring; the dragger manager's pending matrix turns
// z onto the direction a command gives. The far half of the ring is clipped away; two
// screen-facing circles and an axes tripod frame it. Declares no object names of its own: it
// reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include <osg/AutoTransform>

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"

namespace osgDragger
{

template <class RingHandle>
class TemplateCylinderDragger : public BaseDragger
{
public:
    /// Builds the node tree and the ring, without its geometry.
    TemplateCylinderDragger()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        _rotateDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        _screenFacing = AddClippedScreenFacing(frame);
        setParentDragger(getParentDragger());
    }

    /// The ring and the screen-facing circles.
    virtual void setupDefaultGeometry() override
    {
        osg::ref_ptr<osg::LineWidth> lineWidth = CreateLineWidth(1.4f);
        _rotateDragger->addChild(CreateRingGeode(0.15f, false, 1.0f, lineWidth.get()));
        _screenFacing->addChild(CreateScreenCirclesGeode(lineWidth.get()));
        _rotateDragger->setColor(osg::Vec4f(0, 0, 1, 1));
    }

protected:
    virtual ~TemplateCylinderDragger() = default;

    osg::ref_ptr<RingHandle> _rotateDragger;
    osg::ref_ptr<osg::AutoTransform> _screenFacing;
};

} // namespace osgDragger
