#include "platform/Material.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace tamsel::platform {

namespace {

constexpr uint32_t opaque = 0xFF000000u;

// `p` towards `q` by `f` 256ths, the channels two at a time.
inline uint32_t mix(uint32_t p, uint32_t q, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((p & 0xFF00FFu) * g + (q & 0xFF00FFu) * f) >> 8) & 0xFF00FFu;
    const uint32_t green = (((p & 0x00FF00u) * g + (q & 0x00FF00u) * f) >> 8) & 0x00FF00u;
    return opaque | rb | green;
}

inline uint32_t level(double component) {
    return static_cast<uint32_t>(std::lround(std::clamp(component, 0.0, 1.0) * 255));
}

// A tint as `mix` lays it over a pixel: its opaque colour and its opacity in 256ths.
struct Overlay {
    explicit Overlay(const Color& colour)
        : over(opaque | level(colour.red) << 16 | level(colour.green) << 8 | level(colour.blue)),
          f(static_cast<uint32_t>(std::lround(std::clamp(colour.opacity, 0.0, 1.0) * 256))) {}
    uint32_t operator()(uint32_t p) const { return mix(p, over, f); }
    uint32_t over, f;
};

using Plane = LevelPlane;

// The division by a box's width as a multiplication: the sums stay below 2^16 / width · 255.
struct Divide {
    explicit Divide(int width) : inverse(static_cast<uint32_t>(std::lround(65536.0 / width))) {}
    uint16_t operator()(uint32_t sum) const { return static_cast<uint16_t>((sum * inverse + 32768) >> 16); }
    uint32_t inverse;
};

// The same for sums that fit in 16 bits, which go twice as many at a time: the product is split
// into its upper half and the bit below it, which rounds.
struct HalfDivide {
    explicit HalfDivide(const Divide& divide) : inverse(static_cast<uint16_t>(divide.inverse)) {}
    uint16_t operator()(uint16_t sum) const {
        const auto upper = static_cast<uint16_t>((static_cast<uint32_t>(sum) * inverse) >> 16);
        const auto lower = static_cast<uint16_t>(static_cast<uint32_t>(sum) * inverse);
        return static_cast<uint16_t>(upper + (lower >> 15));
    }
    uint16_t inverse;
};

// The sums of a row moved one row down: `to` takes each sum divided, then the sum takes
// `enter` and gives up `leave`. In blocks of a fixed size, which the compiler turns into vector
// instructions.
template <typename Sum, typename Divider>
void slideDown(const uint16_t* __restrict enter, const uint16_t* __restrict leave, Sum* __restrict sum,
               uint16_t* __restrict to, int w, Divider divide) {
    constexpr int block = 64 / sizeof(Sum);
    int x = 0;
    for (; x + block <= w; x += block)
        for (int i = 0; i < block; ++i) {
            to[x + i] = divide(sum[x + i]);
            sum[x + i] = static_cast<Sum>(sum[x + i] + enter[x + i] - leave[x + i]);
        }
    for (; x < w; ++x) {
        to[x] = divide(sum[x]);
        sum[x] = static_cast<Sum>(sum[x] + enter[x] - leave[x]);
    }
}

// One box blur of `width` (odd) down each column, the columns' ends extended: a row of sums
// moves down the picture.
template <typename Sum>
void boxDown(const Plane& in, Plane& out, int w, int h, int width, std::vector<Sum>& sums) {
    const int k = width / 2;
    const Divide divide(width);
    sums.assign(static_cast<size_t>(w), 0);
    const auto rowAt = [&](int y) { return in.data() + static_cast<ptrdiff_t>(std::clamp(y, 0, h - 1)) * w; };
    for (int i = -k; i <= k; ++i) {
        const uint16_t* row = rowAt(i);
        for (int x = 0; x < w; ++x) sums[static_cast<size_t>(x)] = static_cast<Sum>(sums[static_cast<size_t>(x)] + row[x]);
    }
    for (int y = 0; y < h; ++y) {
        uint16_t* to = out.data() + static_cast<ptrdiff_t>(y) * w;
        if constexpr (sizeof(Sum) == 2) slideDown(rowAt(y + k + 1), rowAt(y - k), sums.data(), to, w, HalfDivide(divide));
        else slideDown(rowAt(y + k + 1), rowAt(y - k), sums.data(), to, w, divide);
    }
}

// Sums of a box's width of levels fit in 16 bits, and so does its inverse.
bool fitsHalfWords(int width) { return width * 255 < 65536 && width > 1; }

