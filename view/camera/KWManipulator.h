#pragma once
// CKWManipulator: the view's camera manipulator, a key switch over the view's manipulators.
//
// It holds the trackball as its only entry and passes it the viewer's events while camera
// manipulation is enabled; while it is disabled every event is swallowed, so the camera stays
// where it is and no other handler sees the event as unhandled. The camera commands give it home
// positions, which it hands to every manipulator it holds.
//
// Owned (ref_ptr) by the view's implementation object and by the viewer it is installed on.

#include <osgGA/KeySwitchMatrixManipulator>

class CKWManipulator : public osgGA::KeySwitchMatrixManipulator
{
public:
    CKWManipulator();

    /// Events reach the selected manipulator only while enabled.
    void setEnabled(bool enabled) { _enabled = enabled; }
    bool isEnabled() const { return _enabled; }
    /// A mode number kept for the host; nothing reads it.
    void setMode(int mode) { _mode = mode; }
    int getMode() const { return _mode; }

    using osgGA::KeySwitchMatrixManipulator::handle;
    /// The selected manipulator's handling while enabled; otherwise true without doing anything.
    virtual bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us) override;

protected:
    virtual ~CKWManipulator();

    int _mode;
    bool _enabled;
};
