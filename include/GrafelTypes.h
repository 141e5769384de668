#pragma once
// The enums and records of the view's exported interface.

#include "GrafelExport.h"

// Each enum has int as its underlying type: hosts pass any int (unknown views, update types,
// corners), and the view answers those with its "unknown value" behaviour. Without a fixed type
// only the values up to the next power of two would be representable.

/// The six standard views of CKWGrafel::SetProjView: the side the eye looks from, and the up
/// vector each gives the camera.
enum KWViewType : int
{
    VIEW_FROM_MINUS_X = 0, ///< Eye on the -x side, up +z.
    VIEW_FROM_PLUS_X = 1,  ///< Eye on the +x side, up +z.
    VIEW_FROM_PLUS_Z = 2,  ///< Map view from above: eye on the +z side, up +y.
    VIEW_FROM_MINUS_Z = 3, ///< Eye on the -z side, up +y.
    VIEW_FROM_MINUS_Y = 4, ///< Eye on the -y side, up +z.
    VIEW_FROM_PLUS_Y = 5   ///< Eye on the +y side, up +z.
};

/// What changed on a host object, passed to CKWGrafel::UpdateObjectView; the comments say what
/// each does on a lattice that the view already shows. The first push of an object builds it
/// whole, whatever the type.
enum EOSGUpdateType : int
{
    OSG_UPDATE_ALL = 0,          ///< Rebuilds everything, resets the transform, applies the part switches.
    OSG_UPDATE_COLOR = 1,        ///< Writes the dirty colour rectangle into the surface.
    OSG_UPDATE_GEOMETRY = 2,     ///< Rebuilds everything and resets the transform; every part shows.
    OSG_UPDATE_ISOPLETH = 3,     ///< Dirty surface colours, then rebuilds the isopleths.
    OSG_UPDATE_VISIBILITY = 4,   ///< Shows or hides each part by the host object's switches.
    OSG_UPDATE_POLYGON_MODE = 5, ///< Incremental: dirty surface colours, well texts and isopleth layers.
    OSG_UPDATE_VERTEX_COLOR = 6, ///< Recolours the node points.
    OSG_UPDATE_WELL_STYLE = 7,   ///< Well colour and text size.
    OSG_UPDATE_FAULT = 8,        ///< Rebuilds the faults.
    OSG_UPDATE_REMOVE = 9        ///< Removes the object's scene object.
};

/// The corner of a HUD text (CKWGrafel::setHUDText).
enum HUDTextWinPos : int
{
    HUD_TEXT_TOP_LEFT = 0,   ///< Upper-left corner.
    HUD_TEXT_TOP_RIGHT = 1,  ///< Upper-right corner.
    HUD_TEXT_BOTTOM_LEFT = 2 ///< Lower-left corner.
};

/// Text alignment: which point of the text sits at its corner's anchor. The values are those of
/// osgText::TextBase::AlignmentType.
enum TextAlignmentType : int
{
    LEFT_TOP = 0,                 ///< Left edge, top.
    LEFT_CENTER = 1,              ///< Left edge, vertical centre.
    LEFT_BOTTOM = 2,              ///< Left edge, bottom.
    CENTER_TOP = 3,               ///< Horizontal centre, top.
    CENTER_CENTER = 4,            ///< Centre.
    CENTER_BOTTOM = 5,            ///< Horizontal centre, bottom.
    RIGHT_TOP = 6,                ///< Right edge, top.
    RIGHT_CENTER = 7,             ///< Right edge, vertical centre.
    RIGHT_BOTTOM = 8,             ///< Right edge, bottom.
    LEFT_BASE_LINE = 9,           ///< Left edge, base line of the first line.
    CENTER_BASE_LINE = 10,        ///< Horizontal centre, base line of the first line.
    RIGHT_BASE_LINE = 11,         ///< Right edge, base line of the first line.
    LEFT_BOTTOM_BASE_LINE = 12,   ///< Left edge, base line of the last line.
    CENTER_BOTTOM_BASE_LINE = 13, ///< Horizontal centre, base line of the last line.
    RIGHT_BOTTOM_BASE_LINE = 14   ///< Right edge, base line of the last line.
};

/// A picked window point for CKWGrafel::PickedPoint2D, which leaves it as the host filled it.
struct GRAFEL_EXPORT pickPoint2D
{
    double x = 0.0; ///< Window x.
    double y = 0.0; ///< Window y.
};

/// A picked world point for CKWGrafel::PickedPoint3D, which leaves it as the host filled it.
struct GRAFEL_EXPORT pickPoint3D
{
    double x = 0.0; ///< World x.
    double y = 0.0; ///< World y.
    double z = 0.0; ///< World z.
};

namespace Grafel
{
/// A viewport rectangle in whole window pixels (KWV3D_Viewer::GetViewRect).
struct GRAFEL_EXPORT ViewRect
{
    int x = 0;      ///< Left edge.
    int y = 0;      ///< Bottom edge: y counts up from the window's bottom, as the viewport stores it.
    int width = 0;  ///< Width in pixels.
    int height = 0; ///< Height in pixels.
};
} // namespace Grafel
