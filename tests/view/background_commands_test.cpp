// Background and HUD commands: the colour and picture that background cameras are built with,
// the picture background switch, the corner texts and the overlays that InitHUD and InitAxesHUD
// add. The pictures are checked on a real window.

#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/WriteFile>
#include <osgText/Text>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "scene/HUDAnalysis.h"
#include "scene/HUDAxis.h"
#include "scene/HUDText.h"
#include "support/TemporaryDirectory.h"
#include "support/ViewFixture.h"

namespace
{

/// Writes a 64 x 64 picture of one colour and returns its path.
std::string WritePicture(TemporaryDirectory& folder, unsigned char r, unsigned char g, unsigned char b)
{
    // Allocated as tightly packed 8-bit RGB, so the three bytes written at each data(x, y) cover
    // the whole pixel.
    osg::ref_ptr<osg::Image> image = new osg::Image;
    image->allocateImage(64, 64, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            unsigned char* pixel = image->data(x, y);
            pixel[0] = r;
            pixel[1] = g;
            pixel[2] = b;
        }
    const std::string path = folder.File("picture.png");
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The writer is chosen by the .png extension, and the fixed file name means a
    // second call in one test overwrites the first picture.
    EXPECT_TRUE(osgDB::writeImageFile(*image, path));
    return path;
}

// Channels are widened from bytes to int, so expected values can be written as plain numbers in
// braces.
struct Rgb
{
    int r, g, b;
};

// Adds access to the picture switch and window pixels to the set-up view. TearDown destroys the
// view before the fixture's own members go, so the picture folder is still there for as long as
// the view lives.
class BackgroundCommands : public ViewFixture
{
protected:
    osg::Switch* Picture() const { return Internal()->GetPictureBackground(); }
    // Null both when the switch has no child yet and when its first child is not a camera. The
    // count is checked first because getChild(0) needs a child to exist.
    osg::Camera* PictureCamera() const
    {
        return Picture()->getNumChildren() ? dynamic_cast<osg::Camera*>(Picture()->getChild(0)) : nullptr;
    }
    // Rows count from the top of the window. The channels start at 0 so that a failed read, which
    // is reported here, still returns defined values.
    Rgb Pixel(int x, int y) const
    {
        unsigned char r = 0, g = 0, b = 0;
        EXPECT_TRUE(window->PixelAt(x, y, r, g, b));
        return Rgb{r, g, b};
    }
    // Allows a difference of 2 per channel for rounding on the way through the renderer: an
    // expected 128 accepts 126 to 130.
    void ExpectPixel(int x, int y, Rgb expected, const char* what) const
    {
        const Rgb got = Pixel(x, y);
        EXPECT_NEAR(got.r, expected.r, 2) << what;
        EXPECT_NEAR(got.g, expected.g, 2) << what;
        EXPECT_NEAR(got.b, expected.b, 2) << what;
    }
    /// Runs `command` and returns what it wrote to standard output.
    template <typename Command>
    static std::string Output(Command command)
    {
        // GoogleTest allows one stdout capture at a time, so each start must be paired with the
        // GetCapturedStdout below; calls to this helper must not be nested.
        testing::internal::CaptureStdout();
        command();
        return testing::internal::GetCapturedStdout();
    }

