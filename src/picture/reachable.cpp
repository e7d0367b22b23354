#include "reachable.h"

#include <cstdint>

#include "atari_colours.h"
#include "colour_choice.h"

namespace picture {

namespace {

constexpr int kSectors = 64;
// cos(2 pi k / 64) x 4096 for k = 0 to 16, a quarter of the circle.
constexpr std::int32_t kQuarterCosine[17] = {4096, 4076, 4017, 3920, 3784, 3612, 3406, 3166, 2896,
                                             2598, 2276, 1931, 1567, 1189, 799,  401,  0};
// cos 45 degrees x 4096: how far from a sector's hue a colour of the table
// may lie and still count for it (bench/picture_quality.sh measured 25 and
// 35 degrees a little further from the photographs).
constexpr std::int32_t kWindowCosine = 2896;
// The table's greys lie within this chroma of the grey axis.
constexpr std::int32_t kGreyChroma = 16;
// Corners of a sector's region: its greys and the table's colours of about
// its hue, of which the convex hull keeps at most 12.
constexpr int kMostCorners = 16;

std::int32_t cosine_of(int k) {
    k %= kSectors;
    if (k <= 16) {
        return kQuarterCosine[k];
    }
    if (k <= 32) {
        return -kQuarterCosine[32 - k];
    }
    if (k <= 48) {
        return -kQuarterCosine[k - 32];
    }
    return kQuarterCosine[64 - k];
}

// sin x is cos(x - 90 degrees).
std::int32_t sine_of(int k) { return cosine_of(k + kSectors * 3 / 4); }

std::int32_t square_root(std::int64_t value) {
    std::int64_t root = 0;
    for (std::int64_t bit = std::int64_t{1} << 30; bit != 0; bit >>= 1) {
        const std::int64_t trial = root | bit;
        if (trial * trial <= value) {
            root = trial;
        }
    }
    return static_cast<std::int32_t>(root);
}

std::int32_t chroma_of(const Lab& colour) {
    return square_root(std::int64_t{colour.a} * colour.a + std::int64_t{colour.b} * colour.b);
}

// A colour in the plane of one hue: chroma across, lightness up.
struct Corner {
    std::int16_t c;
    std::int16_t l;
};

// > 0 when `p` lies to the left of the way from `o` to `a`.
std::int64_t turn(const Corner& o, const Corner& a, const Corner& p) {
    return (std::int64_t{a.c} - o.c) * (std::int64_t{p.l} - o.l) -
           (std::int64_t{a.l} - o.l) * (std::int64_t{p.c} - o.c);
}

struct Region {
    std::int16_t count;
    Corner corners[kMostCorners];  // anticlockwise
};

bool comes_before(const Corner& x, const Corner& y) {
    return x.c < y.c || (x.c == y.c && x.l < y.l);
}

// The convex hull of `points` (sorted here) into `region`, anticlockwise
// from the darkest grey: the chain along the bottom, then back along the top.
void hull_of(Corner* points, int count, Region& region) {
    for (int i = 1; i < count; ++i) {
        const Corner point = points[i];
        int j = i;
        for (; j > 0 && comes_before(point, points[j - 1]); --j) {
            points[j] = points[j - 1];
        }
        points[j] = point;
    }
    Corner chain[formats::kAtariColourCount + 1];
    int length = 0;
    for (int i = 0; i < count; ++i) {
        while (length >= 2 && turn(chain[length - 2], chain[length - 1], points[i]) <= 0) {
            --length;
        }
        chain[length++] = points[i];
    }
    const int lower = length + 1;
    for (int i = count - 2; i >= 0; --i) {
        while (length >= lower && turn(chain[length - 2], chain[length - 1], points[i]) <= 0) {
            --length;
        }
        chain[length++] = points[i];
    }
    region.count = 0;
    for (int i = 0; i + 1 < length && region.count < kMostCorners; ++i) {
        region.corners[region.count++] = chain[i];
    }
}

// The eighth of the circle that the colour's hue lies in, 0 to 7.
int octant_of(const Lab& colour) {
    const std::int32_t a = colour.a;
    const std::int32_t b = colour.b;
    if (a >= 0 && b >= 0) {
        return b <= a ? 0 : 1;
    }
    if (a < 0 && b >= 0) {
        return b > -a ? 2 : 3;
    }
    if (a < 0) {
        return -b <= -a ? 4 : 5;
    }
    return -b > a ? 6 : 7;
}

// The sector whose hue lies nearest the colour's (the lowest of equals):
// one of the eight of its octant or the next one on either side.
int sector_of(const Lab& colour) {
    const int first = octant_of(colour) * (kSectors / 8) - 1;
    int best = 0;
    std::int64_t best_along = 0;
    for (int k = first; k <= first + kSectors / 8 + 2; ++k) {
        const int sector = (k + kSectors) % kSectors;
        const std::int64_t along =
            std::int64_t{cosine_of(sector)} * colour.a + std::int64_t{sine_of(sector)} * colour.b;
        if (k == first || along > best_along || (along == best_along && sector < best)) {
            best = sector;
            best_along = along;
        }
    }
    return best;
}

// value x n / d, rounded to the nearest, for d > 0.
std::int32_t scaled(std::int32_t value, std::int64_t n, std::int64_t d) {
    const std::int64_t product = std::int64_t{value} * n;
    return static_cast<std::int32_t>(product >= 0 ? (product + d / 2) / d
                                                  : -((-product + d / 2) / d));
}

}  // namespace

TableRegion::TableRegion() {
    regions_.allocate(kSectors * sizeof(Region));
    Lab table[formats::kAtariColourCount / 2];
    std::int32_t chroma[formats::kAtariColourCount / 2];
    int table_count = 0;
    for (int value = 0; value < formats::kAtariColourCount; value += 2) {
        const Lab lab = lab_of_atari(static_cast<std::uint8_t>(value));
        table[table_count] = lab;
        chroma[table_count++] = chroma_of(lab);
    }

    for (int sector = 0; sector < kSectors; ++sector) {
        // True black too: a colour darker than the table's darkest needs no
        // bringing in, since that colour is the nearest the dithering finds
        // for it anyway, and a dark picture keeps its depth.
        Corner points[formats::kAtariColourCount / 2 + 1] = {{0, 0}};
        int count = 1;
        for (int k = 0; k < table_count; ++k) {
            const std::int64_t along = std::int64_t{cosine_of(sector)} * table[k].a +
                                       std::int64_t{sine_of(sector)} * table[k].b;
            const bool grey = chroma[k] < kGreyChroma;
            if (grey || along >= std::int64_t{kWindowCosine} * chroma[k]) {
                points[count++] = Corner{static_cast<std::int16_t>(grey ? 0 : chroma[k]),
                                         static_cast<std::int16_t>(table[k].l)};
            }
        }
        Region region{};
        hull_of(points, count, region);
        regions_.write(static_cast<std::uint32_t>(sector) * sizeof(Region),
                       reinterpret_cast<const std::uint8_t*>(&region), sizeof(Region));
    }
}

Lab TableRegion::within(const Lab& colour) const {
    Region region;
    regions_.read(static_cast<std::uint32_t>(sector_of(colour)) * sizeof(Region),
                  reinterpret_cast<std::uint8_t*>(&region), sizeof(Region));
    const std::int32_t chroma = chroma_of(colour);
    const Corner at{static_cast<std::int16_t>(chroma), static_cast<std::int16_t>(colour.l)};
    bool inside = true;
    for (int i = 0; i < region.count && inside; ++i) {
        inside = turn(region.corners[i], region.corners[(i + 1) % region.count], at) >= 0;
    }
    if (inside) {
        return colour;
    }
    // The nearest point of the region's edge: on each side, the foot of the
    // colour's perpendicular, or the nearer end.
    std::int64_t best_distance = -1;
    std::int32_t best_c = 0;
    std::int32_t best_l = 0;
    for (int i = 0; i < region.count; ++i) {
        const Corner& from = region.corners[i];
        const Corner& to = region.corners[(i + 1) % region.count];
        const std::int64_t dc = to.c - from.c;
        const std::int64_t dl = to.l - from.l;
        const std::int64_t length = dc * dc + dl * dl;
        const std::int64_t along =
            (std::int64_t{at.c} - from.c) * dc + (std::int64_t{at.l} - from.l) * dl;
        std::int32_t c = from.c;
        std::int32_t l = from.l;
        if (along >= length) {
            c = to.c;
            l = to.l;
        } else if (along > 0) {
            c = from.c + scaled(static_cast<std::int32_t>(dc), along, length);
            l = from.l + scaled(static_cast<std::int32_t>(dl), along, length);
        }
        const std::int64_t distance =
            (std::int64_t{c} - at.c) * (c - at.c) + (std::int64_t{l} - at.l) * (l - at.l);
        if (best_distance < 0 || distance < best_distance) {
            best_distance = distance;
            best_c = c;
            best_l = l;
        }
    }
    if (chroma == 0) {
        return Lab{best_l, 0, 0};
    }
    return Lab{best_l, scaled(colour.a, best_c, chroma), scaled(colour.b, best_c, chroma)};
}

}  // namespace picture
