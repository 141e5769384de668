#pragma once
// A host that drives one view with a seeded random stream of commands: lattice pushes of every
// update type (with changes to the lattice data between its own calls, as a host does), removals,
// camera commands, selection, markup and lookups. It keeps the set of object keys that its
// commands leave in the scene, for the test to compare with the view afterwards.
//
// Owned by the test. Its lattices must outlive the view, as a host's objects do; each call runs on
// the host's thread only.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <vector>

#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "scene/KWOSGObject.h"
#include "view/KWGrafelInternal.h"
#include "view/SceneLock.h"

namespace GrafelTest
{

class HostScript
{
public:
    /// `count` sample lattices with the keys firstKey, firstKey + 1, …
    HostScript(unsigned seed, int firstKey, int count) : _random(seed)
    {
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<VLPeriodicLattice> lattice(new VLPeriodicLattice(firstKey + i));
            SampleLatticeOptions options;
            options.rows = 10 + 3 * i;
            options.columns = 12 + 2 * i;
            options.isoplethLayers = 8;
            options.markEvery = 3;
            options.wells = 3;
            MakeSampleLattice(*lattice, options);
            _lattices.push_back(std::move(lattice));
        }
    }

    /// One random command on the view.
    void Step(CKWGrafel& view)
    {
        VLPeriodicLattice& lattice = *_lattices[Pick(_lattices.size())];
        const int key = lattice.GetVlKey();
        switch (Pick(12))
        {
        case 0:
        case 1:
        {
            const auto type = static_cast<EOSGUpdateType>(Pick(9)); // every type but removal
            EXPECT_EQ(view.UpdateObjectView(&lattice, type), 0);
            _live.insert(key);
            break;
        }
        case 2:
        {
            ChangeNodeValues(lattice);
            const EOSGUpdateType types[] = {OSG_UPDATE_COLOR, OSG_UPDATE_ISOPLETH, OSG_UPDATE_VERTEX_COLOR,
                                            OSG_UPDATE_ALL};
            EXPECT_EQ(view.UpdateObjectView(&lattice, types[Pick(4)]), 0);
            lattice.Data().ClearDirty();
            _live.insert(key);
            break;
        }
        case 3:
            lattice.SetShowIsopleth(Pick(2));
            lattice.SetShowVertex(Pick(2));
            lattice.SetVisibility(Pick(4) != 0);
            EXPECT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_VISIBILITY), 0);
            _live.insert(key);
            break;
        case 4:
            EXPECT_EQ(view.UpdateObjectView(&lattice, OSG_UPDATE_REMOVE), 0);
            _live.erase(key);
            break;
        case 5:
            if (Pick(8) == 0) // rarely, so that the scene is seldom empty
            {
                view.DeleteAllOSGObjects();
                _live.clear();
            }
            break;
        case 6: CameraCommand(view); break;
        case 7: CameraCommand(view); break;
        case 8: SelectionCommand(view, key); break;
        case 9:
        {
            Point3D point;
            view.Pick2DPoint(static_cast<int>(Pick(400)), static_cast<int>(Pick(300)), point);
            int x = 0, y = 0;
            view.ProjectObjectToWindow(point, x, y);
            break;
        }
        case 10:
        {
            std::vector<Point3D> points{Point3D(0, 0, 0), Point3D(100, 50, 0), Point3D(Pick(500), 10, 0)};
            view.DrawPolylineOnSceneGraph(points);
            view.DrawCircleOnWindow(static_cast<int>(Pick(400)), static_cast<int>(Pick(300)), 20.0f);
            if (Pick(2))
            {
                view.ClearPolylineOnSceneGraph();
                view.ClearCircleOnWindow();
            }
            break;
        }
        case 11: view.RequestRedraw(); break;
        }
    }

    const std::set<int>& LiveKeys() const { return _live; }
    const std::vector<std::unique_ptr<VLPeriodicLattice>>& Lattices() const { return _lattices; }

