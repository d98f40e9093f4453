#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

namespace zq {
class AudioSource;
class GameObject;
class Light;
class ParticleSystem;
template <class T> class TypeInfo;
} // namespace zq

// A staged loot drop: the groups and the object appear, then the start, base (with the looping
// sound) and object effects one after another. A new drop starts whenever none is active; the
// stop sequence LootStop (started by name from the scene, never by the component) ends a drop
// with the end effect and a fade of the light.
class Loot_Drop_FX : public zq::Component
{
public:
    zq::Ref<zq::GameObject> lootStartFX;
    zq::Ref<zq::GameObject> lootBaseFX;
    zq::Ref<zq::GameObject> lootObjectFX;
    zq::Ref<zq::GameObject> lootEndFX;
    zq::Ref<zq::GameObject> loot_Object;
    zq::Ref<zq::ParticleSystem> ground_Glow; // not driven here
    zq::Ref<zq::GameObject> ground_Glow_Group;
    zq::Ref<zq::ParticleSystem> ground_Beam;
    zq::Ref<zq::ParticleSystem> ground_Rings;
    zq::Ref<zq::GameObject> loot_Glow_Group;
    zq::Ref<zq::ParticleSystem> loot_Rings;
    zq::Ref<zq::GameObject> loot_Rings_Group;
    zq::Ref<zq::ParticleSystem> loot_Sparks;
    zq::Ref<zq::ParticleSystem> loot_Electricity;
    zq::Ref<zq::AudioSource> loot_Loop_Audio;
    zq::Ref<zq::Light> loot_Light;

    void start() override;
    void update() override;
    zq::Routine LootDrop();
    zq::Routine LootStop();
    zq::Routine FadeLight();

    bool active() const { return lootActive; }

    static void describe(zq::TypeInfo<Loot_Drop_FX>& t);

private:
    void hidePhases();

    float fadeStart = 2.0f; // light intensity at the start of the fade
    float fadeEnd = 0.0f;
    float fadeTime = 1.0f; // seconds
    float t = 0.0f;        // time spent in the current fade
    bool lootActive = false;
};
