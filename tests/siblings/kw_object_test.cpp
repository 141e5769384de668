/*
 * Checks the state a CKWObject starts with, that its setters are read back, how it bounds the
 * transparency degree, and that a VLPeriodicLattice can be used through its CKWObject base. Each
 * test builds its own object, so no state passes from one to the next.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "KWObject.h"
#include "KWObserver.h"
#include "VLPeriodicLattice.h"

namespace
{
TEST(KWObserverTest, StartsWithMessageNumberZero)
{
    CKWObserver observer;
    EXPECT_EQ(observer.GetMessageNumber(), 0);
}

TEST(KWObjectTest, DefaultsAfterConstruction)
{
    CKWObject object(7, KW_OBJECT_POLYLINE);
    EXPECT_EQ(object.GetVlKey(), 7);
    EXPECT_EQ(object.GetType(), KW_OBJECT_POLYLINE);
    EXPECT_TRUE(object.GetVisibility());
    EXPECT_FALSE(object.GetWireframe());
    EXPECT_FALSE(object.GetTransparent());
    EXPECT_FALSE(object.GetIsTempObject());
    EXPECT_EQ(object.GetDisplayModel(), DISPLAY_FILLED);
}

TEST(KWObjectTest, SettersAreReadBack)
{
    CKWObject object(1, KW_OBJECT_POINT_SET);
    object.SetVisibility(false);
    object.SetWireframe(true);
    object.SetTransparent(true);
    object.SetTransparentDegree(0.25f);
    object.SetColor(0x00FF8040);
    object.SetIsTempObject(true);
    object.SetDisplayModel(DISPLAY_LINES);
    object.SetVlKey(12);
    EXPECT_FALSE(object.GetVisibility());
    EXPECT_TRUE(object.GetWireframe());
    EXPECT_TRUE(object.GetTransparent());
    EXPECT_FLOAT_EQ(object.GetTransparentDegree(), 0.25f);
    EXPECT_EQ(object.GetColor(), 0x00FF8040ul);
    EXPECT_TRUE(object.GetIsTempObject());
    EXPECT_EQ(object.GetDisplayModel(), DISPLAY_LINES);
    EXPECT_EQ(object.GetVlKey(), 12);
}

TEST(KWObjectTest, TransparentDegreeStaysAnAlpha)
{
    CKWObject object(1, KW_OBJECT_POINT_SET);
    // Out-of-range degrees are clamped to the nearer end of 0 … 1 rather than refused: 1.5 becomes
    // 1 and -0.5 becomes 0.
    object.SetTransparentDegree(1.5f);
    EXPECT_FLOAT_EQ(object.GetTransparentDegree(), 1.0f);
    object.SetTransparentDegree(-0.5f);
    EXPECT_FLOAT_EQ(object.GetTransparentDegree(), 0.0f);
    object.SetTransparentDegree(0.4f);
    // NaN fails ordered comparisons, so it has no nearer end to clamp to. The 0.4 set just before
    // must survive, which shows that the call is ignored.
    object.SetTransparentDegree(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(object.GetTransparentDegree(), 0.4f);
}

TEST(VLPeriodicLatticeTest, IsAType2ObjectReachedByDownCast)
{
    // The object is owned and deleted through a base pointer, so CKWObject needs a virtual
    // destructor.
    std::unique_ptr<CKWObject> object(new VLPeriodicLattice(3));
    EXPECT_EQ(object->GetType(), KW_OBJECT_PERIODIC_LATTICE);
    auto* lattice = dynamic_cast<VLPeriodicLattice*>(object.get());
    ASSERT_NE(lattice, nullptr);
    EXPECT_NE(lattice->GetData(), nullptr);
    EXPECT_EQ(lattice->GetData()->GetRawCount(), 0u);
    EXPECT_FLOAT_EQ(lattice->GetWellTxtSize(), 12.0f);
}

TEST(VLPeriodicLatticeTest, VisibilityIsReachedThroughTheBase)
{
    VLPeriodicLattice lattice(3);
    CKWObject& base = lattice;
    // Set through the base and read through the derived type: both must see one flag.
    base.SetVisibility(false);
    EXPECT_FALSE(lattice.GetVisibility());
}
} // namespace
