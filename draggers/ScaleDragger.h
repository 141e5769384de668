#pragma once
// osgDragger::ScaleDragger: three handles that scale the targets along x, y or z.
//
// A composite of three Scale1DDraggers (the origin as pivot) under the same screen-sized frame as
// the template draggers. Nothing in the library builds one yet. Declares no object names of its
// own: it reports the base's ("BaseDragger").
//
// Reference counted; owned by whoever holds it in a ref_ptr. Others hold osg::observer_ptr.

#include <osgManipulator/Scale1DDragger>

#include "draggers/BaseDragger.h"

namespace osgDragger
{

class ScaleDragger : public BaseDragger
{
public:
    /// Builds the node tree and the three handles, without geometry.
    ScaleDragger();

    /// Each handle a line of length 1 with a box at its end, turned onto its axis, translucent.
    virtual void setupDefaultGeometry() override;

protected:
    virtual ~ScaleDragger();

    osg::ref_ptr<osgManipulator::Scale1DDragger> _xDragger;
    osg::ref_ptr<osgManipulator::Scale1DDragger> _yDragger;
    osg::ref_ptr<osgManipulator::Scale1DDragger> _zDragger;
};

} // namespace osgDragger
