#pragma once
// The byte format of the lattice fuzzer's input, shared by the fuzz target (which reads it) and
// the seed generator (which writes it).
//
// An input is a list of operations, each an opcode byte followed by its operands. Everything is
// read from the front; a read past the end gives zero bytes, so every input decodes to something.
// Sizes are capped small so that one input runs in milliseconds.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace LatticeFuzz
{

/// Largest number of rows or columns a grid operation asks for; a little above keeps
/// out-of-range rectangles reachable.
const unsigned MAX_SIDE = 64;

enum Opcode : std::uint8_t
{
    OP_GRID,          // rows, columns, min x, min y, max x, max y, count skew, values
    OP_NODE_VALUES,   // first column, first row, columns, rows, count skew, values
    OP_LEVELS,        // first, interval, count, markEvery
    OP_COLORS,        // fill (SetColorData)
    OP_COLORS2,       // fill (SetColorData2)
    OP_DIRTY_COLORS,  // min column, max column, min row, max row, fill
    OP_LAYER,         // layer, value, marked, polylines
    OP_FAULTS,        // polylines, closed-flag count, flags
    OP_FOOTWALLS,     // polylines
    OP_BOUNDARY,      // polylines
    OP_OTHER_LINES,   // polylines
    OP_WELLS,         // count, then x, y, z, delta, name length, name bytes each
    OP_EDIT_WELL,     // index, z
    OP_DECIMALS,      // signed byte
    OP_COLOR_RANGE,   // min, max
    OP_SWITCHES,      // show bits, display model, object bits, colour word byte, well text size
    OP_UPDATE,        // update-type selector
    OP_BUILD,         //
    OP_CLEAR,         //
    OP_DIRTY_MARKS,   // 0 mark all dirty, 1 clear dirty
    OP_INTERSECT,     // x, y of a vertical ray
    OP_ORPHAN,        // update-type selector, applied to a scene object without a lattice
    OP_COUNT
};

/// Value selectors: below VALUE_SPECIAL a small finite value, then the special ones, then
/// VALUE_RAW followed by eight raw bytes of a double.
const std::uint8_t VALUE_SPECIAL = 240;
const std::uint8_t VALUE_NAN = 240;
const std::uint8_t VALUE_INF = 241;
const std::uint8_t VALUE_MINUS_INF = 242;
const std::uint8_t VALUE_HUGE = 243;
const std::uint8_t VALUE_MINUS_HUGE = 244;
const std::uint8_t VALUE_DENORMAL = 245;
const std::uint8_t VALUE_RAW = 255;

/// Update-type selectors: below 10 the type itself, then out-of-range values.
inline int UpdateTypeFromSelector(std::uint8_t selector)
{
    static const int outOfRange[] = {-1, 10, 11, 1000, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max()};
    if (selector < 20)
        return selector % 10;
    return outOfRange[selector % (sizeof(outOfRange) / sizeof(outOfRange[0]))];
}

class Reader
{
public:
    Reader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}

    bool AtEnd() const { return _offset >= _size; }
    std::uint8_t Byte() { return _offset < _size ? _data[_offset++] : 0; }
    /// 0 … max.
    unsigned Count(unsigned max) { return Byte() % (max + 1); }
    std::uint16_t Word()
    {
        const std::uint16_t low = Byte();
        return static_cast<std::uint16_t>(low | (Byte() << 8));
    }
    double Value()
    {
        const std::uint8_t selector = Byte();
        if (selector < VALUE_SPECIAL)
            return (static_cast<int>(selector) - 120) * 2.5;
        switch (selector)
        {
        case VALUE_NAN: return std::numeric_limits<double>::quiet_NaN();
        case VALUE_INF: return std::numeric_limits<double>::infinity();
        case VALUE_MINUS_INF: return -std::numeric_limits<double>::infinity();
        case VALUE_HUGE: return std::numeric_limits<double>::max();
        case VALUE_MINUS_HUGE: return -std::numeric_limits<double>::max();
        case VALUE_DENORMAL: return std::numeric_limits<double>::denorm_min();
        case VALUE_RAW:
        {
            std::uint8_t raw[8];
            for (std::uint8_t& b : raw)
                b = Byte();
            double value;
            std::memcpy(&value, raw, sizeof value);
            return value;
        }
        default: return 1e-300 * selector;
        }
    }
    /// A float vector of a length given by a word, filled by cycling a short pattern of values:
    /// long colour arrays cost a few bytes.
    std::vector<float> Fill()
    {
        const std::size_t length = Word() % (4 * (MAX_SIDE + 2) * (MAX_SIDE + 2));
        std::vector<double> pattern(1 + Count(7));
        for (double& value : pattern)
            value = Value() / 100.0;
        std::vector<float> out(length);
        for (std::size_t i = 0; i < length; ++i)
            out[i] = static_cast<float>(pattern[i % pattern.size()]);
        return out;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _offset = 0;
};

/// Appends bytes of the format, for the seed generator.
class Writer
{
public:
    Writer& Byte(unsigned value)
    {
        _bytes.push_back(static_cast<std::uint8_t>(value));
        return *this;
    }
    Writer& Word(unsigned value) { return Byte(value & 0xFF).Byte(value >> 8); }
    /// The selector of a small finite value: v must be a multiple of 2.5 in -300 … 297.5.
    Writer& Value(double v) { return Byte(static_cast<unsigned>(std::lround(v / 2.5) + 120)); }
    Writer& Special(std::uint8_t selector) { return Byte(selector); }
    const std::vector<std::uint8_t>& Bytes() const { return _bytes; }
    /// Writes the bytes to directory/name; false when they could not all be written.
    bool Save(const std::string& directory, const char* name) const
    {
        const std::string path = directory + "/" + name;
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!file)
            return false;
        const bool ok = std::fwrite(_bytes.data(), 1, _bytes.size(), file) == _bytes.size();
        return std::fclose(file) == 0 && ok;
    }

private:
    std::vector<std::uint8_t> _bytes;
};

} // namespace LatticeFuzz
