// The selection list: who gets highlighted in which colour, what stays listed, and when the viewer
// is asked for a frame.

#include <gtest/gtest.h>

#include "interaction/SelectionManager.h"
#include "scene/SceneTestSupport.h"
#include "support/CaseNames.h"

using SceneTest::CountingViewer;
using SceneTest::TestSceneObject;

namespace
{

// Both colours differ from the dark red that Select uses, so the tests can tell which call's
// colour an object ended up with.
const osg::Vec4 kOrange(1.0f, 0.65f, 0.0f, 1.0f);
const osg::Vec4 kGreen(0.0f, 1.0f, 0.0f, 1.0f);

// Compares component by component with gtest's float tolerance, so rounding in a stored colour
// does not fail a test and a mismatch names its component.
void ExpectColor(const osg::Vec4f& actual, const osg::Vec4f& expected)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(actual[i], expected[i]) << "component " << i;
}

/// A selection list on a redraw-counting viewer with two plain (opaque, white) objects.
class SelectionManagerTest : public ::testing::Test
{
protected:
    // Both scene objects share one host, so a transparency set on the host concerns the two of
    // them alike.
    SelectionManagerTest()
        : host(1, KW_OBJECT_PERIODIC_LATTICE)
    {
        viewer = new CountingViewer;
        selection = new SelectionManager(viewer.get());
        first = new TestSceneObject(&host);
        second = new TestSceneObject(&host);
    }

    int Redraws() const { return viewer->Redraws(); }

    // Declared first and so destroyed last: the scene objects are built on a plain pointer to it.
    CKWObject host;
    osg::ref_ptr<CountingViewer> viewer;
    osg::ref_ptr<SelectionManager> selection;
    osg::ref_ptr<TestSceneObject> first;
    osg::ref_ptr<TestSceneObject> second;
};

} // namespace

// ---- Select ---------------------------------------------------------------------------------

TEST_F(SelectionManagerTest, SelectHighlightsInDarkRedAndListsInOrder)
{
    // The second argument switches the highlight off, not on: false lists and highlights, true
    // lists silently.
    selection->Select(first.get(), false);
    selection->Select(second.get(), false);

    ASSERT_EQ(selection->GetSelectedCount(), 2);
    EXPECT_EQ(selection->GetSelected(0), first.get());
    EXPECT_EQ(selection->GetSelected(1), second.get());
    EXPECT_TRUE(first->IsHighlighted());
    ExpectColor(first->ShownColor(), osg::Vec4(0.7f, 0, 0, 1));
    // One redraw for each highlighted object, two in all.
    EXPECT_EQ(Redraws(), 2);
}

