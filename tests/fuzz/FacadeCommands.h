#pragma once
// The façade fuzzer's interpreter: reads one step of the input (an opcode of FacadeFuzzInput.h and
// its operands) and carries it out on the harness's views, objects and windows.
//
// Made for the input itself and, one level deeper, for each script a host operator's handler runs;
// a handler's script neither draws frames nor creates views (the viewer that calls the handler is
// in the middle of its frame), and on a rendering thread it changes no host state of the fuzzer's
// (its objects, its display connection, its views), which belongs to the fuzzer's thread. On the
// fuzzer's thread a handler may destroy views, its own among them.

#include <string>
#include <vector>

#include "FacadeFuzzInput.h"
#include "Point3D.h"

class CKWGrafel;
class CKWObject;
class VLPeriodicLattice;

namespace FacadeFuzz
{

class Harness;

class Commands
{
public:
    /// Steps on `slot`; depth 0 for the input, 1 for a handler's script.
    Commands(Harness& harness, unsigned slot, unsigned depth);

    void Step(Reader& in);

private:
    CKWGrafel* View() const;
    bool InHandler() const { return _depth > 0; }
    bool OnFuzzerThread() const;

    // ---- Operands ------------------------------------------------------------------------------
    float Float(Reader& in);
    Point3D Point(Reader& in);
    std::vector<Point3D> Points(Reader& in);
    /// One of the host objects, or null.
    CKWObject* Object(Reader& in);
    std::vector<CKWObject*> Objects(Reader& in);
    /// An object key: those of the host objects, and some no object has.
    int Key(Reader& in);
    const std::string& Path(Reader& in);
    /// A window position: spread over the window, far off it, or where a host object's point is
    /// drawn (so that clicks reach objects and the draggers on them).
    void WindowPoint(Reader& in, int& x, int& y);

    // ---- Families ------------------------------------------------------------------------------
    void ViewsAndFrames(unsigned op, Reader& in);
    void Operators(unsigned op, Reader& in);
    void Markup(unsigned op, Reader& in);
    void TemporaryItems(unsigned op, Reader& in);
    void BackgroundAndHud(unsigned op, Reader& in);
    void Camera(unsigned op, Reader& in);
    void Conversions(unsigned op, Reader& in);
    void Selection(unsigned op, Reader& in);
    void Draggers(unsigned op, Reader& in);
    void Snapshots(unsigned op, Reader& in);
    void HostObjects(unsigned op, Reader& in);
    void WindowEvents(unsigned op, Reader& in);

    /// The steps of a locked block, inside a CKWSceneLock.
    void LockedBlock(Reader& in);
    void ActivateHostOperator(Reader& in);
    void ChangeObject(Reader& in);
    void ChangeLattice(Reader& in);

    Harness& _h;
    unsigned _slot;
    unsigned _depth;
    bool _inBlock = false;
};

} // namespace FacadeFuzz
