#pragma once
// Step snapping shared by the arrow and ring handles: a distance or an angle rounded to a whole
// number of steps. A free function; nothing here owns anything.

#include <cmath>

namespace osgDragger
{

/// `value` rounded to the nearest whole multiple of `step`. The number of steps is counted in a
/// double, so that no step, however small, overflows it. A step of 0 or less, or one that is not
/// finite, snaps nothing; so does a step too small to matter: once the count passes 2^52 a double
/// has no fraction left to round, and snapping could change `value` by no more than its own
/// rounding.
inline double SnapToStep(double value, double step)
{
    if (!(step > 0.0) || !std::isfinite(step))
        return value;
    const double steps = std::floor(value / step + 0.5);
    const double wholeWithoutFraction = 4503599627370496.0; // 2^52
    if (!(std::fabs(steps) < wholeWithoutFraction))
        return value;
    return steps * step;
}

} // namespace osgDragger
