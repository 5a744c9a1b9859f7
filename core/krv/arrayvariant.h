#pragma once
// An array of doubles mirrored in a byte array, the form in which engine results and
// effect vectors are kept in dataset byte fields. The byte array carries one spare zero
// byte past the data (index bounds 0..n for n data bytes), and readers take
// (high bound + 1) / 8 doubles from it.

#include <QByteArray>
#include <optional>
#include <vector>

class ArrayVariant {
public:
    std::vector<double> doubles;
    int count = 0;
    // Empty when the variant holds no array.
    std::optional<QByteArray> value;

    void SetBytes(const void* data, int n);
    void SetDoubles(const double* data, int n);
    // 1 when the variant is a byte array (doubles and count then follow it), else 0.
    int FromVariant(const std::optional<QByteArray>& variant);
    int SetVariant(std::optional<QByteArray> variant) { return FromVariant(variant); }

    int HighBound() const { return value ? static_cast<int>(value->size()) - 1 : -1; }
};
