/*
 * Builds the lattice's display as one switch of layers and gives access to them by index. The
 * constructor or UpdateFromObject supplies the lattice, which Build needs and which GetData reads
 * through. Build replaces an earlier switch, so layer pointers taken before a rebuild must not be
 * used after it.
 */
#include "scene/OSGPeriodicLattice.h"

#include "VLPeriodicLattice.h"

COSGPeriodicLattice::COSGPeriodicLattice()
{
}

COSGPeriodicLattice::COSGPeriodicLattice(CKWObject* object)
    : CKWOSGObject(object), _lattice(dynamic_cast<VLPeriodicLattice*>(object))
{
}

COSGPeriodicLattice::~COSGPeriodicLattice()
{
}

int COSGPeriodicLattice::UpdateFromObject(CKWObject* object)
{
    CKWOSGObject::UpdateFromObject(object);
    VLPeriodicLattice* lattice = dynamic_cast<VLPeriodicLattice*>(object);
    if (!lattice)
        return -1;
    // Reached only for a lattice; any other object, or null, leaves the previous pointer in place.
    _lattice = lattice;
    return 0;
}

const TsPeriodicLattice* COSGPeriodicLattice::GetData() const
{
    return _lattice ? _lattice->GetData() : nullptr;
}

osg::Node* COSGPeriodicLattice::GetLayer(unsigned layer) const
{
    if (!_layerSwitch || layer >= _layerSwitch->getNumChildren())
        return nullptr;
    return _layerSwitch->getChild(layer);
}

osg::Node* COSGPeriodicLattice::Build()
{
    if (!_lattice)
        return nullptr;

    // A rebuild replaces the display; leaving the old switch would draw every layer twice.
    if (_layerSwitch.valid())
        removeChild(_layerSwitch.get());

    std::vector<float> colorBuffer;
    osg::ref_ptr<osg::Switch> layers = new osg::Switch;
    layers->setNewChildDefaultValue(true);
    // The order of these calls sets the child indices and must match the Layer enum.
    layers->addChild(CreateFace(colorBuffer));
    layers->addChild(CreateIsopleth());
    layers->addChild(CreateFault());
    layers->addChild(CreateWellPoints());
    layers->addChild(CreateBoundary());
    layers->addChild(CreateOtherLines());
    layers->addChild(CreateVertex(colorBuffer));

    _layerSwitch = layers;
    addChild(_layerSwitch.get());
    return this;
}

osg::BoundingSphere COSGPeriodicLattice::computeBound() const
{
    return osg::Group::computeBound();
}
