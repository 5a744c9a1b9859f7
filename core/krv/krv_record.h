/*
 * Defines the result record as a plain struct whose memory image is also its stored form, so bytes
 * can be copied without conversion. Compile-time checks pin the byte order, the total size and the
 * offset of each array. Moving, adding or resizing a member therefore breaks the build before it
 * can make stored records unreadable.
 */
#pragma once
// The stored KRV result record: 24144 bytes of little-endian doubles, row-major, kept byte
// for byte in the statistics list's "DataMC" field (26000 bytes, the rest zeros).

#include <bit>
#include <cstddef>
#include <cstdint>

static_assert(std::endian::native == std::endian::little,
              "the stored result record is little-endian and copied as it stands");

// Each member consists of 8-byte elements, so no padding arises between them: C takes 2·6·6·8 =
// 576 bytes from offset 8, which puts X1 at 584.
struct TDataKRV {
    double reserved0;
    double C[2][6][6];
    double X1[12], X2[12], X3[12], X4[12], X5[12], X6[12];
    double J1[2][6];
    double J2[2][6];
    double K[2][6];
    double L[4][13];
    double N1[2][4];
    double Z[4][3];
    double G[2][6][12];
    double H[12];
    double P[4][13];
    double R1[2][4];
    double w[19];
    double reserved1;
    double curve[19][128];
    // Always 0 when stored; the notes text of the registration is kept outside the record.
    std::uint64_t notes;
    double T[6][12];
    double colSum[12];
    double colAbs[12];
};

inline constexpr std::size_t kDataKrvSize = 24144;
// The field exceeds the record by 1856 bytes, so a length check on a stored value has to accept
// more than kDataKrvSize.
inline constexpr std::size_t kDataMcFieldSize = 26000;

static_assert(sizeof(TDataKRV) == kDataKrvSize);
static_assert(offsetof(TDataKRV, C) == 8);
static_assert(offsetof(TDataKRV, X1) == 584);
static_assert(offsetof(TDataKRV, X2) == 680);
static_assert(offsetof(TDataKRV, X3) == 776);
static_assert(offsetof(TDataKRV, X4) == 872);
static_assert(offsetof(TDataKRV, X5) == 968);
static_assert(offsetof(TDataKRV, X6) == 1064);
static_assert(offsetof(TDataKRV, J1) == 1160);
static_assert(offsetof(TDataKRV, J2) == 1256);
static_assert(offsetof(TDataKRV, K) == 1352);
static_assert(offsetof(TDataKRV, L) == 1448);
static_assert(offsetof(TDataKRV, N1) == 1864);
static_assert(offsetof(TDataKRV, Z) == 1928);
static_assert(offsetof(TDataKRV, G) == 2024);
static_assert(offsetof(TDataKRV, H) == 3176);
static_assert(offsetof(TDataKRV, P) == 3272);
static_assert(offsetof(TDataKRV, R1) == 3688);
static_assert(offsetof(TDataKRV, w) == 3752);
static_assert(offsetof(TDataKRV, reserved1) == 3904);
static_assert(offsetof(TDataKRV, curve) == 3912);
static_assert(offsetof(TDataKRV, notes) == 23368);
static_assert(offsetof(TDataKRV, T) == 23376);
static_assert(offsetof(TDataKRV, colSum) == 23952);
static_assert(offsetof(TDataKRV, colAbs) == 24048);
