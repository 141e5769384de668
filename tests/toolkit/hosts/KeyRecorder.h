#pragma once
// The hosts' own operator: writes down the key of every key press the view hands it, so that the
// test can tell whether the view took a key, and counts the left presses and clicks it is handed,
// so that the test knows when the view has seen one, and counts the view's frames, so that the test knows when
// the view has had its passes after an input. It consumes nothing, so the camera still sees each
// key and button (the space bar's pan among them).
//
// Reference counted as every operator: the host session holds one reference, the view's handler
// list another while it is current. Its handlers run on the thread that runs the view's event
// handlers, the host asks for the keys on its own thread: the list is guarded.

#include <mutex>
#include <vector>

#include "KWMouseOperator.h"

class KeyRecorder : public Grafel::CKWMouseOperator
{
public:
    const char* GetName() override { return "KeyRecorder"; }
    int OnKeyDown(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _keys.push_back(ea.getKey());
        return 0;
    }

    int OnLButtonDown(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_presses;
        return 0;
    }

    int OnLButtonUp(const osgGA::GUIEventAdapter&, osgGA::GUIActionAdapter&) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        ++_clicks;
        return 0;
    }

    /// The view's frames so far.
    int Frames() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _frames;
    }

    /// The left-button releases so far.
    int Clicks() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _clicks;
    }

    /// The left-button presses so far.
    int Presses() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _presses;
    }

    /// The keys pressed so far, in order (OpenSceneGraph key codes: 'a' is 97, space 32).
    std::vector<int> Keys() const
    {
        std::lock_guard<std::mutex> lock(_mutex);
        return _keys;
    }

protected:
    ~KeyRecorder() override = default;

    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter& aa) override
    {
        if (ea.getEventType() == osgGA::GUIEventAdapter::FRAME)
        {
            std::lock_guard<std::mutex> lock(_mutex);
            ++_frames;
        }
        return Grafel::CKWMouseOperator::handle(ea, aa);
    }

private:
    mutable std::mutex _mutex;
    std::vector<int> _keys;
    int _clicks = 0;
    int _presses = 0;
    int _frames = 0;
};
