#pragma once
// osgFX::MeshPropertyStateset: an effect that draws its children twice, once as they are and once
// showing only their back faces in olive, pulled slightly towards the viewer.
//
// The library registers a prototype with osgFX::Registry under "MeshPropertyStateset" while it is
// loaded; users clone that prototype or construct one and hang the scene to show below it. Owned
// (ref_ptr) by the scene graph it is part of; the registry holds the prototype.

#include <osgFX/Effect>

namespace osgFX
{

class MeshPropertyStateset : public Effect
{
public:
    /// The effect framework's defaults, nothing else.
    MeshPropertyStateset();
    /// The effect framework's copy, nothing else.
    MeshPropertyStateset(const MeshPropertyStateset& copy, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Effect(osgFX, MeshPropertyStateset, "MeshPropertyStateset", "", "");

protected:
    virtual ~MeshPropertyStateset() = default;

    /// One technique: MeshPropertyStatesetTechnique.
    virtual bool define_techniques() override;
};

} // namespace osgFX
