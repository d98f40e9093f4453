#pragma once

#include "platform/scene/Component.h"

// Deletes every entry of the preferences store, the saved progress included, when its scene
// starts. Other start hooks of the same frame may run before it and still see the old entries.
class PlayerPrefCleaner : public zq::Component
{
public:
    void start() override;
};
