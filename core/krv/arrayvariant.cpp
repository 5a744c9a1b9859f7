/*
 * Stores raw bytes or doubles as the optional byte array and decodes them again; the setters leave
 * the doubles list as it was, and only FromVariant refills it.
 */
#include "core/krv/arrayvariant.h"

#include <cstring>

void ArrayVariant::SetBytes(const void* data, int n) {
    if (n < 0) n = 0;
    QByteArray bytes(n + 1, '\0');
    if (n > 0 && data) std::memcpy(bytes.data(), data, static_cast<std::size_t>(n));
    value = std::move(bytes);
    count = n / 8;
}

void ArrayVariant::SetDoubles(const double* data, int n) {
    SetBytes(data, n * 8);
    count = n < 0 ? 0 : n;
}

int ArrayVariant::FromVariant(const std::optional<QByteArray>& variant) {
    value = variant;
    doubles.clear();
    count = 0;
    if (!variant) return 0;
    const int b = static_cast<int>(variant->size());
    // Whole division drops the spare byte: 72 doubles arrive as 577 bytes, and 577 / 8 is 72.
    count = b / 8;
    doubles.resize(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(doubles.data(), variant->constData(), static_cast<std::size_t>(count) * 8);
    return 1;
}
