#pragma once
// Helpers of the dragger tests: an action adapter that is no view, a callback that records the
// motion commands it receives, mouse events and an orthographic camera looking down -z.

#include <osg/Camera>
#include <osgGA/GUIActionAdapter>
#include <osgGA/GUIEventAdapter>
#include <osgManipulator/Command>
#include <osgManipulator/Dragger>

#include <vector>

namespace draggertest
{

/// An action adapter that only counts redraw requests.
class CountingAdapter : public osgGA::GUIActionAdapter
{
public:
    void requestRedraw() override { ++redraws; }
    void requestContinuousUpdate(bool) override {}
    void requestWarpPointer(float, float) override {}
    int redraws = 0;
};

/// Records the stage of every command it is given, and the translations and rotations of the
/// MOVE commands.
class CommandRecorder : public osgManipulator::DraggerCallback
{
public:
    using osgManipulator::DraggerCallback::receive;
    bool receive(const osgManipulator::MotionCommand& command) override
    {
        stages.push_back(command.getStage());
        return takes;
    }
    bool receive(const osgManipulator::TranslateInLineCommand& command) override
    {
        if (command.getStage() == osgManipulator::MotionCommand::MOVE)
            translations.push_back(command.getTranslation());
        return receive(static_cast<const osgManipulator::MotionCommand&>(command));
    }
    bool receive(const osgManipulator::Rotate3DCommand& command) override
    {
        if (command.getStage() == osgManipulator::MotionCommand::MOVE)
            rotations.push_back(command.getRotation());
        return receive(static_cast<const osgManipulator::MotionCommand&>(command));
    }
    std::vector<osgManipulator::MotionCommand::Stage> stages;
    std::vector<osg::Vec3d> translations;
    std::vector<osg::Quat> rotations;
    bool takes = true;
};

/// A mouse event at window position (x, y), y counted upward.
inline osg::ref_ptr<osgGA::GUIEventAdapter> MouseEvent(osgGA::GUIEventAdapter::EventType type, float x, float y,
                                                      int buttonMask = osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON)
{
    osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
    event->setEventType(type);
    event->setX(x);
    event->setY(y);
    event->setButtonMask(buttonMask);
    return event;
}

/// 200 x 200 pixels seeing x and y from -10 to 10 down the -z axis: pixel p is world p / 10 - 10.
inline void SetUpOrthoCamera(osg::Camera& camera)
{
    camera.setViewport(0, 0, 200, 200);
    camera.setProjectionMatrixAsOrtho(-10.0, 10.0, -10.0, 10.0, 1.0, 100.0);
    camera.setViewMatrixAsLookAt(osg::Vec3d(0, 0, 50), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 1, 0));
}

/// The window pixel over world (x, y) of SetUpOrthoCamera.
inline float PixelOf(double world)
{
    return static_cast<float>((world + 10.0) * 10.0);
}

} // namespace draggertest
