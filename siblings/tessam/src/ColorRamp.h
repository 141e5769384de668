#pragma once
// The colour ramp of lattice nodes: blue, cyan, green, yellow, red from the low to the high end of
// a value range. A free-standing helper with no state; the lattice calls it per node.

/// Writes red, green, blue, alpha of the surface colour of `value` to rgba[0..3]. Values outside
/// the range take the end colours; a NaN value gives transparent grey; an empty range (lo == hi)
/// gives the middle colour.
void RampColor(double value, double lo, double hi, float* rgba);

/// The colour of a node point: the same ramp, darker, so the points stand out on the surface.
void RampPointColor(double value, double lo, double hi, float* rgba);
