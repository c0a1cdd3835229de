#include "toolkit/packed_pixels.h"

#include <algorithm>
#include <vector>

namespace tk {

// The runs vector: one offset into itself per row, where the row's runs
// begin, then the runs. A run is a header word, its pixel count with the top
// bit clear, and the one word the pixels all hold; or a header with the top
// bit set and that many words as they are, for a stretch where the pixels
// change from one to the next (the edges of text, gradients), which pairs
// would double. A row's runs cover its width. A row like the one above it
// shares that row's runs: the flat stretches of a panel take one row each.

namespace {

constexpr std::uint32_t Literal = 0x80000000u;
// Equal pixels shorter than this stay in a stretch of words as they are: a
// pair of them costs as much there, and a run would split the stretch.
constexpr int ShortestRun = 3;

std::uint32_t CountOf(std::uint32_t header) {
    return header & ~Literal;
}

// The words a run takes after its header.
std::uint32_t BodyOf(std::uint32_t header) {
    return header & Literal ? CountOf(header) : 1;
}

// Appends one row's runs; false once they pass `most` words.
bool PackRow(const std::uint32_t* row, int width, std::size_t most,
             std::vector<std::uint32_t>& runs) {
    std::size_t literal = 0;  // the header of the open stretch of words, or 0
    for (int x = 0; x < width;) {
        const std::uint32_t word = row[x];
        int n = 1;
        while (x + n < width && row[x + n] == word)
            ++n;
        if (n >= ShortestRun) {
            runs.push_back(static_cast<std::uint32_t>(n));
            runs.push_back(word);
            literal = 0;
        } else {
            if (literal == 0) {
                literal = runs.size();
                runs.push_back(Literal);
            }
            runs.insert(runs.end(), row + x, row + x + n);
            runs[literal] += static_cast<std::uint32_t>(n);
        }
        x += n;
        if (runs.size() > most) return false;
    }
    return true;
}

}  // namespace

bool IsPacked(const Surface& s) {
    return !s.runs.empty();
}

bool PackPixels(Surface& s) {
    if (IsPacked(s) || s.pixels.empty() || s.stale) return IsPacked(s);
    const std::size_t most = s.pixels.size() / 2;  // more is not worth it
    std::vector<std::uint32_t> runs(std::size_t(s.height));
    for (int y = 0; y < s.height; ++y) {
        const std::uint32_t* row = s.pixels.data() + std::size_t(y) * s.width;
        if (y > 0 && std::equal(row, row + s.width, row - s.width)) {
            runs[std::size_t(y)] = runs[std::size_t(y) - 1];
            continue;
        }
        runs[std::size_t(y)] = static_cast<std::uint32_t>(runs.size());
        if (!PackRow(row, s.width, most, runs)) return false;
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
        for (std::uint32_t i = s.runs[std::size_t(y)]; out < end;) {
            const std::uint32_t header = s.runs[i++];
            const std::uint32_t* body = s.runs.data() + i;
            out = header & Literal ? std::copy_n(body, CountOf(header), out)
                                   : std::fill_n(out, CountOf(header), *body);
            i += BodyOf(header);
        }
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
    for (auto left = std::uint32_t(x);; i += 1 + BodyOf(s.runs[i])) {
        const std::uint32_t header = s.runs[i];
        if (left < CountOf(header)) return s.runs[i + 1 + (header & Literal ? left : 0)];
        left -= CountOf(header);
    }
}

}  // namespace tk
