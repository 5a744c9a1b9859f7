#pragma once
// A value that remembers the one before it and the step between the two; the
// recording pipeline uses it to follow how a quantity changes from tick to tick.

struct DeltaValue {
    double current = 0.0;
    double previous = 0.0;
    double difference = 0.0;

    double Set(double x) {
        previous = current;
        current = x;
        difference = current - previous;
        return x;
    }
};
