#include "core/system/threadpriority.h"

#include <algorithm>
#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {
// A few nice levels give the user interface a clear lead without starving the workers
// when the machine is busy.
constexpr int kNiceSteps = 5;
constexpr int kWeakestNice = 19;
} // namespace

int currentThreadNice() {
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
    return errno ? 0 : nice;
}

bool lowerCurrentThreadPriority() {
    // On Linux a thread id given to setpriority addresses that thread alone.
    const int target = std::min(currentThreadNice() + kNiceSteps, kWeakestNice);
    return setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), target) == 0;
}
