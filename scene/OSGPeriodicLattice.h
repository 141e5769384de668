#pragma once
// COSGPeriodicLattice: the scene object of a periodic lattice (host object of type 2).
//
// Below the scene object hangs one layer switch with seven layers in fixed order: face tiles,
// isopleths, faults, wells, boundary, other lines, node points. Every layer is rebuilt from the
// lattice data, read afresh at each build or update through VLPeriodicLattice::GetData; nothing of
// the data is cached here. Created only by the object table, which owns it with the wrapper nodes.

#include <osg/Group>
#include <osg/Switch>
#include <osg/Vec3f>
#include <osgText/Text>

#include <string>
#include <vector>

#include "scene/KWOSGObject.h"
#include "Point2D.h"

class TsPeriodicLattice;
class VLPeriodicLattice;

class COSGPeriodicLattice : public CKWOSGObject
{
public:
    /// Child indices of the layer switch.
    enum Layer
    {
        FACE_LAYER = 0,
        ISOPLETH_LAYER = 1,
        FAULT_LAYER = 2,
        WELL_LAYER = 3,
        BOUNDARY_LAYER = 4,
        OTHER_LINE_LAYER = 5,
        VERTEX_LAYER = 6,
        LAYER_COUNT = 7
    };
    /// Nodes a side of one face tile (a tile holds at most one more, its shared edge).
    static const unsigned TILE_SIZE = 512;

    COSGPeriodicLattice();
    explicit COSGPeriodicLattice(CKWObject* object);

    virtual osg::Node* Build() override;
    virtual int UpdateFromObject(CKWObject* object) override;
    virtual void ResetTransform() override;
    virtual void UpdateColor() override;
    virtual void UpdatePolygonMode() override;
    virtual void UpdateIsopleth() override;
    virtual void UpdateVisibility() override;
    virtual void UpdateVertexColor() override;
    virtual void UpdateWellStyle() override;
    virtual void UpdateFault() override;

    VLPeriodicLattice* GetLattice() const { return _lattice; }
    /// Null before the first build.
    osg::Switch* GetLayerSwitch() const { return _layerSwitch.get(); }

    // Layer builders: each returns a new, unreferenced node for the caller to add.
    osg::Group* CreateFace();
    osg::Switch* CreateIsopleth();
    osg::Group* CreateFault();
    osg::Group* CreateWellPoints();
    osg::Group* CreateBoundary();
    osg::Group* CreateOtherLines();
    osg::Group* CreateVertex();

    static osgText::Text* CreateIsoplethLabel(const osg::Vec3f& position, const osg::Vec3f& direction, float value);
    void CreateIsoplethByPolyline(osg::Geode* geode, float value, bool marked,
                                  const std::vector<std::vector<Point2D>>& polylines);

    void UpdateDirtyFaceColor();
    void UpdateDirtyWellText();

    /// The bound of the layers: a Geode would only look at drawables and miss the layer switch.
    virtual osg::BoundingSphere computeBound() const override;

protected:
    virtual ~COSGPeriodicLattice();

    /// The lattice data, or null without a lattice object.
    const TsPeriodicLattice* GetData() const;
    /// Layer-switch child `layer`, or null when there is none.
    osg::Node* GetLayer(unsigned layer) const;
    /// CreateFace and CreateVertex reading the colour data into `colorBuffer`, which the build
    /// hands to both so that the second read reuses the first one's memory.
    osg::Group* CreateFace(std::vector<float>& colorBuffer);
    osg::Group* CreateVertex(std::vector<float>& colorBuffer);
    /// Update type 5 for one isopleth layer's group.
    void UpdateIsoplethLayer(osg::Group* layerGroup, unsigned layer, const TsPeriodicLattice& data);

    VLPeriodicLattice* _lattice = nullptr;
    osg::ref_ptr<osg::Switch> _layerSwitch;
};

/// 8-bit text (UTF-8 here) to a wide string.
std::wstring StringToWString(std::string text);
