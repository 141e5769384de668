// The window and scene markup family is not built yet: each operation answers "nothing done" (0, false, an
// empty list) and changes nothing, so a host that calls it early gets a clean no-op.

#include "KWGrafelInternal.h"

int CKWGrafelInternal::UpdatePolyLineOnScreen(std::vector<std::vector<Point3D>>& polylines, Point3D offset)
{
    return 0;
}

void CKWGrafelInternal::ClearPolyLineOnScreen()
{
}

int CKWGrafelInternal::DrawPolylineOnWindow(std::vector<Point3D>& points)
{
    return 0;
}

int CKWGrafelInternal::DrawPolylineOnMFCWindow(std::vector<Point3D>& points, int mode)
{
    return 0;
}

int CKWGrafelInternal::ClearPolylineOnWindow()
{
    return 0;
}

int CKWGrafelInternal::DrawPolylineOnSceneGraph(std::vector<Point3D>& points)
{
    return 0;
}

int CKWGrafelInternal::ClearPolylineOnSceneGraph()
{
    return 0;
}

int CKWGrafelInternal::DrawCircleOnWindow(int x, int y, float radius)
{
    return 0;
}

int CKWGrafelInternal::ClearCircleOnWindow()
{
    return 0;
}

void CKWGrafelInternal::ClearMarkUp()
{
}
