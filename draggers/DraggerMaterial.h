#pragma once
// A material colour that overrides whatever lies below a node.
//
// A free function without state; the node is only borrowed for the call.

#include <osg/Node>
#include <osg/Vec4f>

namespace osgDragger
{

/// Sets the node's material (created, dynamic, when missing) to `color` as diffuse and ambient on
/// both faces, applied with OVERRIDE so that the children's own materials give way.
void SetMaterialDiffuseAmbient(const osg::Vec4f& color, osg::Node* node);

} // namespace osgDragger
