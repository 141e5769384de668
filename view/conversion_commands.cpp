// Window and world conversions. Host window positions count y down from the top edge; each
// command flips y by the window height H of the main camera's context traits (H - y). Without a
// viewer or a context there is no window to convert from, and the commands leave their outputs.

#include "view/KWGrafelInternal.h"

#include "view/toolkit/VectorFunctions.h"
#include "view/toolkit/WindowTraits.h"

void CKWGrafelInternal::DragPoint(const Point3D&, int, int, Point3D&)
{
    // How a drag should move the point is not settled; nothing is changed.
}

int CKWGrafelInternal::Pick2DPoint(int x, int y, Point3D& point)
{
    float windowXY[2];
    return Pick2DPoint(x, y, point, windowXY);
}

int CKWGrafelInternal::Pick2DPoint(int x, int y, Point3D& point, float windowXY[2])
{
    int width = 0, height = 0;
    if (!Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return 0;
    osg::Vec3f world;
    _viewer->Convert(x, y, world);
    point = Grafel::ToPoint3D(world);
    windowXY[0] = static_cast<float>(x);
    windowXY[1] = static_cast<float>(static_cast<double>(height) - y);
    return 1;
}

void CKWGrafelInternal::TranslatePointW2NP(Point3D& point, double& length)
{
    int width = 0, height = 0;
    if (!Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return;
    // The caller's point is flipped in place: it comes back as a world point anyway.
    point.y() = height - point.y();
    const osg::Matrixd inverse = _viewer->computeMVPWInverse();
    const float x = static_cast<float>(point.x());
    const float y = static_cast<float>(point.y());
    const osg::Vec3f a = osg::Vec3f(x, y, 0.0f) * inverse;
    const osg::Vec3f b = osg::Vec3f(x + static_cast<float>(length), y, 0.0f) * inverse;
    point = Grafel::ToPoint3D(a);
    length = (b - a).length();
}

void CKWGrafelInternal::TranslatePointW2NFP(Point3D& window, Point3D& nearPoint, Point3D& farPoint)
{
    int width = 0, height = 0;
    if (!Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return;
    // The flip stays in the caller's point: a second call with it converts another pixel.
    window.y() = height - window.y();
    const osg::Matrixd inverse = _viewer->computeMVPWInverse();
    const osg::Vec3f pixel = Grafel::ToVec3(window);
    nearPoint = Grafel::ToPoint3D(osg::Vec3f(pixel.x(), pixel.y(), 0.0f) * inverse);
    farPoint = Grafel::ToPoint3D(osg::Vec3f(pixel.x(), pixel.y(), 1.0f) * inverse);
}

void CKWGrafelInternal::ProjectObjectToWindow(const Point3D& point, int& x, int& y)
{
    int width = 0, height = 0;
    if (!Grafel::GetViewerWindowSize(_viewer.get(), width, height))
        return;
    _viewer->projecObjectIntoWindowXY(Grafel::ToVec3(point), x, y);
}
