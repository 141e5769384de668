#pragma once
// A window-less view for the operator tests: a viewer whose camera maps world x and y straight to
// window pixels (orthographic 0..width, 0..height, identity view), a scene with the layers the
// operators look for, and events built from plain numbers. The viewer doubles as the action
// adapter, as it does in a real view.

#include <gtest/gtest.h>

#include <osg/Camera>
#include <osg/Group>
#include <osgGA/GUIEventAdapter>

#include <string>
#include <vector>

#include "view/ViewerTestSupport.h"

namespace GrafelTest
{

struct OperatorScene
{
    explicit OperatorScene(int width = 400, int height = 300)
    {
        viewer = new Grafel::KWV3D_Viewer;
        root = new osg::Group;
        markupLayer = new osg::Group;
        markupLayer->setName("MarkupLayer");
        root->addChild(markupLayer.get());
        windowLayer = new osg::Camera;
        windowLayer->setName("2DModelLayer");
        root->addChild(windowLayer.get());
        viewer->setSceneData(root.get());
        AttachWindow(*viewer, width, height);
        viewer->getCamera()->setProjectionMatrixAsOrtho(0.0, width, 0.0, height, -100.0, 100.0);
        viewer->getCamera()->setViewMatrix(osg::Matrixd::identity());
        this->width = width;
        this->height = height;
    }

    /// An event at window point (x, y), y counted up from the bottom edge.
    osg::ref_ptr<osgGA::GUIEventAdapter> Event(osgGA::GUIEventAdapter::EventType type, float x, float y,
                                               int button = 0, int buttonMask = 0) const
    {
        osg::ref_ptr<osgGA::GUIEventAdapter> event = new osgGA::GUIEventAdapter;
        event->setEventType(type);
        event->setWindowRectangle(0, 0, width, height);
        event->setInputRange(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height));
        event->setMouseYOrientation(osgGA::GUIEventAdapter::Y_INCREASING_UPWARDS);
        event->setX(x);
        event->setY(y);
        event->setButton(button);
        event->setButtonMask(buttonMask);
        return event;
    }
    osg::ref_ptr<osgGA::GUIEventAdapter> LeftPress(float x, float y) const
    {
        return Event(osgGA::GUIEventAdapter::PUSH, x, y, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON,
                     osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON);
    }
    osg::ref_ptr<osgGA::GUIEventAdapter> LeftDrag(float x, float y) const
    {
        return Event(osgGA::GUIEventAdapter::DRAG, x, y, 0, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON);
    }
    osg::ref_ptr<osgGA::GUIEventAdapter> LeftRelease(float x, float y) const
    {
        return Event(osgGA::GUIEventAdapter::RELEASE, x, y, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON, 0);
    }
    osg::ref_ptr<osgGA::GUIEventAdapter> Move(float x, float y) const
    {
        return Event(osgGA::GUIEventAdapter::MOVE, x, y);
    }

    osg::ref_ptr<Grafel::KWV3D_Viewer> viewer;
    osg::ref_ptr<osg::Group> root;
    osg::ref_ptr<osg::Group> markupLayer;
    osg::ref_ptr<osg::Camera> windowLayer;
    int width;
    int height;
};

/// A row of the tables that pin a pixel threshold: the pointer's offset from a point, and whether
/// that lies within the threshold.
struct OffsetCase
{
    const char* name;
    float dx, dy;
    bool within;
};

/// The rows that pin a threshold of `radius` pixels, met strictly ("closer than"): just inside
/// along either axis, exactly at it along an axis and along a 3-4-5 diagonal, and just outside.
inline std::vector<OffsetCase> StrictRadiusCases(float radius)
{
    const float hair = 0.001f;
    return {{"just_inside", radius - hair, 0.0f, true},
            {"just_inside_below", 0.0f, -(radius - hair), true},
            {"exactly_at_it", radius, 0.0f, false},
            {"exactly_at_it_on_a_diagonal", -radius * 3.0f / 5.0f, radius * 4.0f / 5.0f, false},
            {"just_outside", radius + hair, 0.0f, false}};
}

/// The row's name, as the name of its instance of a parameterised test.
inline std::string OffsetCaseName(const ::testing::TestParamInfo<OffsetCase>& info)
{
    return info.param.name;
}

} // namespace GrafelTest
