#pragma once
// osgDragger::DraggerManager: the one process-wide keeper of the library's named draggers.
//
// It holds the registered draggers as children of a switch, the dragger root, which every view
// hangs into its scene; it shows at most one of them, attaches that one to the transforms of
// chosen scene objects (its targets), places it at the centre of their bounds turned by an optional
// pending matrix, and passes snapping steps to the handles of "move" and "rotate".
//
// Reference counted. The process-wide instance is held by a reference inside instance(), which
// gives null once static destruction has released it; each view that hangs the root in its scene
// also holds a reference, so the manager outlives every view that uses it. Not locked: every call,
// and every frame that traverses the root, runs under the process-wide scene lock.

#include <osg/Matrixd>
#include <osg/MatrixTransform>
#include <osg/Referenced>
#include <osg/Switch>
#include <osg/observer_ptr>
#include <osg/ref_ptr>
#include <osgManipulator/Dragger>

#include <string>
#include <vector>

namespace osgDragger
{

class DraggerManager : public osg::Referenced
{
public:
    using Targets = std::vector<osg::observer_ptr<osg::MatrixTransform>>;

    /// The process-wide instance, created on the first call; null once the process has released it
    /// during static destruction.
    static DraggerManager* instance();

    DraggerManager();

    /// The switch holding the registered draggers, in the order of registration.
    osg::Switch* getRoot() const { return _root.get(); }

    /// Registers the dragger as a switched-off child unless a child of that name exists.
    virtual void addDragger(osgManipulator::Dragger* dragger);
    /// Forgets the active dragger if it has that name and removes the first child of that name.
    virtual void removeDragger(const std::string& name);
    /// The same, by the dragger's name; a null dragger does nothing.
    virtual void removeDragger(osgManipulator::Dragger* dragger);
    /// Makes the named dragger the active one, shown when there are targets; "" switches all off.
    virtual void activateDragger(const std::string& name);
    /// Replaces the targets and attaches the active dragger to them.
    virtual void setTargets(const Targets& targets);
    /// Empties the targets and switches every dragger off.
    virtual void clearTargets();
    /// Lets the dragger move the target with every kind of motion command.
    virtual void addTransformUpdating(osg::MatrixTransform* target, osgManipulator::Dragger* dragger);
    /// Shows the dragger alone, connects it to the live targets (erasing expired ones from the
    /// list) and places it at pending matrix x translation to their world bound centre.
    virtual void attachDragger(Targets& targets, osgManipulator::Dragger* dragger);
    /// Hands the old dragger's targets and place over to the new one.
    virtual void switchDragger(osgManipulator::Dragger* oldDragger, osgManipulator::Dragger* newDragger);

    /// True while the active dragger is alive (also when it is shown nowhere for want of targets).
    bool isDraggerActive() const { return _activeDragger.valid(); }
    /// The active dragger, null when none.
    osgManipulator::Dragger* getActiveDragger() const { return _activeDragger.get(); }
    /// The current targets, expired entries included until the next attach.
    const Targets& getTargets() const { return _targets; }
    /// The first child of that name, null when none.
    osgManipulator::Dragger* findDragger(const std::string& name) const;

    /// Move step, in world units, of every arrow of "move"; 0 or less switches snapping off.
    void setMoveStep(double step);
    /// Angle step, in degrees, of every ring of "rotate"; 0 or less switches snapping off.
    void setRotateStep(double degrees);
    /// Put in front of the next placement of a dragger, which then resets it to identity.
    void setPendingMatrix(const osg::Matrixd& matrix) { _pendingMatrix = matrix; }
    const osg::Matrixd& getPendingMatrix() const { return _pendingMatrix; }

protected:
    virtual ~DraggerManager();

    /// Switches the dragger on and every other child off; a dragger not in the root only switches
    /// the others off.
    void showAlone(osgManipulator::Dragger* dragger);

    osg::ref_ptr<osg::Switch> _root;
    osg::observer_ptr<osgManipulator::Dragger> _activeDragger;
    Targets _targets;
    osg::Matrixd _pendingMatrix;
};

} // namespace osgDragger