TEST_F(SelectionManagerTest, SelectingTwiceKeepsOneEntryWithoutSecondHighlightOrRedraw)
{
    selection->Select(first.get(), false);
    // Clears the log and the count left by the first Select, so what is checked below comes from
    // the repeated call alone.
    first->Log().clear();
    viewer->ResetRedraws();

    selection->Select(first.get(), false);
    EXPECT_EQ(selection->GetSelectedCount(), 1);
    EXPECT_TRUE(first->Log().empty());
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(SelectionManagerTest, SelectWithoutHighlightListsSilently)
{
    // The object is listed but looks the same as before, so no new frame is needed.
    selection->Select(first.get(), true);
    EXPECT_TRUE(selection->IsSelected(first.get()));
    EXPECT_FALSE(first->IsHighlighted());
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(SelectionManagerTest, SelectingNullListsNothing)
{
    // Null must neither take up an entry nor cause a redraw.
    selection->Select(nullptr, false);
    EXPECT_EQ(selection->GetSelectedCount(), 0);
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(SelectionManagerTest, ObjectHighlightedInOrangeKeepsOrangeWhenSelected)
{
    // The order matters. The object is already highlighted when Select wants to show it in dark
    // red, and the colour that came first stays.
    selection->Highlight(first.get(), kOrange);
    selection->Select(first.get(), false);
    ExpectColor(first->GetHighlightColor(), kOrange);
    ExpectColor(first->ShownColor(), kOrange);
    EXPECT_TRUE(selection->IsSelected(first.get()));
}

// ---- Highlight and unhighlight ----------------------------------------------------------------

TEST_F(SelectionManagerTest, SecondHighlightChangesNothingUntilDeselected)
{
    selection->Select(first.get(), false);
    viewer->ResetRedraws();

    // The object still carries its highlight from Select, so green is ignored and no frame is
    // requested.
    selection->Highlight(first.get(), kGreen);
    ExpectColor(first->GetHighlightColor(), osg::Vec4(0.7f, 0, 0, 1));
    EXPECT_EQ(Redraws(), 0);

    // Deselecting takes the highlight off, and with it the hold on the colour, so the same call
    // with green now works.
    selection->Deselect(first.get());
    selection->Highlight(first.get(), kGreen);
    ExpectColor(first->ShownColor(), kGreen);
}

TEST_F(SelectionManagerTest, TransparentObjectKeepsItsOwnAlphaInTheHighlight)
{
    host.SetTransparent(true);
    host.SetTransparentDegree(0.3f);
    // The object takes over the host's transparency here. The highlight then keeps green's red,
    // green and blue but replaces its alpha of 1 with 0.3.
    first->UpdateFromObject(&host);

    selection->Highlight(first.get(), kGreen);
    ExpectColor(first->GetHighlightColor(), osg::Vec4(0, 1, 0, 0.3f));
}

TEST_F(SelectionManagerTest, UnhighlightOfAnUnselectedObjectLeavesItHighlighted)
{
    selection->Highlight(first.get(), kOrange);
    viewer->ResetRedraws();

    // Unhighlight acts on listed objects. This one was highlighted directly and never selected, so
    // it keeps its orange and no redraw follows.
    selection->Unhighlight(first.get());
    EXPECT_TRUE(first->IsHighlighted());
    EXPECT_EQ(Redraws(), 0);
}

TEST_F(SelectionManagerTest, UnhighlightOfASelectedObjectKeepsItListedAndItsColour)
{
    selection->Select(first.get(), false);
    viewer->ResetRedraws();

    // Being listed and being highlighted are separate states: this ends the second and leaves the
    // first. The stored highlight colour also remains dark red while the shown colour falls back
    // to the object's own.
    selection->Unhighlight(first.get());
    EXPECT_FALSE(first->IsHighlighted());
    EXPECT_TRUE(selection->IsSelected(first.get()));
    ExpectColor(first->GetHighlightColor(), osg::Vec4(0.7f, 0, 0, 1));
    ExpectColor(first->ShownColor(), first->GetColor());
    EXPECT_EQ(Redraws(), 1);
}

// ---- Deselect and clear -----------------------------------------------------------------------

TEST_F(SelectionManagerTest, DeselectUnhighlightsAndRemovesFromBothLists)
{
    selection->Select(first.get(), false);
    selection->Select(second.get(), false);
    // Puts the object in both lists, so that one Deselect has to clean up both. The second object
    // must move up to index 0.
    selection->AddToSecondaryList(first.get());

    selection->Deselect(first.get());
    EXPECT_FALSE(first->IsHighlighted());
    ASSERT_EQ(selection->GetSelectedCount(), 1);
    EXPECT_EQ(selection->GetSelected(0), second.get());
    EXPECT_TRUE(selection->GetSecondaryList().empty());
}

// One Deselect call on an empty selection: whether it is given null, and how many redraws must
// follow.
struct DeselectRedrawCase
{
    const char* name;
    bool nullObject;
    int redraws;
};

class SelectionDeselectRedrawTest : public SelectionManagerTest,
                                    public ::testing::WithParamInterface<DeselectRedrawCase>
{
};

TEST_P(SelectionDeselectRedrawTest, RedrawsForEveryRealObject)
{
    // Nothing was selected before, so a real object has no entry to lose. It still costs one
    // redraw, while null costs none.
    selection->Deselect(GetParam().nullObject ? nullptr : first.get());
    EXPECT_EQ(Redraws(), GetParam().redraws);
    EXPECT_FALSE(first->IsHighlighted());
    EXPECT_EQ(selection->GetSelectedCount(), 0);
}

// The name field becomes the test's suffix, so it has to be unique and made of characters gtest
// allows in test names.
INSTANTIATE_TEST_SUITE_P(Objects, SelectionDeselectRedrawTest,
                         ::testing::Values(DeselectRedrawCase{"Null", true, 0}, DeselectRedrawCase{"Unselected", false, 1}),
                         GrafelTest::NameField());

TEST_F(SelectionManagerTest, ClearDeselectsEveryObject)
{
    selection->Select(first.get(), false);
    // Listed silently and then highlighted on the object itself, behind the list's back. Clear
    // must switch that highlight off too.
    selection->Select(second.get(), true);
    second->SetHighlighted(true);

    selection->Clear();
    EXPECT_EQ(selection->GetSelectedCount(), 0);
    EXPECT_FALSE(first->IsHighlighted());
    EXPECT_FALSE(second->IsHighlighted());
}

TEST_F(SelectionManagerTest, ClearingAnEmptySelectionStillRedraws)
{
    // Clear asks for a frame even when there was nothing to deselect, so callers should not take a
    // redraw as a sign of change.
    selection->Clear();
    EXPECT_EQ(Redraws(), 1);
}

// ---- Lookups --------------------------------------------------------------------------------

struct IndexCase
{
    int index;
    bool found;
};

class SelectionIndexTest : public SelectionManagerTest, public ::testing::WithParamInterface<IndexCase>
{
};

TEST_P(SelectionIndexTest, GetSelectedGivesNullOutsideTheList)
{
    // Two entries make 0 and 1 the valid indices. The cases also try the nearest invalid ones, -1
    // and 2, which must give null rather than read outside the list.
    selection->Select(first.get(), true);
    selection->Select(second.get(), true);
    EXPECT_EQ(selection->GetSelected(GetParam().index) != nullptr, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Indices, SelectionIndexTest,
                         ::testing::Values(IndexCase{-1, false}, IndexCase{0, true}, IndexCase{1, true},
                                           IndexCase{2, false}),
                         [](const ::testing::TestParamInfo<IndexCase>& info) {
                             // gtest test names cannot contain a minus sign, so the index -1 has
                             // to be spelt in another way.
                             return "Index" + GrafelTest::NumberName(info.param.index);
                         });

TEST_F(SelectionManagerTest, NullCountsAsSelected)
{
    // True for null even with an empty list, so a true result does not prove that there is an
    // object to work with.
    EXPECT_TRUE(selection->IsSelected(nullptr));
    EXPECT_FALSE(selection->IsSelected(first.get()));
}

TEST_F(SelectionManagerTest, SecondaryListHasNoRepeatsAndNoNull)
{
    // The repeat and the null are dropped silently. This list has no visible effect, hence no
    // redraws.
    selection->AddToSecondaryList(first.get());
    selection->AddToSecondaryList(first.get());
    selection->AddToSecondaryList(nullptr);
    EXPECT_EQ(selection->GetSecondaryList().size(), 1u);
    EXPECT_EQ(Redraws(), 0);
}

// ---- Transparency -------------------------------------------------------------------------

TEST_F(SelectionManagerTest, SetTransparentGoesToEverySelectedObjectWithOneRedraw)
{
    // Sets how transparent the host will be without switching transparency on. The value 0.4 takes
    // effect with SetTransparent(true) below.
    host.SetTransparentDegree(0.4f);
    selection->Select(first.get(), true);
    selection->Select(second.get(), true);

    selection->SetTransparent(true);
    EXPECT_TRUE(host.GetTransparent());
    EXPECT_FLOAT_EQ(first->GetAlpha(), 0.4f);
    // The highlight colour takes the same alpha, so an object highlighted later would be equally
    // transparent.
    EXPECT_FLOAT_EQ(second->GetHighlightColor().a(), 0.4f);
    // Two objects changed but a single frame was requested: the redraw belongs to the call, not to
    // each object.
    EXPECT_EQ(Redraws(), 1);

    // Switching off brings the object back to alpha 1, whatever degree was set.
    selection->SetTransparent(false);
    EXPECT_FLOAT_EQ(first->GetAlpha(), 1.0f);
}

// ---- Without a viewer -----------------------------------------------------------------------

TEST(SelectionManagerWithoutViewer, WorksTheSame)
{
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(&host);
    // Without a viewer there is nobody to ask for a redraw. Highlighting, transparency and
    // clearing must still reach the object.
    osg::ref_ptr<SelectionManager> selection = new SelectionManager(nullptr);

    selection->Select(object.get(), false);
    EXPECT_TRUE(object->IsHighlighted());
    selection->SetTransparent(true);
    selection->Clear();
    EXPECT_FALSE(object->IsHighlighted());
    EXPECT_EQ(selection->GetSelectedCount(), 0);
}

TEST(SelectionManagerWithoutViewer, OutlivingItsViewerAsksNothing)
{
    CKWObject host(1, KW_OBJECT_PERIODIC_LATTICE);
    osg::ref_ptr<TestSceneObject> object = new TestSceneObject(&host);
    osg::ref_ptr<CountingViewer> viewer = new CountingViewer;
    osg::ref_ptr<SelectionManager> selection = new SelectionManager(viewer.get());
    // Gives up the test's reference after the list was built on the viewer. Select and Clear
    // normally ask for a redraw and must now cope without one.
    viewer = nullptr;

    selection->Select(object.get(), false);
    selection->Clear();
    EXPECT_FALSE(object->IsHighlighted());
}
