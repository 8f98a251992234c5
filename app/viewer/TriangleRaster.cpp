#include "app/viewer/TriangleRaster.h"

#include <algorithm>
#include <cmath>

namespace vexa::app::viewer {
namespace {

// Points in half pixels, as SDL keeps them: whole pixels doubled, so a pixel's centre is odd.
// SDL adds and multiplies these in 32-bit ints, which wrap round on the largest triangles (one
// that runs far past the picture near the camera): its sums are taken the same way here.
struct Fixed {
    std::int64_t x, y;
};

std::int32_t Wrap(std::int64_t v) { return std::int32_t(std::uint32_t(std::uint64_t(v))); }

// A float to a whole pixel as the processor cuts it (out of range: the least int), then doubled.
std::int64_t ToFixed(float v) {
    const std::int32_t whole = v >= -2147483648.f && v < 2147483648.f ? std::int32_t(v) : INT32_MIN;
    return Wrap(std::int64_t(whole) * 2);
}

// Sums in 64 bits that wrap round rather than overflow: exact while they fit, and right in
// their low 32 bits whatever they are.
std::int64_t Mul(std::int64_t a, std::int64_t b) { return std::int64_t(std::uint64_t(a) * std::uint64_t(b)); }
std::int64_t Add(std::int64_t a, std::int64_t b) { return std::int64_t(std::uint64_t(a) + std::uint64_t(b)); }
std::int64_t Sub(std::int64_t a, std::int64_t b) { return std::int64_t(std::uint64_t(a) - std::uint64_t(b)); }

std::int64_t Cross(const Fixed& a, const Fixed& b, std::int64_t cx, std::int64_t cy) {
    return Sub(Mul(Sub(b.x, a.x), Sub(cy, a.y)), Mul(Sub(b.y, a.y), Sub(cx, a.x)));
}

// Whether an edge is a top or a left one, whose pixels on the line belong to the triangle.
bool TopLeft(const Fixed& a, const Fixed& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); }
std::int64_t CeilDiv(std::int64_t a, std::int64_t d) { return -FloorDiv(-a, d); }

// An edge as a function of the pixel: inside where k + m * x + n * y >= 0.
struct Edge {
    std::int64_t k, m, n;
    std::int64_t At(std::int64_t x, std::int64_t y) const { return Add(Add(k, Mul(m, x)), Mul(n, y)); }
};

Edge MakeEdge(const Fixed& a, const Fixed& b, bool clockwise) {
    // Cross(a, b, 2x + 1, 2y + 1), its sign turned for anticlockwise triangles, less one off the
    // edges that are neither top nor left.
    const std::int64_t dx = Sub(b.x, a.x), dy = Sub(b.y, a.y);
    Edge e{Sub(Mul(dx, Sub(1, a.y)), Mul(dy, Sub(1, a.x))), Mul(-2, dy), Mul(2, dx)};
    if (!clockwise) e = {Sub(0, e.k), Sub(0, e.m), Sub(0, e.n)};
    if (!TopLeft(a, b, clockwise)) e.k = Sub(e.k, 1);
    return e;
}

// A see-through colour over a pixel, as SDL's blit blends a pixel of alpha a.
std::uint32_t Blend(std::uint32_t src, std::uint32_t dst, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t s = (src >> shift) & 0xff, d = (dst >> shift) & 0xff;
        const std::uint32_t f = shift == 24 ? 0xff : a;
        const std::uint32_t c = ((s * f) >> 8) + ((d * (0xff - a)) >> 8);
        out |= std::min<std::uint32_t>(c, 0xff) << shift;
    }
    return out;
}

// Alpha a of a colour premultiplied by it over a pixel, as SDL blends a filled rectangle.
std::uint32_t BlendRect(std::uint32_t premultiplied, std::uint32_t dst, std::uint32_t a) {
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const std::uint32_t d = (dst >> shift) & 0xff, s = shift == 24 ? a : (premultiplied >> shift) & 0xff;
        out |= (((0xff - a) * d) / 255 + s) << shift;
    }
    return out;
}

