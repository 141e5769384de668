// The camera manipulators: their creation and the host's manipulation modes. Before InitOSG
// there are no manipulators and every command does nothing.

#include "view/KWGrafelInternal.h"

#include "view/camera/KWManipulator.h"
#include "view/camera/KWTrackballManipulator.h"

namespace
{
// Creates a single trackball, registers it with a key switch as entry 0, and turns the host's
// modes into two flags on that trackball: throw and fixed vertical axis. The flags persist between
// calls, so a mode that sets one of them inherits the other from the mode before. InitManipulators
// has to run first, because the other methods test the pointers it fills and otherwise do nothing.
const int TRACKBALL_ENTRY = 0;
// Never registered: selecting them leaves the trackball in charge.
const int ORBIT_ENTRY = 1;
const int PAN_ENTRY = 2;
} // namespace

void CKWGrafelInternal::InitManipulators()
{
    _trackball = new CKWTrackballManipulator(osgGA::StandardManipulator::DEFAULT_SETTINGS);
    _trackball->setTrackballSize(0.5);
    _trackball->setWheelZoomFactor(0.1);
    _trackball->setDistance(10.0);
    _trackball->setAllowThrow(false);

    _keySwitch = new CKWManipulator;
    _keySwitch->addMatrixManipulator(0, "Trackball", _trackball.get());
    _keySwitch->selectMatrixManipulator(TRACKBALL_ENTRY);
}

// SetEventOperator enables the switch again, so a disable made before an operator is installed
// does not last.
void CKWGrafelInternal::SetViewManipulatorEnable(bool enable)
{
    if (_keySwitch.valid())
        _keySwitch->setEnabled(enable);
}

void CKWGrafelInternal::OnCameraTrackball()
{
    if (!_keySwitch.valid() || !_trackball.valid())
        return;
    _keySwitch->selectMatrixManipulator(TRACKBALL_ENTRY);
    _trackball->setAllowThrow(false);
    _trackball->setVerticalAxisFixed(false);
}

void CKWGrafelInternal::OnCameraContinuousOrbit()
{
    if (!_keySwitch.valid() || !_trackball.valid())
        return;
    _keySwitch->selectMatrixManipulator(TRACKBALL_ENTRY);
    // The vertical-axis flag is left alone: after OnCameraVerticalAxisOrbit the throw keeps that
    // axis fixed, after OnCameraTrackball it does not.
    _trackball->setAllowThrow(true);
}

void CKWGrafelInternal::OnCameraVerticalAxisOrbit()
{
    if (!_keySwitch.valid() || !_trackball.valid())
        return;
    _keySwitch->selectMatrixManipulator(TRACKBALL_ENTRY);
    _trackball->setAllowThrow(false);
    _trackball->setVerticalAxisFixed(true);
}

void CKWGrafelInternal::OnCameraOrbit()
{
    if (_keySwitch.valid())
        _keySwitch->selectMatrixManipulator(ORBIT_ENTRY);
}

void CKWGrafelInternal::OnCameraPan()
{
    if (_keySwitch.valid())
        _keySwitch->selectMatrixManipulator(PAN_ENTRY);
}
