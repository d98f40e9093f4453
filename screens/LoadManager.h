#pragma once

#include "platform/scene/Component.h"
#include "platform/core/Ref.h"
#include "platform/scene/Routine.h"

#include <string>

namespace zq {
class GameObject;
class Slider;
class Text;
template <class T> class TypeInfo;
} // namespace zq

// The loading screen: loads the scene with build index 1 in the background and shows how far it
// got on a bar and as a percentage. The bar counts a reported progress of 0.9 as full.
class LoadManager : public zq::Component
{
public:
    zq::Ref<zq::GameObject> loadingPanel;
    zq::Ref<zq::Slider> loadingBar;
    zq::Ref<zq::Text> loadingText;

    void start() override;
    zq::Routine LoadSceneAsync(int levelName);

    // The bar's value for a reported load progress: progress / 0.9, clamped to 0..1.
    static float barValue(float progress);
    // The percent text for a bar value: value × 100 in the general number format (up to seven
    // significant digits, a point as the decimal separator), then "%".
    static std::string percentText(float barValue);

    static void describe(zq::TypeInfo<LoadManager>& t);
};
