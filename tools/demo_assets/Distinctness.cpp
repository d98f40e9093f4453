/*
 * Reduces each sign to a small grey thumbnail and compares thumbnails pixel by pixel.
 * measureDistinctness makes the rotations once per sign and fills the three tables; the minimum
 * functions, passes and both printers then only read them. The printers fold two square tables
 * into one, which loses nothing because swapping the two signs of a pair gives the same
 * difference, rounding aside.
 */
#include "tools/demo_assets/Distinctness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace demo_assets {

namespace {

// Thumbnails are square, so a quarter turn keeps the same size and indexing.
constexpr int kThumb = 32;
using Thumb = std::vector<double>;

Thumb greyThumb(const zq::Texture& t)
{
    const zq::Texture small = t.resized(kThumb, kThumb);
    Thumb g(kThumb * kThumb);
    const auto& px = small.pixels();
    // The weights add up to 1, so grey stays in 0..255. Alpha is ignored.
    for (std::size_t i = 0; i < g.size(); ++i)
        g[i] = 0.299 * px[i * 4] + 0.587 * px[i * 4 + 1] + 0.114 * px[i * 4 + 2];
    return g;
}

Thumb quarterTurn(const Thumb& t)
{
    Thumb out(t.size());
    // Pixel (x, y) moves to row x, column 31 - y: the top-left corner goes to the top right, a
    // clockwise turn.
    for (int y = 0; y < kThumb; ++y)
        for (int x = 0; x < kThumb; ++x)
            out[std::size_t(x * kThumb + (kThumb - 1 - y))] = t[std::size_t(y * kThumb + x)];
    return out;
}

// Both thumbnails must have the same, nonzero length; the loop and the divisor use the size of a.
double meanAbsDiff(const Thumb& a, const Thumb& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        sum += std::fabs(a[i] - b[i]);
    return sum / double(a.size());
}

std::string fmt(double v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

std::string pad(const std::string& s, std::size_t width)
{
    // The comparison comes first because the sizes are unsigned: subtracting a longer text's size
    // would wrap to a huge count. Text that is too long is returned whole.
    return std::string(width > s.size() ? width - s.size() : 0, ' ') + s;
}

double minOffDiagonal(const std::vector<std::vector<double>>& m)
{
    // Starts above any possible difference, which is at most 255. With fewer than two signs it is
    // returned unchanged, and so counts as passing the threshold.
    double best = 1e9;
    for (std::size_t i = 0; i < m.size(); ++i)
        for (std::size_t j = i + 1; j < m.size(); ++j)
            best = std::min(best, m[i][j]);
    return best;
}

} // namespace

Distinctness measureDistinctness(const std::vector<zq::Texture>& signs)
{
    Distinctness d;
    std::vector<std::vector<Thumb>> turns; // per sign, turned 0..3 times
    for (const zq::Texture& s : signs) {
        d.names.push_back(s.name());
        std::vector<Thumb> t{greyThumb(s)};
        // Turns the previous result once more, so index k holds k quarter turns.
        for (int k = 1; k < 4; ++k)
            t.push_back(quarterTurn(t.back()));
        turns.push_back(std::move(t));
    }
    const std::size_t n = signs.size();
    d.plain.assign(n, std::vector<double>(n, 0.0));
    d.turned.assign(n, std::vector<double>(n, 0.0));
    d.selfTurned.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        double self = 1e9;
        // Starts at one turn, as an unturned sign differs from itself by 0 and would always win.
        for (int k = 1; k < 4; ++k)
            self = std::min(self, meanAbsDiff(turns[i][0], turns[i][std::size_t(k)]));
        d.selfTurned[i] = self;
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j)
                continue;
            d.plain[i][j] = meanAbsDiff(turns[i][0], turns[j][0]);
            double best = 1e9;
            // Zero turns is included here, so turned[i][j] is never above plain[i][j], and
            // minTurned is never above minPlain.
            for (int k = 0; k < 4; ++k)
                best = std::min(best, meanAbsDiff(turns[i][0], turns[j][std::size_t(k)]));
            d.turned[i][j] = best;
        }
    }
    return d;
}

double Distinctness::minPlain() const
{
    return minOffDiagonal(plain);
}

double Distinctness::minTurned() const
{
    return minOffDiagonal(turned);
}

double Distinctness::minSelfTurned() const
{
    // No signs gives the same large value as minOffDiagonal does, and avoids dereferencing the end
    // of an empty vector.
    return selfTurned.empty() ? 1e9 : *std::min_element(selfTurned.begin(), selfTurned.end());
}

bool Distinctness::passes() const
{
    return minPlain() >= kMinDistinctness && minTurned() >= kMinDistinctness &&
           minSelfTurned() >= kMinDistinctness;
}

std::string Distinctness::report() const
{
    std::string out = "Distinctness: mean absolute difference of 32x32 grey thumbnails (0..255); "
                      "upper right as they are, lower left smallest over quarter turns; "
                      "the diagonal is each sign against itself turned.\n";
    const std::size_t w = 6;
    out += pad("", w);
    for (std::size_t j = 0; j < names.size(); ++j)
        out += pad(std::to_string(j + 1), w);
    out += "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += pad(std::to_string(i + 1), w);
        // Row 1, column 2 shows plain[0][1], while row 2, column 1 shows turned[1][0] for the same
        // pair.
        for (std::size_t j = 0; j < names.size(); ++j)
            out += pad(fmt(i == j ? selfTurned[i] : (j > i ? plain[i][j] : turned[i][j])), w);
        out += "\n";
    }
    out += "smallest: " + fmt(minPlain()) + " as they are, " + fmt(minTurned()) + " turned, " +
           fmt(minSelfTurned()) + " against itself turned; threshold " + fmt(kMinDistinctness) + "\n";
    return out;
}

std::string Distinctness::markdown() const
{
    std::string out = "|   |";
    for (std::size_t j = 0; j < names.size(); ++j)
        out += " " + std::to_string(j + 1) + " |";
    // The rule row needs one cell per column, the row-number column included; "---:" aligns the
    // figures right.
    out += "\n|---|";
    for (std::size_t j = 0; j < names.size(); ++j)
        out += "---:|";
    out += "\n";
    for (std::size_t i = 0; i < names.size(); ++i) {
        out += "| **" + std::to_string(i + 1) + "** |";
        for (std::size_t j = 0; j < names.size(); ++j) {
            // This choice of table must match the one in report, or the two outputs would
            // disagree.
            const std::string v = fmt(i == j ? selfTurned[i] : (j > i ? plain[i][j] : turned[i][j]));
            out += " " + (i == j ? "*" + v + "*" : v) + " |";
        }
        out += "\n";
    }
    return out;
}

} // namespace demo_assets
