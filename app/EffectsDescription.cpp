/*
 * Turns what can be heard and what is moving in the scene into lines of text. Each effect type is
 * searched for separately through playing, so the lines come grouped by type and not in scene
 * order. The sound line is there even in a silent scene, while the Effects heading appears only
 * when at least one effect line was gathered.
 */
#include "app/EffectsDescription.h"

#include "device/AMixer.h"
#include "device/Loot_Drop_FX.h"
#include "device/Punching.h"
#include "device/doTweenFloat.h"
#include "device/doTweenPunch.h"
#include "device/shaker.h"
#include "platform/media/AudioMixer.h"
#include "platform/media/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Text.h"
#include "screens/TextFadeLoop.h"

#include <cstdio>
#include <vector>

namespace zq::app {

namespace {

// Both filters matter: the object has to be active in the hierarchy and the component itself
// enabled, so an effect that is present but switched off is not listed.
template <class T> std::vector<T*> playing(Scene& scene)
{
    std::vector<T*> out;
    for (const auto& root : scene.roots())
        for (T* c : root->getComponentsInChildren<T>(false))
            if (c->isActiveAndEnabled())
                out.push_back(c);
    return out;
}

std::string soundLine(Engine& engine, Scene& scene)
{
    // One muted AMixer is enough to report the sound as muted; a scene without an active one
    // counts as on.
    bool muted = false;
    for (AMixer* m : playing<AMixer>(scene))
        muted = muted || m->musicMute;
    std::string line = std::string("Sound: ") + (muted ? "muted" : "on");
    AudioMixer& mixer = AudioMixer::of(engine);
    if (mixer.inTransition()) {
        char left[32];
        // The end of the transition is on the engine's clock, so an end at 12.5 with the time at
        // 11.3 prints 1.2 s left.
        std::snprintf(left, sizeof left, "%.1f", mixer.transitionEnd() - engine.time());
        line += " (going to mixer snapshot \"" + mixer.targetSnapshot() + "\", " + left + " s left)";
    } else if (!mixer.currentSnapshot().empty()) {
        line += " (mixer snapshot \"" + mixer.currentSnapshot() + "\")";
    }
    return line + "\n";
}

std::string lootLine(const Loot_Drop_FX& fx)
{
    std::string stages;
    const std::pair<const char*, const Ref<GameObject>*> phases[] = {{"start", &fx.lootStartFX},
                                                                     {"base", &fx.lootBaseFX},
                                                                     {"object", &fx.lootObjectFX},
                                                                     {"end", &fx.lootEndFX}};
    // Stages can overlap, so all that are switched on are listed, as in "base, object". With none
    // on yet, the drop reads "starting".
    for (const auto& [name, ref] : phases)
        if (const GameObject* g = ref->get(); g && g->activeSelf())
            stages += std::string(stages.empty() ? "" : ", ") + name;
    std::string line =
        "  loot drop " + fx.gameObject().path() + ": " + (stages.empty() ? "starting" : stages);
    if (const AudioSource* a = fx.loot_Loop_Audio.get(); a && a->isPlaying())
        line += "; loop sound playing";
    return line + "\n";
}

} // namespace

std::string describeSoundAndEffects(Engine& engine)
{
    Scene& scene = engine.scene();
    std::string effects;
    for (Loot_Drop_FX* fx : playing<Loot_Drop_FX>(scene))
        effects += lootLine(*fx);
    // The component stays enabled between pulses, so pulsing() is asked as well, and without a
    // Text beside it there is nothing to quote.
    for (TextFadeLoop* t : playing<TextFadeLoop>(scene))
        if (t->pulsing())
            if (const Text* label = t->getComponent<Text>())
                effects += "  pulsing text \"" + label->text() + "\"\n";
    for (Punching* p : playing<Punching>(scene))
        effects += "  punching " + p->gameObject().path() + "\n";
    for (doTweenPunch* p : playing<doTweenPunch>(scene))
        effects += "  punching " + p->gameObject().path() + "\n";
    for (doTweenFloat* f : playing<doTweenFloat>(scene))
        effects += "  floating " + f->gameObject().path() + "\n";
    for (shaker* s : playing<shaker>(scene))
        effects += "  shaking " + s->gameObject().path() + "\n";
    return soundLine(engine, scene) + (effects.empty() ? "" : "Effects:\n" + effects);
}

} // namespace zq::app
