#include "view/toolkit/RotationFromAxes.h"

#include <cstring>
#include <utility>

#include <osg/Matrixd>
#include <osg/Quat>

namespace Grafel
{

namespace
{
const double kEpsilon = 1e-7;

bool ParseOrder(const char* order, int index[3])
{
    if (!order || std::strlen(order) != 3) return false;
    for (int k = 0; k < 3; ++k)
    {
        index[k] = order[k] - 'X';
        if (index[k] < 0 || index[k] > 2) return false;
    }
    return index[0] != index[1] && index[1] != index[2] && index[0] != index[2];
}

void RotateLeft(int index[3])
{
    const int first = index[0];
    index[0] = index[1];
    index[1] = index[2];
    index[2] = first;
}

void SwapLastTwo(int index[3]) { std::swap(index[1], index[2]); }

void SetOrder(int index[3], int i0, int i1, int i2)
{
    index[0] = i0;
    index[1] = i1;
    index[2] = i2;
}

bool IsUsable(const osg::Vec3f& v) { return static_cast<double>(v.length()) > kEpsilon; }

// When neither named secondary is usable, a world axis stands in for it; the first choice is
// swapped for a second when the primary happens to lie along it.
void ChooseFallbackSecondary(const osg::Vec3f& primary, int index[3], osg::Vec3f& secondary)
{
    switch (index[0])
    {
    case 0:
        SetOrder(index, 0, 2, 1);
        secondary.set(0.0f, 0.0f, 1.0f);
        if (!IsUsable(secondary ^ primary))
        {
            secondary.set(0.0f, 1.0f, 0.0f);
            SetOrder(index, 0, 1, 2);
        }
        break;
    case 1:
        SetOrder(index, 1, 2, 0);
        secondary.set(0.0f, 0.0f, static_cast<double>(primary.z()) > -kEpsilon ? 1.0f : -1.0f);
        if (!IsUsable(secondary ^ primary))
        {
            secondary.set(1.0f, 0.0f, 0.0f);
            SetOrder(index, 1, 0, 2);
        }
        break;
    default:
        SetOrder(index, 2, 1, 0);
        secondary.set(0.0f, 0.0f, 1.0f);
        if (!IsUsable(secondary ^ primary))
        {
            secondary.set(1.0f, 0.0f, 0.0f);
            SetOrder(index, 2, 0, 1);
        }
        break;
    }
}
} // namespace

bool ComputeRotationByAxes(const osg::Vec3f& x, const osg::Vec3f& y, const osg::Vec3f& z, osg::Vec3f& axisOut,
                           double& angleOut, const char* order)
{
    int index[3];
    if (!ParseOrder(order, index)) return false;
    const osg::Vec3f axes[3] = {x, y, z};

    // The primary: the first usable axis in the order's cyclic sequence.
    osg::Vec3f primary;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        primary = axes[index[0]];
        if (IsUsable(primary)) break;
        RotateLeft(index);
    }
    primary.normalize();

    // Every input is exactly zero: no frame can be built, so report no rotation at all.
    if (primary.length2() == 0.0f)
    {
        axisOut.set(0.0f, 0.0f, 1.0f);
        angleOut = 0.0;
        return true;
    }

    // The secondary must stand far enough off the primary to span a plane with it; its length
    // times the sine of its angle to the primary is what is weighed.
    osg::Vec3f secondary;
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        secondary = axes[index[1]];
        if (IsUsable(secondary ^ primary)) break;
        SwapLastTwo(index);
        if (attempt == 1) secondary.set(0.0f, 0.0f, 0.0f);
    }
    if (secondary.length2() == 0.0f) ChooseFallbackSecondary(primary, index, secondary);

    secondary.normalize();
    osg::Vec3f third = primary ^ secondary;
    third.normalize();
    secondary = third ^ primary;
    secondary.normalize();

    osg::Vec3f frame[3];
    frame[index[0]] = primary;
    frame[index[1]] = secondary;
    frame[index[2]] = third;

    // The cross products above follow the working order, which is left-handed for the odd
    // permutations; the derived axis is turned round to make the frame right-handed.
    if (((frame[0] ^ frame[1]) * frame[2]) < 0.0f) frame[index[2]] = -frame[index[2]];

    osg::Matrixd rotation;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) rotation(row, column) = frame[row][column];

    double angle = 0.0;
    osg::Vec3f axis;
    rotation.getRotate().getRotate(angle, axis);
    axisOut = axis;
    angleOut = angle;
    return true;
}

} // namespace Grafel
