#include "colour_space.h"

namespace picture {

// round(65535 x ((v / 255 + 0.055) / 1.055)^2.4), or 65535 x v / 255 / 12.92
// up to v = 10: the sRGB curve, worked out once on a PC with floating point.
// clang-format off
const std::uint16_t kLinearOfByte[256] = {
    0, 20, 40, 60, 80, 99, 119, 139,
    159, 179, 199, 219, 241, 264, 288, 313,
    340, 367, 396, 427, 458, 491, 526, 562,
    599, 637, 677, 718, 761, 805, 851, 898,
    947, 997, 1048, 1101, 1156, 1212, 1270, 1330,
    1391, 1453, 1517, 1583, 1651, 1720, 1790, 1863,
    1937, 2013, 2090, 2170, 2250, 2333, 2418, 2504,
    2592, 2681, 2773, 2866, 2961, 3058, 3157, 3258,
    3360, 3464, 3570, 3678, 3788, 3900, 4014, 4129,
    4247, 4366, 4488, 4611, 4736, 4864, 4993, 5124,
    5257, 5392, 5530, 5669, 5810, 5953, 6099, 6246,
    6395, 6547, 6700, 6856, 7014, 7174, 7335, 7500,
    7666, 7834, 8004, 8177, 8352, 8528, 8708, 8889,
    9072, 9258, 9445, 9635, 9828, 10022, 10219, 10417,
    10619, 10822, 11028, 11235, 11446, 11658, 11873, 12090,
    12309, 12530, 12754, 12980, 13209, 13440, 13673, 13909,
    14146, 14387, 14629, 14874, 15122, 15371, 15623, 15878,
    16135, 16394, 16656, 16920, 17187, 17456, 17727, 18001,
    18277, 18556, 18837, 19121, 19407, 19696, 19987, 20281,
    20577, 20876, 21177, 21481, 21787, 22096, 22407, 22721,
    23038, 23357, 23678, 24002, 24329, 24658, 24990, 25325,
    25662, 26001, 26344, 26688, 27036, 27386, 27739, 28094,
    28452, 28813, 29176, 29542, 29911, 30282, 30656, 31033,
    31412, 31794, 32179, 32567, 32957, 33350, 33745, 34143,
    34544, 34948, 35355, 35764, 36176, 36591, 37008, 37429,
    37852, 38278, 38706, 39138, 39572, 40009, 40449, 40891,
    41337, 41785, 42236, 42690, 43147, 43606, 44069, 44534,
    45002, 45473, 45947, 46423, 46903, 47385, 47871, 48359,
    48850, 49344, 49841, 50341, 50844, 51349, 51858, 52369,
    52884, 53401, 53921, 54445, 54971, 55500, 56032, 56567,
    57105, 57646, 58190, 58737, 59287, 59840, 60396, 60955,
    61517, 62082, 62650, 63221, 63795, 64372, 64952, 65535,
};
// clang-format on

namespace {

// Ottosson's matrices of OKLab, scaled by 65536 and rounded: linear sRGB to
// the cone responses, and their cube roots to L, a, b.
constexpr std::int32_t kToCones[3][3] = {
    {27015, 35149, 3372},
    {13887, 44610, 7038},
    {5787, 18463, 41286},
};
constexpr std::int32_t kToLab[3][3] = {
    {13792, 52011, -267},
    {129630, -159160, 29530},
    {1698, 51300, -52997},
};

std::int32_t cone(const std::int32_t (&row)[3], const LinearRgb& colour) {
    const std::int64_t sum = std::int64_t{row[0]} * colour.red +
                             std::int64_t{row[1]} * colour.green +
                             std::int64_t{row[2]} * colour.blue;
    return static_cast<std::int32_t>((sum + 32768) >> 16);
}

std::int32_t lab_part(const std::int32_t (&row)[3], const std::int32_t (&roots)[3]) {
    const std::int64_t sum = std::int64_t{row[0]} * roots[0] + std::int64_t{row[1]} * roots[1] +
                             std::int64_t{row[2]} * roots[2];
    // Q16 x Q16 is Q32; Q12 is 20 bits fewer.
    return static_cast<std::int32_t>((sum + (std::int64_t{1} << 19)) >> 20);
}

}  // namespace

std::uint8_t byte_of_linear(std::int32_t linear) {
    if (linear <= 0) {
        return 0;
    }
    if (linear >= kLinearWhite) {
        return 255;
    }
    // The first byte whose level is not below `linear`, then whichever of it
    // and the byte below lies nearer.
    int low = 0;
    int high = 255;
    while (low < high) {
        const int middle = (low + high) / 2;
        if (kLinearOfByte[middle] < linear) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    if (low > 0 && linear - kLinearOfByte[low - 1] <= kLinearOfByte[low] - linear) {
        --low;
    }
    return static_cast<std::uint8_t>(low);
}

std::int32_t cube_root_q16(std::int32_t value) {
    const bool negative = value < 0;
    const std::uint64_t magnitude =
        static_cast<std::uint64_t>(negative ? -std::int64_t{value} : value);
    // The largest root whose cube is at most magnitude x 2^32: 2^21 bounds
    // every input an int32 can hold.
    const std::uint64_t target = magnitude << 32;
    if (target == 0) {
        return 0;
    }
    // A root with bit k set has a cube of at least 2^3k, so the root's top
    // bit lies at most a third of the way up the target's bits.
    const int top = (63 - __builtin_clzll(target)) / 3;
    std::uint64_t root = 0;
    for (std::uint64_t bit = std::uint64_t{1} << (top < 20 ? top : 20); bit != 0; bit >>= 1) {
        const std::uint64_t trial = root | bit;
        if (trial * trial * trial <= target) {
            root = trial;
        }
    }
    const auto result = static_cast<std::int32_t>(root);
    return negative ? -result : result;
}

Lab lab_of_linear(const LinearRgb& colour) {
    const std::int32_t roots[3] = {cube_root_q16(cone(kToCones[0], colour)),
                                   cube_root_q16(cone(kToCones[1], colour)),
                                   cube_root_q16(cone(kToCones[2], colour))};
    return Lab{lab_part(kToLab[0], roots), lab_part(kToLab[1], roots), lab_part(kToLab[2], roots)};
}

}  // namespace picture
