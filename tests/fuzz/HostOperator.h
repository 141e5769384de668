#pragma once
// The fuzzer's host operator: a Grafel::CKWMouseOperator whose handlers each run a short script of
// fuzzer steps (commands on the view it was activated on) when the view calls them, and return a
// chosen result. So a host that calls back into the view from its own handlers, in any order, is
// part of what the fuzzer drives.
//
// Reference counted as every operator; the harness keeps one reference for as long as the host in
// the input would, and the view's handler list holds another while it is current.

#include <cstdint>
#include <functional>
#include <vector>

#include "FacadeFuzzInput.h"
#include "KWMouseOperator.h"

namespace FacadeFuzz
{

class HostOperator : public Grafel::CKWMouseOperator
{
public:
    using Event = osgGA::GUIEventAdapter;
    using Action = osgGA::GUIActionAdapter;
    /// Runs a script for the operator's view; the bytes are fuzzer steps.
    using Runner = std::function<void(unsigned slot, const std::vector<std::uint8_t>& script)>;

    HostOperator(unsigned slot, Runner runner) : _slot(slot), _runner(std::move(runner)) {}

    /// The script and result of one handler.
    void SetHandler(unsigned handler, std::vector<std::uint8_t> script, int result)
    {
        _scripts[handler % HANDLER_COUNT] = std::move(script);
        _results[handler % HANDLER_COUNT] = result;
    }

    const char* GetName() override { return "FuzzHostOperator"; }
    int OnLButtonDown(const Event&, Action&) override { return Run(ON_L_BUTTON_DOWN); }
    int OnLButtonUp(const Event&, Action&) override { return Run(ON_L_BUTTON_UP); }
    int OnMouseMove(const Event&, Action&) override { return Run(ON_MOUSE_MOVE); }
    int OnLButtonDblClk(const Event&, Action&) override { return Run(ON_L_BUTTON_DBL_CLK); }
    int OnMButtonDown(const Event&, Action&) override { return Run(ON_M_BUTTON_DOWN); }
    int OnMButtonUp(const Event&, Action&) override { return Run(ON_M_BUTTON_UP); }
    int OnMButtonDblClk(const Event&, Action&) override { return Run(ON_M_BUTTON_DBL_CLK); }
    int OnRButtonDown(const Event&, Action&) override { return Run(ON_R_BUTTON_DOWN); }
    int OnRButtonUp(const Event&, Action&) override { return Run(ON_R_BUTTON_UP); }
    int OnRButtonDblClk(const Event&, Action&) override { return Run(ON_R_BUTTON_DBL_CLK); }
    int OnMouseDrag(const Event&, Action&) override { return Run(ON_MOUSE_DRAG); }
    int OnMouseWheel(const Event&, Action&) override { return Run(ON_MOUSE_WHEEL); }
    int OnKeyDown(const Event&, Action&) override { return Run(ON_KEY_DOWN); }
    int OnKeyUp(const Event&, Action&) override { return Run(ON_KEY_UP); }

protected:
    ~HostOperator() override = default;

    int Run(unsigned handler)
    {
        // A bounded number of scripted calls per handler: a long drag calls the drag handler for
        // every motion event.
        if (!_scripts[handler].empty() && ++_calls[handler] <= MAX_SCRIPTED_CALLS)
            _runner(_slot, _scripts[handler]);
        return _results[handler];
    }

    static const unsigned MAX_SCRIPTED_CALLS = 4;

    unsigned _slot;
    Runner _runner;
    std::vector<std::uint8_t> _scripts[HANDLER_COUNT];
    int _results[HANDLER_COUNT] = {};
    unsigned _calls[HANDLER_COUNT] = {};
};

} // namespace FacadeFuzz