bool SameVertex(const SDL_Vertex& a, const SDL_Vertex& b) {
    return a.position.x == b.position.x && a.position.y == b.position.y && a.color.r == b.color.r &&
           a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// The runs of a row inside all three edges where the sums wrap round: along the row an edge's
// sum (its low 32 bits) climbs or falls by a fixed step, so it stays on one side of zero for a
// run of pixels that is found at once; a pixel is inside where no edge's sum is below zero.
template <typename Put>
void WrappedRow(const Edge (&edges)[3], std::int64_t y, std::int64_t x0, std::int64_t x1, const Put& put) {
    constexpr std::int64_t kHalf = std::int64_t(1) << 31, kWhole = std::int64_t(1) << 32;
    std::uint32_t start[3];
    std::int64_t step[3];
    for (int i = 0; i < 3; ++i) {
        start[i] = std::uint32_t(std::uint64_t(Add(edges[i].k, Mul(edges[i].n, y))));
        step[i] = std::int32_t(std::uint32_t(std::uint64_t(edges[i].m)));
    }
    for (std::int64_t x = x0; x < x1;) {
        std::int64_t in = x1 - x, out = 0;
        for (int i = 0; i < 3; ++i) {
            const std::int64_t u = std::uint32_t(start[i] + std::uint32_t(std::uint64_t(step[i] * x)));
            const std::int64_t m = step[i];
            const bool inside = u < kHalf;
            // How many pixels from x on the sum stays on its side.
            std::int64_t run = x1 - x;
            if (m > 0) run = inside ? CeilDiv(kHalf - u, m) : CeilDiv(kWhole - u, m);
            else if (m < 0) run = inside ? u / -m + 1 : (u - kHalf) / -m + 1;
            if (inside) in = std::min(in, run);
            else out = std::max(out, run);
        }
        if (out > 0) {
            x += out;
        } else {
            put(x, std::min(x + in, x1) - 1);
            x += in;
        }
    }
}

}  // namespace

void TriangleRaster::Clear(int left, int top, int width, int height, std::uint32_t argb) {
    _left = left;
    _top = top;
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    _pixels.assign(std::size_t(_width) * std::size_t(_height), argb);
}

void TriangleRaster::Fill(const SDL_FPoint& pa, const SDL_FPoint& pb, const SDL_FPoint& pc, const SDL_Color& color) {
    if (color.a == 0) return;
    const Fixed v[3] = {{ToFixed(pa.x), ToFixed(pa.y)}, {ToFixed(pb.x), ToFixed(pb.y)}, {ToFixed(pc.x), ToFixed(pc.y)}};
    const std::int32_t area = Wrap(Cross(v[0], v[1], v[2].x, v[2].y));
    if (area == 0) return;
    const bool clockwise = area > 0;
    const Edge edges[3] = {MakeEdge(v[1], v[2], clockwise), MakeEdge(v[2], v[0], clockwise),
                           MakeEdge(v[0], v[1], clockwise)};
    // The pixels of the points' box: from the least point up to, not including, the greatest.
    const auto span = [](std::int64_t a, std::int64_t b, std::int64_t c, int origin, int size, std::int64_t& from,
                         std::int64_t& to) {
        const std::int64_t least = std::min({a, b, c});
        const std::int32_t length = Wrap(std::max({a, b, c}) - least) >> 1;
        if (length <= 0) return false;
        from = std::max<std::int64_t>(least >> 1, origin);
        to = std::min<std::int64_t>((least >> 1) + length, std::int64_t(origin) + size);
        return from < to;
    };
    std::int64_t x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if (!span(v[0].x, v[1].x, v[2].x, _left, _width, x0, x1) || !span(v[0].y, v[1].y, v[2].y, _top, _height, y0, y1))
        return;
    const std::uint32_t argb =
        std::uint32_t(color.a) << 24 | std::uint32_t(color.r) << 16 | std::uint32_t(color.g) << 8 | color.b;
    const auto put = [&](std::uint32_t* row, std::int64_t lo, std::int64_t hi) {
        lo -= _left, hi -= _left;
        if (color.a == 255 || _straight) {
            std::fill(row + lo, row + hi + 1, argb);
        } else {
            for (std::int64_t x = lo; x <= hi; ++x) row[x] = Blend(argb, row[x], color.a);
        }
    };
    // Where no sum leaves 32 bits over the box, a row's pixels inside are one run, found from
    // the edges; elsewhere each pixel is tested as SDL tests it.
    constexpr std::int64_t kIntRange = std::int64_t(1) << 31, kNear = std::int64_t(1) << 26;
    bool wraps = false;
    for (const Fixed& p : v) wraps = wraps || p.x >= kNear || p.x <= -kNear || p.y >= kNear || p.y <= -kNear;
    for (const Edge& e : edges)
        for (const std::int64_t x : {x0, x1 - 1})
            for (const std::int64_t y : {y0, y1 - 1})
                if (const std::int64_t w = e.At(x, y); w >= kIntRange - 2 || w < -kIntRange + 2) wraps = true;
    for (std::int64_t y = y0; y < y1; ++y) {
        std::uint32_t* row = _pixels.data() + std::size_t(y - _top) * std::size_t(_width);
        if (wraps) {
            WrappedRow(edges, y, x0, x1, [&](std::int64_t lo, std::int64_t hi) { put(row, lo, hi); });
            continue;
        }
        std::int64_t lo = x0, hi = x1 - 1;
        for (const Edge& e : edges) {
            const std::int64_t k = e.k + e.n * y;
            if (e.m == 0) {
                if (k < 0) hi = lo - 1;
            } else if (e.m > 0) {
                lo = std::max(lo, CeilDiv(-k, e.m));
            } else {
                hi = std::min(hi, FloorDiv(k, -e.m));
            }
        }
        if (lo <= hi) put(row, lo, hi);
    }
}

