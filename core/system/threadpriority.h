#pragma once
// Background computation must not slow the user interface down. Qt's thread priorities
// do nothing on Linux under the default scheduling policy, so a worker lowers itself.

// Raises the calling thread's nice value by a few steps (never above the weakest level).
// Returns false when the system refused, which leaves the thread as it was.
bool lowerCurrentThreadPriority();

// Nice value of the calling thread (for tests).
int currentThreadNice();
