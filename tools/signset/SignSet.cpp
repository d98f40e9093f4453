/*
 * Builds synthetic test pictures of signs with known corners and scores a sign detector on them. A
 * seed picks a drawn street or a crop of a photograph, a sign is projected onto it through a
 * pinhole camera, and the result is degraded as its Condition asks. The scoring loop runs the
 * detector on such frames and compares what it reports with the sign index and corners stored in
 * the Frame, which gives one Row per condition for the Markdown table. The walk writer uses the
 * same frame maker to produce a numbered picture sequence. Randomness comes from generators seeded
 * by the arguments, so adding, removing or reordering a draw changes what is drawn after it and so
 * the measured figures.
 */
#include "tools/signset/SignSet.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <stdexcept>

namespace zq::signset {

namespace {

// The upper bound is exclusive, as in each integer rng.uniform call here: muted(rng, 30, 90) gives
// channels from 30 to 89.
cv::Scalar muted(cv::RNG& rng, int lo, int hi)
{
    return cv::Scalar(rng.uniform(lo, hi), rng.uniform(lo, hi), rng.uniform(lo, hi));
}

void drawWindows(cv::Mat& img, cv::Rect house, cv::RNG& rng)
{
    int cols = rng.uniform(2, 6), rows = rng.uniform(3, 8);
    // A margin is about a third of the window pitch. With a house 160 wide and 3 columns, mw is
    // 160 / 10 = 16, the pitch is 144 / 3 = 48 and each window is 48 - 16 = 32 wide, which leaves
    // 16 free at the right edge too.
    int mw = house.width / (cols * 3 + 1), mh = house.height / (rows * 3 + 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The lower limits of 4 and 5 pixels keep the sizes positive when integer division
            // leaves next to nothing on a small house.
            cv::Rect w(house.x + mw + c * (house.width - mw) / cols,
                       house.y + mh + r * (house.height - 3 * mh) / rows,
                       std::max(4, (house.width - mw) / cols - mw),
                       std::max(5, (house.height - 3 * mh) / rows - mh));
            // About one window in five is lit (a warm yellow in BGR order); the others are dark
            // glass.
            cv::Scalar glass = rng.uniform(0, 5) == 0 ? cv::Scalar(90, 200, 230) : muted(rng, 30, 90);
            cv::rectangle(img, w, glass, cv::FILLED);
            cv::rectangle(img, w, cv::Scalar(220, 220, 215), 1);
            cv::line(img, {w.x + w.width / 2, w.y}, {w.x + w.width / 2, w.y + w.height},
                     cv::Scalar(200, 200, 200), 1);
        }
}

// A board with lettering-like bars: clutter that has corners and edges as a sign does.
void drawBoard(cv::Mat& img, cv::Rect r, cv::RNG& rng)
{
    cv::rectangle(img, r, muted(rng, 40, 240), cv::FILLED);
    cv::Scalar ink = muted(rng, 0, 120);
    int x = r.x + 4;
    // Each pass moves x on by at least 3 + 2 = 5 pixels, so the loop ends. A board too narrow for
    // one bar stays plain.
    while (x < r.x + r.width - 8) {
        int w = rng.uniform(3, 12);
        cv::rectangle(img, cv::Rect(x, r.y + r.height / 4, w, r.height / 2), ink, cv::FILLED);
        x += w + rng.uniform(2, 6);
    }
}

void drawPoster(cv::Mat& img, cv::Rect r, cv::RNG& rng)
{
    cv::rectangle(img, r, muted(rng, 60, 250), cv::FILLED);
    for (int i = 0; i < 12; ++i) {
        cv::Point c(r.x + rng.uniform(0, r.width), r.y + rng.uniform(0, r.height));
        // The max keeps the range from being empty: a poster under 16 pixels wide gives uniform(2,
        // 3), which is 2. The shapes are not clipped to the poster, so those near its edge run
        // over it.
        int rad = rng.uniform(2, std::max(3, r.width / 4));
        if (rng.uniform(0, 2))
            cv::circle(img, c, rad, muted(rng, 0, 255), cv::FILLED, cv::LINE_AA);
        else
            cv::line(img, c, c + cv::Point(rng.uniform(-rad, rad), rng.uniform(-rad, rad)) * 2,
                     muted(rng, 0, 255), rng.uniform(1, 4), cv::LINE_AA);
    }
    // Drawn last so that the shapes don't cover the frame line.
    cv::rectangle(img, r, cv::Scalar(30, 30, 30), 1);
}

// Applied to a point from right to left: pitch, then tilt, then roll. Roll comes last so that it
// turns the already tilted sign within the picture. A positive tilt brings the right side nearer:
// at 30 degrees the point (0.5, 0, 0) gets z = -0.25.
cv::Matx33d rotation(double tiltDeg, double rollDeg, double pitchDeg)
{
    double t = tiltDeg * CV_PI / 180, r = rollDeg * CV_PI / 180, p = pitchDeg * CV_PI / 180;
    cv::Matx33d ry(std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t));
    cv::Matx33d rz(std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1);
    cv::Matx33d rx(1, 0, 0, 0, std::cos(p), -std::sin(p), 0, std::sin(p), std::cos(p));
    return rz * ry * rx;
}

} // namespace

