// The overriding material colour.

#include "draggers/DraggerMaterial.h"

#include <osg/Material>

namespace osgDragger
{

// Colours a whole subtree through one material on its top node; a material already in the state
// set is reused, so repeated calls recolour it in place.
void SetMaterialDiffuseAmbient(const osg::Vec4f& color, osg::Node* node)
{
    if (!node)
        return;
    osg::StateSet* state = node->getOrCreateStateSet();
    osg::Material* material = dynamic_cast<osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    if (!material)
    {
        material = new osg::Material;
        material->setDataVariance(osg::Object::DYNAMIC);
        // This OFF value is provisional: the last call below sets the same material again with ON
        // and OVERRIDE.
        state->setAttribute(material, osg::StateAttribute::OFF);
    }
    material->setDiffuse(osg::Material::FRONT_AND_BACK, color);
    material->setAmbient(osg::Material::FRONT_AND_BACK, color);
    state->setAttributeAndModes(material, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
}

} // namespace osgDragger
