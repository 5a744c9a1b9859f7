// Keeps the views library non-empty while its first units are written.
namespace views_layer {
int present() { return 1; }
} // namespace views_layer
