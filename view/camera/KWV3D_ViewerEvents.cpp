// The viewer's event traversal. OpenSceneGraph walks the handler list itself, event by event, and
// a handler that changes the list (a host tool that ends itself or hands over to another) would
// free the entry the walk stands on, and with it the handler still running. Here the base
// traversal walks a list holding one dispatcher, which offers each event to a copy of the real
// list; the real list is in place while the handlers run, so what a handler changes is what the
// view and the host see at once.

#include "KWV3D_Viewer.h"

#include <osgGA/EventHandler>

namespace Grafel
{

namespace
{

/// Stands alone in the viewer's handler list during the base traversal and keeps the real list.
class EventDispatcher : public osgGA::EventHandler
{
public:
    explicit EventDispatcher(osgViewer::View::EventHandlers& viewerList) : _viewerList(viewerList)
    {
        _installed.swap(_viewerList);
    }

    /// Puts the real list back into the viewer, with whatever was added to the viewer's list
    /// meanwhile (the scene's event callbacks run before the handlers).
    void Restore()
    {
        _viewerList.remove_if([this](const osg::ref_ptr<osgGA::EventHandler>& handler) { return handler == this; });
        _installed.splice(_installed.end(), _viewerList);
        _viewerList.swap(_installed);
    }

    virtual bool handle(osgGA::Event* event, osg::Object* object, osg::NodeVisitor* visitor) override
    {
        // The base traversal stands on this dispatcher's entry, which moves to _installed and
        // back: swapping lists keeps every iterator to an element valid.
        _viewerList.swap(_installed);
        const osgViewer::View::EventHandlers handlers = _viewerList;
        for (const osg::ref_ptr<osgGA::EventHandler>& handler : handlers)
            handler->handle(event, object, visitor);
        _viewerList.swap(_installed);
        return false;
    }

protected:
    virtual ~EventDispatcher() = default;

private:
    osgViewer::View::EventHandlers& _viewerList;
    osgViewer::View::EventHandlers _installed;
};

} // namespace

void KWV3D_Viewer::eventTraversal()
{
    osg::ref_ptr<EventDispatcher> dispatcher = new EventDispatcher(_eventHandlers);
    _eventHandlers.push_back(dispatcher.get());
    osgViewer::Viewer::eventTraversal();
    dispatcher->Restore();
}

} // namespace Grafel
