/*
 * Holds the one instance of each shared variable, starting with no port name and no abort.
 */
#include "sensor/sensorshared.h"

SharedPortName PortInUse;
std::atomic<int> ScanAbort{0};
