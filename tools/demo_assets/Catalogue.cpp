#include "tools/demo_assets/Catalogue.h"

#include "tools/demo_assets/Loading.h"
#include "tools/demo_assets/Pictures.h"
#include "tools/demo_assets/Signs.h"
#include "tools/demo_assets/Sounds.h"
#include "tools/demo_assets/StreetView.h"
#include "tools/demo_assets/Wav.h"

#include <cstdio>

namespace demo_assets {

namespace {

Asset picture(std::string path, std::string what, zq::Texture t)
{
    return Asset{std::move(path), std::move(what), std::move(t), {}};
}

Asset sound(std::string path, std::string what, const zq::AudioClip& clip)
{
    return Asset{std::move(path), std::move(what), std::nullopt, encodeWav(clip)};
}

std::string describeSize(const Asset& a)
{
    if (a.picture)
        return std::to_string(a.picture->width()) + "x" + std::to_string(a.picture->height());
    const std::size_t frames = (a.bytes.size() - 44) / 2;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f s", double(frames) / kSampleRate);
    return buf;
}

std::string assetsMarkdown(const std::vector<Asset>& assets, const Distinctness& d)
{
    std::string md = R"(# Demo quest pictures and sounds

Every file listed here is made by the generator in `tools/demo_assets` and committed as it comes
out. Do not edit them by hand: change the generator and regenerate. Runs are deterministic (fixed
seeds, no clock, no locale, no library maths whose last bits vary), so regenerating without a
change to the generator rewrites the same bytes.

## Regenerating

```sh
cmake --preset dev
cmake --build --preset dev --target demo_assets
build/dev/tools/demo_assets/demo_assets demo
```

The test `demo_assets_distinct` (`ctest --preset dev -R demo_assets`) runs
`demo_assets --check-only demo`: it makes every file again (pictures pass through a scratch
folder that is removed afterwards; nothing is written into `demo`), fails when a committed file is
missing or differs from it by a single byte, and fails when the signs are not distinct enough.
This file is generated too and is part of that comparison.

PNG bytes depend on the libpng and zlib that encode them; the committed files were written with
Debian 12's. Should the check report a picture with "same pixels, other encoding", the libraries
changed, not the drawing: regenerate and commit.

## Files

Sounds are 16-bit PCM, mono, 22050 Hz.

| file | size | what it is |
|---|---|---|
)";
    for (const Asset& a : assets)
        md += "| `" + a.path + "` | " + describeSize(a) + " | " + a.what + " |\n";
    md += "| `ASSETS.md` | | this list |\n";
    md += R"(
## How distinct the signs are

For every pair of signs, the mean absolute difference of their 32x32 grey thumbnails, in grey
levels (0..255). Above the diagonal the two signs as they are; below it the smallest difference
over the four quarter turns of one of them (a camera held at any angle); on the diagonal, in
italics, each sign against itself turned a quarter, half or three quarters (low would mean it
looks the same turned, so its orientation could not be told).

)";
    md += d.markdown();
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "\nSmallest: %.1f as they are, %.1f turned, %.1f against itself turned. The generator "
                  "fails below %.0f, one eighth of the grey range: about what sun and shade alone do "
                  "to one printed sign's thumbnail.\n",
                  d.minPlain(), d.minTurned(), d.minSelfTurned(), kMinDistinctness);
    md += buf;
    return md;
}

} // namespace

