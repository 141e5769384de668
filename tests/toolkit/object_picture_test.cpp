// TakeObjectPicture in a real host draws off the screen: no top-level window appears, the input
// focus stays where it was, and the picture it writes is transparent around the map and opaque on it.

#include <gtest/gtest.h>

#include <osg/Image>
#include <osgDB/ReadFile>

#include "support/CaseNames.h"
#include "toolkit/support/ToolkitFixture.h"

namespace ToolkitTest
{
namespace
{

const int WIDTH = 200;
const int HEIGHT = 150;

using ObjectPicture = ToolkitHostTest;

TEST_P(ObjectPicture, APictureMapsNoWindowAndIsTransparentAroundTheMap)
{
    ASSERT_TRUE(WaitForMap());
    SyncHost();
    const unsigned long focus = screen.FocusWindow();
    RootWatch watch;
    ASSERT_TRUE(watch.Valid());

    const std::string path = files.File("picture.png");
    ASSERT_EQ(Ask("picture " + path + " " + std::to_string(WIDTH) + " " + std::to_string(HEIGHT)), "ok");
    SyncHost();
    for (const TopLevelNotice& notice : watch.Collect())
        ADD_FAILURE() << "a top-level window was " << notice.what << " (0x" << std::hex << notice.window << ")";
    EXPECT_EQ(screen.FocusWindow(), focus) << "the picture moved the input focus";

    osg::ref_ptr<osg::Image> picture = osgDB::readImageFile(path);
    ASSERT_TRUE(picture.valid()) << "no picture at " << path;
    ASSERT_EQ(picture->s(), WIDTH);
    ASSERT_EQ(picture->t(), HEIGHT);
    ASSERT_EQ(picture->getPixelFormat(), static_cast<GLenum>(GL_RGBA)) << "the picture has no alpha channel";
    // The map spans the middle; the corners lie beyond it.
    EXPECT_EQ(picture->getColor(WIDTH / 2, HEIGHT / 2).a(), 1.0f) << "the map is not opaque";
    const int corners[4][2] = {{1, 1}, {WIDTH - 2, 1}, {1, HEIGHT - 2}, {WIDTH - 2, HEIGHT - 2}};
    for (const auto& corner : corners)
        EXPECT_EQ(picture->getColor(corner[0], corner[1]).a(), 0.0f)
            << "the background at (" << corner[0] << ", " << corner[1] << ") is not transparent";
}

INSTANTIATE_TEST_SUITE_P(Hosts, ObjectPicture, ::testing::ValuesIn(AllHostCases()), GrafelTest::NameField());

} // namespace
} // namespace ToolkitTest
