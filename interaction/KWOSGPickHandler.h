#pragma once
// CKWOSGPickHandler: an event handler that carries a pick mode for the host's own picking.
//
// The view sets the mode of every such handler among its viewer's event handlers; the library
// installs none itself, so a host that wants one adds it to the viewer, which then holds it in
// an osg::ref_ptr. It consumes no event.

#include <osgGA/GUIEventHandler>

class CKWOSGPickHandler : public osgGA::GUIEventHandler
{
public:
    CKWOSGPickHandler() = default;

    /// Replaces the pick mode.
    void SetPickMode(int mode) { _pickMode = mode; }
    /// The current pick mode; 0 at construction.
    int GetPickMode() const { return _pickMode; }

protected:
    virtual ~CKWOSGPickHandler() = default;

    int _pickMode = 0;
};