    TemporaryDirectory folder;
};

// The background camera built by InitOSG keeps its clear colour, while a picture camera takes the
// colour stored at the moment it is built. Hence red shows only after setPictureOnBackGround, and
// switching the picture off uncovers white again.
TEST_F(BackgroundCommands, ColourSetAfterSetUpShowsOnlyInANewPictureCamera)
{
    view->SetBackGroudColor(255, 0, 0, 1.0f);
    DrawFrames();
    ExpectPixel(WIDTH / 2, HEIGHT / 2, {255, 255, 255}, "the set-up camera keeps white");

    // Succeeds with a path that does not exist: with no camera under the switch yet, the call
    // builds one without reading this file, and it has no child.
    EXPECT_TRUE(view->setPictureOnBackGround("/nonexistent/never-read.png"));
    ASSERT_NE(PictureCamera(), nullptr);
    EXPECT_EQ(PictureCamera()->getName(), "BackgroundNode");
    EXPECT_EQ(PictureCamera()->getNumChildren(), 0u);
    DrawFrames();
    ExpectPixel(WIDTH / 2, HEIGHT / 2, {255, 0, 0}, "the picture camera clears to red");

    // Switches the picture camera off but leaves it in place, which is why its value can still be
    // read at index 0.
    view->setDefaultBackGround();
    DrawFrames();
    EXPECT_FALSE(Picture()->getValue(0));
    ExpectPixel(WIDTH / 2, HEIGHT / 2, {255, 255, 255}, "the root's camera shows again");
}

TEST_F(BackgroundCommands, AReadablePictureFillsTheWindow)
{
    const std::string path = WritePicture(folder, 0, 128, 255);
    // The first picture camera takes its picture from the path stored here. Without this call it
    // would show the clear colour alone, even if the argument below were readable.
    view->SetBackGroudBmpPath(path);
    // The result is checked inside the lambda because Output returns the printed text. An empty
    // text matters, as a failed read prints a message.
    std::string printed = Output([&] { EXPECT_TRUE(view->setPictureOnBackGround(path)); });
    EXPECT_EQ(printed, "");
    ASSERT_NE(PictureCamera(), nullptr);
    EXPECT_EQ(PictureCamera()->getNumChildren(), 1u);
    DrawFrames();
    // Within the outer half texel the texture's border blends in, so the corners are probed 10 in.
    for (auto [x, y] : {std::pair<int, int>{WIDTH / 2, HEIGHT / 2}, {10, 10}, {WIDTH - 10, HEIGHT - 10}})
        ExpectPixel(x, y, {0, 128, 255}, "picture colour");
}

// The counterpart of the test above: the file is readable, but no background path was stored, so
// the camera gets no picture child. The picture is black so that showing it by mistake could not
// pass for the white clear colour.
TEST_F(BackgroundCommands, OnAFreshViewAPictureCameraShowsTheColourOnly)
{
    const std::string path = WritePicture(folder, 0, 0, 0);
    EXPECT_TRUE(view->setPictureOnBackGround(path));
    ASSERT_NE(PictureCamera(), nullptr);
    EXPECT_EQ(PictureCamera()->getNumChildren(), 0u);
    EXPECT_EQ(PictureCamera()->getClearColor(), osg::Vec4(1, 1, 1, 1));
    DrawFrames();
    ExpectPixel(WIDTH / 2, HEIGHT / 2, {255, 255, 255}, "white, not the black picture");
}

TEST_F(BackgroundCommands, AnUnreadableSecondPictureKeepsThePreviousCamera)
{
    const std::string path = WritePicture(folder, 0, 128, 255);
    view->SetBackGroudBmpPath(path);
    ASSERT_TRUE(view->setPictureOnBackGround(path));
    osg::Camera* previous = PictureCamera();
    // Switched off first, so that finding the switch on at the end proves that the failing call
    // turned it on.
    view->setDefaultBackGround();

    // Starts as true so that the false expected below can only come from the call.
    bool result = true;
    const std::string printed = Output([&] { result = view->setPictureOnBackGround("/nonexistent/none.png"); });
    EXPECT_FALSE(result);
    EXPECT_EQ(printed, "read image failure\n");
    ASSERT_EQ(Picture()->getNumChildren(), 1u);
    EXPECT_EQ(PictureCamera(), previous);
    EXPECT_TRUE(Picture()->getValue(0)) << "switched on again";
}

TEST_F(BackgroundCommands, AReadableSecondPictureReplacesTheCamera)
{
    const std::string path = WritePicture(folder, 0, 128, 255);
    view->SetBackGroudBmpPath(path);
    ASSERT_TRUE(view->setPictureOnBackGround(path));
    // Holding a reference keeps the old camera's memory in use. Otherwise the new camera could be
    // allocated at the same address and the inequality below would fail by chance.
    osg::ref_ptr<osg::Camera> previous = PictureCamera();
    EXPECT_TRUE(view->setPictureOnBackGround(path));
    ASSERT_EQ(Picture()->getNumChildren(), 1u);
    EXPECT_NE(PictureCamera(), previous.get());
    EXPECT_EQ(PictureCamera()->getNumChildren(), 1u);
}

TEST_F(BackgroundCommands, AForeignFirstChildIsOnlySwitchedOn)
{
    osg::ref_ptr<osg::Group> foreign = new osg::Group;
    foreign->setName("BackgroundNode");
    // Added switched off and carrying the usual name, but it is a plain group, not a camera. The
    // command must then return true, leave the child alone and turn it on, without trying the
    // unreadable path.
    Picture()->addChild(foreign.get(), false);
    EXPECT_TRUE(view->setPictureOnBackGround("/nonexistent/none.png"));
    ASSERT_EQ(Picture()->getNumChildren(), 1u);
    EXPECT_EQ(Picture()->getChild(0), foreign.get());
    EXPECT_TRUE(Picture()->getValue(0));
}

// Uses a plain TEST because ViewFixture has already called InitOSG by the time a test body runs.
// The window is declared before the view, so it is destroyed after it.
TEST(BackgroundCommandsBeforeSetUp, SettersStoreAndTheOtherCommandsDoNothing)
{
    Platform::HostWindow window(200, 150);
    if (!window.Valid())
        GTEST_SKIP() << "no X display";
    CKWGrafel view(window.Handle(), 0);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(view.setPictureOnBackGround("/nonexistent/none.png"));
    view.setDefaultBackGround();
    wchar_t text[] = L"early";
    view.setHUDText(text, HUD_TEXT_TOP_LEFT, LEFT_TOP);
    std::string font;
    view.setHUDTextProperties(30.0f, 0xff, font);
    view.SetBackGroudColor(0, 0, 255, 0.5f);
    // Ends the capture before InitOSG, so that output from the set-up does not count.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    view.InitOSG("");
    auto* internal = static_cast<CKWGrafelInternal*>(view.GetOSGInternal());
    auto* background = dynamic_cast<osg::Camera*>(internal->GetSceneRoot()->getChild(0));
    ASSERT_NE(background, nullptr);
    // The colour survived until set-up: blue 255 became 1 and the alpha 0.5 was taken as given.
    // The HUD text and its size of 30 were not kept, so the checks below find an empty slot and
    // size 12.
    EXPECT_EQ(background->getClearColor(), osg::Vec4(0, 0, 1, 0.5f));
    ASSERT_NE(internal->GetHUDText(), nullptr);
    EXPECT_EQ(internal->GetHUDText()->getSlotText(0), L"");
    EXPECT_FLOAT_EQ(internal->GetHUDText()->getCharacterSize(), 12.0f);
}

// 510 / 255 = 2, 51 / 255 = 0.2 and -255 / 255 = -1, while alpha passes through undivided. No
// frame is drawn; the check is on the stored clear colour.
TEST_F(BackgroundCommands, SetBackGroudColorDividesEachChannelBy255WithoutClamping)
{
    view->SetBackGroudColor(510, 51, -255, 0.25f);
    ASSERT_TRUE(view->setPictureOnBackGround("/nonexistent/none.png"));
    EXPECT_EQ(PictureCamera()->getClearColor(), osg::Vec4(2.0f, 0.2f, -1.0f, 0.25f));
}

// For 0x00336699 the lowest byte 0x99 gives red 0.6, then 0x66 gives green 0.4 and 0x33 blue 0.2.
// The top byte is ignored: 0xff00ff00 is opaque green, like the other cases with alpha 1.
TEST_F(BackgroundCommands, HUDTextColourWordGivesRedGreenBlueFromTheLowBytes)
{
    struct Case
    {
        unsigned long word;
        osg::Vec4 color;
    };
    const Case cases[] = {
        {0x000000ff, osg::Vec4(1, 0, 0, 1)},
        {0xff00ff00, osg::Vec4(0, 1, 0, 1)},
        {0x00ff0000, osg::Vec4(0, 0, 1, 1)},
        {0x00336699, osg::Vec4(0x99 / 255.0f, 0x66 / 255.0f, 0x33 / 255.0f, 1)},
    };
    std::string font = "some.ttf";
    for (const Case& c : cases)
    {
        view->setHUDTextProperties(18.0f, c.word, font);
        EXPECT_EQ(Internal()->GetHUDText()->getColor(), c.color) << std::hex << c.word;
    }
    EXPECT_FLOAT_EQ(Internal()->GetHUDText()->getCharacterSize(), 18.0f);
    EXPECT_EQ(Internal()->GetHUDText()->getFontName(), "some.ttf");
}

TEST_F(BackgroundCommands, HUDTextAppearsInItsCorner)
{
    DrawFrames();
    std::string font;
    view->setHUDTextProperties(24.0f, 0x0000ff, font);
    wchar_t text[] = L"MMMMMMMM";
    view->setHUDText(text, HUD_TEXT_BOTTOM_LEFT, LEFT_BOTTOM);
    DrawFrames();

    // Counts strongly red pixels in a half-open rectangle. White fails on green and blue, while
    // the loose limits still accept partly blended glyph edges.
    auto countRed = [&](int x0, int y0, int x1, int y1) {
        int red = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
            {
                const Rgb p = Pixel(x, y);
                red += p.r > 150 && p.g < 100 && p.b < 100;
            }
        return red;
    };
    EXPECT_GT(countRed(0, HEIGHT - 40, 120, HEIGHT), 10) << "lower-left corner";
    EXPECT_EQ(countRed(WIDTH - 120, 0, WIDTH, 40), 0) << "upper-right corner stays empty";
}

TEST_F(BackgroundCommands, HUDFollowsTheWindowSize)
{
    wchar_t text[] = L"corner";
    view->setHUDText(text, HUD_TEXT_TOP_RIGHT, RIGHT_TOP);
    // The first frame selects the window's structure events.
    DrawFrames(1);
    window->Resize(500, 350);
    HUDText* hud = Internal()->GetHUDText();
    // The resize event arrives with one of the next frames.
    for (int i = 0; i < 100 && (!hud->getViewport() || hud->getViewport()->width() != 500); ++i)
    {
        // At most 100 rounds of 10 ms plus a frame each. If the resize never arrives, the loop
        // ends and the checks below fail instead of the test hanging.
        usleep(10000);
        DrawFrames(1);
    }
    double left, right, bottom, top, zNear, zFar;
    ASSERT_TRUE(hud->getProjectionMatrixAsOrtho(left, right, bottom, top, zNear, zFar));
    // The projection is in window pixels, so a text's position is its pixel position: the
    // upper-right text sits 3 pixels in from each edge, at 500 - 3 and 350 - 3.
    EXPECT_DOUBLE_EQ(right, 500.0);
    EXPECT_DOUBLE_EQ(top, 350.0);
    auto* upperRight = dynamic_cast<osgText::Text*>(hud->getTextNode()->getDrawable(1));
    EXPECT_EQ(upperRight->getPosition(), osg::Vec3(497, 347, 0));
    EXPECT_EQ(Internal()->GetAnalysisLegend()->getWidth(), 500);
}

TEST_F(BackgroundCommands, SetUpAddsTheTextOverlayAndAHiddenZeroLegend)
{
    // The last two children of the root, after the layers and the dragger root.
    osg::Group* root = Internal()->GetSceneRoot();
    const unsigned count = root->getNumChildren();
    // Guards the unsigned subtractions below, which would wrap round with fewer than two children.
    ASSERT_GE(count, 2u);
    EXPECT_EQ(root->getChild(count - 2), Internal()->GetHUDText());
    EXPECT_EQ(root->getChild(count - 1), Internal()->GetAnalysisLegend());
    ASSERT_NE(Internal()->GetHUDText()->getTextNode(), nullptr);

    HUDAnalysis* legend = Internal()->GetAnalysisLegend();
    EXPECT_FALSE(legend->getLegendSwitch()->getValue(0));
    for (unsigned k = 0; k < HUDAnalysis::LABEL_COUNT; ++k)
    {
        auto* label = dynamic_cast<osgText::Text*>(legend->getLegendNode()->getDrawable(k));
        EXPECT_EQ(label->getText().createUTF8EncodedString(), "0.0000") << k;
    }
}

TEST_F(BackgroundCommands, DeletingAllObjectsHidesTheLegend)
{
    // The legend starts hidden, so it must be shown first for the check to prove anything.
    Internal()->GetAnalysisLegend()->setVisible(true);
    view->DeleteAllOSGObjects();
    EXPECT_FALSE(Internal()->GetAnalysisLegend()->getLegendSwitch()->getValue(0));
}

TEST_F(BackgroundCommands, AxisOverlayReadsItsModelAfterTheBackgroundPath)
{
    osg::ref_ptr<osg::Geode> model = new osg::Geode;
    model->addDrawable(new osg::Geometry);
    // The overlay's model path is the stored background path with the file name appended directly,
    // so the prefix must end in a separator.
    ASSERT_TRUE(osgDB::writeNodeFile(*model, folder.File("axes.osgt")));

    struct Case
    {
        const char* what;
        std::string prefix;
        unsigned children;
    };
    const Case cases[] = {{"folder with its separator", folder.Prefix(), 1}, {"missing file", "/nonexistent/", 0}};
    for (const Case& c : cases)
    {
        view->SetBackGroudBmpPath(c.prefix);
        osg::Group* root = Internal()->GetSceneRoot();
        // Each pass leaves its overlay in the root, so the count is taken afresh and doubles as
        // the index of the next one.
        const unsigned before = root->getNumChildren();
        Internal()->InitAxesHUD();
        ASSERT_EQ(root->getNumChildren(), before + 1) << c.what;
        auto* axes = dynamic_cast<HUDAxis*>(root->getChild(before));
        ASSERT_NE(axes, nullptr) << c.what;
        EXPECT_EQ(axes->getNumChildren(), c.children) << c.what;
        if (c.children)
        {
            // The model's mask shares bit 8 with the overlay camera's cull mask; without a common
            // bit the camera would skip the model.
            EXPECT_EQ(axes->getChild(0)->getNodeMask(), 8u);
        }
        EXPECT_EQ(axes->getCullMask(), 8u);
        EXPECT_EQ(axes->getMainCamera(), Viewer()->getCamera());
        EXPECT_EQ(axes->getRenderOrder(), osg::Camera::POST_RENDER);
    }
    // Draws with both overlays present, including the one that found no model.
    DrawFrames();
}

// Needs no display, so it runs even where the window tests are skipped. Without InitOSG there is
// no scene root to add an overlay to, and the call must return quietly.
TEST(AxisOverlayWithoutWindow, AddsNothing)
{
    CKWGrafelInternal internal;
    internal.InitAxesHUD();
    EXPECT_EQ(internal.GetSceneRoot(), nullptr);
}

} // namespace