// The order matters beyond the table: the samples command numbers its files by position in this
// list and picks the sign by it, so a condition inserted in the middle shifts the later ones.
std::vector<Condition> conditions()
{
    std::vector<Condition> c;
    auto add = [&](Condition x) { c.push_back(std::move(x)); };
    // Designated initialisers have to follow the order in which Condition declares its fields.
    // Fields left out keep their defaults, so a condition counts as easy unless it says otherwise.
    add({.name = "face on, 10% of the frame", .area = 0.10});
    add({.name = "face on, 20%", .area = 0.20});
    add({.name = "face on, 40%", .area = 0.40});
    add({.name = "face on, 5% (far)", .area = 0.05, .easy = false});
    add({.name = "tilted 30 deg", .area = 0.2, .tilt = 30});
    add({.name = "tilted 45 deg", .area = 0.2, .tilt = 45});
    add({.name = "tilted 60 deg", .area = 0.2, .tilt = 60, .easy = false});
    add({.name = "tilted 60 deg, 10%", .area = 0.1, .tilt = 60, .easy = false});
    add({.name = "turned 30 deg", .area = 0.2, .roll = 30});
    add({.name = "turned 90 deg", .area = 0.2, .roll = 90});
    add({.name = "upside down", .area = 0.2, .roll = 180});
    add({.name = "blur sigma 1", .area = 0.2, .blur = 1});
    add({.name = "blur sigma 2", .area = 0.2, .blur = 2});
    add({.name = "blur sigma 3.5", .area = 0.2, .blur = 3.5, .easy = false});
    add({.name = "dim light (x0.35)", .area = 0.2, .gain = 0.35});
    add({.name = "bright light (x1.6)", .area = 0.2, .gain = 1.6});
    add({.name = "noise sigma 8", .area = 0.2, .noise = 8});
    add({.name = "noise sigma 20", .area = 0.2, .noise = 20});
    add({.name = "a quarter covered", .area = 0.2, .cover = 0.25});
    add({.name = "half covered", .area = 0.2, .cover = 0.5, .easy = false});
    add({.name = "tilted 45, turned 20, blur 1, noise 8",
         .area = 0.15,
         .tilt = 45,
         .roll = 20,
         .blur = 1,
         .noise = 8});
    // Any detection in these frames is a wrong report. Found stays 0, and the table shows a dash
    // in place of a recall.
    add({.name = "no sign", .noSign = true});
    // In real photographs (leaves, rain drops, wood, sand, a storm): no easier than real footage.
    add({.name = "photo: face on, 20%", .area = 0.2, .tilt = 15, .photo = true});
    // At 640 x 480 the side is sqrt(0.047 * 307200), about 120 pixels, which is a quarter of 480.
    add({.name = "photo: a quarter of the frame's height", .area = 0.047, .tilt = 15, .photo = true});
    add({.name = "photo: blur sigma 2", .area = 0.2, .tilt = 15, .blur = 2, .photo = true});
    add({.name = "photo: blur sigma 3", .area = 0.2, .tilt = 15, .blur = 3, .photo = true});
    add({.name = "photo: motion blur 10 px", .area = 0.2, .tilt = 15, .photo = true, .motion = 10});
    add({.name = "photo: JPEG quality 20", .area = 0.15, .tilt = 20, .photo = true, .jpeg = 20});
    add({.name = "photo: low light (x0.3), noise 6", .area = 0.15, .tilt = 20, .gain = 0.3, .noise = 6, .photo = true});
    add({.name = "photo: glare", .area = 0.2, .tilt = 20, .photo = true, .glare = 0.8});
    add({.name = "photo: no sign", .noSign = true, .photo = true});
    return c;
}

