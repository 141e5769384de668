// The mesh-property effect, its technique, and its entry in osgFX's effect registry.

#include "scene/MeshPropertyStateset.h"

#include <osg/CullFace>
#include <osg/Material>
#include <osg/PolygonOffset>
#include <osgFX/Registry>

#include "scene/MeshPropertyStatesetTechnique.h"

namespace
{
// Registered while the library is loaded, removed again by the proxy's destructor at unload.
osgFX::Registry::Proxy s_registerMeshPropertyStateset(new osgFX::MeshPropertyStateset);
} // namespace

namespace osgFX
{

MeshPropertyStateset::MeshPropertyStateset() = default;

MeshPropertyStateset::MeshPropertyStateset(const MeshPropertyStateset& copy, const osg::CopyOp& copyop)
    : Effect(copy, copyop)
{
}

// Returning true tells the effect framework that the techniques are defined; on false it would not
// draw through them.
bool MeshPropertyStateset::define_techniques()
{
    addTechnique(new MeshPropertyStatesetTechnique);
    return true;
}

void MeshPropertyStatesetTechnique::define_passes()
{
    // An empty state set changes nothing, so this pass shows the children as they are.
    addPass(new osg::StateSet);

    osg::ref_ptr<osg::StateSet> backFaces = new osg::StateSet;
    // OVERRIDE makes these settings win over state set deeper in the children, unless that state
    // is PROTECTED.
    const unsigned overrideOn = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setAmbient(osg::Material::BACK, osg::Vec4(0.5f, 0.5f, 0.0f, 1.0f));
    material->setDiffuse(osg::Material::BACK, osg::Vec4(0.5f, 0.5f, 0.0f, 1.0f));
    material->setSpecular(osg::Material::BACK, osg::Vec4(0.3f, 0.3f, 0.3f, 1.0f));
    material->setShininess(osg::Material::BACK, 100.0f);
    backFaces->setAttributeAndModes(material.get(), overrideOn);

    // Without the offset the back faces would have the same depth as in the first pass and could
    // lose the depth test or flicker.
    backFaces->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f), overrideOn);

    osg::ref_ptr<osg::CullFace> cullFace = new osg::CullFace(osg::CullFace::BACK);
    // Replaces the constructor's BACK; culling back faces would remove the very faces this pass is
    // there to draw.
    cullFace->setMode(osg::CullFace::FRONT);
    backFaces->setAttributeAndModes(cullFace.get(), overrideOn);

    // Passes are drawn in the order they are added, so this one has to follow the plain pass.
    addPass(backFaces.get());
}

} // namespace osgFX
