#pragma once
// Annotation: a label tied to a point of the scene. The geode carries a screen-sized text box at
// the text position and a thin white leader line from the anchor to the text, and remembers both
// points so that the text can be moved and the leader redrawn.
//
// Built empty, then given its text and points by init. Referenced: held in an osg::ref_ptr or by
// the parent it is added to. The text drawable is held both by the geode and by the annotation.

#include <string>

#include <osg/Geode>
#include <osg/Vec3f>
#include <osg/ref_ptr>
#include <osgText/Text>

class Annotation : public osg::Geode
{
public:
    Annotation() = default;

    /// Adds the text drawable "text" at textPosition and remembers both points; no leader line
    /// exists until the first setTextPosition. Returns this annotation.
    Annotation* init(std::string text, const osg::Vec3f& anchor, const osg::Vec3f& textPosition);
    /// Moves the text to position and replaces the leader line "line" from the anchor to it.
    void setTextPosition(const osg::Vec3f& position);

    /// The point the annotation refers to, where the leader line starts.
    const osg::Vec3f& getAnchor() const { return _anchor; }
    /// Where the text is placed, where the leader line ends.
    const osg::Vec3f& getTextPosition() const { return _textPosition; }
    /// The text drawable of the latest init; null before init.
    osgText::Text* getText() const { return _text.get(); }

protected:
    virtual ~Annotation() = default;

    osg::Vec3f _anchor;
    osg::Vec3f _textPosition;
    osg::ref_ptr<osgText::Text> _text;
};
