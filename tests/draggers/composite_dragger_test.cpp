// The composite draggers and their geometry: node trees, handle counts and turns, colours, class
// names, the builders' vertex counts, and the scale dragger.

#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/ClipNode>
#include <osg/Material>
#include <osg/ShapeDrawable>
#include <osgManipulator/AntiSquish>
#include <osgManipulator/RotateSphereDragger>
#include <osgManipulator/Translate2DDragger>
#include <osgText/Text>

#include "draggers/CylinderDragger.h"
#include "draggers/DraggerGeometry.h"
#include "draggers/Move1DDragger.h"
#include "draggers/PointDragger.h"
#include "draggers/ScaleDragger.h"
#include "draggers/TemplateCylinderDragger.h"
#include "draggers/TemplateMoveDirAndRotateDragger.h"
#include "draggers/TemplateMoveDirDragger.h"
#include "draggers/TemplateMoveDragger.h"
#include "draggers/TemplateMoveDragger2D.h"
#include "draggers/TemplateRotateDragger.h"

namespace
{

using namespace osgDragger;
using MoveDragger = TemplateMoveDragger<Move1DDragger, osgManipulator::Translate2DDragger>;
using RotateDragger = TemplateRotateDragger<CylinderDragger, osgManipulator::RotateSphereDragger>;
using MoveDirDragger = TemplateMoveDirDragger<Move1DDragger, osgManipulator::Translate2DDragger>;
using MoveDirAndRotateDragger = TemplateMoveDirAndRotateDragger<Move1DDragger, CylinderDragger>;
using RotateDirDragger = TemplateCylinderDragger<CylinderDragger>;
using MoveRotate2DDragger = TemplateMoveDragger2D<Move1DDragger, CylinderDragger>;

// Each instantiation has the same signature, so a table of cases can hold the builders as plain
// function pointers. The default geometry is a separate call after construction; tests that look
// up drawables or count all the nodes depend on it.
template <class T>
osg::ref_ptr<BaseDragger> Built()
{
    osg::ref_ptr<BaseDragger> dragger = new T;
    dragger->setupDefaultGeometry();
    return dragger;
}

/// The handle's local z axis in its parent's frame.
osg::Vec3d TurnedZ(const osgManipulator::Dragger* handle)
{
    // transform3x3 applies only the upper 3x3 part, so a handle's offset does not change the
    // result: a ring moved by (0, 0, 1) but not turned still gives (0, 0, 1).
    return osg::Matrixd::transform3x3(osg::Vec3d(0, 0, 1), handle->getMatrix());
}

// Compares by the length of the difference, because turned axes come out of rotation arithmetic
// and need not be exact to the last bit.
void ExpectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, const char* what)
{
    EXPECT_NEAR((actual - expected).length(), 0.0, 1e-6) << what << ": (" << actual.x() << ", " << actual.y() << ", "
                                                         << actual.z() << ")";
}

/// The scaler of 80 three levels below the composite: anti-squish, auto-transform, scaler.
osg::MatrixTransform* ScalerOf(BaseDragger& dragger)
{
    // Returns null as soon as a level has another type, so callers assert on the result.
    // Group::getChild does not check its index, so callers also assert first that the composite
    // has a child.
    auto* as = dynamic_cast<osgManipulator::AntiSquish*>(dragger.getChild(0));
    auto* at = as ? dynamic_cast<osg::AutoTransform*>(as->getChild(0)) : nullptr;
    return at ? dynamic_cast<osg::MatrixTransform*>(at->getChild(0)) : nullptr;
}

// One row of expectations for the shared test below.
struct CompositeCase
{
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* what;
    // A function rather than a finished dragger, so that each test builds its own and no node tree
    // exists before the tests run.
    osg::ref_ptr<BaseDragger> (*build)();
    // The number of registered handles, and with it the index in the scaler of the node that
    // follows them.
    unsigned handles;
    // True where a clipped, screen-facing frame is expected. Having a ring is not enough:
    // moveDirAndRotate and MoveRotate2D contain one and are false.
    bool rotation;
};

class CompositeDraggers : public ::testing::TestWithParam<CompositeCase>
{
};

