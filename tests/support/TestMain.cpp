#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
/// `ctest --resource-spec-file` hands each test that draws an X server of its own (resource
/// "display", ids are display numbers), so that tests run side by side without one window covering
/// another's pixels. Without a resource file the test keeps the DISPLAY it was started with.
void UseAllocatedDisplay()
{
    const char* allocation = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY"); // "id:91,slots:1"
    const char* id = allocation ? std::strstr(allocation, "id:") : nullptr;
    if (!id)
        return;
    id += 3;
    const std::string display = ":" + std::string(id, std::strcspn(id, ","));
    setenv("DISPLAY", display.c_str(), 1);
}
} // namespace

int main(int argc, char** argv)
{
    UseAllocatedDisplay();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