// `to` is `upper` towards `lower` by `f` 256ths (one fraction for all, or one for each byte), a
// byte at a time: `mix` of opaque pixels, as no channel's sum carries into the next. In blocks
// of a fixed size, which the compiler turns into vector instructions.
inline uint8_t mixByte(uint8_t upper, uint8_t lower, uint16_t f) {
    return static_cast<uint8_t>(static_cast<uint16_t>(upper * static_cast<uint16_t>(256 - f) + lower * f) >> 8);
}
inline uint16_t fractionAt(uint16_t f, size_t) { return f; }
inline uint16_t fractionAt(const uint16_t* __restrict f, size_t i) { return f[i]; }
template <typename Fractions>
void mixBytes(const uint8_t* __restrict upper, const uint8_t* __restrict lower, Fractions f, uint8_t* __restrict to,
              size_t n) {
    constexpr size_t block = 64;
    size_t i = 0;
    for (; i + block <= n; i += block)
        for (size_t c = i; c < i + block; ++c) to[c] = mixByte(upper[c], lower[c], fractionAt(f, c));
    for (; i < n; ++i) to[i] = mixByte(upper[i], lower[i], fractionAt(f, i));
}

// `to` is `upper` towards `lower` by `f` 256ths, `n` opaque pixels.
void mixRows(const uint32_t* upper, const uint32_t* lower, uint32_t f, uint32_t* to, size_t n) {
    mixBytes(reinterpret_cast<const uint8_t*>(upper), reinterpret_cast<const uint8_t*>(lower), static_cast<uint16_t>(f),
             reinterpret_cast<uint8_t*>(to), n * sizeof(uint32_t));
}

// Where each pixel of an output line samples a source line of `n` pixels: the pixel to the
// left (or above) and the 256ths towards the next.
struct Sample {
    int index = 0;
    uint32_t fraction = 0;
};
std::vector<Sample> samples(int count, double first, double step, int n) {
    std::vector<Sample> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const double at = std::clamp(first + i * step, 0.0, static_cast<double>(n - 1));
        const int index = std::min(static_cast<int>(at), n - 1);
        out[static_cast<size_t>(i)] = {index, static_cast<uint32_t>(std::lround((at - index) * 256))};
    }
    return out;
}

}  // namespace

Color materialTint(Material material) {
    switch (material) {
        case Material::hudWindow: return Color::grey(0.12, 0.72);
        case Material::popover: return Color::grey(0.96, 0.72);
    }
    return Color::grey(0.5, 0.72);
}

namespace {

// Adds each pixel of a row to the sums of its column: red and blue together, each in a half of
// one word, and green in place. In blocks of a fixed size, which the compiler turns into vector
// instructions.
void addColumns(const uint32_t* __restrict row, uint32_t* __restrict redBlue, uint32_t* __restrict green, int n) {
    constexpr int block = 16;
    int x = 0;
    for (; x + block <= n; x += block)
        for (int i = 0; i < block; ++i) {
            redBlue[x + i] += row[x + i] & 0xFF00FFu;
            green[x + i] += row[x + i] & 0xFF00u;
        }
    for (; x < n; ++x) {
        redBlue[x] += row[x] & 0xFF00FFu;
        green[x] += row[x] & 0xFF00u;
    }
}

}  // namespace

void reduce(const uint32_t* from, int fromStride, int width, int height, int factor, uint32_t* to, int toStride) {
    if (factor <= 0) return;
    const uint32_t count = static_cast<uint32_t>(factor * factor);
    const auto columns = static_cast<size_t>(width / factor * factor);
    // Each row of blocks: its columns summed down first, then each block's columns together. A
    // half word holds the sum of 256 rows; taller blocks are summed 256 rows at a time.
    constexpr int rowsAtOnce = 256;
    std::vector<uint32_t> redBlue(columns), green(columns), red(columns), blue(columns);
    // The rounded mean; a shift when the count is a power of two, as for blocks of 2, 4 or 8.
    const int shift = std::has_single_bit(count) ? std::countr_zero(count) : -1;
    const auto mean = [count, shift](uint32_t sum) {
        return shift >= 0 ? (sum + count / 2) >> shift : (sum + count / 2) / count;
    };
    for (int y = 0; y + factor <= height; y += factor) {
        std::fill(green.begin(), green.end(), 0);
        std::fill(red.begin(), red.end(), 0);
        std::fill(blue.begin(), blue.end(), 0);
        for (int first = 0; first < factor; first += rowsAtOnce) {
            std::fill(redBlue.begin(), redBlue.end(), 0);
            for (int dy = first; dy < std::min(factor, first + rowsAtOnce); ++dy)
                addColumns(from + static_cast<ptrdiff_t>(y + dy) * fromStride, redBlue.data(), green.data(),
                           static_cast<int>(columns));
            for (size_t x = 0; x < columns; ++x) {
                red[x] += redBlue[x] >> 16;
                blue[x] += redBlue[x] & 0xFFFF;
            }
        }
        uint32_t* out = to + static_cast<ptrdiff_t>(y / factor) * toStride;
        for (size_t x = 0; x < columns; x += static_cast<size_t>(factor)) {
            uint32_t r = 0, g = 0, b = 0;
            for (size_t dx = x; dx < x + static_cast<size_t>(factor); ++dx) {
                r += red[dx];
                g += green[dx] >> 8;
                b += blue[dx];
            }
            out[x / static_cast<size_t>(factor)] = opaque | mean(r) << 16 | mean(g) << 8 | mean(b);
        }
    }
}

