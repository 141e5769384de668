#pragma once
// osgDragger::TemplateMoveDragger: three labelled arrows that move the targets along x, y or z.
//
// Registered as "move" with Move1DDragger arrows; the plane-handle type is kept for the
// instantiation's name only (no plane handles are made). The arrows keep 80 pixels on screen.
// Declares no object names of its own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"

namespace osgDragger
{

template <class MoveHandle, class PlaneHandle>
class TemplateMoveDragger : public BaseDragger
{
public:
    /// Builds the node tree and the three arrows, without geometry.
    TemplateMoveDragger()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        const osg::Vec3d start(0.0, 0.0, 0.0), end(0.0, 0.0, 1.0);
        _xDragger = AddHandle(*this, *frame.scaler, new MoveHandle(start, end));
        _yDragger = AddHandle(*this, *frame.scaler, new MoveHandle(start, end));
        _zDragger = AddHandle(*this, *frame.scaler, new MoveHandle(start, end));
        setParentDragger(getParentDragger());
    }

    /// Red, green and blue arrows labelled "x", "y", "z", turned onto their axes.
    virtual void setupDefaultGeometry() override
    {
        const osg::ref_ptr<osgText::Font> font = ReadDraggerFont();
        _xDragger->addChild(CreateArrowGeode("x", font.get()));
        _yDragger->addChild(CreateArrowGeode("y", font.get()));
        _zDragger->addChild(CreateArrowGeode("z", font.get()));
        _xDragger->setColor(osg::Vec4f(1, 0, 0, 1));
        _yDragger->setColor(osg::Vec4f(0, 1, 0, 1));
        _zDragger->setColor(osg::Vec4f(0, 0, 1, 1));
        TurnHandle(*_xDragger, osg::Vec3f(1, 0, 0));
        TurnHandle(*_yDragger, osg::Vec3f(0, 1, 0));
    }

protected:
    virtual ~TemplateMoveDragger() = default;

    osg::ref_ptr<MoveHandle> _xDragger;
    osg::ref_ptr<MoveHandle> _yDragger;
    osg::ref_ptr<MoveHandle> _zDragger;
    osg::ref_ptr<PlaneHandle> _xyDragger;
    osg::ref_ptr<PlaneHandle> _yzDragger;
    osg::ref_ptr<PlaneHandle> _xzDragger;
};

} // namespace osgDragger
