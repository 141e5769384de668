// The z-value operator: the label of the nearest lattice node within 5 pixels of the mouse, its
// text and look, and its geode in "MarkupLayer".

#include <gtest/gtest.h>

#include <osgText/Text>

#include <string>

#include "KWObject.h"
#include "OperatorTestSupport.h"
#include "VLPeriodicLattice.h"
#include "interaction/OpPickZValue.h"
#include "scene/OSGPeriodicLattice.h"
#include "support/SampleMap.h"
#include "support/CaseNames.h"

namespace
{

using osgGA::GUIEventAdapter;

/// A scene object of a kind that is no periodic lattice.
class PlainSceneObject : public CKWOSGObject
{
public:
    explicit PlainSceneObject(CKWObject* object) : CKWOSGObject(object) {}
    // The object is itself a scene node and returns itself, so it is a valid target that merely
    // lacks lattice data.
    osg::Node* Build() override { return this; }

protected:
    ~PlainSceneObject() override = default;
};

// osgText stores text as character codes, so it is encoded as UTF-8 before comparing. The pointer
// is dereferenced at once: where Label() may be null, assert that first.
std::string LabelText(osgText::Text* text)
{
    return text->getText().createUTF8EncodedString();
}

// Fixture with a 3 by 3 lattice, its scene object and the operator. No target is set yet, so each
// test chooses what is probed, if anything.
class PickZValue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nodes every 50 units (= pixels in this scene) from (0, 0) to (100, 100); the centre
        // node holds 1234.5.
        lattice.Data().SetGrid(3, 3, Point2D(0, 0), Point2D(100, 100), {1, 2, 3, 4, 1234.5, 6, 7, 8, 9});
        target = new COSGPeriodicLattice(&lattice);
        op = new Grafel::OpPickZValue(scene.viewer.get());
    }

    bool Move(float x, float y) { return op->handle(*scene.Move(x, y), *scene.viewer); }
    // Null when the geode holds no drawable, but also when it holds several. A non-null result
    // therefore also proves that an old label was replaced and not added to.
    osgText::Text* Label() const
    {
        osg::Geode* geode = op->GetLabelGeode();
        return geode->getNumDrawables() == 1 ? dynamic_cast<osgText::Text*>(geode->getDrawable(0)) : nullptr;
    }

    GrafelTest::OperatorScene scene;
    // Declared before target, which is given its address: members are destroyed in reverse order,
    // so the lattice outlives the scene object that points to it.
    VLPeriodicLattice lattice{31};
    osg::ref_ptr<COSGPeriodicLattice> target;
    osg::ref_ptr<Grafel::OpPickZValue> op;
};

TEST_F(PickZValue, HangsAnEmptyLabelGeodeIntoTheMarkupLayer)
{
    // The geode hangs in the layer from construction on. Only its drawables come and go with the
    // mouse.
    ASSERT_EQ(op->GetLabelGeode()->getNumParents(), 1u);
    EXPECT_EQ(op->GetLabelGeode()->getParent(0), scene.markupLayer.get());
    EXPECT_EQ(op->GetLabelGeode()->getNumDrawables(), 0u);
    EXPECT_STREQ(op->GetName(), "OpPickZValue");
}

