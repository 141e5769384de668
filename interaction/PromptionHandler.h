#pragma once
// PromptionHandler: shows and hides one scene node with a key. Each press of the toggle key ('s'
// by default) flips the shown flag and sets the node's mask to all ones (shown) or 0 (hidden).
//
// Referenced: held in an osg::ref_ptr by whoever adds it to a viewer as an event handler. It does
// not own its target; it watches it, so a target released elsewhere is simply forgotten.

#include <osg/Node>
#include <osg/observer_ptr>
#include <osgGA/GUIEventHandler>

class PromptionHandler : public osgGA::GUIEventHandler
{
public:
    /// A handler that toggles `target`, which may be null and set later.
    explicit PromptionHandler(osg::Node* target = nullptr);

    using osgGA::GUIEventHandler::handle;
    /// Consumes a press of the toggle key that reaches a viewer, flipping the target's mask.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override;

    /// The node whose mask is switched; null when none is set or it has been released.
    osg::Node* getTarget() const { return _target.get(); }
    /// Watches `target` from now on; the shown flag is kept.
    void setTarget(osg::Node* target) { _target = target; }
    /// The key code that toggles.
    int getToggleKey() const { return _toggleKey; }
    /// Replaces the key code that toggles.
    void setToggleKey(int key) { _toggleKey = key; }
    /// The target's state as last set by a key press; true until the first press.
    bool isShown() const { return _shown; }

protected:
    virtual ~PromptionHandler() = default;

    int _toggleKey = 's';
    bool _shown = true;
    osg::observer_ptr<osg::Node> _target;
};