std::vector<int> blurBoxes(double sigma) {
    constexpr int passes = 3;
    if (!(sigma > 0)) return std::vector<int>(passes, 1);
    // The widths around the ideal one, the narrower `m` times, so that the three boxes' variance
    // sums to the Gaussian's.
    const double ideal = std::sqrt(12 * sigma * sigma / passes + 1);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) --lower;
    lower = std::max(lower, 1);
    const int upper = lower + 2;
    const double m = (12 * sigma * sigma - passes * lower * lower - 4 * passes * lower - 3 * passes) / (-4.0 * lower - 4);
    const int narrower = std::clamp(static_cast<int>(std::lround(m)), 0, passes);
    std::vector<int> boxes;
    for (int i = 0; i < passes; ++i) boxes.push_back(i < narrower ? lower : upper);
    return boxes;
}

namespace {

// `in` (`w` × `h`) turned on its side into `out` (`h` × `w`): each row becomes a column. In
// squares of a fixed size, so that the rows read and written stay in the cache.
void transpose(const Plane& in, Plane& out, int w, int h) {
    constexpr int square = 16;
    for (int y0 = 0; y0 < h; y0 += square)
        for (int x0 = 0; x0 < w; x0 += square)
            for (int y = y0; y < std::min(y0 + square, h); ++y)
                for (int x = x0; x < std::min(x0 + square, w); ++x)
                    out[static_cast<size_t>(x) * static_cast<size_t>(h) + static_cast<size_t>(y)] =
                        in[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
}

// Blurs one channel by `boxes`, with room for a second copy of it and a row of sums. The boxes
// across run down the columns of the channel turned on its side: a row of sums moving down
// takes many columns at once, where a sum along a row waits for the one before.
void blurPlane(Plane& plane, int w, int h, const std::vector<int>& boxes, Plane& spare, std::vector<uint32_t>& sums) {
    spare.resize(plane.size());
    transpose(plane, spare, w, h);
    plane.swap(spare);
    std::vector<uint16_t> halfSums;
    const auto down = [&](int across, int tall, int width) {
        if (fitsHalfWords(width)) boxDown(plane, spare, across, tall, width, halfSums);
        else boxDown(plane, spare, across, tall, width, sums);
        plane.swap(spare);
    };
    for (int width : boxes) down(h, w, width);
    transpose(plane, spare, h, w);
    plane.swap(spare);
    for (int width : boxes) down(w, h, width);
}

bool blurs(const std::vector<int>& boxes) {
    return std::any_of(boxes.begin(), boxes.end(), [](int width) { return width != 1; });
}

// The three colour channels of a picture's pixels.
struct Planes {
    Plane red, green, blue;
    explicit Planes(size_t n) : red(n), green(n), blue(n) {}
    void set(size_t i, uint32_t p) {
        red[i] = (p >> 16) & 0xFF;
        green[i] = (p >> 8) & 0xFF;
        blue[i] = p & 0xFF;
    }
    uint32_t at(size_t i) const { return opaque | uint32_t(red[i]) << 16 | uint32_t(green[i]) << 8 | blue[i]; }
    void blur(int w, int h, const std::vector<int>& boxes) {
        Plane spare;
        std::vector<uint32_t> sums;
        for (Plane* plane : {&red, &green, &blue}) blurPlane(*plane, w, h, boxes, spare, sums);
    }
};

}  // namespace

void blur(LevelPlane& plane, int w, int h, double sigma) {
    if (w <= 0 || h <= 0 || plane.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    const auto boxes = blurBoxes(sigma);
    if (!blurs(boxes)) return;
    Plane spare;
    std::vector<uint32_t> sums;
    blurPlane(plane, w, h, boxes, spare, sums);
}

void blur(MaterialPicture& picture, double sigma) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return;
    const auto boxes = blurBoxes(sigma);
    if (!blurs(boxes)) return;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    Planes planes(n);
    for (size_t i = 0; i < n; ++i) planes.set(i, picture.pixels[i]);
    planes.blur(w, h, boxes);
    for (size_t i = 0; i < n; ++i) picture.pixels[i] = planes.at(i);
}

void tint(MaterialPicture& picture, const Color& colour) {
    const Overlay overlay(colour);
    for (uint32_t& p : picture.pixels) p = overlay(p);
}

MaterialPicture materialBackdrop(const MaterialPicture& screen, double scale, const Rect& frame, Material material) {
    MaterialPicture out;
    out.width = static_cast<int>(std::lround(frame.width()));
    out.height = static_cast<int>(std::lround(frame.height()));
    if (out.width <= 0 || out.height <= 0 || screen.width <= 0 || screen.height <= 0 || !(scale > 0)) return {};

    // The screen's pixels the blur of the frame reads, the display's edge extended beyond it.
    const int reach = static_cast<int>(std::ceil(materialBlurReach * scale)) + 1;
    const int left = static_cast<int>(std::floor(frame.minX() * scale)) - reach;
    const int top = static_cast<int>(std::floor(frame.minY() * scale)) - reach;
    const int right = static_cast<int>(std::ceil(frame.maxX() * scale)) + reach;
    const int bottom = static_cast<int>(std::ceil(frame.maxY() * scale)) + reach;
    // Read straight into the channels, blurred, then tinted as they are put together again.
    const int workWidth = right - left, workHeight = bottom - top;
    const size_t n = static_cast<size_t>(workWidth) * static_cast<size_t>(workHeight);
    Planes planes(n);
    for (int y = 0; y < workHeight; ++y) {
        const uint32_t* row = screen.pixels.data() + static_cast<size_t>(std::clamp(top + y, 0, screen.height - 1)) *
                                                         static_cast<size_t>(screen.width);
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(workWidth);
        for (int x = 0; x < workWidth; ++x)
            planes.set(at + static_cast<size_t>(x), row[std::clamp(left + x, 0, screen.width - 1)]);
    }
    const auto boxes = blurBoxes(materialBlurReach / 3 * scale);
    if (blurs(boxes)) planes.blur(workWidth, workHeight, boxes);
    const Overlay overlay(materialTint(material));
    std::vector<uint32_t> tinted(n);
    for (size_t i = 0; i < n; ++i) tinted[i] = overlay(planes.at(i));

    // Back to a pixel a point, smoothly: each output pixel's centre read between the four
    // nearest pixels, rows first across, then down.
    const auto across = samples(out.width, (frame.minX() + 0.5) * scale - 0.5 - left, scale, workWidth);
    const auto down = samples(out.height, (frame.minY() + 0.5) * scale - 0.5 - top, scale, workHeight);
    const int firstRow = down.front().index, lastRow = std::min(down.back().index + 1, workHeight - 1);
    // Across: the two pixels each output pixel lies between side by side, then mixed by its own
    // fraction, a channel at a time.
    const auto outWidth = static_cast<size_t>(out.width);
    std::vector<uint32_t> rows(static_cast<size_t>(lastRow - firstRow + 1) * outWidth), before(outWidth), after(outWidth);
    std::vector<uint16_t> fractions(outWidth * sizeof(uint32_t));
    for (size_t x = 0; x < outWidth; ++x)
        std::fill_n(fractions.data() + x * sizeof(uint32_t), sizeof(uint32_t), static_cast<uint16_t>(across[x].fraction));
    for (int y = firstRow; y <= lastRow; ++y) {
        const uint32_t* from = tinted.data() + static_cast<size_t>(y) * static_cast<size_t>(workWidth);
        for (size_t x = 0; x < outWidth; ++x) {
            before[x] = from[across[x].index];
            after[x] = from[std::min(across[x].index + 1, workWidth - 1)];
        }
        mixBytes(reinterpret_cast<const uint8_t*>(before.data()), reinterpret_cast<const uint8_t*>(after.data()),
                 fractions.data(), reinterpret_cast<uint8_t*>(rows.data() + static_cast<size_t>(y - firstRow) * outWidth),
                 outWidth * sizeof(uint32_t));
    }
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const Sample s = down[static_cast<size_t>(y)];
        const uint32_t* upper = rows.data() + static_cast<size_t>(s.index - firstRow) * static_cast<size_t>(out.width);
        const uint32_t* lower =
            rows.data() + static_cast<size_t>(std::min(s.index + 1, lastRow) - firstRow) * static_cast<size_t>(out.width);
        mixRows(upper, lower, s.fraction, out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width),
                static_cast<size_t>(out.width));
    }
    return out;
}

}  // namespace tamsel::platform
