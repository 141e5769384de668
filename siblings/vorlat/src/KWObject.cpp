/*
 * Holds the state of one host object behind plain getters and setters. Values are stored as given,
 * except the transparent degree, which is checked first.
 */
#include "KWObject.h"

#include <algorithm>
#include <cmath>

// The members not named here keep their in-class defaults: white, visible, filled, not
// transparent, degree 0.6.
CKWObject::CKWObject(int key, KWObejctType type) : _key(key), _type(type) {}

CKWObject::~CKWObject() = default;

int CKWObject::GetVlKey() const { return _key; }
KWObejctType CKWObject::GetType() { return _type; }
unsigned long CKWObject::GetColor() const { return _color; }
bool CKWObject::GetVisibility() const { return _visible; }
void CKWObject::SetVisibility(bool visible) { _visible = visible; }
bool CKWObject::GetWireframe() const { return _wireframe; }
bool CKWObject::GetTransparent() const { return _transparent; }
bool CKWObject::GetIsTempObject() const { return _temp; }
float CKWObject::GetTransparentDegree() const { return _transparentDegree; }
DisplayModel CKWObject::GetDisplayModel() { return _displayModel; }
void CKWObject::SetTransparent(bool transparent) { _transparent = transparent; }
void CKWObject::SetWireframe(bool wireframe) { _wireframe = wireframe; }

void CKWObject::SetTransparentDegree(float degree)
{
    // The degree is an alpha: anything outside 0 … 1 (or NaN) would reach the renderer as nonsense.
    if (std::isnan(degree))
        return;
    // NaN had to be caught earlier, since clamp would pass it through. Here 1.5 is stored as 1 and
    // -0.2 as 0.
    _transparentDegree = std::clamp(degree, 0.0f, 1.0f);
}
