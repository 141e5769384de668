#pragma once
// A view on a real X11 window of Width × Height pixels, set up with InitOSG: the fixture view
// tests start from (ViewFixture, at 400 × 300, for most of them). Skips the test when no X
// display can be opened.

#include <gtest/gtest.h>

#include <memory>

#include "platform/HostWindow.h"
#include "KWGrafel.h"
#include "view/KWGrafelInternal.h"

template <int Width, int Height>
class SizedViewFixture : public ::testing::Test
{
protected:
    static constexpr int WIDTH = Width;
    static constexpr int HEIGHT = Height;

    void SetUp() override
    {
        window.reset(new Platform::HostWindow(WIDTH, HEIGHT));
        if (!window->Valid())
            GTEST_SKIP() << "no X display";
        view.reset(new CKWGrafel(window->Handle(), 0));
        view->InitOSG("");
    }

    void TearDown() override
    {
        view.reset();
        window.reset();
    }

    CKWGrafelInternal* Internal() const { return static_cast<CKWGrafelInternal*>(view->GetOSGInternal()); }
    Grafel::KWV3D_Viewer* Viewer() const { return Internal()->GetViewer(); }
    /// Frames drawn so far by the view's viewer.
    unsigned FrameNumber() const
    {
        return Viewer()->getFrameStamp() ? Viewer()->getFrameStamp()->getFrameNumber() : 0;
    }
    /// Draws `count` frames through the on-demand Render, asking for a redraw before each.
    void DrawFrames(int count = 2)
    {
        for (int i = 0; i < count; ++i)
        {
            view->RequestRedraw();
            CKWGrafel::Render(view.get());
        }
    }

    std::unique_ptr<Platform::HostWindow> window;
    std::unique_ptr<CKWGrafel> view;
};

using ViewFixture = SizedViewFixture<400, 300>;
