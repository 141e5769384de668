// Drives the whole exported view façade with sequences of commands read from the input: every
// command of CKWGrafel with arguments in and out of range (NaN and far-off coordinates, point
// lists of any length, unreadable and unwritable files), CKWGrafel::Render, changes of the host's
// own objects between commands, real window events sent to the views' X11 windows from the
// fuzzer's own connection, host operators that call back into the view from their handlers, and
// views made, switched to anti-aliasing, threaded and destroyed. After each input every view on a
// window must still draw a frame (the marker drawn last shows in the window's pixels), and no
// sanitizer may report.
//
// One main view is kept across inputs and reset between them: a new graphics context costs about
// a tenth of a second on llvmpipe, which would slow the fuzzer down more than tenfold. What the
// reset cannot undo is why the last inputs are kept in facade-history-PID/ (FacadeHarness.h).
//
// Needs an X display of its own (scripts/test --fuzz starts one). In the environment:
//   GRAFEL_FUZZ_TRACE=1               print each step as it runs, with the time the one before took.
// The seeds in facade-corpus/ are written by facade_fuzz_seeds (make_facade_seeds.cpp).

#include <cstddef>
#include <cstdint>

#include "FacadeHarness.h"

namespace
{
FacadeFuzz::Harness* g_harness = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Never destroyed: the fuzzer ends the process with exit(), after which the views' teardown
    // would run against a display connection and a driver already half gone.
    g_harness = new FacadeFuzz::Harness;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    g_harness->RunInput(bytes, size);
    return 0;
}