// Painted from back to front: sky, houses, posters, road, posts. Later shapes hide the parts of
// earlier ones that they overlap, so the order of the steps is part of the picture.
cv::Mat streetBackground(cv::Size size, std::uint64_t seed)
{
    cv::RNG rng(seed * 2654435761u + 17);
    cv::Mat img(size, CV_8UC3);
    const int horizon = size.height * rng.uniform(25, 45) / 100;
    for (int y = 0; y < size.height; ++y) {
        double t = static_cast<double>(y) / std::max(1, horizon);
        // The sky fades from (235, 215, 180) at the top to (195, 185, 180) at the horizon. The min
        // holds that last colour for the rows below it.
        img.row(y).setTo(cv::Scalar(235 - 40 * std::min(t, 1.0), 215 - 30 * std::min(t, 1.0), 180));
    }
    const int road = size.height * rng.uniform(72, 85) / 100;
    // Starts up to 59 pixels left of the frame, so that the first house is usually cut by the edge
    // as the last one is. Houses stand side by side, each starting where the one before ended.
    for (int x = -rng.uniform(0, 60); x < size.width;) {
        int w = rng.uniform(size.width / 8, size.width / 3);
        int top = rng.uniform(size.height / 12, horizon + size.height / 10);
        cv::Rect house(x, top, w, road - top);
        cv::rectangle(img, house, muted(rng, 70, 210), cv::FILLED);
        // Windows take the upper three quarters of the house. The rest is the shop: a board 12
        // pixels high that starts 2 below shopTop, and the dark shop front right under it at
        // shopTop + 14.
        drawWindows(img, cv::Rect(house.x, house.y, house.width, (house.height * 3) / 4), rng);
        int shopTop = house.y + (house.height * 3) / 4;
        cv::rectangle(img, cv::Rect(house.x + 4, shopTop + 14, house.width - 8, road - shopTop - 14),
                      muted(rng, 20, 80), cv::FILLED);
        drawBoard(img, cv::Rect(house.x + 6, shopTop + 2, std::max(10, house.width - 12), 12), rng);
        x += w;
    }
    for (int i = 0, n = rng.uniform(1, 4); i < n; ++i) {
        int w = rng.uniform(size.width / 14, size.width / 7);
        drawPoster(img,
                   cv::Rect(rng.uniform(0, size.width - w), rng.uniform(horizon, road - w), w, (w * 4) / 3),
                   rng);
    }
    // Must follow the posters: they are a third taller than wide but placed by their width, so a
    // low one reaches past the road's edge and its foot is covered here.
    cv::rectangle(img, cv::Rect(0, road, size.width, size.height - road), cv::Scalar(70, 70, 72), cv::FILLED);
    for (int x = rng.uniform(0, 40); x < size.width; x += 90)
        cv::rectangle(img, cv::Rect(x, road + (size.height - road) / 2, 45, 5), cv::Scalar(230, 230, 230),
                      cv::FILLED);
    for (int i = 0, n = rng.uniform(1, 3); i < n; ++i) {
        int x = rng.uniform(0, size.width);
        cv::line(img, {x, road + 10}, {x, rng.uniform(horizon / 2, horizon + 40)}, cv::Scalar(40, 45, 45), 5);
    }
    // Grain and a little softness, as a real photograph has.
    cv::Mat grain(size, CV_16SC3);
    // Grain has negative values, so it is added in signed 16 bits; the conversion back to 8 bits
    // then clamps to 0..255. The blur comes after it and softens the grain along with the edges.
    rng.fill(grain, cv::RNG::NORMAL, 0, 6);
    cv::Mat out;
    img.convertTo(out, CV_16SC3);
    out += grain;
    out.convertTo(img, CV_8UC3);
    cv::GaussianBlur(img, img, cv::Size(), 0.7);
    return img;
}

