#pragma once
// The matrix that carries an intersector's coordinate frame into the model frame of the drawables
// an intersection visit has reached; the Grafel intersectors build their clones with it.

#include <osg/Matrixd>
#include <osgUtil/IntersectionVisitor>

namespace osgUtil
{

/// model × view × projection × window for WINDOW, and so on down to the model matrix alone for
/// MODEL; each factor only when the visitor has it.
inline osg::Matrixd computeIntersectorFrameMatrix(Intersector::CoordinateFrame frame, IntersectionVisitor& iv)
{
    osg::Matrixd matrix;
    switch (frame)
    {
    // Each frame lies one factor further from the model than the next, so each case adds its own
    // factor and falls through to the rest.
    case Intersector::WINDOW:
        if (iv.getWindowMatrix())
            matrix.preMult(*iv.getWindowMatrix());
        [[fallthrough]];
    case Intersector::PROJECTION:
        if (iv.getProjectionMatrix())
            matrix.preMult(*iv.getProjectionMatrix());
        [[fallthrough]];
    case Intersector::VIEW:
        if (iv.getViewMatrix())
            matrix.preMult(*iv.getViewMatrix());
        if (iv.getModelMatrix())
            matrix.preMult(*iv.getModelMatrix());
        break;
    case Intersector::MODEL:
        if (iv.getModelMatrix())
            matrix = *iv.getModelMatrix();
        break;
    }
    return matrix;
}

} // namespace osgUtil
