// Keeps the sensor library non-empty while its first units are written.
namespace sensor_layer {
int present() {
    return 1;
}
} // namespace sensor_layer