// f.bgr must already hold the background, since its size sets the size of the warp. The source
// corners are listed in the same order as quad's; another order would turn, mirror or twist the
// sign.
void placeSign(Frame& f, const cv::Mat& sign, const std::vector<cv::Point2f>& quad)
{
    std::vector<cv::Point2f> src{{0, 0},
                                 {static_cast<float>(sign.cols), 0},
                                 {static_cast<float>(sign.cols), static_cast<float>(sign.rows)},
                                 {0, static_cast<float>(sign.rows)}};
    cv::Mat h = cv::getPerspectiveTransform(src, quad);
    cv::Mat warped, mask;
    cv::warpPerspective(sign, warped, h, f.bgr.size(), cv::INTER_AREA);
    cv::warpPerspective(cv::Mat(sign.size(), CV_8U, cv::Scalar(255)), mask, h, f.bgr.size(), cv::INTER_LINEAR);
    // The warp leaves black outside the sign, so only pixels that the warped mask covers by more
    // than half are copied. This also keeps out edge pixels that are mostly blended with that
    // black.
    warped.copyTo(f.bgr, mask > 128);
    f.corners = quad;
}

std::vector<cv::Point2f> squareSignQuad(double cx, double cy, double widthPx, double tilt, double roll,
                                        const CameraIntrinsics& k)
{
    // A thing 1 unit wide at this depth spans fx / depth pixels: with fx 500 and widthPx 100 the
    // depth is 5. widthPx must be above 0, and below 2 * fx so that no corner, which tilt brings
    // at most 0.5 nearer, gets behind the camera.
    const double depth = k.fx / widthPx; // the sign is 1 unit wide
    const double t = tilt * CV_PI / 180, r = roll * CV_PI / 180;
    const cv::Matx33d rot = cv::Matx33d(std::cos(r), -std::sin(r), 0, std::sin(r), std::cos(r), 0, 0, 0, 1) *
                            cv::Matx33d(std::cos(t), 0, std::sin(t), 0, 1, 0, -std::sin(t), 0, std::cos(t));
    // The projection run backwards: the point at this depth that is seen at (cx, cy). The corners
    // are turned about it and projected again below.
    const cv::Vec3d centre((cx - k.cx) / k.fx * depth, (cy - k.cy) / k.fy * depth, depth);
    std::vector<cv::Point2f> out;
    for (cv::Vec3d p : {cv::Vec3d(-0.5, -0.5, 0), cv::Vec3d(0.5, -0.5, 0), cv::Vec3d(0.5, 0.5, 0),
                        cv::Vec3d(-0.5, 0.5, 0)}) {
        const cv::Vec3d q = rot * p + centre;
        out.emplace_back(static_cast<float>(k.cx + k.fx * q[0] / q[2]), static_cast<float>(k.cy + k.fy * q[1] / q[2]));
    }
    return out;
}

std::vector<std::filesystem::path> photographs()
{
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // Files that are absent or cannot be examined are left out without an error, since the error
    // code overload returns false for them. The rest keep the order of kPhotographs.
    for (const char* name : kPhotographs)
        if (auto p = kPhotographFolder / name; std::filesystem::is_regular_file(p, ec))
            out.push_back(p);
    return out;
}

