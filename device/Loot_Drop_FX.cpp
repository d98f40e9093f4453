/*
 * Runs a loot drop as timed routines on the scene's effect objects. update starts LootDrop
 * whenever lootActive is false; LootDrop sets the flag and brings in the phases, and LootStop
 * shuts everything down and clears it, which lets update begin the next drop. FadeLight runs
 * beside LootStop and keeps its progress in the member t.
 */
#include "device/Loot_Drop_FX.h"

#include "platform/media/AudioSource.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/media/Light.h"
#include "platform/media/ParticleSystem.h"
#include "platform/scene/Registry.h"

#include <algorithm>

using namespace zq;

void Loot_Drop_FX::hidePhases()
{
    lootStartFX->setActive(false);
    lootBaseFX->setActive(false);
    lootObjectFX->setActive(false);
    lootEndFX->setActive(false);
}

void Loot_Drop_FX::start()
{
    // The phase effects must be off at first, since LootDrop only switches them on, one at a time.
    hidePhases();
}

void Loot_Drop_FX::update()
{
    // Routines are started by name, so this text must match the name given in describe.
    if (!lootActive)
        startRoutine("LootDrop");
}

Routine Loot_Drop_FX::LootDrop()
{
    ground_Glow_Group->setActive(true);
    loot_Glow_Group->setActive(true);
    loot_Rings_Group->setActive(true);
    loot_Object->setActive(true);
    // Set before the first wait, so that updates during the staged part do not start a second
    // drop.
    lootActive = true;
    // The waits add up: the start effect comes at 0.1 seconds, the base effect and sound at 0.3,
    // and the object effect at 1.3.
    co_await waitForSeconds(0.1);
    lootStartFX->setActive(true);
    co_await waitForSeconds(0.2);
    lootBaseFX->setActive(true);
    loot_Loop_Audio->play();
    co_await waitForSeconds(1.0);
    lootObjectFX->setActive(true);
}

Routine Loot_Drop_FX::LootStop()
{
    lootEndFX->setActive(true);
    ground_Glow_Group->setActive(false);
    loot_Glow_Group->setActive(false);
    loot_Rings_Group->setActive(false);
    loot_Object->setActive(false);
    loot_Loop_Audio->stop();
    // Not awaited, so the one-second fade runs during the 2.5-second wait below.
    startRoutine("FadeLight");
    ground_Rings->stop();
    ground_Beam->stop();
    loot_Rings->stop();
    loot_Sparks->stop();
    loot_Electricity->stop();
    co_await waitForSeconds(2.5);
    // Hides the end effect together with the other phases, after it has had its 2.5 seconds.
    hidePhases();
    // Cleared last: from here on update may start a new drop, which would clash with the shutdown
    // if it came sooner.
    lootActive = false;
}

Routine Loot_Drop_FX::FadeLight()
{
    // With a fadeTime of zero the body never runs, so the division below is not reached.
    while (t < fadeTime) {
        t += static_cast<float>(engine().deltaTime());
        // A quarter of the way through, the intensity is 2 + (0 - 2) * 0.25 = 1.5. The clamp makes
        // a last frame that overshoots, say t = 1.03, end exactly at fadeEnd.
        loot_Light->setIntensity(fadeStart + (fadeEnd - fadeStart) * std::clamp(t / fadeTime, 0.0f, 1.0f));
        co_await nextFrame();
    }
    // t is a member and outlives the routine, so it must return to zero or the next fade would end
    // at once.
    t = 0;
}

void Loot_Drop_FX::describe(TypeInfo<Loot_Drop_FX>& t)
{
    t.doc("A staged loot drop: the groups and the object appear, then the start, base (with the looping "
          "sound) and object effects one after another.");
    // The fade settings and lootActive are not registered here, so they keep the defaults from the
    // class.
    t.field("lootStartFX", &Loot_Drop_FX::lootStartFX)
        .doc("Effect of the start phase.")
        .field("lootBaseFX", &Loot_Drop_FX::lootBaseFX)
        .doc("Effect of the base phase.")
        .field("lootObjectFX", &Loot_Drop_FX::lootObjectFX)
        .doc("Effect around the dropped object.")
        .field("lootEndFX", &Loot_Drop_FX::lootEndFX)
        .doc("Effect of the end phase.")
        .field("loot_Object", &Loot_Drop_FX::loot_Object)
        .doc("The dropped object.")
        .field("ground_Glow", &Loot_Drop_FX::ground_Glow)
        .doc("Ground glow particles; not driven by the code.")
        .field("ground_Glow_Group", &Loot_Drop_FX::ground_Glow_Group)
        .doc("Group of the ground glow.")
        .field("ground_Beam", &Loot_Drop_FX::ground_Beam)
        .doc("Beam particles.")
        .field("ground_Rings", &Loot_Drop_FX::ground_Rings)
        .doc("Ground ring particles.")
        .field("loot_Glow_Group", &Loot_Drop_FX::loot_Glow_Group)
        .doc("Group of the loot glow.")
        .field("loot_Rings", &Loot_Drop_FX::loot_Rings)
        .doc("Loot ring particles.")
        .field("loot_Rings_Group", &Loot_Drop_FX::loot_Rings_Group)
        .doc("Group of the loot rings.")
        .field("loot_Sparks", &Loot_Drop_FX::loot_Sparks)
        .doc("Spark particles.")
        .field("loot_Electricity", &Loot_Drop_FX::loot_Electricity)
        .doc("Electricity particles.")
        .field("loot_Loop_Audio", &Loot_Drop_FX::loot_Loop_Audio)
        .doc("Looping sound of the drop.")
        .field("loot_Light", &Loot_Drop_FX::loot_Light)
        .doc("Light faded out by the stop sequence.")
        .routine("LootDrop", &Loot_Drop_FX::LootDrop)
        .routine("LootStop", &Loot_Drop_FX::LootStop)
        .routine("FadeLight", &Loot_Drop_FX::FadeLight);
}
