#pragma once
// The sample map of the object-manager stand-in (isopleths with labels, faults with fills, wells
// with texts, boundary and other line) at a chosen size.

#include "SampleLattice.h"
#include "VLPeriodicLattice.h"

/// Fills `lattice` with a sample map of rows × columns nodes over [0, size] × [0, size].
inline void MakeSampleMap(VLPeriodicLattice& lattice, unsigned rows, unsigned columns, double size = 1000.0)
{
    SampleLatticeOptions options;
    options.rows = rows;
    options.columns = columns;
    options.width = size;
    options.height = size;
    MakeSampleLattice(lattice, options);
}
