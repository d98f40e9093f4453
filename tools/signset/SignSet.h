#pragma once

// The recognition test set: the demo's signs put into generated street scenes under many
// conditions (size, tilt, turn, blur, light, noise, cover), plus frames with no sign. Everything
// is made from fixed seeds, so the set is the same on every run and nothing of it is committed.

#include "platform/backends/opencv/SignDetector.h"

#include <opencv2/core.hpp>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zq::signset {

struct Condition
{
    std::string name;
    double area = 0.2;   // the sign's share of the frame, seen face on
    double tilt = 0;     // degrees about the vertical axis
    double roll = 0;     // degrees about the view axis
    double blur = 0;     // Gaussian sigma, pixels
    double gain = 1;     // light: pixel values times this
    double noise = 0;    // sensor noise sigma, grey levels
    double cover = 0;    // share of the sign's width hidden behind a post
    bool noSign = false; // a street with no sign at all
    bool photo = false;  // in a real photograph (photoBackground) in place of a generated street
    int jpeg = 0;        // stored as JPEG of this quality (1..100); 0 for not
    double glare = 0;    // a bright reflection over part of the sign, 0..1
    double motion = 0;   // motion blur: the length of the camera's smear, pixels, at 20 degrees
    // Whether a person sees the sign easily here: the test holds these to a strong recall.
    bool easy = true;
};

// Every condition of the table, in its order.
std::vector<Condition> conditions();

struct Frame
{
    cv::Mat bgr;
    int sign = -1; // index into the signs, -1 for none
    std::vector<cv::Point2f> corners;
};

inline const cv::Size kFrameSize{640, 480};

// A street: sky, house fronts with windows and shop boards, posters, posts, a road.
cv::Mat streetBackground(cv::Size size, std::uint64_t seed);
// Real photographs to put signs into (Debian's mate-backgrounds: leaves, rain drops, wood, sand,
// flowers), so that the test set is no easier than real footage. Those that are there.
inline const std::filesystem::path kPhotographFolder = "/usr/share/backgrounds/mate/nature";
inline constexpr const char* kPhotographs[] = {"RainDrops.jpg", "Storm.jpg", "Wood.jpg", "Dune.jpg",
                                               "Blinds.jpg", "TwoWings.jpg", "LadyBird.jpg"};
std::vector<std::filesystem::path> photographs();
// A frame-sized view of one of them, chosen and cropped by seed; throws when there is none.
cv::Mat photoBackground(cv::Size size, std::uint64_t seed);
// The corners (from the top left, clockwise) of a square sign seen through lens: its middle at
// (cx, cy) in the picture, widthPx across when face on, turned tilt degrees about its vertical axis
// and then roll about the view.
std::vector<cv::Point2f> squareSignQuad(double cx, double cy, double widthPx, double tilt, double roll,
                                        const CameraIntrinsics& lens);
// Warps sign (BGR) into f's picture so that its corners (from the top left, clockwise) land on
// quad, and records them as f's corners.
void placeSign(Frame& f, const cv::Mat& sign, const std::vector<cv::Point2f>& quad);

// One frame of a condition: sign (BGR) seen in a street, or the street alone.
Frame makeFrame(const cv::Mat& signBgr, int signIndex, const Condition& c, std::uint64_t seed,
                cv::Size size = kFrameSize);

// demo/pictures/signs/sign_NN.png in order (BGR).
std::vector<cv::Mat> loadSigns(const std::filesystem::path& signFolder);

struct Row
{
    Condition condition;
    int frames = 0;
    int found = 0; // the right sign, at the right place
    int wrong = 0; // a sign reported that is not in the frame (or in the wrong place)
    double recall() const { return frames ? static_cast<double>(found) / frames : 0; }
};

// Each condition over the signs (every signStride-th one) and seedsPerSign frames of each. In every
// frame the sign in it and the next `rivals` signs of the set are looked for at once, as targets of
// one dataset (all of them when rivals is negative): a rival found is a wrong report.
std::vector<Row> measure(const std::vector<cv::Mat>& signs, const std::vector<Condition>& conds,
                         int seedsPerSign, int signStride = 1, int rivals = -1,
                         const cvb::DetectorOptions& options = {});

// The rows as a Markdown table.
std::string table(const std::vector<Row>& rows);

// A walk past the signs given in order, written as JPEG frames into folder: for each sign some
// frames of street, then the sign coming closer and held, moving a little, so that the recogniser
// finds and follows it. framesPerSign frames with the sign, gapFrames without.
void writeWalk(const std::filesystem::path& folder, const std::vector<cv::Mat>& signs,
               const std::vector<int>& order, int framesPerSign, int gapFrames, cv::Size size = {320, 240});

} // namespace zq::signset
