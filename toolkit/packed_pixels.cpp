#include "toolkit/packed_pixels.h"

#include <algorithm>
#include <vector>

namespace tk {

// The runs vector: one offset into itself per row, where the row's runs
// begin, then the runs, two words each: a count and a word. A row's runs
// cover its width. A row like the one above it shares that row's runs: the
// flat stretches of a panel take one row each.

bool IsPacked(const Surface& s) {
    return !s.runs.empty();
}

bool PackPixels(Surface& s) {
    if (IsPacked(s) || s.pixels.empty() || s.stale) return IsPacked(s);
    const std::size_t words = s.pixels.size();
    std::vector<std::uint32_t> runs(std::size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.pixels.data() + std::size_t(y) * s.width;
        if (y > 0 && std::equal(row, row + s.width, row - s.width)) {
            runs[std::size_t(y)] = runs[std::size_t(y) - 1];
            continue;
        }
        runs[std::size_t(y)] = static_cast<std::uint32_t>(runs.size());
        for (int x = 0; x < s.width;) {
            const std::uint32_t word = row[x];
            const int start = x;
            while (x < s.width && row[x] == word)
                ++x;
            runs.push_back(static_cast<std::uint32_t>(x - start));
            runs.push_back(word);
            if (runs.size() > words / 2) return false;  // not worth it
        }
    }
    runs.shrink_to_fit();
    s.runs = std::move(runs);
    std::vector<std::uint32_t>().swap(s.pixels);
    return true;
}

void UnpackRows(const Surface& s, int first, int last, std::uint32_t* into) {
    first = std::max(first, 0);
    last = std::min(last, s.height);
    for (int y = first; y < last; ++y) {
        std::uint32_t* out = into + std::size_t(y) * s.width;
        std::uint32_t* const end = out + s.width;
        for (std::uint32_t i = s.runs[std::size_t(y)]; out < end; i += 2)
            out = std::fill_n(out, s.runs[i], s.runs[i + 1]);
    }
}

void UnpackPixels(Surface& s) {
    if (!IsPacked(s)) return;
    s.pixels.resize(std::size_t(s.width) * s.height);
    UnpackRows(s, 0, s.height, s.pixels.data());
    std::vector<std::uint32_t>().swap(s.runs);
}

std::uint32_t PackedWord(const Surface& s, int x, int y) {
    std::uint32_t i = s.runs[std::size_t(y)];
    for (std::uint32_t covered = s.runs[i]; covered <= std::uint32_t(x); covered += s.runs[i])
        i += 2;
    return s.runs[i + 1];
}

}  // namespace tk