TEST_P(CompositeDraggers, HangTheirHandlesUnderAScreenSizedScalerAndReportTheBaseNames)
{
    const CompositeCase c = GetParam();
    osg::ref_ptr<BaseDragger> dragger = c.build();
    EXPECT_STREQ(dragger->className(), "BaseDragger");
    EXPECT_STREQ(dragger->libraryName(), "osgDragger");
    // cloneType is virtual, so a template that declared its own class name would show up here as
    // well as in className above.
    osg::ref_ptr<osg::Object> clone = dragger->cloneType();
    EXPECT_STREQ(clone->className(), "BaseDragger");

    ASSERT_EQ(dragger->getNumChildren(), 1u);
    auto* as = dynamic_cast<osgManipulator::AntiSquish*>(dragger->getChild(0));
    ASSERT_NE(as, nullptr);
    auto* at = dynamic_cast<osg::AutoTransform*>(as->getChild(0));
    ASSERT_NE(at, nullptr);
    EXPECT_TRUE(at->getAutoScaleToScreen());
    osg::MatrixTransform* scaler = ScalerOf(*dragger);
    ASSERT_NE(scaler, nullptr);
    // The comparison is exact, which works because a pure scale by 80 involves no rounding.
    EXPECT_EQ(scaler->getMatrix(), osg::Matrixd::scale(80, 80, 80));

    ASSERT_EQ(dragger->getNumDraggers(), c.handles);
    // Handle i must be both child i of the scaler, which puts it in the scene, and registered
    // dragger i, which lets events reach it. The two lists are filled separately, so adding to
    // them in different orders fails here.
    for (unsigned i = 0; i < c.handles; ++i)
    {
        EXPECT_EQ(scaler->getChild(i), dragger->getDragger(i)) << i;
        EXPECT_EQ(dragger->getDragger(i)->getParentDragger(), dragger.get()) << i;
    }
    // For rotate this is 4 handles + 1 frame = 5 children; for moveDir it is 1 + 0 = 1. The
    // auto-transform likewise has a second child beside the scaler only in the rotation cases.
    EXPECT_EQ(scaler->getNumChildren(), c.handles + (c.rotation ? 1u : 0u));
    EXPECT_EQ(at->getNumChildren(), c.rotation ? 2u : 1u);
    if (c.rotation)
    {
        // The frame comes after the handles. Placed before them it would shift each handle's index
        // in the scaler, and the loop above would fail.
        auto* screenFacing = dynamic_cast<osg::AutoTransform*>(scaler->getChild(c.handles));
        ASSERT_NE(screenFacing, nullptr);
        EXPECT_EQ(screenFacing->getAutoRotateMode(), osg::AutoTransform::ROTATE_TO_SCREEN);
        auto* clip = dynamic_cast<osg::ClipNode*>(screenFacing->getChild(0));
        ASSERT_NE(clip, nullptr);
        ASSERT_EQ(clip->getNumClipPlanes(), 1u);
        // The plane keeps points with z + 0.01 >= 0 in the frame's own coordinates. Since the
        // frame turns to the screen, that cuts away what lies more than 0.01 behind the centre as
        // seen by the viewer. The literal stays a float: widened to double, 0.01f differs from
        // 0.01, and this comparison is exact.
        EXPECT_EQ(clip->getClipPlane(0)->getClipPlane(), osg::Vec4d(0, 0, 1, 0.01f));
        // Both nodes must hold the same StateSet object, not equal copies. A ClipNode keeps the
        // mode that enables its plane in its state set, so sharing it makes the clip apply to the
        // handles under the scaler, which are not children of the clip node.
        EXPECT_EQ(scaler->getStateSet(), clip->getStateSet());
        // The circles that frame the dragger come with the geometry.
        EXPECT_EQ(screenFacing->getNumChildren(), 2u);
    }
}

// The counts are: move three arrows, rotate a ball and three rings, moveDirAndRotate an arrow and
// a ring, MoveRotate2D four arrows and a ring. The last argument names each test after its case;
// without it they would be numbered.
INSTANTIATE_TEST_SUITE_P(All, CompositeDraggers,
                         ::testing::Values(CompositeCase{"move", &Built<MoveDragger>, 3, false},
                                           CompositeCase{"rotate", &Built<RotateDragger>, 4, true},
                                           CompositeCase{"moveDir", &Built<MoveDirDragger>, 1, false},
                                           CompositeCase{"moveDirAndRotate", &Built<MoveDirAndRotateDragger>, 2, false},
                                           CompositeCase{"rotateDir", &Built<RotateDirDragger>, 1, true},
                                           CompositeCase{"MoveRotate2D", &Built<MoveRotate2DDragger>, 5, false}),
                         [](const ::testing::TestParamInfo<CompositeCase>& info) { return std::string(info.param.what); });

