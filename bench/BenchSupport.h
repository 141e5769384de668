// What the lattice benchmarks share: the sample lattice they all measure, the bytes a display
// holds in its arrays, and the process's resident-memory figures from /proc. Header-only, included
// by the benchmark programs alone.

#pragma once

#include <benchmark/benchmark.h>

#include <osg/Geometry>
#include <osg/NodeVisitor>

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SampleLattice.h"
#include "platform/Platform.h"

/// Bytes of the vertex, colour and index arrays of every geometry below a node: what a build
/// writes, leaving out the glyph data of texts.
class ArrayBytes : public osg::NodeVisitor
{
public:
    ArrayBytes() : osg::NodeVisitor(TRAVERSE_ALL_CHILDREN) {}

    void apply(osg::Drawable& drawable) override
    {
        osg::Geometry* geometry = drawable.asGeometry();
        if (!geometry)
            return;
        if (geometry->getVertexArray())
            bytes += geometry->getVertexArray()->getTotalDataSize();
        if (geometry->getColorArray())
            bytes += geometry->getColorArray()->getTotalDataSize();
        for (unsigned i = 0; i < geometry->getNumPrimitiveSets(); ++i)
            if (const osg::DrawElements* elements = geometry->getPrimitiveSet(i)->getDrawElements())
                bytes += elements->getTotalDataSize();
    }

    std::size_t bytes = 0;
};

/// The sample lattice of size × size nodes that every benchmark measures, so that their figures
/// can be set side by side.
inline SampleLatticeOptions BenchLatticeOptions(unsigned size)
{
    SampleLatticeOptions options;
    options.rows = options.columns = size;
    options.isoplethLayers = 40;
    options.markEvery = 5;
    options.faults = 3;
    options.wells = 20;
    return options;
}

/// A field of /proc/self/status in KiB (field with its colon, e.g. "VmRSS:"), or -1.
inline long ProcStatusKiB(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length + 1));
    return -1;
}

/// MemAvailable of /proc/meminfo in bytes: what the process can still take without swapping; 0
/// when it cannot be read.
inline double AvailableMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line))
        if (line.compare(0, 13, "MemAvailable:") == 0)
            return std::stod(line.substr(13)) * 1024.0;
    return 0.0;
}

/// The median of the values (the mean of the middle two for an even count); 0 for none.
inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

/// Makes VmHWM start again from the current resident size (Linux 4.0 and later).
inline bool ResetPeakResident()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    return bool(clear);
}

/// Starts a peak measurement: hands freed heap back to the system, so that the base is what the
/// process really holds, reads that base and resets the peak to it. False, with the benchmark
/// marked as failed, when the peak cannot be reset.
inline bool StartPeakMeasurement(benchmark::State& state, long& baseKiB)
{
    malloc_trim(0);
    baseKiB = ProcStatusKiB("VmRSS:");
    if (!ResetPeakResident())
    {
        state.SkipWithError("cannot reset the peak resident size");
        return false;
    }
    return true;
}

/// CPU numbers as Linux lists them: "0-14", "3,5", or "none" for an empty list.
inline std::string CpuListText(const std::vector<unsigned>& cpus)
{
    if (cpus.empty())
        return "none";
    std::string text;
    for (std::size_t i = 0; i < cpus.size();)
    {
        std::size_t j = i;
        while (j + 1 < cpus.size() && cpus[j + 1] == cpus[j] + 1)
            ++j;
        text += (text.empty() ? "" : ",") + std::to_string(cpus[i]);
        if (j > i)
            text += "-" + std::to_string(cpus[j]);
        i = j + 1;
    }
    return text;
}

/// The calling thread's CPUs when a benchmark begins, checked again when it ends: the view must
/// leave the mask of a host's thread as it found it.
class AffinityCheck
{
public:
    AffinityCheck() : _before(Platform::GetCurrentThreadCpus()) {}

    /// True when the calling thread may still run on the CPUs it could at construction.
    bool Kept() const { return Platform::GetCurrentThreadCpus() == _before; }
    /// "CPUs 0-14 became 0", for the error of a benchmark whose thread's mask changed.
    std::string Change() const
    {
        return "the calling thread's CPUs " + CpuListText(_before) + " became " +
               CpuListText(Platform::GetCurrentThreadCpus());
    }

private:
    std::vector<unsigned> _before;
};
