#include "distance_transform.h"

#include <algorithm>

namespace {

constexpr float farAway = 1e20f;

// One row or column of the lower envelope of parabolas (Felzenszwalb and Huttenlocher): f
// holds squared distances along the other axis, d receives the two-dimensional squared
// distance. Cells without a target (f = farAway) add no parabola.
void transformLine(const float* f, float* d, int n, int* vertex, float* boundary)
{
    int k = -1;
    for (int q = 0; q < n; ++q) {
        if (f[q] >= farAway) {
            continue;
        }
        const float fq = f[q] + float(q) * float(q);
        float s = -farAway;
        while (k >= 0) {
            const int v = vertex[k];
            s = (fq - (f[v] + float(v) * float(v))) / (2.0f * float(q - v));
            if (s > boundary[k]) {
                break;
            }
            --k;
        }
        if (k < 0) {
            s = -farAway;
        }
        ++k;
        vertex[k] = q;
        boundary[k] = s;
    }
    if (k < 0) {
        std::fill(d, d + n, farAway);
        return;
    }
    const int last = k;
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (k < last && boundary[k + 1] < float(q)) {
            ++k;
        }
        const int v = vertex[k];
        const float dq = float(q - v);
        d[q] = dq * dq + f[v];
    }
}

} // namespace

std::vector<float> squaredDistanceTo(const std::vector<std::uint8_t>& mask, int width, int height, std::uint8_t target)
{
    std::vector<float> result(std::size_t(width) * std::size_t(height), farAway);
    const int longest = std::max(width, height);
    std::vector<float> line(longest), out(longest), boundary(longest + 1);
    std::vector<int> vertex(longest);

    // Columns first: distance along y to the nearest target cell.
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            line[y] = mask[std::size_t(y) * width + x] == target ? 0.0f : farAway;
        }
        transformLine(line.data(), out.data(), height, vertex.data(), boundary.data());
        for (int y = 0; y < height; ++y) {
            result[std::size_t(y) * width + x] = out[y];
        }
    }
    // Then rows, combining with the column distances.
    for (int y = 0; y < height; ++y) {
        float* row = result.data() + std::size_t(y) * width;
        std::copy(row, row + width, line.begin());
        transformLine(line.data(), out.data(), width, vertex.data(), boundary.data());
        std::copy(out.begin(), out.begin() + width, row);
    }
    return result;
}