TEST(MoveDragger, ArrowsPointAlongXYZInRedGreenBlueWithTheirLabels)
{
    osg::ref_ptr<BaseDragger> move = Built<MoveDragger>();
    const osg::Vec3d axes[3] = {osg::Vec3d(1, 0, 0), osg::Vec3d(0, 1, 0), osg::Vec3d(0, 0, 1)};
    const osg::Vec4f colours[3] = {osg::Vec4f(1, 0, 0, 1), osg::Vec4f(0, 1, 0, 1), osg::Vec4f(0, 0, 1, 1)};
    const char* labels[3] = {"x", "y", "z"};
    // The index ties axis, colour and label together, so this also fixes the order in which the
    // handles are registered.
    for (unsigned i = 0; i < 3; ++i)
    {
        auto* arrow = dynamic_cast<Move1DDragger*>(move->getDragger(i));
        ASSERT_NE(arrow, nullptr);
        // An arrow is modelled along its local z, so its matrix has to carry z onto the axis it
        // moves along.
        ExpectNear(TurnedZ(arrow), axes[i], labels[i]);
        EXPECT_EQ(arrow->getColor(), colours[i]) << labels[i];
        auto* geode = dynamic_cast<osg::Geode*>(arrow->getChild(0));
        ASSERT_NE(geode, nullptr);
        // The label is the fourth drawable of an arrow, after shaft, pick cylinder and tip; the
        // arrow geometry test below fixes that order.
        auto* label = dynamic_cast<osgText::Text*>(geode->getDrawable(3));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getText().createUTF8EncodedString(), labels[i]);
        // Without "font/times.ttf" the Linux stand-in is used, else the default font.
        EXPECT_NE(label->getFont(), nullptr);
    }
}

TEST(RotateDragger, CentreBallFirstThenRingsTurnedOntoXYZSharingOneRing)
{
    osg::ref_ptr<BaseDragger> rotate = Built<RotateDragger>();
    EXPECT_NE(dynamic_cast<PointDragger*>(rotate->getDragger(0)), nullptr);
    const osg::Vec3d axes[3] = {osg::Vec3d(1, 0, 0), osg::Vec3d(0, 1, 0), osg::Vec3d(0, 0, 1)};
    const osg::Vec4f colours[3] = {osg::Vec4f(1, 0, 0, 1), osg::Vec4f(0, 1, 0, 1), osg::Vec4f(0, 0, 1, 1)};
    osg::Node* sharedRing = rotate->getDragger(1)->getChild(0);
    // One ring node hangs under all three handles. Turn and colour differ between them and so must
    // come from each handle; a change to the shared node shows on all three rings.
    EXPECT_EQ(sharedRing->getNumParents(), 3u);
    for (unsigned i = 0; i < 3; ++i)
    {
        // The ball takes index 0, so the ring for axis i is dragger i + 1: x is 1, y is 2 and z is
        // 3.
        auto* ring = dynamic_cast<CylinderDragger*>(rotate->getDragger(i + 1));
        ASSERT_NE(ring, nullptr);
        ExpectNear(TurnedZ(ring), axes[i], "ring");
        EXPECT_EQ(ring->getColor(), colours[i]);
        EXPECT_EQ(ring->getChild(0), sharedRing);
    }
}

