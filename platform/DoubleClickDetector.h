#pragma once
// Platform::DoubleClickDetector: tells which button presses of a window are the second press of a
// double click, as Windows reports them: a press of the same button soon after the first and
// close to it. A pointer that leaves the first press's few pixels in between (a drag) ends the
// chance, as toolkits have it. X11 has no double clicks of its own; the view's window runs every
// press and pointer motion through one of these.
//
// Owned by value by the window whose presses it sees; used on the thread that checks that
// window's events.

#include <cstdint>

namespace Platform
{

class DoubleClickDetector
{
public:
    /// Milliseconds between the two presses, as Windows has by default (no X11 setting exists).
    static const std::uint32_t INTERVAL_MS = 400;
    /// Pixels the second press may lie from the first along each axis.
    static const int DISTANCE = 4;

    /// The press of `button` at window pixel (x, y) at server time `time` (milliseconds, wrapping):
    /// true when it completes a double click. The press after a double click starts anew, so a
    /// third quick press is a plain press again.
    bool Press(unsigned button, int x, int y, std::uint32_t time);
    /// The pointer moved to window pixel (x, y).
    void Move(int x, int y);
    /// Forgets the last press: the next one cannot complete a double click.
    void Reset() { _armed = false; }

private:
    bool _armed = false;
    unsigned _button = 0;
    int _x = 0;
    int _y = 0;
    std::uint32_t _time = 0;
};

} // namespace Platform