cv::Mat photoBackground(cv::Size size, std::uint64_t seed)
{
    // Loaded once, on the first call, and kept for the life of the process. Photographs installed
    // later are not noticed, and an empty result makes each later call throw as well.
    static const std::vector<cv::Mat> photos = [] {
        std::vector<cv::Mat> m;
        for (const auto& p : photographs()) {
            cv::Mat img = cv::imread(p.string(), cv::IMREAD_COLOR);
            if (img.empty())
                continue;
            // Kept at about twice the frame's size, so that a crop of it looks like a camera's view.
            const double k = 1280.0 / img.cols;
            cv::resize(img, img, cv::Size(), k, k, cv::INTER_AREA);
            m.push_back(img);
        }
        return m;
    }();
    if (photos.empty())
        throw std::runtime_error("no photographs in " + kPhotographFolder.string() +
                                 " (Debian's mate-backgrounds package; scripts/packages.txt)");
    cv::RNG rng(seed * 48271 + 11);
    // The pick depends on how many photographs were loaded, so two machines get the same frames
    // from a seed only with the same photographs installed.
    const cv::Mat& photo = photos[static_cast<size_t>(rng.uniform(0, static_cast<int>(photos.size())))];
    // A crop between the frame's size and twice it, scaled to the frame.
    const double k = rng.uniform(1.0, std::min(2.0, std::min(photo.cols / double(size.width), photo.rows / double(size.height))));
    // The factor k is also limited by the photograph itself: one of 1280 x 800 allows at most 800
    // / 480 = 1.67 for a 640 x 480 frame. One factor for both sides keeps the frame's proportions.
    const int cw = static_cast<int>(size.width * k), ch = static_cast<int>(size.height * k);
    // The + 1 offsets the exclusive upper bound: the crop can reach the last column and row, and a
    // crop as wide as the photograph gets the range 0..1, which yields 0.
    const int x = rng.uniform(0, photo.cols - cw + 1), y = rng.uniform(0, photo.rows - ch + 1);
    cv::Mat out;
    cv::resize(photo(cv::Rect(x, y, cw, ch)), out, size, 0, 0, cv::INTER_AREA);
    return out;
}

