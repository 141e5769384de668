// The mesh-property effect: its registry entry, its names and the state of its two passes.

#include <gtest/gtest.h>

#include <osg/CullFace>
#include <osg/Material>
#include <osg/PolygonOffset>
#include <osgFX/Registry>

#include "scene/MeshPropertyStateset.h"
#include "scene/MeshPropertyStatesetTechnique.h"

namespace
{

/// Runs the technique's first traversal, which defines its passes, outside a frame.
class DefinedTechnique : public osgFX::MeshPropertyStatesetTechnique
{
public:
    // The passes do not exist until traverse_implementation runs, and that method is protected, so
    // the traversal happens here in a subclass. The plain visitor is no cull visitor, so no state
    // is pushed for drawing. The effect may die with the constructor, because the technique owns
    // the passes it has defined.
    DefinedTechnique()
    {
        osg::ref_ptr<osgFX::MeshPropertyStateset> effect = new osgFX::MeshPropertyStateset;
        osg::NodeVisitor visitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
        traverse_implementation(visitor, effect.get());
    }

protected:
    // Reference counting deletes the object, so tests must hold it in a ref_ptr and cannot put it
    // on the stack.
    ~DefinedTechnique() override = default;
};

TEST(MeshPropertyEffect, TheRegistryKnowsItWhileTheLibraryIsLoaded)
{
    osg::ref_ptr<osgFX::MeshPropertyStateset> effect = new osgFX::MeshPropertyStateset;
    const osgFX::Registry::EffectMap& effects = osgFX::Registry::instance()->getEffectMap();
    auto entry = effects.find("MeshPropertyStateset");
    // Must be fatal: the next line dereferences the iterator.
    ASSERT_NE(entry, effects.end());
    EXPECT_NE(dynamic_cast<const osgFX::MeshPropertyStateset*>(entry->second.get()), nullptr);
}

TEST(MeshPropertyEffect, NamesAreThoseOfTheEffectFramework)
{
    osg::ref_ptr<osgFX::MeshPropertyStateset> effect = new osgFX::MeshPropertyStateset;
    EXPECT_STREQ(effect->effectName(), "MeshPropertyStateset");
    ASSERT_NE(effect->effectDescription(), nullptr);
    EXPECT_STREQ(effect->effectDescription(), "");
    ASSERT_NE(effect->effectAuthor(), nullptr);
    EXPECT_STREQ(effect->effectAuthor(), "");
    EXPECT_STREQ(effect->className(), "MeshPropertyStateset");
    EXPECT_STREQ(effect->libraryName(), "osgFX");
    // clone hands back a new object with no owner yet; the ref_ptr takes it over and frees it.
    osg::ref_ptr<osg::Object> copy = effect->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_NE(dynamic_cast<osgFX::MeshPropertyStateset*>(copy.get()), nullptr);
}

TEST(MeshPropertyEffect, OneTechniqueIsDefinedAtTheFirstTraversal)
{
    osg::ref_ptr<osgFX::MeshPropertyStateset> effect = new osgFX::MeshPropertyStateset;
    osg::NodeVisitor visitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN);
    // accept leads to the effect's own traverse, which creates the techniques on first use. Asking
    // for technique 0 before this step would find none.
    effect->accept(visitor);
    ASSERT_EQ(effect->getNumTechniques(), 1);
    EXPECT_NE(dynamic_cast<osgFX::MeshPropertyStatesetTechnique*>(effect->getTechnique(0)), nullptr);
}

TEST(MeshPropertyEffect, FirstPassIsPlainSecondDrawsOnlyOliveBackFacesInFront)
{
    osg::ref_ptr<DefinedTechnique> technique = new DefinedTechnique;
    ASSERT_EQ(technique->getNumPasses(), 2);
    // An empty state set lets the first pass draw the children with their own state.
    EXPECT_TRUE(technique->getPassStateSet(0)->getAttributeList().empty());
    EXPECT_TRUE(technique->getPassStateSet(0)->getModeList().empty());

    osg::StateSet* second = technique->getPassStateSet(1);
    // OVERRIDE makes the pass win over state set further down on the mesh itself.
    const unsigned overrideOn = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    auto* material = dynamic_cast<osg::Material*>(second->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getAmbient(osg::Material::BACK), osg::Vec4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(material->getDiffuse(osg::Material::BACK), osg::Vec4(0.5f, 0.5f, 0, 1));
    EXPECT_EQ(material->getSpecular(osg::Material::BACK), osg::Vec4(0.3f, 0.3f, 0.3f, 1));
    EXPECT_FLOAT_EQ(material->getShininess(osg::Material::BACK), 100.0f);
    // A fresh material supplies the reference value, which shows that the olive was set on the
    // back side and the front side left alone.
    osg::ref_ptr<osg::Material> defaults = new osg::Material;
    EXPECT_EQ(material->getDiffuse(osg::Material::FRONT), defaults->getDiffuse(osg::Material::FRONT));

    auto* offset = dynamic_cast<osg::PolygonOffset*>(second->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(offset, nullptr);
    // Negative factor and units pull the second pass towards the viewer, so it wins the depth test
    // against the same surface drawn by the first pass.
    EXPECT_FLOAT_EQ(offset->getFactor(), -1.0f);
    EXPECT_FLOAT_EQ(offset->getUnits(), -1.0f);
    EXPECT_EQ(second->getMode(GL_POLYGON_OFFSET_FILL), overrideOn);

    auto* cull = dynamic_cast<osg::CullFace*>(second->getAttribute(osg::StateAttribute::CULLFACE));
    ASSERT_NE(cull, nullptr);
    // Culling the front faces is what leaves the back faces to draw.
    EXPECT_EQ(cull->getMode(), osg::CullFace::FRONT);
    EXPECT_EQ(second->getMode(GL_CULL_FACE), overrideOn);
    EXPECT_TRUE(second->getAttributePair(osg::StateAttribute::CULLFACE)->second & osg::StateAttribute::OVERRIDE);
}

} // namespace
