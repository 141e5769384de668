#pragma once
// Finding, creating and removing scene nodes by name: the visitor that collects every node of one
// name in a whole graph, and the functions that look among the direct children of a group or the
// drawables of a geode.
//
// A FindNodeVisitor lives for one search, as a local of the searching function. The functions
// keep no reference to anything: a node they create is held only by the parent they add it to,
// and the plain pointers they return are valid for as long as that parent holds the node.

#include <string>
#include <vector>

#include <osg/NodeVisitor>

namespace osg
{
class Camera;
class Drawable;
class Geode;
class Group;
class Node;
} // namespace osg

namespace Grafel
{

class KWV3D_Viewer;

/// Collects, in depth-first pre-order, every node whose name equals the wanted name. Inactive
/// switch children are searched; nodes with a node mask of 0 and everything below them are not.
class FindNodeVisitor : public osg::NodeVisitor
{
public:
    explicit FindNodeVisitor(const std::string& name);

    using osg::NodeVisitor::apply;
    virtual void apply(osg::Node& node) override;
    virtual void apply(osg::Geode& node) override;
    virtual void apply(osg::Group& node) override;
    virtual void apply(osg::Transform& node) override;
    virtual void apply(osg::Camera& node) override;

    /// Replaces the wanted name and forgets what was found.
    void setNameToFind(const std::string& name);
    /// The first node found, null when none was.
    osg::Node* getFirst() const { return _found.empty() ? nullptr : _found.front(); }
    /// Every node found, in traversal order; the list holds no references.
    const std::vector<osg::Node*>& getFound() const { return _found; }

protected:
    virtual ~FindNodeVisitor() = default;

    std::string _name;
    std::vector<osg::Node*> _found;
};

/// The first group named `name` anywhere in the viewer's scene, else a new one added under the
/// scene root. Null when the viewer is null or its scene data is missing or no group.
osg::Group* FindOrCreateNamedGroup(const char* name, KWV3D_Viewer* viewer);
/// The camera "WindowSpace" anywhere in the viewer's scene, else a new post-render camera of
/// that name with a -1..1 orthographic projection, added under the scene root.
osg::Camera* GetOrCreateWindowSpaceCamera(KWV3D_Viewer* viewer);
/// The first direct child of parent that is a group named `name`, else a new one added to parent.
osg::Group* FindOrCreateChildGroup(const char* name, osg::Group* parent);
/// The last direct child of parent named `name`; null when there is none.
osg::Node* FindLastChildByName(const char* name, osg::Group* parent);
/// The first direct child of parent named `name`; null when there is none.
osg::Node* FindChildByName(osg::Group* parent, const char* name);
/// Removes the first direct child of parent named `name`; false when there is none.
bool RemoveChildByName(const char* name, osg::Group* parent);
/// Removes every child of group; false only for a null group.
bool RemoveAllChildren(osg::Group* group);
/// Removes the first drawable of geode named `name`; false when there is none.
bool RemoveDrawableByName(const char* name, osg::Geode* geode);
/// The first drawable of geode named `name`; null when there is none.
osg::Drawable* FindDrawableByName(const char* name, osg::Geode* geode);

} // namespace Grafel