Catalogue makeCatalogue()
{
    Catalogue cat;
    const std::vector<zq::Texture> signs = makeSigns();
    for (const zq::Texture& s : signs)
        cat.assets.push_back(picture("pictures/signs/" + s.name() + ".png",
                                     "step sign " + s.name().substr(5) + ", the picture the camera looks for",
                                     s));
    cat.assets.push_back(picture("pictures/signs/contact_sheet.png",
                                 "all signs at a glance, numbered; not used by the quest",
                                 makeContactSheet(signs)));
    cat.distinctness = measureDistinctness(signs);

    cat.assets.push_back(
        picture("pictures/goal_empty.png", "goal strip: a goal not reached yet", makeGoalIcon(false)));
    cat.assets.push_back(picture("pictures/goal_done.png", "goal strip: a goal reached", makeGoalIcon(true)));
    const std::pair<Scene, const char*> scenes[] = {{Scene::Fountain, "fountain"},
                                                    {Scene::Tower, "tower"},
                                                    {Scene::Bridge, "bridge"},
                                                    {Scene::Tram, "tram"},
                                                    {Scene::Clock, "clock"}};
    for (const auto& [scene, name] : scenes)
        cat.assets.push_back(picture(std::string("pictures/answers/") + name + ".png",
                                     std::string("answer card picture: a ") + name,
                                     makeAnswerPicture(scene)));
    const char* infoBackgrounds[] = {"dusk blue with diagonal stripes and stars",
                                     "sunrise orange to magenta with dots",
                                     "park green to night blue with rings"};
    const char* infoPictures[] = {"a city map with the route and its stops",
                                  "a phone finding sign 01 on a wall",
                                  "a stopwatch, a trophy and the goal strip, two of three won",
                                  "a stopwatch, a trophy and the goal strip, all three won"};
    for (int n = 1; n <= 3; ++n) {
        const std::string k = std::to_string(n);
        cat.assets.push_back(picture("pictures/info/background_" + k + ".png",
                                     "info screen " + k + " background: " + infoBackgrounds[n - 1],
                                     makeInfoBackground(n)));
        cat.assets.push_back(picture("pictures/info/picture_" + k + ".png",
                                     "info screen " + k + " picture: " + infoPictures[n - 1],
                                     makeInfoPicture(n, signs)));
    }
    cat.assets.push_back(picture("pictures/info/picture_4.png", std::string("closing screen picture: ") + infoPictures[3],
                                 makeInfoPicture(4, signs)));
    cat.assets.push_back(picture("pictures/card_background.png",
                                 "answer and question card: paper with a gold frame, clear round corners",
                                 makeCardBackground()));
    cat.assets.push_back(picture("pictures/panel_background.png",
                                 "start panel and dialogs: dark blue, opaque (nothing behind shows through its text), gold edge",
                                 makePanelBackground()));

    cat.assets.push_back(picture("pictures/camera/street_view.png",
                                 "what the desktop window's simulated camera sees: a street at dusk",
                                 makeStreetView()));

    cat.assets.push_back(
        sound("sounds/timer_alarm.wav", "step timer ran out: two-tone beeps", makeTimerAlarm()));
    for (int g = 1; g <= 3; ++g)
        cat.assets.push_back(sound("sounds/goal_" + std::to_string(g) + ".wav",
                                   "goal " + std::to_string(g) + " reached: a chime of " +
                                       std::to_string(g + 1) + " rising bell notes",
                                   makeGoalChime(g)));
    cat.assets.push_back(sound("sounds/found_sign.wav", "a sign was found: a quick glittering run upwards",
                               makeFoundSparkle()));

    // The loading screen and the final artefact's loot drop.
    cat.assets.push_back(
        picture("pictures/title.png",
                "loading screen title: the town hall at night, its clock and the key in three parts",
                makeTitlePicture(makeAnswerPicture(Scene::Clock))));
    cat.assets.push_back(
        picture("pictures/loot/glow.png", "loot drop: a soft golden glow with two rings", makeLootGlow()));
    cat.assets.push_back(picture("pictures/loot/key.png", "loot drop: the whole key", makeLootKey()));
    cat.assets.push_back(sound("sounds/loot_loop.wav",
                               "loot drop: a low humming chord, looping without a seam", makeLootLoop()));

    const std::string md = assetsMarkdown(cat.assets, cat.distinctness);
    cat.assets.push_back(
        Asset{"ASSETS.md", "this list", std::nullopt, std::vector<std::uint8_t>(md.begin(), md.end())});
    return cat;
}

} // namespace demo_assets
