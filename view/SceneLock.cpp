#include "SceneLock.h"

namespace Grafel
{

std::recursive_mutex& SceneLock()
{
    static std::recursive_mutex lock;
    return lock;
}

} // namespace Grafel
