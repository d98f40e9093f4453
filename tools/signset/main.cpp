// signset: makes and measures the recognition test set.
//   signset table SIGN_DIR [SEEDS]        measures every condition, prints the Markdown table
//   signset samples SIGN_DIR OUT_DIR      one frame of each condition, as PNG, to look at
//   signset walk SIGN_DIR OUT_DIR N,N,... [FRAMES [GAP [WxH]]]
//                                         a walk past those signs (1-based), one picture a frame
//                                         (320 x 240 unless WxH says otherwise)

#include "tools/signset/SignSet.h"

#include <opencv2/imgcodecs.hpp>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv)
{
    using namespace zq::signset;
    try {
        std::string cmd = argc > 1 ? argv[1] : "";
        if (cmd == "table" && argc >= 3) {
            int seeds = argc > 3 ? std::stoi(argv[3]) : 3;
            std::cout << table(measure(loadSigns(argv[2]), conditions(), seeds));
            return 0;
        }
        if (cmd == "samples" && argc == 4) {
            auto signs = loadSigns(argv[2]);
            std::filesystem::create_directories(argv[3]);
            int i = 0;
            for (const Condition& c : conditions()) {
                char name[32];
                std::snprintf(name, sizeof name, "condition_%02d.png", i);
                cv::imwrite((std::filesystem::path(argv[3]) / name).string(),
                            makeFrame(signs[static_cast<size_t>(i) % signs.size()],
                                      i % static_cast<int>(signs.size()), c, 1)
                                .bgr);
                ++i;
            }
            return 0;
        }
        if (cmd == "walk" && argc >= 5) {
            std::vector<int> order;
            std::stringstream list(argv[4]);
            for (std::string n; std::getline(list, n, ',');)
                order.push_back(std::stoi(n) - 1);
            int frames = argc > 5 ? std::stoi(argv[5]) : 45, gap = argc > 6 ? std::stoi(argv[6]) : 15;
            cv::Size size(320, 240);
            if (argc > 7 && std::sscanf(argv[7], "%dx%d", &size.width, &size.height) != 2)
                throw std::runtime_error(std::string("not a frame size (WxH): ") + argv[7]);
            writeWalk(argv[3], loadSigns(argv[2]), order, frames, gap, size);
            return 0;
        }
        std::cerr << "usage: signset table SIGN_DIR [SEEDS] | samples SIGN_DIR OUT_DIR | walk SIGN_DIR "
                     "OUT_DIR N,N,... [FRAMES [GAP [WxH]]]\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "signset: " << e.what() << "\n";
        return 1;
    }
}
