#include "platform/Material.h"

#include <algorithm>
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

using Plane = LevelPlane;

// The division by a box's width as a multiplication: the sums stay below 2^16 / width · 255.
struct Divide {
    explicit Divide(int width) : inverse(static_cast<uint32_t>(std::lround(65536.0 / width))) {}
    uint16_t operator()(uint32_t sum) const { return static_cast<uint16_t>((sum * inverse + 32768) >> 16); }
    uint32_t inverse;
};

// One box blur of `width` (odd) along each row, the row's ends extended.
void boxAcross(const Plane& in, Plane& out, int w, int h, int width) {
    const int k = width / 2;
    const Divide divide(width);
    for (int y = 0; y < h; ++y) {
        const uint16_t* row = in.data() + static_cast<ptrdiff_t>(y) * w;
        uint16_t* to = out.data() + static_cast<ptrdiff_t>(y) * w;
        uint32_t sum = 0;
        for (int i = -k; i <= k; ++i) sum += row[std::clamp(i, 0, w - 1)];
        for (int x = 0; x < w; ++x) {
            to[x] = divide(sum);
            sum += row[std::min(x + k + 1, w - 1)];
            sum -= row[std::max(x - k, 0)];
        }
    }
}

// One box blur of `width` (odd) down each column, the columns' ends extended: a row of sums
// moves down the picture.
void boxDown(const Plane& in, Plane& out, int w, int h, int width, std::vector<uint32_t>& sums) {
    const int k = width / 2;
    const Divide divide(width);
    sums.assign(static_cast<size_t>(w), 0);
    const auto rowAt = [&](int y) { return in.data() + static_cast<ptrdiff_t>(std::clamp(y, 0, h - 1)) * w; };
    for (int i = -k; i <= k; ++i) {
        const uint16_t* row = rowAt(i);
        for (int x = 0; x < w; ++x) sums[static_cast<size_t>(x)] += row[x];
    }
    for (int y = 0; y < h; ++y) {
        uint16_t* to = out.data() + static_cast<ptrdiff_t>(y) * w;
        const uint16_t* enter = rowAt(y + k + 1);
        const uint16_t* leave = rowAt(y - k);
        uint32_t* sum = sums.data();
        for (int x = 0; x < w; ++x) {
            to[x] = divide(sum[x]);
            sum[x] += static_cast<uint32_t>(enter[x]) - leave[x];
        }
    }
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

void reduce(const uint32_t* from, int fromStride, int width, int height, int factor, uint32_t* to, int toStride) {
    if (factor <= 0) return;
    const uint32_t count = static_cast<uint32_t>(factor * factor);
    for (int y = 0; y + factor <= height; y += factor) {
        uint32_t* out = to + static_cast<ptrdiff_t>(y / factor) * toStride;
        for (int x = 0; x + factor <= width; x += factor) {
            uint32_t r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                const uint32_t* row = from + static_cast<ptrdiff_t>(y + dy) * fromStride + x;
                for (int dx = 0; dx < factor; ++dx) {
                    r += (row[dx] >> 16) & 0xFF;
                    g += (row[dx] >> 8) & 0xFF;
                    b += row[dx] & 0xFF;
                }
            }
            const auto mean = [count](uint32_t sum) { return (sum + count / 2) / count; };
            out[x / factor] = opaque | mean(r) << 16 | mean(g) << 8 | mean(b);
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

void blur(LevelPlane& plane, int w, int h, double sigma) {
    if (w <= 0 || h <= 0 || plane.size() != static_cast<size_t>(w) * static_cast<size_t>(h)) return;
    const auto boxes = blurBoxes(sigma);
    if (std::all_of(boxes.begin(), boxes.end(), [](int width) { return width == 1; })) return;
    Plane spare(plane.size());
    std::vector<uint32_t> sums;
    for (int width : boxes) {
        boxAcross(plane, spare, w, h, width);
        plane.swap(spare);
    }
    for (int width : boxes) {
        boxDown(plane, spare, w, h, width, sums);
        plane.swap(spare);
    }
}

void blur(MaterialPicture& picture, double sigma) {
    const int w = picture.width, h = picture.height;
    if (w <= 0 || h <= 0) return;
    const auto boxes = blurBoxes(sigma);
    if (std::all_of(boxes.begin(), boxes.end(), [](int width) { return width == 1; })) return;
    const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
    Plane planes[3] = {Plane(n), Plane(n), Plane(n)};
    for (size_t i = 0; i < n; ++i) {
        const uint32_t p = picture.pixels[i];
        planes[0][i] = (p >> 16) & 0xFF;
        planes[1][i] = (p >> 8) & 0xFF;
        planes[2][i] = p & 0xFF;
    }
    for (Plane& plane : planes) blur(plane, w, h, sigma);
    for (size_t i = 0; i < n; ++i)
        picture.pixels[i] = opaque | uint32_t(planes[0][i]) << 16 | uint32_t(planes[1][i]) << 8 | planes[2][i];
}

void tint(MaterialPicture& picture, const Color& colour) {
    const uint32_t over = opaque | level(colour.red) << 16 | level(colour.green) << 8 | level(colour.blue);
    const auto f = static_cast<uint32_t>(std::lround(std::clamp(colour.opacity, 0.0, 1.0) * 256));
    for (uint32_t& p : picture.pixels) p = mix(p, over, f);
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
    MaterialPicture work;
    work.width = right - left;
    work.height = bottom - top;
    work.pixels.resize(static_cast<size_t>(work.width) * static_cast<size_t>(work.height));
    for (int y = 0; y < work.height; ++y) {
        const uint32_t* row = screen.pixels.data() + static_cast<size_t>(std::clamp(top + y, 0, screen.height - 1)) *
                                                         static_cast<size_t>(screen.width);
        uint32_t* to = work.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(work.width);
        for (int x = 0; x < work.width; ++x) to[x] = opaque | row[std::clamp(left + x, 0, screen.width - 1)];
    }
    blur(work, materialBlurReach / 3 * scale);
    tint(work, materialTint(material));

    // Back to a pixel a point, smoothly: each output pixel's centre read between the four
    // nearest pixels, rows first across, then down.
    const auto across = samples(out.width, (frame.minX() + 0.5) * scale - 0.5 - left, scale, work.width);
    const auto down = samples(out.height, (frame.minY() + 0.5) * scale - 0.5 - top, scale, work.height);
    const int firstRow = down.front().index, lastRow = std::min(down.back().index + 1, work.height - 1);
    std::vector<uint32_t> rows(static_cast<size_t>(lastRow - firstRow + 1) * static_cast<size_t>(out.width));
    for (int y = firstRow; y <= lastRow; ++y) {
        const uint32_t* from = work.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(work.width);
        uint32_t* to = rows.data() + static_cast<size_t>(y - firstRow) * static_cast<size_t>(out.width);
        for (int x = 0; x < out.width; ++x) {
            const Sample s = across[static_cast<size_t>(x)];
            to[x] = mix(from[s.index], from[std::min(s.index + 1, work.width - 1)], s.fraction);
        }
    }
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const Sample s = down[static_cast<size_t>(y)];
        const uint32_t* upper = rows.data() + static_cast<size_t>(s.index - firstRow) * static_cast<size_t>(out.width);
        const uint32_t* lower =
            rows.data() + static_cast<size_t>(std::min(s.index + 1, lastRow) - firstRow) * static_cast<size_t>(out.width);
        uint32_t* to = out.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(out.width);
        for (int x = 0; x < out.width; ++x) to[x] = mix(upper[x], lower[x], s.fraction);
    }
    return out;
}

}  // namespace tamsel::platform