// The steps follow the light's way into a picture: the scene with its post and glare, then
// exposure, blur and smear, then sensor noise, and JPEG last. Noise added before the blur would be
// smoothed away, and compression has to work on the noisy picture.
Frame makeFrame(const cv::Mat& sign, int signIndex, const Condition& c, std::uint64_t seed, cv::Size size)
{
    cv::RNG rng(seed * 7919 + static_cast<std::uint64_t>(signIndex + 2) * 104729);
    Frame f;
    // The condition is not part of the seed, so a sign and seed meet the same street under each
    // generated condition and the rows can be compared. writeWalk repeats this formula to show the
    // street without its sign; change both together.
    const std::uint64_t backgroundSeed = seed * 31 + static_cast<std::uint64_t>(signIndex + 1);
    f.bgr = c.photo ? photoBackground(size, backgroundSeed) : streetBackground(size, backgroundSeed);
    if (!c.noSign) {
        f.sign = signIndex;
        // A horizontal view of 60 degrees. At 640 x 480 the focal length is 320 / tan 30 = 554
        // pixels; an area of 0.2 gives a side of sqrt(61440) = 248, and so a depth of 554 / 248 =
        // 2.24 sign widths.
        const double focal = size.width * 0.5 / std::tan(30 * CV_PI / 180);
        const double side = std::sqrt(c.area * size.area());
        const double depth = focal / side; // the sign is 1 unit wide
        const double aspect = static_cast<double>(sign.rows) / sign.cols;
        // The tilt goes left or right at random. Roll and pitch vary by some degrees even for the
        // face-on conditions, so no frame is exactly frontal by design.
        cv::Matx33d r = rotation(c.tilt * (rng.uniform(0, 2) ? 1 : -1), c.roll + rng.uniform(-5.0, 5.0),
                                 rng.uniform(-8.0, 8.0));
        std::vector<cv::Point3d> local{
            {-0.5, -aspect / 2, 0}, {0.5, -aspect / 2, 0}, {0.5, aspect / 2, 0}, {-0.5, aspect / 2, 0}};
        // Place it at random where all of it stays in the frame.
        std::vector<cv::Point2f> quad;
        // The offsets put the sign's middle up to 0.3 of the width and 0.25 of the height from the
        // centre: 192 and 120 pixels at 640 x 480. The first place that fits with a 2 pixel margin
        // is taken. The last attempt is centred and is used even if the sign does not fit.
        for (int attempt = 0; attempt < 20; ++attempt) {
            double ox = rng.uniform(-0.6, 0.6) * size.width / focal * depth * 0.5;
            double oy = rng.uniform(-0.5, 0.5) * size.height / focal * depth * 0.5;
            if (attempt == 19)
                ox = oy = 0;
            quad.clear();
            bool inside = true;
            for (const cv::Point3d& p : local) {
                cv::Vec3d q = r * cv::Vec3d(p.x, p.y, p.z) + cv::Vec3d(ox, oy, depth);
                cv::Point2f px(static_cast<float>(focal * q[0] / q[2] + size.width / 2.0),
                               static_cast<float>(focal * q[1] / q[2] + size.height / 2.0));
                inside = inside && px.x >= 2 && px.y >= 2 && px.x < size.width - 2 && px.y < size.height - 2;
                quad.push_back(px);
            }
            if (inside)
                break;
        }
        placeSign(f, sign, quad);
        if (c.cover > 0) {
            cv::Rect box = cv::boundingRect(quad);
            int w = static_cast<int>(std::lround(box.width * c.cover));
            // The post runs the full height of the frame over the left part of the sign's bounding
            // box. With a box 248 wide and cover 0.25 it hides 62 pixels of it, plus 2 beside it.
            cv::rectangle(f.bgr, cv::Rect(box.x - 2, 0, w + 2, size.height), cv::Scalar(45, 55, 50),
                          cv::FILLED);
        }
    }
    // Corners are empty when no sign was placed, and then there is no surface to reflect.
    if (c.glare > 0 && !f.corners.empty()) {
        // A soft bright patch over a third of the sign, as a lamp or the sky on its surface.
        const cv::Rect box = cv::boundingRect(f.corners);
        cv::Mat light(size, CV_32F, cv::Scalar(0));
        const cv::Point centre(box.x + box.width * 2 / 3, box.y + box.height / 3);
        cv::circle(light, centre, std::max(4, box.width / 4), cv::Scalar(c.glare), cv::FILLED);
        cv::GaussianBlur(light, light, cv::Size(), std::max(2, box.width / 8));
        cv::Mat img;
        f.bgr.convertTo(img, CV_32FC3);
        cv::Mat light3;
        cv::merge(std::vector<cv::Mat>{light, light, light}, light3);
        // Blends towards white by the light's strength: where it is 0.8, a pixel of 100 becomes
        // 100 * 0.2 + 255 * 0.8 = 224. Floats are needed for the fractions.
        img = img.mul(cv::Scalar(1, 1, 1) - light3) + light3 * 255;
        img.convertTo(f.bgr, CV_8UC3);
    }
    // Values past 255 are clamped, so at x1.6 everything from 160 up becomes white and its detail
    // is gone for the later steps.
    if (c.gain != 1)
        f.bgr.convertTo(f.bgr, CV_8UC3, c.gain);
    if (c.blur > 0)
        cv::GaussianBlur(f.bgr, f.bgr, cv::Size(), c.blur);
    if (c.motion > 0) {
        // A straight smear: the picture averaged along a short line, as a camera moved while it
        // took it.
        const int n = static_cast<int>(std::ceil(c.motion)) | 1;
        // The size was made odd (10 pixels give 11) so that the kernel has a middle pixel.
        cv::Mat k = cv::Mat::zeros(n, n, CV_32F);
        const cv::Point2f mid(n / 2.0f, n / 2.0f), dir(std::cos(20 * CV_PI / 180), std::sin(20 * CV_PI / 180));
        cv::line(k, mid - dir * (c.motion / 2), mid + dir * (c.motion / 2), cv::Scalar(1), 1, cv::LINE_AA);
        // Weights that add up to 1 keep the picture's brightness unchanged.
        k /= cv::sum(k)[0];
        cv::filter2D(f.bgr, f.bgr, -1, k);
    }
    if (c.noise > 0) {
        cv::Mat n(size, CV_16SC3), img;
        rng.fill(n, cv::RNG::NORMAL, 0, c.noise);
        f.bgr.convertTo(img, CV_16SC3);
        img += n;
        img.convertTo(f.bgr, CV_8UC3);
    }
    if (c.jpeg > 0) {
        std::vector<unsigned char> bytes;
        cv::imencode(".jpg", f.bgr, bytes, {cv::IMWRITE_JPEG_QUALITY, c.jpeg});
        // Encoded and decoded in memory, so that the frame carries the compression's artefacts and
        // is still 8-bit BGR.
        f.bgr = cv::imdecode(bytes, cv::IMREAD_COLOR);
    }
    return f;
}

