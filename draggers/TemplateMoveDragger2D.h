#pragma once
// osgDragger::TemplateMoveDragger2D: four arrows (+x, -x, +y, -y) and a ring about z, to move in
// the dragger's x-y plane and turn in it.
//
// Registered as "MoveRotate2D" with Move1DDragger arrows and a CylinderDragger ring; no command
// activates it. Declares no object names of its own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by the dragger manager's root. Others hold osg::observer_ptr.

#include "draggers/BaseDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/DraggerNodes.h"

namespace osgDragger
{

template <class MoveHandle, class RingHandle>
class TemplateMoveDragger2D : public BaseDragger
{
public:
    /// Builds the node tree, the four arrows and the ring, without geometry.
    TemplateMoveDragger2D()
    {
        const ScreenSizedFrame frame = AddScreenSizedFrame(*this);
        const osg::Vec3d start(0.0, 0.0, 0.0), end(0.0, 0.0, 1.0);
        for (osg::ref_ptr<MoveHandle>& arrow : _moveDraggers)
            arrow = AddHandle(*this, *frame.scaler, new MoveHandle(start, end));
        _rotateDragger = AddHandle(*this, *frame.scaler, new RingHandle);
        setParentDragger(getParentDragger());
    }

    /// Blue arrows along +x and -x, green ones along +y and -y, and an untinted ring.
    virtual void setupDefaultGeometry() override
    {
        const osg::Vec4f color1(0, 0, 1, 1), color2(0, 1, 0, 1);
        const osg::ref_ptr<osgText::Font> font = ReadDraggerFont();
        const osg::Vec3f directions[4] = {osg::Vec3f(1, 0, 0), osg::Vec3f(-1, 0, 0), osg::Vec3f(0, 1, 0),
                                          osg::Vec3f(0, -1, 0)};
        for (int i = 0; i < 4; ++i)
        {
            _moveDraggers[i]->addChild(CreateArrowGeode("", font.get()));
            TurnHandle(*_moveDraggers[i], directions[i]);
            _moveDraggers[i]->setColor(i < 2 ? color1 : color2);
        }
        osg::ref_ptr<osg::LineWidth> lineWidth = CreateLineWidth(1.4f);
        _rotateDragger->addChild(CreateRingGeode(0.515f, false, 1.0f, lineWidth.get()));
    }

protected:
    virtual ~TemplateMoveDragger2D() = default;

    osg::ref_ptr<MoveHandle> _moveDraggers[4];
    osg::ref_ptr<RingHandle> _rotateDragger;
};

} // namespace osgDragger
