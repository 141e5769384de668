// Writes the lattice fuzzer's seed corpus: a handful of small inputs, each reaching one family of
// paths (a plain grid with isopleths, NaN and infinite nodes, short colour data and a stray dirty
// rectangle, lines and wells, one-row and one-column grids, out-of-range update types).
//   lattice_fuzz_seeds DIR

#include <cstdio>
#include <string>

#include "LatticeFuzzInput.h"

using namespace LatticeFuzz;

namespace
{

/// A rows × columns grid over [0, 100]², values rising along x, with a few isopleth levels.
void Grid(Writer& w, unsigned rows, unsigned columns)
{
    // The header and the levels record are written whatever the size, but the node loop writes
    // rows × columns values, so zero rows leave a header with no values behind it. Five columns
    // give each row 0, 2.5, 5, 7.5, 10.
    w.Byte(OP_GRID).Byte(rows).Byte(columns).Value(0).Value(0).Value(100).Value(100).Byte(1);
    for (unsigned r = 0; r < rows; ++r)
        for (unsigned c = 0; c < columns; ++c)
            w.Value(2.5 * c);
    w.Byte(OP_LEVELS).Value(2.5).Value(5).Byte(4).Byte(2);
}

// Appends ten update records, types 0 to 9 in ascending order, and no build record. The caller
// decides whether a build comes first.
void UpdateAll(Writer& w)
{
    for (unsigned type = 0; type < 10; ++type)
        w.Byte(OP_UPDATE).Byte(type);
}

// The corners run (0, 0), (size, 0), (size, size), (0, size). Every square shares the corner at
// the origin, so squares of different sizes nest.
void Square(Writer& w, double size)
{
    w.Byte(1).Byte(4).Value(0).Value(0).Value(size).Value(0).Value(size).Value(size).Value(0).Value(size).Byte(1);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = true;

    Writer plain;
    Grid(plain, 6, 5);
    plain.Byte(OP_BUILD);
    UpdateAll(plain);
    // The &= does not short-circuit, so a failed save still lets the later seeds be written, and
    // the failure is kept for the exit status.
    ok &= plain.Save(dir, "plain_grid");

    Writer special;
    Grid(special, 4, 4);
    special.Byte(OP_NODE_VALUES).Byte(1).Byte(1).Byte(2).Byte(2).Byte(1);
    special.Special(VALUE_NAN).Special(VALUE_INF).Special(VALUE_MINUS_INF).Special(VALUE_HUGE);
    special.Byte(OP_BUILD);
    UpdateAll(special);
    special.Byte(OP_INTERSECT).Value(50).Value(50);
    ok &= special.Save(dir, "nan_and_infinite_nodes");

    Writer colors;
    Grid(colors, 5, 5);
    colors.Byte(OP_BUILD);
    // Seven and three entries, against the 25 nodes of this grid.
    colors.Byte(OP_COLORS).Word(7).Byte(0).Value(100);
    colors.Byte(OP_COLORS2).Word(3).Byte(0).Value(50);
    colors.Byte(OP_DIRTY_COLORS).Byte(2).Byte(200).Byte(0).Byte(255).Word(16).Byte(0).Value(25);
    UpdateAll(colors);
    colors.Byte(OP_BUILD);
    ok &= colors.Save(dir, "short_colours_stray_dirty");

    Writer lines;
    Grid(lines, 3, 3);
    lines.Byte(OP_FAULTS);
    Square(lines, 50);
    lines.Byte(3).Byte(1).Byte(0).Byte(1);
    lines.Byte(OP_BOUNDARY);
    Square(lines, 100);
    lines.Byte(OP_OTHER_LINES);
    Square(lines, 25);
    lines.Byte(OP_LAYER).Byte(30).Value(10).Byte(1);
    Square(lines, 75);
    lines.Byte(OP_WELLS).Byte(2);
    // The byte before the name is its length: two for W1, zero for the second well, which has no
    // name bytes and a NaN first coordinate.
    lines.Value(10).Value(10).Value(5).Value(0).Byte(2).Byte('W').Byte('1');
    lines.Special(VALUE_NAN).Value(20).Value(5).Value(0).Byte(0);
    lines.Byte(OP_SWITCHES).Byte(0x7F).Byte(2).Byte(1).Value(0.0).Byte(9).Value(12.5).Value(0);
    lines.Byte(OP_BUILD);
    UpdateAll(lines);
    lines.Byte(OP_EDIT_WELL).Byte(0).Value(7.5).Byte(OP_UPDATE).Byte(7);
    ok &= lines.Save(dir, "lines_and_wells");

    Writer thin;
    Grid(thin, 1, 6);
    thin.Byte(OP_BUILD);
    UpdateAll(thin);
    // This grid gets its updates without a build record of its own, unlike the grids before and
    // after it.
    Grid(thin, 6, 1);
    UpdateAll(thin);
    Grid(thin, 0, 3);
    thin.Byte(OP_BUILD);
    UpdateAll(thin);
    ok &= thin.Save(dir, "one_row_one_column_empty");

    Writer types;
    Grid(types, 3, 4);
    // Selectors 20 to 25 lie above the 0 to 9 that UpdateAll writes.
    for (unsigned selector = 20; selector < 26; ++selector)
        types.Byte(OP_UPDATE).Byte(selector).Byte(OP_ORPHAN).Byte(selector);
    types.Byte(OP_CLEAR);
    UpdateAll(types);
    ok &= types.Save(dir, "out_of_range_types");

    return ok ? 0 : 1;
}
