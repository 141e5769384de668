#include "platform/DoubleClickDetector.h"

#include <cstdlib>

namespace Platform
{

bool DoubleClickDetector::Press(unsigned button, int x, int y, std::uint32_t time)
{
    // Unsigned subtraction keeps the interval right across the server clock's wrap.
    const bool second = _armed && button == _button && static_cast<std::uint32_t>(time - _time) <= INTERVAL_MS &&
                        std::abs(x - _x) <= DISTANCE && std::abs(y - _y) <= DISTANCE;
    _armed = !second;
    _button = button;
    _x = x;
    _y = y;
    _time = time;
    return second;
}

void DoubleClickDetector::Move(int x, int y)
{
    if (std::abs(x - _x) > DISTANCE || std::abs(y - _y) > DISTANCE)
        _armed = false;
}

} // namespace Platform
