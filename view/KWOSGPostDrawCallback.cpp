// The read-back of a drawn camera into an image file.

#include "view/KWOSGPostDrawCallback.h"

#include <osg/Image>
#include <osg/Viewport>
#include <osgDB/Registry>
#include <osgDB/WriteFile>

void CKWOSGPostDrawCallback::operator()(const osg::Camera& camera) const
{
    const osg::Viewport* viewport = camera.getViewport();
    if (_fileName.empty() || !viewport)
        return;
    const int width = static_cast<int>(viewport->width());
    const int height = static_cast<int>(viewport->height());
    if (width <= 0 || height <= 0)
        return;

    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->readPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, 1);
    // The command that draws this camera has no way to report a failed write; the host sees it
    // as a missing or unchanged file.
    osgDB::writeImageFile(*image, _fileName, osgDB::Registry::instance()->getOptions());
}
