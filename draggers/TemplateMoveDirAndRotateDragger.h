#pragma once
// osgDragger::TemplateMoveDirAndRotateDragger: an arrow along the dragger's z and a small ring
// about it at its tip, to move along and turn about one direction.
//
// Registered as "moveDirAndRotate" with a Move1DDragger arrow and a CylinderDragger ring. Declares
// no object names of its own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"

namespace osgDragger
{

template <class MoveHandle, class RingHandle>
class TemplateMoveDirAndRotateDragger : public BaseDragger
{
public:
    /// Builds the node tree, the arrow and the ring, without geometry.
    TemplateMoveDirAndRotateDragger()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        _moveDragger = AddHandle(*this, *frame.scaler, new MoveHandle(osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1)));
        _rotateDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        setParentDragger(getParentDragger());
    }

    /// A red arrow along z and a ring of radius 0.5 around its tip (the ring keeps its default colour).
    virtual void setupDefaultGeometry() override
    {
        const osg::ref_ptr<osgText::Font> font = ReadDraggerFont();
        _moveDragger->addChild(CreateArrowGeode("", font.get()));
        _moveDragger->setColor(osg::Vec4f(1, 0, 0, 1));
        osg::ref_ptr<osg::LineWidth> lineWidth = CreateLineWidth(2.0f);
        _rotateDragger->addChild(CreateRingGeode(0.1f, true, 0.5f, lineWidth.get()));
        _rotateDragger->setMatrix(osg::Matrixd::translate(0.0, 0.0, 1.0));
    }

protected:
    virtual ~TemplateMoveDirAndRotateDragger() = default;

    osg::ref_ptr<MoveHandle> _moveDragger;
    osg::ref_ptr<RingHandle> _rotateDragger;
};

} // namespace osgDragger
