// The graphics context on the host window: the multisample fallback and the anti-aliasing switch.

#include <gtest/gtest.h>

#include <vector>

#include "WindowContext.h"
#include "support/ViewFixture.h"

namespace
{

/// Records every attempt's sample count and refuses those above `maxSamples` (-1 refuses all).
class CountingFactory
{
public:
    explicit CountingFactory(int maxSamples) : _maxSamples(maxSamples)
    {
        CKWGrafelInternal::SetGraphicsContextFactory([this](osg::GraphicsContext::Traits* traits) {
            attempts.push_back(static_cast<int>(traits->samples));
            if (static_cast<int>(traits->samples) > _maxSamples)
                return static_cast<osg::GraphicsContext*>(nullptr);
            // The driver decides what it can multisample; the context itself is made without, and
            // reports the samples it was asked for.
            osg::ref_ptr<osg::GraphicsContext::Traits> plain = new osg::GraphicsContext::Traits(*traits);
            plain->samples = 0;
            osg::GraphicsContext* context = Platform::CreateWindowContext(plain.get());
            plain->samples = traits->samples;
            return context;
        });
    }
    ~CountingFactory() { CKWGrafelInternal::SetGraphicsContextFactory(nullptr); }
    std::vector<int> attempts;

private:
    int _maxSamples;
};

class ContextFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.reset(new Platform::HostWindow(200, 150));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
    }
    std::unique_ptr<Platform::HostWindow> window;
};

struct FallbackCase
{
    int maxSamples;
    std::vector<int> attempts;
    bool context;
};

TEST_F(ContextFixture, SamplesAreHalvedUntilAContextIsMade)
{
    const FallbackCase cases[] = {
        {8, {8}, true},
        {1, {8, 4, 2, 1}, true},
        {0, {8, 4, 2, 1, 0}, true},
        {-1, {8, 4, 2, 1, 0}, false},
    };
    for (const FallbackCase& c : cases)
    {
        CountingFactory factory(c.maxSamples);
        {
            CKWGrafel view(window->Handle(), 0);
            view.InitOSG("");
            auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
            EXPECT_EQ(factory.attempts, c.attempts) << c.maxSamples;
            EXPECT_EQ(internal->GetGraphicsContext() != nullptr, c.context) << c.maxSamples;
            if (c.context)
                EXPECT_EQ(Platform::GetContextSamples(internal->GetGraphicsContext()), c.attempts.back());
            // A view without a context still takes frames and commands.
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
    }
}

TEST_F(ContextFixture, AntiAliasingReplacesTheContextKeepingItsPlace)
{
    CountingFactory factory(8);
    CKWGrafel view(window->Handle(), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    osg::GraphicsContext* first = internal->GetGraphicsContext();
    ASSERT_NE(first, nullptr);
    view.RequestRedraw();
    CKWGrafel::Render(&view);

    factory.attempts.clear();
    view.EnableAntiAliasing(false);
    osg::GraphicsContext* second = internal->GetGraphicsContext();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Platform::GetContextSamples(second), 0);

    view.EnableAntiAliasing(true);
    osg::GraphicsContext* third = internal->GetGraphicsContext();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(Platform::GetContextSamples(third), 8);
    EXPECT_EQ(factory.attempts, (std::vector<int>{0, 8}));
    EXPECT_EQ(third->getTraits()->width, 200);
    EXPECT_EQ(third->getTraits()->height, 150);
    EXPECT_EQ(third->getTraits()->x, 0);
    view.RequestRedraw();
    CKWGrafel::Render(&view);
}

TEST_F(ContextFixture, AntiAliasingNeverLeavesTheViewWithoutAContext)
{
    CKWGrafel view(window->Handle(), 0);
    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    {
        CountingFactory refuseAll(-1);
        osg::GraphicsContext* before = internal->GetGraphicsContext();
        ASSERT_NE(before, nullptr);
        view.EnableAntiAliasing(true);
        EXPECT_EQ(internal->GetGraphicsContext(), before);
    }
    // The real driver may refuse 8 samples (Xvfb does); the view falls back and keeps drawing.
    view.EnableAntiAliasing(true);
    ASSERT_NE(internal->GetGraphicsContext(), nullptr);
    EXPECT_TRUE(internal->GetGraphicsContext()->valid());
    view.RequestRedraw();
    CKWGrafel::Render(&view);
    unsigned char r = 0, g = 0, b = 0;
    ASSERT_TRUE(window->PixelAt(100, 75, r, g, b));
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 255);
    EXPECT_EQ(b, 255);
}

} // namespace
