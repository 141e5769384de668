// The view holds the keyboard as a native widget does inside a host's window: it never takes the
// X input focus on its own, a click into it gives it the keyboard, a click elsewhere gives it
// back, and its child window never goes with the focus, so the focus never falls to None. Real
// XTest input on a real window; a second top-level window stands in for the host's text entry.

#include <gtest/gtest.h>

#include <osgGA/GUIEventHandler>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "support/CaseNames.h"
#include "support/ViewFixture.h"
#include "view/camera/KWTrackballManipulator.h"

namespace
{

const unsigned long PointerRootFocus = 1;

/// The text of the key presses the viewer's event handlers were handed.
class KeyRecorder : public osgGA::GUIEventHandler
{
public:
    bool handle(const osgGA::GUIEventAdapter& event, osgGA::GUIActionAdapter&) override
    {
        if (event.getEventType() == osgGA::GUIEventAdapter::KEYDOWN && event.getKey() > 0 && event.getKey() < 128)
            typed.push_back(static_cast<char>(event.getKey()));
        return false;
    }
    std::string typed;
};

/// Where the focus starts: on the host's entry (a toolkit's own window, as GTK and Qt keep it
/// under a window manager) or at PointerRoot (the server's default without one).
struct StartCase
{
    const char* name;
    bool pointerRoot;
};

class KeyboardFocus : public ViewFixture, public ::testing::WithParamInterface<StartCase>
{
protected:
    void SetUp() override
    {
        ViewFixture::SetUp();
        if (IsSkipped())
            return;
        entry.reset(new Platform::HostWindow(200, 100, "entry"));
        entry->Move(500, 0);
        entry->SelectKeys();
        window->SelectKeys();
        recorder = new KeyRecorder;
        Viewer()->addEventHandler(recorder.get());
        entry->Focus(StartsAtPointerRoot());
        window->Flush();
    }

    void TearDown() override
    {
        ViewFixture::TearDown();
        entry.reset();
    }

    bool StartsAtPointerRoot() const { return GetParam().pointerRoot; }
    unsigned long StartFocus() const { return StartsAtPointerRoot() ? PointerRootFocus : Window(*entry); }
    static unsigned long Window(Platform::HostWindow& w) { return reinterpret_cast<unsigned long>(w.Handle()); }

    /// Draws on-demand frames until `done` holds, for about a second at most.
    bool RenderUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 100 && !done(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            view->RequestRedraw();
            CKWGrafel::Render(view.get());
        }
        return done();
    }
    /// A few frames, for what should not happen.
    void Frames(int count = 8) { RenderUntil([&, n = 0]() mutable { return ++n > count; }); }

    void Click(Platform::HostWindow& target, int x, int y, int button = 1)
    {
        ASSERT_TRUE(target.MovePointer(x, y));
        ASSERT_TRUE(target.Button(button, true));
        ASSERT_TRUE(target.Button(button, false));
    }
    void Type(Platform::HostWindow& at, const std::string& text)
    {
        for (char c : text)
        {
            ASSERT_TRUE(at.Key(static_cast<unsigned char>(c), true));
            ASSERT_TRUE(at.Key(static_cast<unsigned char>(c), false));
        }
    }
    bool ViewHoldsKeyboard() { return window->FocusInside() == 1; }

    std::unique_ptr<Platform::HostWindow> entry;
    osg::ref_ptr<KeyRecorder> recorder;
};

const StartCase START_CASES[] = {{"FocusOnTheEntry", false}, {"FocusAtPointerRoot", true}};

TEST_P(KeyboardFocus, SetUpFramesAndTheWheelLeaveTheFocusWhereItWas)
{
    ASSERT_TRUE(window->MovePointer(200, 150));
    Frames();
    EXPECT_EQ(window->FocusWindow(), StartFocus()) << "the first frame took the focus";
    Click(*window, 200, 150, 4);
    Frames();
    EXPECT_EQ(window->FocusWindow(), StartFocus()) << "a wheel step took the focus";
}

TEST_P(KeyboardFocus, KeysTypedWithThePointerOverTheViewAreNotTheViews)
{
    // The host's window keeps the focus, as a toolkit keeps it on its top-level window, or the
    // keys follow the pointer: either way X hands the key to the window under the pointer first.
    if (!StartsAtPointerRoot())
        window->Focus();
    ASSERT_TRUE(window->MovePointer(200, 150));
    Frames(2);
    Type(*window, "ab");
    Frames();
    EXPECT_EQ(recorder->typed, "");
    EXPECT_EQ(window->TypedText(), "ab") << "the keys stopped at the view's child window";
}

