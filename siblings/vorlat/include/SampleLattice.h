#pragma once
// The sample lattice shared by the demo, the tests and the benchmarks: a smooth surface with a few
// faults, named wells, a boundary and one other line, at any size.

#include "VLPeriodicLattice.h"
#include "VorlatExport.h"

struct SampleLatticeOptions
{
    unsigned rows = 100;
    unsigned columns = 100;
    /// Number of isopleth layers, spread evenly over the value range.
    unsigned isoplethLayers = 20;
    /// Every n-th layer is labelled.
    unsigned markEvery = 5;
    unsigned faults = 3;
    unsigned wells = 8;
    double width = 1000.0;
    double height = 1000.0;
};

/// Fills `lattice` with the sample data (computes it completely; everything is dirty afterwards).
VORLAT_EXPORT void MakeSampleLattice(VLPeriodicLattice& lattice, const SampleLatticeOptions& options);
