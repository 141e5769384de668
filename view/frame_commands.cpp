// Frames: one viewer frame, the on-demand Render, redraw requests and the event traversal.
// Callers hold the scene lock.

#include "KWGrafelInternal.h"

#include <limits>

void CKWGrafelInternal::Frame()
{
    // A view whose context could not be made has nothing to draw into.
    if (!_viewer.valid() || !GetGraphicsContext())
        return;
    _viewer->frame(std::numeric_limits<double>::max());
    SelectInputOnce();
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
    if (_viewer.valid() && GetGraphicsContext())
        _viewer->eventTraversal();
}

void CKWGrafelInternal::Render()
{
    if (!_viewer.valid())
        return;
    if (_viewer->getRunFrameScheme() == osgViewer::ViewerBase::ON_DEMAND && !_viewer->checkNeedToDoFrame())
        return;
    Frame();
}