TEST_P(KeyboardFocus, AClickGivesTheViewTheKeyboardAndAClickElsewhereGivesItBack)
{
    Frames(2);
    Click(*window, 200, 150);
    ASSERT_TRUE(RenderUntil([&] { return ViewHoldsKeyboard(); }));
    Type(*window, "v");
    ASSERT_TRUE(RenderUntil([&] { return recorder->typed == "v"; })) << recorder->typed << " host: " << window->TypedText() << " focus " << window->FocusWindow();
    EXPECT_EQ(entry->TypedText(), "");

    Click(*entry, 100, 50);
    ASSERT_TRUE(RenderUntil([&] { return !ViewHoldsKeyboard(); }));
    EXPECT_EQ(window->FocusWindow(), StartFocus());
    Type(*entry, "e");
    Frames();
    EXPECT_EQ(entry->TypedText(), "e");
    EXPECT_EQ(recorder->typed, "v");
}

TEST_P(KeyboardFocus, AFocusChangeToItsOwnWindowRightAfterAClickIsUndone)
{
    // What a click-to-focus window manager does on every click into the host's window, the view
    // included: it focuses the host's top-level window once the press is through.
    Frames(2);
    Click(*window, 200, 150);
    ASSERT_TRUE(RenderUntil([&] { return ViewHoldsKeyboard(); }));
    ASSERT_TRUE(window->Key(0x20, true));
    Click(*window, 220, 160);
    Frames(2);
    window->Focus();
    EXPECT_TRUE(RenderUntil([&] { return ViewHoldsKeyboard(); })) << "the view left the keyboard to the window manager";
    EXPECT_TRUE(Internal()->GetTrackball()->isSpaceHeld()) << "the space bar held through it was let go";
    ASSERT_TRUE(window->Key(0x20, false));
}

TEST_P(KeyboardFocus, AnotherWindowFocusedRightAfterAClickKeepsTheKeyboard)
{
    // A click-to-focus window manager's answer to a click into the view is undone by the view; a
    // window of another application focused at that moment (a window manager's Alt+Tab) is not.
    Frames(2);
    Click(*window, 200, 150);
    ASSERT_TRUE(RenderUntil([&] { return ViewHoldsKeyboard(); }));
    Click(*window, 220, 160);
    Frames(2);
    entry->Focus();
    Frames();
    EXPECT_EQ(window->FocusWindow(), Window(*entry));
}

TEST_P(KeyboardFocus, AReplacedChildKeepsTheKeyboardAndAViewThatGoesGivesItBack)
{
    Frames(2);
    Click(*window, 200, 150);
    ASSERT_TRUE(RenderUntil([&] { return ViewHoldsKeyboard(); }));

    view->EnableAntiAliasing(true);
    EXPECT_TRUE(ViewHoldsKeyboard()) << "the new child window did not take the keyboard over";
    Type(*window, "w");
    ASSERT_TRUE(RenderUntil([&] { return recorder->typed == "w"; })) << recorder->typed;

    view.reset();
    EXPECT_EQ(window->FocusWindow(), StartFocus());
    ASSERT_TRUE(entry->MovePointer(100, 50));
    Type(*entry, "e");
    EXPECT_EQ(entry->TypedText(), "e");
}

INSTANTIATE_TEST_SUITE_P(Starts, KeyboardFocus, ::testing::ValuesIn(START_CASES), GrafelTest::NameField());

/// A view that never held the keyboard and goes leaves the focus alone, even on its own child's
/// parent: the host window that had it keeps it.
TEST(KeyboardFocusTeardown, AViewThatNeverHeldTheKeyboardLeavesTheFocusAlone)
{
    Platform::HostWindow window(300, 200);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    window.Focus();
    {
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        for (int i = 0; i < 3; ++i)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        view.EnableAntiAliasing(false);
    }
    EXPECT_EQ(window.FocusWindow(), reinterpret_cast<unsigned long>(window.Handle()));
}

/// The first frames on a host window that exists but is not mapped yet (a toolkit that realizes
/// its widgets before it shows them) neither touch the focus nor print an X error.
TEST(KeyboardFocusTeardown, FirstFramesBeforeTheHostWindowIsShownAreQuiet)
{
    Platform::HostWindow window(300, 200, "not shown yet", false);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    window.Flush();
    window.Focus(true);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    {
        CKWGrafel view(window.Handle(), 0);
        view.InitOSG("");
        for (int i = 0; i < 5; ++i)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
        window.Map();
        for (int i = 0; i < 5; ++i)
        {
            view.RequestRedraw();
            CKWGrafel::Render(&view);
        }
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(window.FocusWindow(), PointerRootFocus);
}

} // namespace
