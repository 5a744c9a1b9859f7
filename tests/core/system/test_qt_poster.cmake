# A worker thread posting into the Qt event loop: real time.
pulse_realtime_test()
