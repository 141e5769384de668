#pragma once
// The six standard view directions: for each KWViewType, the side of the scene the eye looks
// from (a unit vector from the scene centre towards the eye) and the up vector of that view.
//
// A pure table lookup without state, shared by the façade and the camera commands.

#include <osg/Vec3f>

#include "GrafelTypes.h"

/// Writes the eye side and up vector of `type`; false, outputs untouched, for any other value.
bool GetStandardViewDirection(KWViewType type, osg::Vec3f& direction, osg::Vec3f& up);

/// How many scene radii the eye of a standard view stands from the scene centre: the map view
/// from +z stands one radius off, the others four. 0 for a value that is not a standard view.
float GetStandardViewDistance(KWViewType type);
