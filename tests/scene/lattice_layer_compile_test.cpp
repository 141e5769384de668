// A lattice layer that is hidden when the view draws its first frame is not compiled for the
// view's graphics context until it is shown: the sample map with its vertex layer hidden leaves the
// node points without buffer objects in the context, while the face has them; showing the points
// and drawing compiles them and puts them on the screen. The same holds in the context that
// EnableAntiAliasing makes.

#include <gtest/gtest.h>

#include <osg/BufferObject>
#include <osg/Geometry>
#include <osg/Image>
#include <osg/State>

#include "LatticeTestSupport.h"
#include "scene/KWOSGObject.h"
#include "support/CaseNames.h"
#include "support/SampleMap.h"
#include "support/ViewFixture.h"

using namespace LatticeTest;

namespace
{

const unsigned SIDE = 60;
const int NODES = SIDE * SIDE;
const double MAP_SIZE = 1000.0;

/// The node points' colour: one that the sample map shows nowhere else.
const osg::Vec4f POINT_COLOR(1.0f, 0.0f, 1.0f, 1.0f);

/// Pixels whose colour differs between two pictures of the same size.
int ChangedPixels(const osg::Image& before, const osg::Image& after)
{
    int changed = 0;
    for (int y = 0; y < before.t(); ++y)
        for (int x = 0; x < before.s(); ++x)
        {
            const unsigned char* a = before.data(x, y);
            const unsigned char* b = after.data(x, y);
            changed += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
        }
    return changed;
}

/// True when the geometry's vertex array has a buffer object made and filled in the context.
bool CompiledFor(const osg::Geometry* geometry, unsigned contextID)
{
    const osg::Array* vertices = geometry ? geometry->getVertexArray() : nullptr;
    const osg::BufferObject* buffer = vertices ? vertices->getBufferObject() : nullptr;
    const osg::GLBufferObject* glBuffer = buffer ? buffer->getGLBufferObject(contextID) : nullptr;
    return glBuffer && glBuffer->getGLObjectID() != 0 && !glBuffer->isDirty();
}

enum class ContextSwitch
{
    NONE,                 // the set-up's context
    BEFORE_FIRST_FRAME,   // multisampling switched on before anything was drawn
    AFTER_FIRST_FRAMES,   // switched on after frames in the set-up's context
};

struct CompileCase
{
    const char* name;
    ContextSwitch contextSwitch;
};

class LatticeLayerCompileTest : public ViewFixture, public ::testing::WithParamInterface<CompileCase>
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        MakeSampleMap(lattice, SIDE, SIDE, MAP_SIZE);
        std::vector<float> points(4 * NODES);
        for (std::size_t k = 0; k < points.size(); ++k)
            points[k] = POINT_COLOR[k % 4];
        lattice.Data().SetColorData2(points);
        lattice.SetShowVertex(false);
        ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
        ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY), 0);
        view->SetProjView(VIEW_FROM_PLUS_Z);
        display = dynamic_cast<COSGPeriodicLattice*>(Internal()->FindOSGObject(&lattice));
        ASSERT_TRUE(display);
    }

    unsigned ContextID() const { return Internal()->GetGraphicsContext()->getState()->getContextID(); }

    /// Nodes that the view projects inside its window.
    int NodesInTheWindow()
    {
        int inside = 0;
        for (unsigned row = 0; row < SIDE; ++row)
            for (unsigned column = 0; column < SIDE; ++column)
            {
                int x = 0, y = 0;
                view->ProjectObjectToWindow(
                    Point3D(MAP_SIZE * column / (SIDE - 1), MAP_SIZE * row / (SIDE - 1), 1.0), x, y);
                inside += x >= 0 && x < WIDTH && y >= 0 && y < HEIGHT;
            }
        return inside;
    }

    VLPeriodicLattice lattice{1};
    COSGPeriodicLattice* display = nullptr;
};

TEST_P(LatticeLayerCompileTest, AHiddenLayerIsCompiledWhenItIsFirstShown)
{
    switch (GetParam().contextSwitch)
    {
    case ContextSwitch::NONE:
        DrawFrames(2);
        break;
    case ContextSwitch::BEFORE_FIRST_FRAME:
        view->EnableAntiAliasing(true);
        DrawFrames(2);
        break;
    case ContextSwitch::AFTER_FIRST_FRAMES:
        DrawFrames(2);
        view->EnableAntiAliasing(true);
        DrawFrames(2);
        break;
    }
    osg::Geometry* points = VertexGeometry(*display);
    ASSERT_TRUE(points);
    EXPECT_TRUE(points->getUseVertexBufferObjects());
    EXPECT_TRUE(CompiledFor(FaceTile(*display, 0), ContextID()));
    EXPECT_FALSE(CompiledFor(points, ContextID()));
    const osg::ref_ptr<osg::Image> hidden = window->ReadPixels();
    ASSERT_TRUE(hidden.valid());

    lattice.SetShowVertex(true);
    ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY), 0);
    DrawFrames(2);
    EXPECT_TRUE(CompiledFor(points, ContextID()));
    // One pixel a node; nodes hidden behind nothing, as the points lie above every other layer.
    // The frame is the same but for the points, which lie above every other layer: each node in the
    // window changes a pixel at the least (the view's context may blend a point over a few).
    EXPECT_GE(ChangedPixels(*hidden, *window->ReadPixels()), NodesInTheWindow());
    EXPECT_GT(NodesInTheWindow(), NODES / 4);
}

INSTANTIATE_TEST_SUITE_P(Contexts, LatticeLayerCompileTest,
                         ::testing::Values(CompileCase{"SetUpContext", ContextSwitch::NONE},
                                           CompileCase{"AntiAliasingBeforeTheFirstFrame",
                                                       ContextSwitch::BEFORE_FIRST_FRAME},
                                           CompileCase{"AntiAliasingAfterFrames", ContextSwitch::AFTER_FIRST_FRAMES}),
                         GrafelTest::NameField());

} // namespace
