#pragma once
// A set-up view (ViewFixture) with a sample map pushed whole: the fixture the tests of commands on
// real maps start from. The map's host object outlives the view, as a host's objects do.

#include <gtest/gtest.h>

#include "support/SampleMap.h"
#include "support/ViewFixture.h"

class SampleMapViewFixture : public ViewFixture
{
protected:
    /// A map of rows × columns nodes over [0, size] × [0, size], under object key `key`.
    SampleMapViewFixture(int key, unsigned rows, unsigned columns, double size = 1000.0) : lattice(key)
    {
        MakeSampleMap(lattice, rows, columns, size);
    }

    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(view->UpdateObjectView(&lattice, OSG_UPDATE_ALL), 0);
    }

    VLPeriodicLattice lattice;
};
