#include "view/FramePass.h"

#include <algorithm>
#include <vector>

#include "view/ViewTeardown.h"

namespace Grafel
{

namespace
{
/// The passes this thread is inside, outermost first.
thread_local std::vector<FramePass*> t_passes;
} // namespace

FramePass* FramePass::OutermostOf(const CKWGrafel* view)
{
    for (FramePass* pass : t_passes)
        if (pass->_view == view)
            return pass;
    return nullptr;
}

FramePass::FramePass(const CKWGrafel* view) : _view(view)
{
    t_passes.push_back(this);
}

FramePass::~FramePass()
{
    t_passes.erase(std::find(t_passes.begin(), t_passes.end(), this));
    if (_viewDeleted)
        TearDownView(_internal, _thread);
}

bool FramePass::ViewDeleted() const
{
    const FramePass* outermost = OutermostOf(_view);
    return outermost && outermost->_viewDeleted;
}

bool FramePass::Adopt(const CKWGrafel* view, CKWGrafelInternal* internal, CRenderingThread* thread)
{
    FramePass* pass = OutermostOf(view);
    if (!pass)
        return false;
    pass->_viewDeleted = true;
    pass->_internal = internal;
    pass->_thread = thread;
    return true;
}

} // namespace Grafel
