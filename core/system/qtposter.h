#pragma once
// The program's main-thread poster: a posted task becomes a Qt queued call, delivered by
// the event loop of the context object's thread (the application object by default).

#include "core/system/mainthreadposter.h"

class QObject;

class QtMainThreadPoster final : public MainThreadPoster {
public:
    // The context must outlive every post; tasks still queued when it is destroyed are
    // dropped by Qt. Null means the application object, looked up at each post.
    explicit QtMainThreadPoster(QObject* context = nullptr);

    void post(Task task) override;
    // Processes pending events; when there are none, waits up to maxWaitMs for the next.
    void pump(int maxWaitMs) override;

private:
    QObject* context_;
};

// The poster the program's windows hand to their analysers.
MainThreadPoster& applicationPoster();