// Numbering starts at 01 and stops at the first gap: with 01, 02 and 04 present, only two are
// loaded. An unreadable file throws, because skipping it would shift the index of the signs after
// it. The result holds at least one sign, which the samples command relies on when it divides by
// the count.
std::vector<cv::Mat> loadSigns(const std::filesystem::path& folder)
{
    std::vector<cv::Mat> out;
    for (int i = 1;; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "sign_%02d.png", i);
        std::filesystem::path p = folder / name;
        if (!std::filesystem::exists(p))
            break;
        cv::Mat m = cv::imread(p.string(), cv::IMREAD_COLOR);
        if (m.empty())
            throw std::runtime_error("cannot read " + p.string());
        out.push_back(m);
    }
    if (out.empty())
        throw std::runtime_error("no sign_NN.png in " + folder.string());
    return out;
}

std::vector<Row> measure(const std::vector<cv::Mat>& signs, const std::vector<Condition>& conds,
                         int seedsPerSign, int signStride, int rivals, const cvb::DetectorOptions& options)
{
    cvb::SignDetector detector(options);
    std::vector<cvb::SignFeatures> models;
    for (const cv::Mat& s : signs) {
        cv::Mat grey;
        cv::cvtColor(s, grey, cv::COLOR_BGR2GRAY);
        // A model's position equals its sign's index; the comparison with f.sign below depends on
        // that.
        models.push_back(detector.describeSign(grey));
    }
    std::vector<Row> rows;
    for (const Condition& c : conds) {
        Row row{c};
        // The max guards against a stride of 0 or less, which would never get past the end.
        for (int i = 0; i < static_cast<int>(signs.size()); i += std::max(1, signStride))
            for (int seed = 0; seed < seedsPerSign; ++seed) {
                Frame f =
                    makeFrame(signs[static_cast<size_t>(i)], i, c, static_cast<std::uint64_t>(seed + 1));
                cv::Mat grey;
                cv::cvtColor(f.bgr, grey, cv::COLOR_BGR2GRAY);
                cvb::FrameFeatures ff = detector.describeFrame(grey);
                ++row.frames;
                bool found = false, wrong = false;
                const size_t n = models.size();
                // The sign's own model comes first, then its rivals, wrapping round at the end:
                // with 10 signs, sign 9 and 2 rivals, models 9, 0 and 1 are tried. The min stops a
                // model from being tried twice.
                const size_t looked = rivals < 0 ? n : std::min(n, static_cast<size_t>(rivals) + 1);
                for (size_t j = 0; j < looked; ++j) {
                    const size_t m = (static_cast<size_t>(i) + j) % n;
                    auto d = detector.detect(models[m], ff);
                    if (!d)
                        continue;
                    // Without a sign f.sign is -1, which matches no model, so whatever is detected
                    // counts as wrong.
                    bool right = static_cast<int>(m) == f.sign;
                    if (right) {
                        // At the right place too: every corner within a fifth of the sign's size.
                        double size = std::sqrt(std::fabs(cv::contourArea(f.corners)));
                        // For a sign 248 pixels across, each corner may be off by just under 50.
                        // Corners are compared by index, so the right outline reported a quarter
                        // turn round is a wrong report.
                        for (size_t k = 0; k < 4; ++k)
                            right = right && cv::norm(d->corners[k] - f.corners[k]) < 0.2 * size;
                    }
                    (right ? found : wrong) = true;
                }
                // A frame adds at most 1 to each count, however many rivals were reported, and can
                // add to both.
                row.found += found && !c.noSign;
                row.wrong += wrong;
            }
        if (c.noSign)
            row.found = 0;
        rows.push_back(row);
    }
    return rows;
}