private:
    unsigned Pick(std::size_t n) { return static_cast<unsigned>(_random() % n); }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(_random); }

    /// A small rectangle of nodes raised or lowered: colours and isopleths change with it.
    void ChangeNodeValues(VLPeriodicLattice& lattice)
    {
        TsPeriodicLattice& data = lattice.Data();
        const unsigned columns = 1 + Pick(3), rows = 1 + Pick(3);
        const unsigned firstColumn = Pick(data.GetColCount() - columns + 1);
        const unsigned firstRow = Pick(data.GetRawCount() - rows + 1);
        std::vector<double> values(columns * rows);
        for (double& value : values)
            value = Uniform(-50.0, 150.0);
        EXPECT_TRUE(data.SetNodeValues(firstColumn, firstRow, columns, rows, values));
    }

    void CameraCommand(CKWGrafel& view)
    {
        switch (Pick(7))
        {
        case 0: view.SetProjView(static_cast<KWViewType>(Pick(6))); break;
        case 1: view.ZoomView(); break;
        case 2: view.StartOrthoProjection(); break;
        case 3: view.StartPerspectProjection(); break;
        case 4: view.SetViewPos(Uniform(-100, 1100), Uniform(-100, 1100), Uniform(0.1, 3.0)); break;
        case 5: view.SetCameraLookAt(Point3D(Uniform(-1, 1), Uniform(-1, 1), -1), Point3D(0, 1, 0)); break;
        case 6:
            view.SetCameraLookAt(Point3D(500, 500, Uniform(500, 3000)), Point3D(500, 500, 0), Point3D(0, 1, 0));
            break;
        }
    }

    void SelectionCommand(CKWGrafel& view, int key)
    {
        view.SelectObject(key);
        view.HilightObject(key);
        // The copy of the list is this thread's, whatever other host threads read meanwhile: it
        // matches the selection read key by key.
        const std::vector<int> keys = view.GetSelVlKeyList();
        std::vector<int> oneByOne;
        for (int i = 0, count = view.NbSelected(); i < count; ++i)
            if (view.SelectedObjVlKey(i) >= 0)
                oneByOne.push_back(view.SelectedObjVlKey(i));
        EXPECT_EQ(keys, oneByOne);
        view.UnHilightObject(key);
        if (Pick(2))
            view.DeSelectSelList();
        // The OSG key of a shown lattice leads back to its object key.
        Grafel::HostLock lock;
        auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
        if (CKWOSGObject* object = internal->FindOSGObjectByVlKey(key))
            EXPECT_EQ(view.GetVlKeyByOsgKey(object->GetOsgKey()), key);
        else
            EXPECT_EQ(_live.count(key), 0u) << key;
    }

    std::mt19937 _random;
    std::vector<std::unique_ptr<VLPeriodicLattice>> _lattices;
    std::set<int> _live;
};

/// The object keys of the scene objects hanging below `node`.
inline void CollectSceneObjectKeys(osg::Node* node, std::multiset<int>& keys)
{
    if (auto* object = dynamic_cast<CKWOSGObject*>(node))
    {
        keys.insert(object->GetKWObject() ? object->GetKWObject()->GetVlKey() : -1);
        return;
    }
    if (osg::Group* group = node ? node->asGroup() : nullptr)
        for (unsigned i = 0; i < group->getNumChildren(); ++i)
            CollectSceneObjectKeys(group->getChild(i), keys);
}

/// The object table and the model layer hold exactly the script's live keys. Takes the scene
/// lock, so the rendering thread may go on drawing.
inline void ExpectSceneHoldsTheLiveKeys(CKWGrafel& view, const HostScript& script)
{
    Grafel::HostLock lock;
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    for (const auto& lattice : script.Lattices())
    {
        const int key = lattice->GetVlKey();
        EXPECT_EQ(internal->FindOSGObjectByVlKey(key) != nullptr, script.LiveKeys().count(key) == 1) << key;
    }
    osg::Switch* layer = internal->GetModelLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getNumChildren(), script.LiveKeys().size());
    std::multiset<int> shown;
    CollectSceneObjectKeys(layer, shown);
    EXPECT_EQ(std::set<int>(shown.begin(), shown.end()), script.LiveKeys());
    EXPECT_EQ(shown.size(), script.LiveKeys().size()) << "a lattice hangs twice in the model layer";
}

} // namespace GrafelTest
