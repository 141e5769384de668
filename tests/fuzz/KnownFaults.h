#pragma once
// Faults of the library that are known and being mended: the façade fuzzer steps around exactly
// the sequences that reach them, so that the rest of its run goes on finding new ones. Each is
// named; the environment variable GRAFEL_FUZZ_REACH (a comma-separated list of names, or "all")
// lets the fuzzer reach them again, to check a mend. A guard is deleted, with its name here, once
// its mend is in.
//
// Process-wide, read once from the environment at start-up.

#include <cstdlib>
#include <cstring>
#include <string>

namespace FacadeFuzz
{

enum KnownFault : unsigned
{
    /// EnableAntiAliasing on a view that has drawn frames leaves it drawing nothing, and a later
    /// snapshot or anti-aliasing switch crashes compiling shaders.
    FAULT_AA_AFTER_FRAMES,
    /// A host operator whose handler ends or replaces the current operator (OnNoSelectEvent,
    /// DeactiveEventOperator, ActivateEventOperator, EnableOpDrawPolygon) crashes the event
    /// traversal that called it.
    FAULT_OPERATOR_ENDS_ITSELF,
    /// A resize between a view's set-up (or context switch) and its first frame is lost: the
    /// viewport keeps the old size, and the marker is drawn off the window's centre.
    FAULT_RESIZE_BEFORE_FIRST_FRAME,
    /// GetPlaneMeshIntersection with a zero normal floods standard output.
    FAULT_ZERO_PLANE_NORMAL,
    /// A dragger step so small that the snapped step count overflows an int.
    FAULT_TINY_DRAGGER_STEP,
    /// A zero direction gives NaN matrices in TranslateDirDragger and TransformObjectOnce.
    FAULT_ZERO_DIRECTION,
    KNOWN_FAULT_COUNT
};

inline const char* KnownFaultName(KnownFault fault)
{
    static const char* const names[KNOWN_FAULT_COUNT] = {"aa-after-frames", "operator-ends-itself",
                                                         "resize-before-first-frame", "zero-plane-normal",
                                                         "tiny-dragger-step", "zero-direction"};
    return names[fault];
}

/// True when the fuzzer may reach the fault: GRAFEL_FUZZ_REACH names it (or says "all").
inline bool MayReach(KnownFault fault)
{
    static const std::string reach = [] {
        const char* value = std::getenv("GRAFEL_FUZZ_REACH");
        return "," + std::string(value ? value : "") + ",";
    }();
    return reach.find(",all,") != std::string::npos ||
           reach.find("," + std::string(KnownFaultName(fault)) + ",") != std::string::npos;
}

} // namespace FacadeFuzz
