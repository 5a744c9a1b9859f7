// Keeps the platform library non-empty while its first units are written.
namespace platform_layer {
int present() {
    return 1;
}
} // namespace platform_layer
