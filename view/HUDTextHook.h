#pragma once
// HUDTextHook: a receiver that InitHUD hands the view's corner-text overlay to.
//
// A view holds at most one hook; while it holds one, InitHUD gives the hook the overlay it
// creates. The library itself never installs a hook. Owned (ref_ptr) by the view's
// implementation object; the overlay is observed, not owned.

#include <osg/Referenced>
#include <osg/observer_ptr>

#include "scene/HUDText.h"

class HUDTextHook : public osg::Referenced
{
public:
    HUDTextHook() = default;

    /// Stores the overlay for whoever installed the hook.
    void SetHUDTextPointer(HUDText* hudText) { _hudText = hudText; }
    /// The overlay handed over, null before InitHUD or after the overlay is gone.
    HUDText* GetHUDTextPointer() const { return _hudText.get(); }

protected:
    virtual ~HUDTextHook() = default;

    osg::observer_ptr<HUDText> _hudText;
};
