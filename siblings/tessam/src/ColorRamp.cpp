/*
 * Maps a value to a colour by linear interpolation between five fixed stops; the point colour is
 * the surface colour, darkened afterwards.
 */
#include "ColorRamp.h"

#include <cmath>

namespace
{
// Stops of the ramp at 0, 1/4, 1/2, 3/4 and 1.
const float kStops[5][3] = {
    {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 1.0f}, {0.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.0f, 0.0f, 0.0f}};

const float kPointShade = 0.55f;

void WriteGrey(float* rgba)
{
    rgba[0] = rgba[1] = rgba[2] = 0.5f;
    rgba[3] = 0.0f;
}
} // namespace

void RampColor(double value, double lo, double hi, float* rgba)
{
    if (std::isnan(value))
    {
        WriteGrey(rgba);
        return;
    }
    const double width = hi - lo;
    double t = width > 0.0 ? (value - lo) / width : 0.5;
    // The negated test also catches a NaN t, which infinity divided by infinity gives.
    if (!(t > 0.0))
        t = 0.0;
    if (t > 1.0)
        t = 1.0;
    const double scaled = t * 4.0;
    int stop = int(scaled);
    // At t = 1 scaled is 4; staying on stop 3 with f = 1 gives the last colour without reading
    // past the table.
    if (stop > 3)
        stop = 3;
    const float f = float(scaled - stop);
    for (int k = 0; k < 3; ++k)
        rgba[k] = kStops[stop][k] + f * (kStops[stop + 1][k] - kStops[stop][k]);
    rgba[3] = 1.0f;
}

void RampPointColor(double value, double lo, double hi, float* rgba)
{
    RampColor(value, lo, hi, rgba);
    if (std::isnan(value))
        return;
    for (int k = 0; k < 3; ++k)
        rgba[k] *= kPointShade;
}
