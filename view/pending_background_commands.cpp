// The background and HUD family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

void CKWGrafelInternal::InitHUD()
{
    // The corner texts and the analysis legend join the scene here once the HUD family exists.
}

void CKWGrafelInternal::SetBackGroudBmpPath(const std::string& path)
{
}

void CKWGrafelInternal::SetBackGroudColor(int red, int green, int blue, float alpha)
{
}

void CKWGrafelInternal::setHUDText(wchar_t* text, HUDTextWinPos corner, TextAlignmentType alignment)
{
}

void CKWGrafelInternal::setHUDTextProperties(float size, unsigned long color, std::string& font)
{
}

bool CKWGrafelInternal::setPictureOnBackGround(const std::string& path)
{
    return false;
}

void CKWGrafelInternal::setDefaultBackGround()
{
}
