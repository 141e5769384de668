// Frames: one viewer frame, the on-demand Render, redraw requests and the event traversal.
// Callers hold the scene lock.

#include "view/KWGrafelInternal.h"

#include <osg/Timer>

#include <limits>

void CKWGrafelInternal::Frame()
{
    if (!_viewer.valid())
        return;
    CreatePendingContext();
    // A view whose context could not be made has nothing to draw into.
    if (!GetGraphicsContext())
        return;
    _viewer->frame(std::numeric_limits<double>::max());
}

bool CKWGrafelInternal::Done() const
{
    return !_viewer.valid() || _viewer->done();
}

void CKWGrafelInternal::RequestRedraw()
{
    if (_viewer.valid())
        _viewer->requestRedraw();
}

void CKWGrafelInternal::runEventHandle()
{
    if (!_viewer.valid())
        return;
    CreatePendingContext();
    if (!GetGraphicsContext())
        return;
    // The traversal hands over only the events older than the frame's time, which is the last
    // frame's: brought to now, without a frame counted, it takes the events waiting now.
    osg::Timer* timer = osg::Timer::instance();
    _viewer->getFrameStamp()->setReferenceTime(timer->delta_s(_viewer->getStartTick(), timer->tick()));
    _viewer->eventTraversal();
}

void CKWGrafelInternal::Render()
{
    if (!_viewer.valid())
        return;
    CreatePendingContext();
    if (_viewer->getRunFrameScheme() == osgViewer::ViewerBase::ON_DEMAND && !_viewer->checkNeedToDoFrame())
        return;
    Frame();
}