std::string table(const std::vector<Row>& rows)
{
    std::ostringstream out;
    out << "| condition | frames | right sign found | recall | wrong reports |\n";
    out << "|---|---:|---:|---:|---:|\n";
    for (const Row& r : rows) {
        char recall[16];
        std::snprintf(recall, sizeof recall, "%.0f%%", 100 * r.recall());
        // The asterisk marks conditions that are not easy.
        out << "| " << r.condition.name << (r.condition.easy ? "" : " *") << " | " << r.frames << " | "
            << (r.condition.noSign ? std::string("-") : std::to_string(r.found)) << " | "
            << (r.condition.noSign ? std::string("-") : std::string(recall)) << " | " << r.wrong << " |\n";
    }
    return out.str();
}

void writeWalk(const std::filesystem::path& folder, const std::vector<cv::Mat>& signs,
               const std::vector<int>& order, int framesPerSign, int gapFrames, cv::Size size)
{
    // Has to come before the loop, as iterating over a missing folder throws.
    std::filesystem::create_directories(folder);
    // Frames of an earlier, longer walk would play on after this one: take them away first.
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (e.is_regular_file() && name.starts_with("frame_") && name.ends_with(".jpg"))
            std::filesystem::remove(e.path());
    }
    // Runs on across all the signs, so the files form one sequence: 3 signs with 15 gap frames and
    // 45 sign frames each give frame_00000 to frame_00179.
    int n = 0;
    auto write = [&](const cv::Mat& img) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%05d.jpg", n++);
        if (!cv::imwrite((folder / name).string(), img, {cv::IMWRITE_JPEG_QUALITY, 85}))
            throw std::runtime_error("cannot write " + (folder / name).string());
    };
    for (size_t k = 0; k < order.size(); ++k) {
        const std::uint64_t street = 1000 + k;
        // The same street seed serves the gap and the sign frames, so the sign appears in an
        // unchanged street. The gap frames of one sign are identical to each other.
        for (int g = 0; g < gapFrames; ++g)
            write(streetBackground(size, street * 31 + static_cast<std::uint64_t>(order[k] + 1)));
        for (int i = 0; i < framesPerSign; ++i) {
            // Held up, a little tilted and turned, swaying slowly.
            Condition c{.name = "walk",
                        .area = 0.18,
                        .tilt = 15 + 5 * std::sin(i * 0.3),
                        .roll = 3 * std::sin(i * 0.2)};
            // With the seed fixed, makeFrame repeats its random draws, so the motion comes from
            // the sines: tilt between 10 and 20 degrees, roll within 3 either way. An index
            // outside signs makes at() throw, after the gap frames of that sign are written.
            write(makeFrame(signs.at(static_cast<size_t>(order[k])), order[k], c, street, size).bgr);
        }
    }
}

} // namespace zq::signset
