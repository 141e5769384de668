#pragma once
// What the line-picking intersectors ask of a geometry before they walk its vertex array as a
// chain of consecutive vertex pairs: whether it draws lines at all, and the array when it holds a
// chain to walk.
//
// Free functions without state; the geometry is only borrowed for the call.

#include <osg/Array>

namespace osg
{
class Geometry;
}

namespace Grafel
{

/// Whether any primitive set of the geometry draws lines or quads; false for a null geometry.
bool HasLinePrimitives(const osg::Geometry* geometry);

/// The geometry's vertex array when it is a Vec3Array of at least two vertices, else null.
const osg::Vec3Array* GetVertexChain(const osg::Geometry& geometry);

} // namespace Grafel
