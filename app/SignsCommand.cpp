/*
 * Gathers the recognition pictures of a quest's step templates and has the vision module rate them
 * as one set. collect() loads the templates and groups steps by picture, rate() hands the pictures
 * over in sorted order, and the two public functions print the result either as a full table or as
 * warnings only. They differ in how they take damaged content: the table lets the exception
 * through, while the warnings pass over it.
 */
#include "app/SignsCommand.h"

#include "platform/backends/vision/VisionModule.h"
#include "platform/assets/AssetCache.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scenefiles/ResourceStore.h"
#include "platform/host/Modules.h"
#include "quest/iQuest.h"

#include <algorithm>
#include <map>
#include <ostream>

namespace zq::app {

namespace {

struct StepSigns
{
    // Picture name -> the picture and the steps that use it, in template order.
    std::map<std::string, std::pair<std::shared_ptr<const Texture>, std::vector<std::string>>> pictures;
    // Each picture name once, sorted by collect(), so the output does not depend on the order of
    // the templates.
    std::vector<std::string> order;
};

// With skipBroken false, the first template that fails to load ends the whole run with its
// exception. With true, such templates and pictures that fail verify() are left out and the rest
// are still rated.
StepSigns collect(Engine& engine, const std::filesystem::path& questDir, bool skipBroken)
{
    auto assets = std::make_shared<AssetCache>(questDir, AssetCache::Pictures::HeaderOnly);
    ResourceStore store(engine.registry(), questDir, assets);
    StepSigns s;
    for (const std::string& name : store.available()) {
        GameObject* root = nullptr;
        try {
            root = store.load(name);
        } catch (const std::exception&) {
            if (!skipBroken)
                throw;
        }
        // root is still null after a skipped failure; that case, a template without the component
        // and a step without a picture are all passed over.
        auto* step = root ? root->getComponent<Zandor::iQuest>() : nullptr;
        if (!step || !step->recognitionImage)
            continue;
        if (skipBroken) {
            // A picture whose data is damaged is check's to report, with its file and field.
            try {
                step->recognitionImage->verify();
            } catch (const std::exception&) {
                continue;
            }
        }
        const std::string& picture = step->recognitionImage->name();
        // try_emplace leaves an existing entry alone. If steps "gate" and "well" both use "door",
        // the first adds the picture and the second only adds its name to the list, so "door" is
        // rated once. Pictures are told apart by name alone.
        auto [it, fresh] =
            s.pictures.try_emplace(picture, step->recognitionImage, std::vector<std::string>{});
        it->second.second.push_back(name);
        if (fresh)
            s.order.push_back(picture);
    }
    std::sort(s.order.begin(), s.order.end());
    return s;
}

// The list holds plain pointers to textures that s owns, so s must outlive the call.
cvb::SignSetRating rate(const StepSigns& s, const VisionModule& vision)
{
    std::vector<std::pair<std::string, const Texture*>> list;
    for (const std::string& p : s.order)
        list.emplace_back(p, s.pictures.at(p).first.get());
    return vision.rateSigns(list);
}

} // namespace

int rateQuestSigns(Engine& engine, const std::filesystem::path& questDir, std::ostream& out)
{
    StepSigns s = collect(engine, questDir, false);
    if (s.order.empty()) {
        out << questDir.string() << ": no step has a recognition picture\n";
        return 0;
    }
    const VisionModule& vision = module<VisionModule>("zandor signs");
    cvb::SignSetRating r = rate(s, vision);
    out << vision.ratingTable(r);
    out << "Steps:\n";
    for (const std::string& p : s.order) {
        out << "  " << p << ":";
        for (const std::string& step : s.pictures.at(p).second)
            out << " " << step;
        out << "\n";
    }
    int unusable = 0;
    // usable() is a bool, so each unusable sign adds 1.
    for (const cvb::SignRating& sign : r.signs)
        unusable += !sign.usable();
    if (unusable)
        out << unusable << (unusable == 1 ? " sign is unusable\n" : " signs are unusable\n");
    return unusable;
}

void warnAboutSigns(Engine& engine, const std::filesystem::path& questDir, std::ostream& out)
{
    StepSigns s = collect(engine, questDir, true);
    // Returning here also means that a quest without pictures never asks for the vision module.
    if (s.order.empty())
        return;
    cvb::SignSetRating r = rate(s, module<VisionModule>("zandor check --signs"));
    // The percentage is cut and not rounded: an evenness of 0.758 prints as 75%.
    for (const cvb::SignRating& sign : r.signs)
        if (sign.rating != "good")
            out << "warning: sign " << sign.name << " is rated " << sign.rating << " (" << sign.features
                << " features, evenness " << static_cast<int>(100 * sign.evenness) << "%"
                << ", found in " << sign.found << " of " << sign.views << " simulated views); see zandor signs\n";
    for (const cvb::ConfusablePair& p : r.confusable)
        out << "warning: signs " << p.a << " and " << p.b << " could be confused (" << p.matches
            << " matches agree); see zandor signs\n";
}

} // namespace zq::app
