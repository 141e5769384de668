/*
 * Looks up nodes and drawables by name, and adds or removes them. A visitor searches the whole
 * graph from the viewer's scene root, while the child and drawable functions look only at what the
 * given parent holds directly. The creating functions return a fitting match if they find one and
 * otherwise add a new node. Results are plain pointers kept alive by the graph, so a caller that
 * needs one beyond its removal must hold its own osg::ref_ptr.
 */
#include "view/toolkit/SceneLookup.h"

#include <osg/Camera>
#include <osg/Drawable>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Transform>

#include "KWV3D_Viewer.h"

namespace Grafel
{

// Traversing all children also enters those a switch currently hides; a hidden node would
// otherwise go unfound and be created again.
FindNodeVisitor::FindNodeVisitor(const std::string& name)
    : osg::NodeVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN), _name(name)
{
}

void FindNodeVisitor::apply(osg::Node& node)
{
    // Recording before traversing puts a parent ahead of its descendants. The walk continues past
    // a match, and a node with two parents is recorded once for each path.
    if (node.getName() == _name) _found.push_back(&node);
    traverse(node);
}

// The kinds below would reach apply(Node&) through the base's forwarding anyway; they go there
// directly so that no kind can be compared twice whatever the base forwards.
void FindNodeVisitor::apply(osg::Geode& node) { apply(static_cast<osg::Node&>(node)); }

void FindNodeVisitor::apply(osg::Group& node) { apply(static_cast<osg::Node&>(node)); }

void FindNodeVisitor::apply(osg::Transform& node) { apply(static_cast<osg::Node&>(node)); }

void FindNodeVisitor::apply(osg::Camera& node) { apply(static_cast<osg::Node&>(node)); }

// Old matches are dropped so that a reused visitor does not mix the results of two names.
void FindNodeVisitor::setNameToFind(const std::string& name)
{
    _name = name;
    _found.clear();
}

namespace
{
// Null also covers a scene whose top node is no group, since nothing could be added to it.
osg::Group* SceneRoot(KWV3D_Viewer* viewer)
{
    if (!viewer) return nullptr;
    osg::Node* scene = viewer->getSceneData();
    return scene ? scene->asGroup() : nullptr;
}

// The name must not be null, because it becomes a std::string; both callers see to that. The root
// itself is compared too.
osg::Node* FindFirstInGraph(osg::Group* root, const char* name)
{
    osg::ref_ptr<FindNodeVisitor> visitor = new FindNodeVisitor(name);
    root->accept(*visitor);
    return visitor->getFirst();
}

// Accepting null lets callers pass the result of asGroup or getDrawable unchecked.
bool HasName(const osg::Object* object, const char* name) { return object && object->getName() == name; }
} // namespace

osg::Group* FindOrCreateNamedGroup(const char* name, KWV3D_Viewer* viewer)
{
    osg::Group* root = SceneRoot(viewer);
    if (!root || !name) return nullptr;

    // Only the first match counts: a first match that is no group leads to a second node of
    // that name under the root.
    if (osg::Group* group = dynamic_cast<osg::Group*>(FindFirstInGraph(root, name))) return group;

    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->setName(name);
    root->addChild(group.get());
    return group.get();
}

osg::Camera* GetOrCreateWindowSpaceCamera(KWV3D_Viewer* viewer)
{
    const char* const name = "WindowSpace";
    osg::Group* root = SceneRoot(viewer);
    if (!root) return nullptr;

    if (osg::Camera* camera = dynamic_cast<osg::Camera*>(FindFirstInGraph(root, name))) return camera;

    osg::ref_ptr<osg::Camera> camera = new osg::Camera;
    camera->setName(name);
    camera->setProjectionMatrixAsOrtho2D(-1.0, 1.0, -1.0, 1.0);
    // The absolute frame ignores the scene camera, so (-1, -1) is the lower left corner of the
    // view and (1, 1) the upper right.
    camera->setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    camera->setViewMatrixAsLookAt(osg::Vec3d(0.0, 0.0, 1.0), osg::Vec3d(0.0, 0.0, 0.0), osg::Vec3d(0.0, 1.0, 0.0));
    // Depth only: what is drawn here lies over the scene without wiping its colours.
    camera->setClearMask(GL_DEPTH_BUFFER_BIT);
    camera->setRenderOrder(osg::Camera::POST_RENDER, 6);
    camera->setAllowEventFocus(false);
    root->addChild(camera.get());
    return camera.get();
}

osg::Group* FindOrCreateChildGroup(const char* name, osg::Group* parent)
{
    if (!parent || !name) return nullptr;
    for (unsigned int i = 0; i < parent->getNumChildren(); ++i)
    {
        // asGroup gives null for other nodes, so a child that bears the name but is no group is
        // passed over.
        osg::Group* group = parent->getChild(i)->asGroup();
        if (HasName(group, name)) return group;
    }
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->setName(name);
    parent->addChild(group.get());
    return group.get();
}

// For children named a, b, a this returns the third, where FindChildByName returns the first.
osg::Node* FindLastChildByName(const char* name, osg::Group* parent)
{
    if (!parent || !name) return nullptr;
    osg::Node* last = nullptr;
    for (unsigned int i = 0; i < parent->getNumChildren(); ++i)
        if (HasName(parent->getChild(i), name)) last = parent->getChild(i);
    return last;
}

osg::Node* FindChildByName(osg::Group* parent, const char* name)
{
    if (!parent || !name) return nullptr;
    for (unsigned int i = 0; i < parent->getNumChildren(); ++i)
        if (HasName(parent->getChild(i), name)) return parent->getChild(i);
    return nullptr;
}

bool RemoveChildByName(const char* name, osg::Group* parent)
{
    // Null arguments already give a null child here, so parent is not used in that case.
    osg::Node* child = FindChildByName(parent, name);
    return child ? parent->removeChild(child) : false;
}

bool RemoveAllChildren(osg::Group* group)
{
    if (!group) return false;
    group->removeChildren(0, group->getNumChildren());
    // True means that there was a group, even if it was already empty.
    return true;
}

osg::Drawable* FindDrawableByName(const char* name, osg::Geode* geode)
{
    if (!geode || !name) return nullptr;
    // A geode may hold nodes that are no drawables (the scene objects keep a switch there);
    // getDrawable gives null for those.
    for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
        if (HasName(geode->getDrawable(i), name)) return geode->getDrawable(i);
    return nullptr;
}

bool RemoveDrawableByName(const char* name, osg::Geode* geode)
{
    osg::Drawable* drawable = FindDrawableByName(name, geode);
    return drawable ? geode->removeDrawable(drawable) : false;
}

} // namespace Grafel
