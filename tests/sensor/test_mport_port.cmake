# A waiter thread against the driver's timed steps: real time.
pulse_realtime_test()
