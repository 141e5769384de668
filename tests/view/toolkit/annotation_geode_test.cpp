// The annotation geode: its text drawable, the leader line that each move redraws, and the
// drawables it finds by name.

#include <gtest/gtest.h>

#include <osg/Geometry>
#include <osgText/Text>

#include <string>

#include "view/toolkit/Annotation.h"
#include "view/toolkit/SceneLookup.h"

namespace
{

// Counts duplicates too, which a lookup by name cannot show because it returns a single drawable.
unsigned CountNamed(osg::Geode* geode, const std::string& name)
{
    unsigned count = 0;
    for (unsigned i = 0; i < geode->getNumDrawables(); ++i)
        count += geode->getDrawable(i)->getName() == name ? 1 : 0;
    return count;
}

// Gives the leader's end points, anchor first. Without a "line" drawable the result is empty, so a
// comparison with two expected points fails instead of reading through null.
std::vector<osg::Vec3f> LeaderOf(osg::Geode* geode)
{
    osg::Drawable* line = Grafel::FindDrawableByName("line", geode);
    if (!line)
        return {};
    const osg::Vec3Array* vertices = dynamic_cast<const osg::Vec3Array*>(line->asGeometry()->getVertexArray());
    return std::vector<osg::Vec3f>(vertices->begin(), vertices->end());
}

class AnnotationTest : public ::testing::Test
{
protected:
    const osg::Vec3f anchor{1, 2, 3};
    const osg::Vec3f textPosition{10, 20, 30};
    // Starts without init, so that each test decides when, and how often, the text is made.
    osg::ref_ptr<Annotation> annotation = new Annotation;
};

// No leader exists until the first setTextPosition, hence a single drawable. init returns the
// annotation itself, so calls can be chained.
TEST_F(AnnotationTest, InitAddsOnlyTheTextAtItsPosition)
{
    EXPECT_EQ(annotation->init("well A", anchor, textPosition), annotation.get());
    EXPECT_EQ(annotation->getName(), "Annotation");
    ASSERT_EQ(annotation->getNumDrawables(), 1u);
    osgText::Text* text = dynamic_cast<osgText::Text*>(annotation->getDrawable(0));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text, annotation->getText());
    EXPECT_EQ(text->getName(), "text");
    EXPECT_EQ(text->getText().createUTF8EncodedString(), "well A");
    EXPECT_EQ(text->getPosition(), textPosition);
    EXPECT_EQ(annotation->getAnchor(), anchor);
    EXPECT_EQ(annotation->getTextPosition(), textPosition);
}

// Two drawables after two moves are the text and one leader; had the line to (5, 5, 5) stayed,
// there would be three. The anchor remains the leader's start throughout.
TEST_F(AnnotationTest, EachMoveReplacesTheLeaderAndMovesTheText)
{
    annotation->init("well A", anchor, textPosition);
    annotation->setTextPosition(osg::Vec3f(5, 5, 5));
    annotation->setTextPosition(osg::Vec3f(7, 8, 9));

    EXPECT_EQ(annotation->getNumDrawables(), 2u);
    EXPECT_EQ(CountNamed(annotation.get(), "line"), 1u);
    EXPECT_EQ(LeaderOf(annotation.get()), (std::vector<osg::Vec3f>{anchor, osg::Vec3f(7, 8, 9)}));
    EXPECT_EQ(annotation->getText()->getPosition(), osg::Vec3f(7, 8, 9));
    EXPECT_EQ(annotation->getTextPosition(), osg::Vec3f(7, 8, 9));
    EXPECT_EQ(annotation->getAnchor(), anchor);
}

// The move finds the text by its drawable name in the geode, not through the pointer behind
// getText. With that drawable removed, the one left is the new leader.
TEST_F(AnnotationTest, WithoutItsTextDrawableOnlyTheLeaderMoves)
{
    annotation->init("well A", anchor, textPosition);
    ASSERT_TRUE(Grafel::RemoveDrawableByName("text", annotation.get()));
    annotation->setTextPosition(osg::Vec3f(4, 4, 4));

    ASSERT_EQ(annotation->getNumDrawables(), 1u);
    EXPECT_EQ(LeaderOf(annotation.get()), (std::vector<osg::Vec3f>{anchor, osg::Vec3f(4, 4, 4)}));
    // The detached text is still held by the annotation and stays where it was.
    EXPECT_EQ(annotation->getText()->getPosition(), textPosition);
}

// init appends a text without removing the earlier one. getText then answers with the newest,
// while a move reaches the first drawable named "text". So (3, 3, 3) goes to the first text, the
// second stays at (1, 1, 1), and the leader starts at the second anchor, (0, 0, 0).
TEST_F(AnnotationTest, ASecondInitAddsASecondTextAndTheFirstIsMoved)
{
    annotation->init("first", anchor, textPosition);
    // This raw pointer stays valid after the second init because the geode still holds the first
    // text.
    osgText::Text* first = annotation->getText();
    annotation->init("second", osg::Vec3f(0, 0, 0), osg::Vec3f(1, 1, 1));

    EXPECT_EQ(CountNamed(annotation.get(), "text"), 2u);
    osgText::Text* second = annotation->getText();
    EXPECT_NE(second, first);
    EXPECT_EQ(second->getText().createUTF8EncodedString(), "second");

    annotation->setTextPosition(osg::Vec3f(3, 3, 3));
    EXPECT_EQ(first->getPosition(), osg::Vec3f(3, 3, 3));
    EXPECT_EQ(second->getPosition(), osg::Vec3f(1, 1, 1));
    EXPECT_EQ(LeaderOf(annotation.get()), (std::vector<osg::Vec3f>{osg::Vec3f(0, 0, 0), osg::Vec3f(3, 3, 3)}));
}

} // namespace
