#pragma once
// OperatorMessage: the record an operator posts to the host window with the mouse position.
//
// Owned by its operator (one record per operator, created and deleted with it) and posted by
// address, so the host reads it in place before the operator goes; each post overwrites x and y.

#include <vector>

namespace Grafel
{

struct OperatorMessage
{
    /// Mouse x in window pixels, truncated toward zero.
    int x = 0;
    /// Window height minus mouse y, truncated toward zero: y counts down from the top edge, as
    /// the host's window does.
    int y = 0;
    /// Kept for the host's layout of the record; nothing fills it.
    std::vector<double> values;
    /// Never changed.
    int code = -1;
};

} // namespace Grafel
