#pragma once
// The object manager's periodic lattice: a host object of type 2 that owns its lattice data and
// the display switches of its parts.

#include "KWObject.h"
#include "Point2D.h"
#include "Point3D.h"
#include "TsPeriodicLattice.h"
#include "VorlatExport.h"

class VORLAT_EXPORT VLPeriodicLattice : public CKWObject
{
public:
    explicit VLPeriodicLattice(int key);
    ~VLPeriodicLattice() override;

    /// Never null.
    const TsPeriodicLattice* GetData() const { return &_data; }
    /// The host's handle to change the data.
    TsPeriodicLattice& Data() { return _data; }

    bool IsShowIsopleth() const { return _showIsopleth; }
    bool IsShowFault() const { return _showFault; }
    bool IsShowControlPoint() const { return _showControlPoint; }
    bool IsShowBound() const { return _showBound; }
    bool IsShowOtherLines() const { return _showOtherLines; }
    bool IsShowVertex() const { return _showVertex; }
    bool IsShowFilledFault() const { return _showFilledFault; }

    void SetShowIsopleth(bool on) { _showIsopleth = on; }
    void SetShowFault(bool on) { _showFault = on; }
    void SetShowControlPoint(bool on) { _showControlPoint = on; }
    void SetShowBound(bool on) { _showBound = on; }
    void SetShowOtherLines(bool on) { _showOtherLines = on; }
    void SetShowVertex(bool on) { _showVertex = on; }
    void SetShowFilledFault(bool on) { _showFilledFault = on; }

    /// Red, green and blue of wells in 0 … 1 as x, y and z.
    const Point3D& GetWellColor() const { return _wellColor; }
    void SetWellColor(const Point3D& color) { _wellColor = color; }
    /// Character size of well texts in screen pixels.
    float GetWellTxtSize() { return _wellTextSize; }
    void SetWellTxtSize(float size) { _wellTextSize = size; }

    /// Moves the point onto the nearest lattice node and returns that node's value. An empty
    /// lattice or a non-finite point leaves the point as it is and gives NaN.
    double GetNearPoint(Point2D& point);

private:
    TsPeriodicLattice _data;
    bool _showIsopleth = true;
    bool _showFault = true;
    bool _showControlPoint = true;
    bool _showBound = true;
    bool _showOtherLines = true;
    bool _showVertex = false;
    bool _showFilledFault = true;
    Point3D _wellColor{0.0, 0.0, 0.0};
    float _wellTextSize = 12.0f;
};
