#pragma once
// osgDragger::TemplateMoveDirDragger: one red arrow that moves the targets along the dragger's z.
//
// Registered as "moveDir" with a Move1DDragger arrow; the dragger manager's pending matrix turns
// z onto the direction a command gives. The second type is kept for the instantiation's name only.
// Declares no object names of its own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"

namespace osgDragger
{

template <class MoveHandle, class PlaneHandle>
class TemplateMoveDirDragger : public BaseDragger
{
public:
    /// Builds the node tree and the arrow, without geometry.
    TemplateMoveDirDragger()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        _moveDragger = AddHandle(*this, *frame.scaler, new MoveHandle(osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1)));
        setParentDragger(getParentDragger());
    }

    /// An unlabelled red arrow along z.
    virtual void setupDefaultGeometry() override
    {
        const osg::ref_ptr<osgText::Font> font = ReadDraggerFont();
        _moveDragger->addChild(CreateArrowGeode("", font.get()));
        _moveDragger->setColor(osg::Vec4f(1, 0, 0, 1));
    }

protected:
    virtual ~TemplateMoveDirDragger() = default;

    osg::ref_ptr<MoveHandle> _moveDragger;
};

} // namespace osgDragger
