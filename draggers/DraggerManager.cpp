// The process-wide dragger manager.

#include "draggers/DraggerManager.h"

#include <osg/BoundingSphere>
#include <osgManipulator/Translate2DDragger>

#include "draggers/BaseDragger.h"
#include "draggers/CylinderDragger.h"
#include "draggers/Move1DDragger.h"
#include "draggers/TemplateMoveDragger.h"

namespace osgDragger
{

namespace
{

// Trivially destructible, so it can still be read after the holder below is gone.
bool s_instanceReleased = false;

/// Owns the process-wide instance and marks it released when static destruction reaches it.
struct InstanceHolder
{
    // Runs on the first call of instance(). The reference taken here keeps the manager alive until
    // static destruction.
    InstanceHolder() : manager(new DraggerManager) {}
    ~InstanceHolder()
    {
        // Set before the reference is dropped, so a call to instance() made while the manager is
        // being destroyed already gets null.
        s_instanceReleased = true;
        manager = nullptr;
    }
    osg::ref_ptr<DraggerManager> manager;
};

using MoveDragger = TemplateMoveDragger<Move1DDragger, osgManipulator::Translate2DDragger>;

} // namespace

DraggerManager* DraggerManager::instance()
{
    // Tested before the local static is reached, which must not be used once it has been
    // destroyed.
    if (s_instanceReleased)
        return nullptr;
    static InstanceHolder holder;
    return holder.manager.get();
}

DraggerManager::DraggerManager() : _root(new osg::Switch)
{
    // Children added straight to the switch also start hidden.
    _root->setNewChildDefaultValue(false);
}

DraggerManager::~DraggerManager()
{
    _pendingMatrix.makeIdentity();
    _targets.clear();
    _activeDragger = nullptr;
    _root = nullptr;
}

osgManipulator::Dragger* DraggerManager::findDragger(const std::string& name) const
{
    // The first name match decides: if that child is no dragger, the answer is null and later
    // children are not tried.
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
        if (_root->getChild(i)->getName() == name)
            return dynamic_cast<osgManipulator::Dragger*>(_root->getChild(i));
    return nullptr;
}

void DraggerManager::addDragger(osgManipulator::Dragger* dragger)
{
    if (!dragger)
        return;
    // A name already taken leaves the root unchanged, and no reference to the new dragger is kept.
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
        if (_root->getChild(i)->getName() == dragger->getName())
            return;
    _root->addChild(dragger, false);
}

void DraggerManager::removeDragger(const std::string& name)
{
    if (_activeDragger.valid() && _activeDragger->getName() == name)
        _activeDragger = nullptr;
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
        if (_root->getChild(i)->getName() == name)
        {
            // The indices after i shift on removal, so the walk ends here.
            _root->removeChildren(i, 1);
            return;
        }
}

void DraggerManager::removeDragger(osgManipulator::Dragger* dragger)
{
    if (!dragger)
        return;
    if (_activeDragger.get() == dragger)
        _activeDragger = nullptr;
    // The name is copied: removing the child may release the dragger and its name with it.
    const std::string name = dragger->getName();
    removeDragger(name);
}

void DraggerManager::activateDragger(const std::string& name)
{
    if (name.empty())
    {
        _activeDragger = nullptr;
        _root->setAllChildrenOff();
        return;
    }
    osg::Node* child = nullptr;
    for (unsigned i = 0; i < _root->getNumChildren() && !child; ++i)
        if (_root->getChild(i)->getName() == name)
            child = _root->getChild(i);
    auto* dragger = dynamic_cast<osgManipulator::Dragger*>(child);
    // An unknown name changes nothing: the earlier dragger stays active and shown.
    if (!dragger)
        return;

    // Without targets the dragger becomes active but stays hidden; a later setTargets attaches and
    // shows it.
    if (_targets.empty())
        _root->setChildValue(dragger, false);
    else
    {
        // Needs the previous active dragger, so it must run before _activeDragger is overwritten
        // below.
        switchDragger(_activeDragger.get(), dragger);
        showAlone(dragger);
    }
    _activeDragger = dragger;
}

void DraggerManager::setTargets(const Targets& targets)
{
    _targets = targets;
    // Passed by reference, so expired entries are erased from the stored list itself.
    attachDragger(_targets, _activeDragger.get());
}

void DraggerManager::clearTargets()
{
    _targets.clear();
    // The active dragger is forgotten too; new targets show nothing until a dragger is activated
    // again.
    activateDragger("");
}

void DraggerManager::addTransformUpdating(osg::MatrixTransform* target, osgManipulator::Dragger* dragger)
{
    if (target && dragger)
        dragger->addTransformUpdating(target, osgManipulator::DraggerTransformCallback::HANDLE_ALL);
}

void DraggerManager::attachDragger(Targets& targets, osgManipulator::Dragger* dragger)
{
    if (!dragger)
        return;
    // Each attached target adds a callback. Without the clearing, earlier targets would go on
    // moving with the dragger. Callbacks added by others go as well.
    dragger->getDraggerCallbacks().clear();
    if (targets.empty())
    {
        _root->setChildValue(dragger, false);
        return;
    }
    showAlone(dragger);

    osg::BoundingSphere bound;
    for (auto it = targets.begin(); it != targets.end();)
    {
        osg::ref_ptr<osg::MatrixTransform> target;
        // Locking holds a reference for this pass, so the target cannot vanish while its bound is
        // read.
        if (!it->lock(target))
        {
            // erase returns the next entry, so the iterator advances only for live targets.
            it = targets.erase(it);
            continue;
        }
        // The bound already includes the target's own matrix and is in its parent's coordinates.
        // Only the matrices from the parent upwards are applied: a centre at (1, 0, 0) under a
        // parent moved by (10, 0, 0) becomes (11, 0, 0).
        osg::BoundingSphere sphere = target->getBound();
        if (target->getNumParents() > 0)
        {
            const osg::NodePathList paths = target->getParent(0)->getParentalNodePaths();
            if (!paths.empty())
                sphere.center() = sphere.center() * osg::computeLocalToWorld(paths.front());
        }
        // The result is the centre of the enclosing sphere, not the mean of the centres: radius 1
        // at x = 0 and radius 3 at x = 10 span -1 to 13, which gives x = 6.
        bound.expandBy(sphere);
        addTransformUpdating(target.get(), dragger);
        ++it;
    }
    // The pending matrix acts first, so it turns the dragger about its own origin before the move
    // to the centre. It is then reset, so it serves one placement.
    dragger->setMatrix(_pendingMatrix * osg::Matrixd::translate(bound.center()));
    _pendingMatrix.makeIdentity();
}

void DraggerManager::switchDragger(osgManipulator::Dragger* oldDragger, osgManipulator::Dragger* newDragger)
{
    if (oldDragger == newDragger)
        return;
    if (!oldDragger)
    {
        // With no predecessor there are no callbacks or place to take over, so the dragger is
        // attached from the target list.
        attachDragger(_targets, newDragger);
        return;
    }
    if (newDragger)
    {
        const osgManipulator::Dragger::DraggerCallbacks callbacks = oldDragger->getDraggerCallbacks();
        // Only the old position is kept; the old dragger's rotation is dropped and the pending
        // matrix sets the new one.
        newDragger->setMatrix(_pendingMatrix * osg::Matrixd::translate(oldDragger->getMatrix().getTrans()));
        for (const osg::ref_ptr<osgManipulator::DraggerCallback>& callback : callbacks)
            newDragger->addDraggerCallback(callback.get());
    }
    // From here the old dragger no longer moves the targets. With a null new dragger they are
    // simply disconnected.
    oldDragger->getDraggerCallbacks().clear();
    _pendingMatrix.makeIdentity();
}

// The step is stored in the handles themselves, so a "move" dragger registered later does not
// receive it.
void DraggerManager::setMoveStep(double step)
{
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
    {
        if (_root->getChild(i)->getName() != "move")
            continue;
        auto* move = dynamic_cast<MoveDragger*>(_root->getChild(i));
        if (!move)
            continue;
        // Children of other types, such as the plane handles, are skipped and keep moving without
        // this step.
        for (unsigned j = 0; j < move->getNumDraggers(); ++j)
            if (auto* arrow = dynamic_cast<Move1DDragger*>(move->getDragger(j)))
                arrow->setMoveStep(step);
    }
}

void DraggerManager::setRotateStep(double degrees)
{
    for (unsigned i = 0; i < _root->getNumChildren(); ++i)
    {
        if (_root->getChild(i)->getName() != "rotate")
            continue;
        auto* rotate = dynamic_cast<BaseDragger*>(_root->getChild(i));
        if (!rotate)
            continue;
        // Applies to the rings registered at the time of the call; other child draggers are passed
        // over.
        for (unsigned j = 0; j < rotate->getNumDraggers(); ++j)
            if (auto* ring = dynamic_cast<CylinderDragger*>(rotate->getDragger(j)))
                ring->setRotateStep(degrees);
    }
}

void DraggerManager::showAlone(osgManipulator::Dragger* dragger)
{
    // For a node that is not a child, getChildIndex returns the number of children, hence the
    // range test.
    const unsigned index = _root->getChildIndex(dragger);
    if (index < _root->getNumChildren())
        _root->setSingleChildOn(index);
    else
        _root->setAllChildrenOff();
}

} // namespace osgDragger
