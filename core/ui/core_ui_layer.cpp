// Keeps the core_ui library non-empty while its first units are written.
namespace core_ui_layer {
int present() { return 1; }
} // namespace core_ui_layer
