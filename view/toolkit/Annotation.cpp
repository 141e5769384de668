/*
 * Keeps a text label and a white leader line as drawables of one node, both found again by fixed
 * names. init stores the anchor and adds only the label; setTextPosition draws the line from that
 * anchor, so init has to come first.
 */
#include "view/toolkit/Annotation.h"

#include <osg/Geometry>

#include "view/toolkit/GeometryFactories.h"
#include "view/toolkit/SceneLookup.h"

namespace
{
const char* const TEXT_NAME = "text";
const char* const LINE_NAME = "line";
} // namespace

Annotation* Annotation::init(std::string text, const osg::Vec3f& anchor, const osg::Vec3f& textPosition)
{
    osg::ref_ptr<osgText::Text> label = Grafel::CreateLabelText(textPosition, text);
    label->setName(TEXT_NAME);
    _text = label;
    setName("Annotation");
    // A second init adds a second text; setTextPosition moves the first one found by name.
    addDrawable(label.get());
    _textPosition = textPosition;
    _anchor = anchor;
    return this;
}

void Annotation::setTextPosition(const osg::Vec3f& position)
{
    _textPosition = position;

    // The old line goes first, so repeated moves leave a single leader.
    Grafel::RemoveDrawableByName(LINE_NAME, this);
    osg::ref_ptr<osg::Geometry> leader =
        Grafel::CreateLineGeometry(_anchor, _textPosition, osg::Vec4f(1.0f, 1.0f, 1.0f, 1.0f), 1.0f);
    leader->setName(LINE_NAME);
    addDrawable(leader.get());

    osgText::Text* text = dynamic_cast<osgText::Text*>(Grafel::FindDrawableByName(TEXT_NAME, this));
    // Without a label the new leader still stays.
    if (!text)
        return;
    text->setPosition(position);
    text->dirtyBound();
    text->dirtyDisplayList();
}
