/*
 * Screens a geometry for line picking by its primitive modes and its vertex array.
 */
#include "interaction/LineChain.h"

#include <osg/Geometry>

namespace Grafel
{

bool HasLinePrimitives(const osg::Geometry* geometry)
{
    if (!geometry)
        return false;
    for (unsigned int i = 0; i < geometry->getNumPrimitiveSets(); ++i)
    {
        const GLenum mode = geometry->getPrimitiveSet(i)->getMode();
        // One matching set is enough, even among triangle sets.
        if (mode == GL_LINES || mode == GL_LINE_LOOP || mode == GL_LINE_STRIP || mode == GL_QUADS)
            return true;
    }
    return false;
}

const osg::Vec3Array* GetVertexChain(const osg::Geometry& geometry)
{
    // The cast gives null for a missing array and for other types such as Vec3dArray.
    const osg::Vec3Array* vertices = dynamic_cast<const osg::Vec3Array*>(geometry.getVertexArray());
    return vertices && vertices->size() >= 2 ? vertices : nullptr;
}

} // namespace Grafel
