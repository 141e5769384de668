#pragma once
// The enums and records of the view's exported interface.

#include "GrafelExport.h"

// Each enum has int as its underlying type: hosts pass any int (unknown views, update types,
// corners), and the view answers those with its "unknown value" behaviour. Without a fixed type
// only the values up to the next power of two would be representable.

/// The six standard views: the side the eye looks from.
enum KWViewType : int
{
    VIEW_FROM_MINUS_X = 0,
    VIEW_FROM_PLUS_X = 1,
    VIEW_FROM_PLUS_Z = 2,
    VIEW_FROM_MINUS_Z = 3,
    VIEW_FROM_MINUS_Y = 4,
    VIEW_FROM_PLUS_Y = 5
};

/// What changed on a host object, passed to CKWGrafel::UpdateObjectView.
enum EOSGUpdateType : int
{
    OSG_UPDATE_ALL = 0,
    OSG_UPDATE_COLOR = 1,
    OSG_UPDATE_GEOMETRY = 2,
    OSG_UPDATE_ISOPLETH = 3,
    OSG_UPDATE_VISIBILITY = 4,
    OSG_UPDATE_POLYGON_MODE = 5,
    OSG_UPDATE_VERTEX_COLOR = 6,
    OSG_UPDATE_WELL_STYLE = 7,
    OSG_UPDATE_FAULT = 8,
    OSG_UPDATE_REMOVE = 9
};

/// The corner slot of a HUD text.
enum HUDTextWinPos : int
{
    HUD_TEXT_TOP_LEFT = 0,
    HUD_TEXT_TOP_RIGHT = 1,
    HUD_TEXT_BOTTOM_LEFT = 2
};

/// Text alignment; the values are those of osgText::TextBase::AlignmentType.
enum TextAlignmentType : int
{
    LEFT_TOP = 0,
    LEFT_CENTER = 1,
    LEFT_BOTTOM = 2,
    CENTER_TOP = 3,
    CENTER_CENTER = 4,
    CENTER_BOTTOM = 5,
    RIGHT_TOP = 6,
    RIGHT_CENTER = 7,
    RIGHT_BOTTOM = 8,
    LEFT_BASE_LINE = 9,
    CENTER_BASE_LINE = 10,
    RIGHT_BASE_LINE = 11,
    LEFT_BOTTOM_BASE_LINE = 12,
    CENTER_BOTTOM_BASE_LINE = 13,
    RIGHT_BOTTOM_BASE_LINE = 14
};

/// A picked window point; the view leaves it as the host filled it.
struct GRAFEL_EXPORT pickPoint2D
{
    double x = 0.0;
    double y = 0.0;
};

/// A picked world point; the view leaves it as the host filled it.
struct GRAFEL_EXPORT pickPoint3D
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

namespace Grafel
{
/// A viewport rectangle: origin at the lower-left corner, as the viewport stores it.
struct GRAFEL_EXPORT ViewRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
} // namespace Grafel
