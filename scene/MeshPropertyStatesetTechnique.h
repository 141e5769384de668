#pragma once
// osgFX::MeshPropertyStatesetTechnique: the one technique of MeshPropertyStateset.
//
// Pass 1 draws the children with their own state; pass 2 culls front faces and draws the back
// faces with an olive material and a negative polygon offset, so that they win the depth test
// over the same surfaces drawn by pass 1. Valid everywhere: it needs no extension.
//
// Owned (ref_ptr) by the effect that defines it.

#include <osgFX/Technique>

namespace osgFX
{

class MeshPropertyStatesetTechnique : public Technique
{
public:
    MeshPropertyStatesetTechnique() = default;

protected:
    virtual ~MeshPropertyStatesetTechnique() = default;

    /// The plain pass, then the back-face pass.
    virtual void define_passes() override;
};

} // namespace osgFX
