#pragma once

#include <cstdint>
#include <vector>

namespace cv {
class Mat;
}

namespace zq::cvb {

// For one query descriptor: the nearest and second-nearest train descriptors by Hamming distance.
struct NearestTwo
{
    int best = -1;
    int bestDistance = 1 << 30;
    int secondDistance = 1 << 30;
};

// Brute-force matching of 256-bit binary descriptors (ORB's 32-byte rows) using the processor's
// popcount instruction where it has one. Debian's OpenCV is built for a baseline without it and
// counts bits in a slower way; this does the same search several times faster (bench/recogniser),
// and eight train rows at a time with the vector popcount where the processor has it (AVX-512).
// query and train are CV_8U matrices with 32 columns; rows are descriptors.
std::vector<NearestTwo> matchNearestTwo(const cv::Mat& query, const cv::Mat& train);

// Whether the fast path is in use on this processor.
bool hammingUsesPopcount();

} // namespace zq::cvb
