// The selected keys read from two host threads at once, each from a view of its own with another
// selection: each thread gets its own view's keys, in every call and in a reference it holds.

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "KWGrafel.h"
#include "SampleLattice.h"
#include "VLPeriodicLattice.h"
#include "platform/HostWindow.h"

namespace
{

/// A view on a window of its own showing small lattices with the keys given, the first `selected`
/// of them selected.
struct SelectingView
{
    SelectingView(const std::vector<int>& keys, std::size_t selected) : window(200, 150, "selection")
    {
        if (!window.Valid())
            return;
        view.reset(new CKWGrafel(window.Handle(), 0));
        view->InitOSG("");
        for (int key : keys)
        {
            lattices.emplace_back(new VLPeriodicLattice(key));
            SampleLatticeOptions options;
            options.rows = 6;
            options.columns = 6;
            MakeSampleLattice(*lattices.back(), options);
            view->UpdateObjectView(lattices.back().get(), OSG_UPDATE_ALL);
        }
        for (std::size_t i = 0; i < selected; ++i)
            view->SelectObject(keys[i]);
    }
    ~SelectingView() { view.reset(); }

    Platform::HostWindow window;
    std::vector<std::unique_ptr<VLPeriodicLattice>> lattices;
    std::unique_ptr<CKWGrafel> view;
};

/// Calls that gave other keys than `expected`, of `calls` copies of the list.
int WrongCopies(CKWGrafel& view, const std::vector<int>& expected, int calls)
{
    int wrong = 0;
    for (int i = 0; i < calls; ++i)
    {
        const std::vector<int> keys = view.GetSelVlKeyList();
        wrong += keys != expected;
    }
    return wrong;
}

TEST(SelectionList, TwoHostThreadsEachGetTheirOwnViewsKeys)
{
    SelectingView first({301, 302}, 1);
    SelectingView second({401, 402, 403}, 3);
    if (!first.view || !second.view)
        GTEST_SKIP() << "no X display";
    const std::vector<int> firstKeys{301}, secondKeys{401, 402, 403};
    ASSERT_EQ(first.view->GetSelVlKeyList(), firstKeys);
    ASSERT_EQ(second.view->GetSelVlKeyList(), secondKeys);

    // A reference this thread holds shows its own last call, whatever the other thread calls.
    const std::vector<int>& held = first.view->GetSelVlKeyList();
    int secondWrong = 0;
    std::thread other([&] { secondWrong = WrongCopies(*second.view, secondKeys, 3000); });
    const int firstWrong = WrongCopies(*first.view, firstKeys, 3000);
    other.join();

    EXPECT_EQ(firstWrong, 0);
    EXPECT_EQ(secondWrong, 0);
    EXPECT_EQ(held, firstKeys);
}

} // namespace
