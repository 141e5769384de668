// The key switch's enable gate.

#include "view/camera/KWManipulator.h"

CKWManipulator::CKWManipulator() : _mode(1), _enabled(true) {}

CKWManipulator::~CKWManipulator() = default;

bool CKWManipulator::handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& us)
{
    // Returning true marks the event handled, so while disabled neither the selected manipulator
    // nor the key switching acts on it.
    if (!_enabled)
        return true;
    return osgGA::KeySwitchMatrixManipulator::handle(ea, us);
}