TEST(MoveRotate2DDragger, FourArrowsAlongPlusMinusXAndYAndAnUntintedRingLast)
{
    osg::ref_ptr<BaseDragger> dragger = Built<MoveRotate2DDragger>();
    const osg::Vec3d axes[4] = {osg::Vec3d(1, 0, 0), osg::Vec3d(-1, 0, 0), osg::Vec3d(0, 1, 0), osg::Vec3d(0, -1, 0)};
    for (unsigned i = 0; i < 4; ++i)
    {
        auto* arrow = dynamic_cast<Move1DDragger*>(dragger->getDragger(i));
        ASSERT_NE(arrow, nullptr);
        ExpectNear(TurnedZ(arrow), axes[i], "arrow");
        // Colour goes by axis and not by direction: handles 0 and 1 (+x and -x) are blue, 2 and 3
        // (+y and -y) green.
        EXPECT_EQ(arrow->getColor(), i < 2 ? osg::Vec4f(0, 0, 1, 1) : osg::Vec4f(0, 1, 0, 1));
    }
    auto* ring = dynamic_cast<CylinderDragger*>(dragger->getDragger(4));
    ASSERT_NE(ring, nullptr);
    // Without a turn the ring's local z stays the composite's z, at right angles to all four
    // arrows.
    EXPECT_TRUE(ring->getMatrix().isIdentity());
}

TEST(MoveDirAndRotateDragger, RingCirclesTheArrowAtItsTip)
{
    osg::ref_ptr<BaseDragger> dragger = Built<MoveDirAndRotateDragger>();
    ExpectNear(TurnedZ(dragger->getDragger(0)), osg::Vec3d(0, 0, 1), "arrow");
    // A pure translation: the ring moves one unit along the arrow and its axis stays parallel to
    // it. No rotation is computed, so exact equality holds.
    EXPECT_EQ(dragger->getDragger(1)->getMatrix(), osg::Matrixd::translate(0, 0, 1));
    EXPECT_EQ(static_cast<Move1DDragger*>(dragger->getDragger(0))->getColor(), osg::Vec4f(1, 0, 0, 1));
}

TEST(DraggerGeometry, CircleIsOneClosedLoopOfItsSegmentsOnTheCircle)
{
    osg::ref_ptr<osg::Geometry> circle = CreateCircleGeometry(1.0f, 150);
    auto* vertices = dynamic_cast<osg::Vec3Array*>(circle->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    // There are 150 vertices for 150 segments, not 151, because GL_LINE_LOOP itself joins the last
    // vertex to the first. Repeating the first one would add a segment of zero length.
    ASSERT_EQ(vertices->size(), 150u);
    EXPECT_EQ((*vertices)[0], osg::Vec3f(1, 0, 0));
    for (const osg::Vec3f& v : *vertices)
        EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
    ASSERT_EQ(circle->getNumPrimitiveSets(), 1u);
    auto* loop = dynamic_cast<osg::DrawArrays*>(circle->getPrimitiveSet(0));
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->getMode(), static_cast<GLenum>(GL_LINE_LOOP));
    EXPECT_EQ(loop->getCount(), 150);
    EXPECT_EQ(circle->getNormalArray()->getBinding(), osg::Array::BIND_PER_VERTEX);

    // Zero segments must still give a geometry with a vertex array, only an empty one, since the
    // next line uses the array without a null check.
    osg::ref_ptr<osg::Geometry> none = CreateCircleGeometry(1.0f, 0);
    EXPECT_EQ(none->getVertexArray()->getNumElements(), 0u);
}

TEST(DraggerGeometry, ArrowHasShaftCulledPickCylinderTipAndLabel)
{
    // An empty label text still produces the label drawable, so the count stays at four.
    osg::ref_ptr<osg::Geode> arrow = CreateArrowGeode("", nullptr);
    ASSERT_EQ(arrow->getNumDrawables(), 4u);
    auto* pick = dynamic_cast<osg::ShapeDrawable*>(arrow->getDrawable(1));
    ASSERT_NE(pick, nullptr);
    auto* cylinder = dynamic_cast<const osg::Cylinder*>(pick->getShape());
    ASSERT_NE(cylinder, nullptr);
    EXPECT_FLOAT_EQ(cylinder->getRadius(), 0.1f);
    EXPECT_FLOAT_EQ(cylinder->getHeight(), 1.8f);
    // Culled, so never drawn, yet still met by the push ray.
    EXPECT_NE(pick->getCullCallback(), nullptr);
    // The shaft has no cull callback and is therefore drawn, unlike the pick cylinder around it.
    EXPECT_EQ(arrow->getDrawable(0)->getCullCallback(), nullptr);
    auto* label = dynamic_cast<osgText::Text*>(arrow->getDrawable(3));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->getText().empty());
    EXPECT_EQ(label->getPosition(), osg::Vec3(0, 0, 1.3f));
}

