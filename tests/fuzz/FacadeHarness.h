#pragma once
// The façade fuzzer's host: the views it drives (one kept across inputs, see the slots in
// FacadeFuzzInput.h), their windows, its own display connection for window events, the host
// objects it shows, the scratch folder its file paths point into, and the check made after each
// input (every view on a window still draws a frame, to the marker drawn last).
//
// One instance for the fuzzer process, created by LLVMFuzzerInitialize. Inputs run on the
// fuzzer's thread; the handlers of host operators run there too, or on a view's rendering thread.

#include <osg/Camera>
#include <osg/ref_ptr>

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "FacadeFuzzInput.h"
#include "HostOperator.h"
#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "KWObject.h"
#include "Point3D.h"
#include "platform/WindowEventSender.h"

class CKWGrafelInternal;

namespace FacadeFuzz
{

/// The host objects: sample lattices of three sizes (one a single row), a hand-made lattice with
/// NaN and infinite nodes, an empty lattice, a temporary lattice, an object of a kind the view
/// does not show, and a second lattice under the key of the first.
const unsigned OBJECT_COUNT = 8;

/// One view slot and the window it draws on.
struct ViewSlot
{
    /// Null for the slots that draw on no window of their own.
    std::unique_ptr<Platform::HostWindow> window;
    std::unique_ptr<CKWGrafel> view;
    /// The viewer's frame number when the view got its current context (set-up or switch).
    unsigned contextFrame = 0;
    bool threaded = false;
    bool switchedAntiAliasing = false;
    /// Buttons the input holds down on the window (bit 0 for button 1).
    unsigned heldButtons = 0;
    int defaultWidth = 0;
    int defaultHeight = 0;
};

class Harness
{
public:
    Harness();
    ~Harness();

    /// Resets the kept state, runs the input's steps, then checks that the views still draw.
    void RunInput(const std::uint8_t* bytes, std::size_t size);

    /// The folder in which the last inputs are kept, one file each, named in the order they ran:
    /// a fault may need what inputs before left behind (the reset between inputs cannot undo all
    /// of it), and running them in order (facade_fuzz facade-history-PID/*) reproduces it. One
    /// per process, in the working folder.
    const std::string& HistoryFolder() const { return _historyFolder; }

private:
    friend class Commands;

    // ---- Views ---------------------------------------------------------------------------------
    CKWGrafelInternal* Internal(unsigned slot) const;
    /// True when the slot's view has run InitOSG.
    bool Initialised(unsigned slot) const;
    /// Frames the slot's viewer has drawn on its current context.
    unsigned FramesOnContext(unsigned slot) const;
    void CreateView(unsigned slot);
    void DestroyView(unsigned slot);
    void InitView(unsigned slot);
    /// RequestRedraw and Render.
    void Frame(unsigned slot);
    /// False once the input has taken its share of steps that make contexts or end views.
    bool TakeCostlyStep();

    // ---- Between inputs ------------------------------------------------------------------------
    /// Brings every kept view and object back to the state an input starts from.
    void Reset();
    void ResetView(CKWGrafel& view);
    /// Aborts, so that the fuzzer records the input, when a view on a window shows no marker.
    void CheckDraws(unsigned slot);
    /// What a view that draws no marker was set to, for the report.
    void DescribeView(CKWGrafelInternal& internal);

    // ---- Host objects --------------------------------------------------------------------------
    void MakeObject(unsigned index);

    // ---- Scratch files -------------------------------------------------------------------------
    void MakeScratchFiles();

    std::vector<ViewSlot> _slots;
    Platform::WindowEventSender _sender;
    osg::ref_ptr<osg::Camera> _marker;
    unsigned _checks = 0;
    unsigned _costlySteps = 0;

    std::vector<std::unique_ptr<CKWObject>> _objects;
    std::vector<bool> _objectChanged;

    /// The scratch folder, with its trailing separator.
    std::string _scratch;
    std::vector<std::string> _paths;
    std::vector<std::string> _fonts;

    /// Keeps the input in the history folder, and drops the oldest one there.
    void RecordInput(const std::uint8_t* bytes, std::size_t size);
    std::string _historyFolder;
    unsigned _inputs = 0;

    /// Operators the host in the current input keeps a reference to.
    std::vector<osg::ref_ptr<HostOperator>> _operators;
    std::thread::id _fuzzerThread;
};

} // namespace FacadeFuzz