TEST_F(PickZValue, MoveWithoutTargetDoesNothing)
{
    EXPECT_FALSE(Move(50, 50));
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(PickZValue, LabelsANodeJustInsideFivePixelsAtTheMouse)
{
    op->SetTargetObject(target.get());
    // The nearest node is (50, 50), 4.9 pixels away. The label appears, yet the event is not
    // consumed.
    EXPECT_FALSE(Move(54.9f, 50.0f));
    osgText::Text* label = Label();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(LabelText(label), "1234.500");
    // At the mouse's world point, not at the node.
    EXPECT_NEAR(label->getPosition().x(), 54.9f, 1e-3f);
    EXPECT_NEAR(label->getPosition().y(), 50.0f, 1e-3f);
    EXPECT_FLOAT_EQ(label->getPosition().z(), 10.0f);

    // Now 5.1 pixels from the same node and farther from the others, so the probe finds nothing.
    EXPECT_FALSE(Move(55.1f, 50.0f));
    EXPECT_EQ(Label(), nullptr) << "beyond 5 pixels the previous label is gone";
    // Node (50, 100) is 4 pixels away. It is the second node of the third row, index 2 * 3 + 1 =
    // 7, which holds 8. Were the values stored by columns, 6 would appear.
    Move(50.0f, 96.0f);
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(LabelText(Label()), "8.000");
}

TEST_F(PickZValue, OnlyMovesProbe)
{
    op->SetTargetObject(target.get());
    // The events lie exactly on the centre node, where a move would certainly bring up a label.
    for (auto event : {scene.LeftPress(50, 50), scene.LeftDrag(50, 50), scene.LeftRelease(50, 50)})
        EXPECT_FALSE(op->handle(*event, *scene.viewer));
    EXPECT_EQ(Label(), nullptr);

    osg::ref_ptr<GUIEventAdapter> handled = scene.Move(50, 50);
    handled->setHandled(true);
    op->handle(*handled, *scene.viewer);
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(PickZValue, TargetThatIsNoLatticeShowsNoLabelButClearsTheOldOne)
{
    op->SetTargetObject(target.get());
    Move(50, 50);
    // Without a label at this point the final check would pass even if nothing had been cleared.
    ASSERT_NE(Label(), nullptr);
    CKWObject points(32, KW_OBJECT_POINT_SET);
    osg::ref_ptr<PlainSceneObject> plain = new PlainSceneObject(&points);
    op->SetTargetObject(plain.get());
    // The old label goes before the target is examined for nodes, so a target of the wrong kind
    // still clears it.
    Move(50, 50);
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(PickZValue, EmptyLatticeHasNoNodeToLabel)
{
    VLPeriodicLattice empty(33);
    // The lattice never had a grid set. The search must report no node rather than the value of a
    // default one.
    osg::ref_ptr<COSGPeriodicLattice> emptyTarget = new COSGPeriodicLattice(&empty);
    op->SetTargetObject(emptyTarget.get());
    Move(50, 50);
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(PickZValue, ReleasedTargetIsNoLongerProbed)
{
    op->SetTargetObject(target.get());
    // Releases the last reference. The operator only observes its target, so the object dies here
    // and GetTargetObject turns null; an owning pointer would keep it alive and label the node at
    // (50, 50).
    target = nullptr;
    EXPECT_FALSE(Move(50, 50));
    EXPECT_EQ(op->GetTargetObject(), nullptr);
    EXPECT_EQ(Label(), nullptr);
}

TEST_F(PickZValue, DestroyingTheOperatorTakesItsGeodeOutOfTheMarkupLayer)
{
    // The operator's destructor has to detach the geode itself, because the layer's own reference
    // would otherwise keep it in the scene.
    op = nullptr;
    EXPECT_EQ(scene.markupLayer->getNumChildren(), 0u);
}

struct LabelCase
{
    double value;
    const char* text;
};

class ZValueLabelText : public ::testing::TestWithParam<LabelCase>
{
};

TEST_P(ZValueLabelText, ThreeDigitsFixedUpToTenMillionScientificAbove)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpPickZValue> op = new Grafel::OpPickZValue(scene.viewer.get());
    // The position has no influence on the text; only the value varies between the cases.
    osg::ref_ptr<osgText::Text> text = op->CreateZValueLabel(osg::Vec3f(1, 2, 10), GetParam().value);
    EXPECT_EQ(LabelText(text.get()), GetParam().text);
}

// The limit applies to the magnitude and is strict: 1e7 and -1e7 stay fixed, -2e7 turns
// scientific. A small negative value rounds to zero but keeps its sign, giving "-0.000".
INSTANTIATE_TEST_SUITE_P(Values, ZValueLabelText,
                         ::testing::Values(LabelCase{1234.5, "1234.500"}, LabelCase{2.5e7, "2.500e+07"},
                                           LabelCase{1e7, "10000000.000"}, LabelCase{-1e7, "-10000000.000"},
                                           LabelCase{-2e7, "-2.000e+07"}, LabelCase{0.0, "0.000"},
                                           LabelCase{-0.0004, "-0.000"}),
                         [](const ::testing::TestParamInfo<LabelCase>& info) {
                             return "Value" + GrafelTest::NumberName(info.param.value);
                         });

TEST(ZValueLabel, IsADarkBoxedScreenFacingText)
{
    GrafelTest::OperatorScene scene;
    osg::ref_ptr<Grafel::OpPickZValue> op = new Grafel::OpPickZValue(scene.viewer.get());
    osg::ref_ptr<osgText::Text> text = op->CreateZValueLabel(osg::Vec3f(1, 2, 10), 1.0);
    EXPECT_EQ(text->getName(), "text");
    EXPECT_EQ(text->getPosition(), osg::Vec3(1, 2, 10));
    // In screen coordinates the character height of 12 is in pixels, so the label keeps its size
    // when the view is zoomed.
    EXPECT_EQ(text->getCharacterSizeMode(), osgText::TextBase::SCREEN_COORDS);
    EXPECT_FLOAT_EQ(text->getCharacterHeight(), 12.0f);
    EXPECT_FLOAT_EQ(text->getCharacterAspectRatio(), 1.2f);
    EXPECT_EQ(text->getDrawMode(), 5u);
    // The position is the middle of the text's lower edge, so the label stands above the mouse
    // point.
    EXPECT_EQ(text->getAlignment(), osgText::TextBase::CENTER_BOTTOM);
    EXPECT_EQ(text->getAxisAlignment(), osgText::TextBase::SCREEN);
    EXPECT_EQ(text->getColor(), osg::Vec4(0.1f, 0.1f, 0.1f, 1.0f));
    EXPECT_EQ(text->getBoundingBoxColor(), osg::Vec4(0.9f, 0.9f, 0.9f, 1.0f));
    EXPECT_FLOAT_EQ(text->getBoundingBoxMargin(), 5.0f);
}

} // namespace

namespace
{

// "Less than 5 pixels", at its boundary, over a sample map with a node every 20 units from
// (0, 0): in a 512-pixel scene a pixel is a world unit and the round trip between them is exact,
// so the distance to node (240, 240) is the mouse's offset, and no other node is nearer.
using GrafelTest::OffsetCase;

class PickDistance : public ::testing::TestWithParam<OffsetCase>
{
protected:
    PickDistance() : scene(512, 512)
    {
        // 100 nodes a side have 99 gaps, and 1980 / 99 gives the spacing of 20. Node (240, 240) is
        // thus the thirteenth in both directions, well inside the map.
        MakeSampleMap(lattice, 100, 100, 1980.0);
        target = new COSGPeriodicLattice(&lattice);
        op = new Grafel::OpPickZValue(scene.viewer.get());
        op->SetTargetObject(target.get());
    }

    GrafelTest::OperatorScene scene;
    VLPeriodicLattice lattice{34};
    osg::ref_ptr<COSGPeriodicLattice> target;
    osg::ref_ptr<Grafel::OpPickZValue> op;
};

TEST_P(PickDistance, ANodeIsLabelledOnlyCloserThanFivePixels)
{
    const OffsetCase& c = GetParam();
    Point2D node(240.0, 240.0);
    const double value = lattice.GetNearPoint(node);
    // Checked after the lookup: only if the point is still (240, 240) does the value belong to
    // exactly this node.
    ASSERT_EQ(node, Point2D(240.0, 240.0));

    op->handle(*scene.Move(240.0f + c.dx, 240.0f + c.dy), *scene.viewer);

    osg::Geode* labels = op->GetLabelGeode();
    ASSERT_EQ(labels->getNumDrawables(), c.within ? 1u : 0u);
    if (c.within)
    {
        // The expected text comes from the operator's own formatter, so this test depends on the
        // distance rule and the chosen node, not on the number format.
        osg::ref_ptr<osgText::Text> expected = op->CreateZValueLabel(osg::Vec3f(), value);
        EXPECT_EQ(LabelText(dynamic_cast<osgText::Text*>(labels->getDrawable(0))), LabelText(expected.get()));
    }
}

// The cases lie around a radius of 5 and carry their own verdict in the field within.
INSTANTIATE_TEST_SUITE_P(Boundary, PickDistance,
                         ::testing::ValuesIn(GrafelTest::StrictRadiusCases(5.0f)),
                         GrafelTest::OffsetCaseName);

} // namespace