TEST(DraggerGeometry, AxesTripodLabelsStandJustBeyondTheTipsAtTwentyPixels)
{
    osg::ref_ptr<osg::Geode> axes = CreateAxesGeode(0.4f);
    ASSERT_EQ(axes->getNumDrawables(), 4u);
    auto* lines = axes->getDrawable(0)->asGeometry();
    ASSERT_NE(lines, nullptr);
    // Two end points for each of the three axis lines.
    EXPECT_EQ(lines->getVertexArray()->getNumElements(), 6u);
    const osg::Vec3f positions[3] = {osg::Vec3f(0.43f, 0, 0), osg::Vec3f(0, 0.43f, 0), osg::Vec3f(0, 0, 0.43f)};
    for (unsigned i = 0; i < 3; ++i)
    {
        auto* label = dynamic_cast<osgText::Text*>(axes->getDrawable(i + 1));
        ASSERT_NE(label, nullptr);
        // The tripod is 0.4 long and the labels are expected at 0.43. The tolerance absorbs float
        // rounding in computing that position.
        EXPECT_NEAR((label->getPosition() - positions[i]).length(), 0.0f, 1e-6f);
        // With SCREEN_COORDS the character height counts in pixels, so the labels keep their size
        // at any zoom.
        EXPECT_EQ(label->getCharacterSizeMode(), osgText::Text::SCREEN_COORDS);
        EXPECT_FLOAT_EQ(label->getCharacterHeight(), 20.0f);
    }
}

TEST(DraggerGeometry, RingGeodeHasACulledPickCylinderAndA150SegmentCircle)
{
    osg::ref_ptr<osg::LineWidth> width = CreateLineWidth(2.0f);
    osg::ref_ptr<osg::Geode> ring = CreateRingGeode(0.1f, true, 0.5f, width.get());
    ASSERT_EQ(ring->getNumDrawables(), 2u);
    // The pick cylinder comes first here, whereas in the arrow it is the second drawable.
    EXPECT_NE(ring->getDrawable(0)->getCullCallback(), nullptr);
    EXPECT_EQ(ring->getDrawable(1)->asGeometry()->getVertexArray()->getNumElements(), 150u);
    // The ring must use the very attribute passed in, not a copy, so a later change to that
    // object's width reaches each geode built with it.
    EXPECT_EQ(ring->getStateSet()->getAttribute(osg::StateAttribute::LINEWIDTH), width.get());
    EXPECT_FLOAT_EQ(width->getWidth(), 2.0f);
}

TEST(ScaleDragger, ThreeHandlesXYZEachALineAndABoxTurnedOntoItsAxis)
{
    osg::ref_ptr<ScaleDragger> dragger = new ScaleDragger;
    dragger->setupDefaultGeometry();
    EXPECT_STREQ(dragger->className(), "BaseDragger");
    ASSERT_EQ(dragger->getNumChildren(), 1u);
    ASSERT_EQ(dragger->getNumDraggers(), 3u);
    osg::MatrixTransform* scaler = ScalerOf(*dragger);
    ASSERT_NE(scaler, nullptr);
    ASSERT_EQ(scaler->getNumChildren(), 3u);
    const osg::Vec3d axes[3] = {osg::Vec3d(1, 0, 0), osg::Vec3d(0, 1, 0), osg::Vec3d(0, 0, 1)};
    for (unsigned i = 0; i < 3; ++i)
    {
        auto* handle = dynamic_cast<osgManipulator::Scale1DDragger*>(dragger->getDragger(i));
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(scaler->getChild(i), handle);
        ASSERT_EQ(handle->getNumChildren(), 2u);
        // The line and the box are shared by all three handles, so only the matrices tell the
        // shapes apart. For i = 0 these two checks compare the handle with itself.
        EXPECT_EQ(handle->getChild(0), dragger->getDragger(0)->asGroup()->getChild(0));
        EXPECT_EQ(handle->getChild(1), dragger->getDragger(0)->asGroup()->getChild(1));
        // Scale1DDragger works along its local x, not z as the arrows do, so here x is the
        // direction that must land on the axis.
        ExpectNear(osg::Matrixd::transform3x3(osg::Vec3d(1, 0, 0), handle->getMatrix()), axes[i], "scale handle");
        EXPECT_FLOAT_EQ(handle->getColor().a(), 0.4f);
    }
}

} // namespace