void TriangleRaster::FillRect(float fx, float fy, float fw, float fh, const SDL_Color& color) {
    const auto whole = [](float v) { return v >= -2147483648.f && v < 2147483648.f ? std::int32_t(v) : INT32_MIN; };
    const std::int64_t x = whole(fx), y = whole(fy), w = std::max(whole(fw), 1), h = std::max(whole(fh), 1);
    const std::int64_t x0 = std::max<std::int64_t>(x, _left), x1 = std::min<std::int64_t>(Wrap(x + w), _left + _width);
    const std::int64_t y0 = std::max<std::int64_t>(y, _top), y1 = std::min<std::int64_t>(Wrap(y + h), _top + _height);
    if (x0 >= x1 || y0 >= y1) return;
    const std::uint32_t a = color.a;
    const std::uint32_t premultiplied = (color.r * a / 255) << 16 | (color.g * a / 255) << 8 | (color.b * a / 255);
    for (std::int64_t row = y0; row < y1; ++row) {
        std::uint32_t* line = _pixels.data() + std::size_t(row - _top) * std::size_t(_width);
        for (std::int64_t col = x0 - _left; col < x1 - _left; ++col) line[col] = BlendRect(premultiplied, line[col], a);
    }
}

int TriangleRaster::FillList(const SDL_Vertex* v, int count) {
    int rects = 0;
    // The previous triangle's corners, as indexes: a corner equal to one of them is taken as it.
    int prev[3] = {-1, -1, -1};
    const auto fill = [&](const int k[3]) {
        Fill(v[k[0]].position, v[k[1]].position, v[k[2]].position, v[k[0]].color);
    };
    for (int i = 0; i + 3 <= count; i += 3) {
        int k[3] = {i, i + 1, i + 2};
        if (prev[0] != -1)
            for (int& corner : k)
                for (const int p : prev)
                    if (SameVertex(v[p], v[corner])) {
                        corner = p;
                        break;
                    }
        if (prev[0] == -1) {
            std::copy(k, k + 3, prev);
            continue;
        }
        int shared = 0;
        for (const int p : prev) shared += (p == k[0] || p == k[1] || p == k[2]) ? 1 : 0;
        bool quad = shared == 2;
        int a = -1, b = -1, c = -1, c2 = -1;
        if (quad) {
            const auto x = [&](int n) { return v[n].position.x; };
            const auto y = [&](int n) { return v[n].position.y; };
            // The top left and bottom right corners as SDL picks them, then the other two.
            if (x(k[0]) <= x(k[1]) && y(k[0]) <= y(k[1])) a = x(k[0]) <= x(k[2]) && y(k[0]) <= y(k[2]) ? k[0] : k[2];
            else a = x(k[1]) <= x(k[2]) && y(k[1]) <= y(k[2]) ? k[1] : k[2];
            if (x(k[0]) >= x(k[1]) && y(k[0]) >= y(k[1])) b = x(k[0]) >= x(k[2]) && y(k[0]) >= y(k[2]) ? k[0] : k[2];
            else b = x(k[1]) >= x(k[2]) && y(k[1]) >= y(k[2]) ? k[1] : k[2];
            c = k[0] != a && k[0] != b ? k[0] : k[1] != a && k[1] != b ? k[1] : k[2];
            c2 = prev[0] != a && prev[0] != b ? prev[0] : prev[1] != a && prev[1] != b ? prev[1] : prev[2];
            const auto upright = [&](int third) {
                return (x(a) == x(third) && y(b) == y(third)) || (y(a) == y(third) && x(b) == x(third));
            };
            quad = upright(c) && upright(c2);
        }
        if (quad) {
            const auto sameColor = [&](int n) {
                return SameVertex(SDL_Vertex{{0, 0}, v[n].color, {0, 0}}, SDL_Vertex{{0, 0}, v[a].color, {0, 0}});
            };
            quad = sameColor(b) && sameColor(c) && sameColor(c2);
        }
        if (quad) {
            const float w = v[b].position.x - v[a].position.x, h = v[b].position.y - v[a].position.y;
            if (w != 0.f && h != 0.f) FillRect(v[a].position.x, v[a].position.y, w, h, v[k[0]].color), ++rects;
            prev[0] = -1;
        } else {
            fill(prev);
            std::copy(k, k + 3, prev);
        }
    }
    if (prev[0] != -1) fill(prev);
    return rects;
}

}  // namespace vexa::app::viewer
