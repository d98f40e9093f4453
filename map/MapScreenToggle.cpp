/*
 * Opens and closes the map screen and turns the locator's log lines into a status text. Whether
 * the screen is open is not stored but read from the map object itself, so the answer stays right
 * when something else hides it. Open saves the visibility of the quest's panels in shown_, and
 * Close restores it from there. Separately, update looks through the log for lines added since the
 * last frame.
 */
#include "map/MapScreenToggle.h"

#include "map/MapController.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Registry.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"

using namespace zq;

bool MapScreenToggle::open() const { return map && map->googleMap && map->googleMap->activeSelf(); }

void MapScreenToggle::Toggle()
{
    if (open())
        Close();
    else
        Open();
}

void MapScreenToggle::Open()
{
    if (!map || open())
        return;
    // The panels' states have to be saved before Prepare or the loop below hides them; afterwards
    // each would be remembered as hidden.
    shown_.clear();
    for (const Ref<GameObject>& panel : {map->introPanel, map->startPanel, map->uiPanel, map->goalsPanel})
        if (panel)
            shown_.emplace_back(panel, panel->activeSelf());
    // The flag is set before the call, so a Prepare that throws is not run again and cannot add
    // its entries twice. Prepare hides the same four panels and shows the map itself, hence the
    // early return.
    if (!prepared_) {
        prepared_ = true;
        map->Prepare();
        return;
    }
    for (auto& [panel, wasShown] : shown_)
        if (panel)
            panel->setActive(false);
    map->googleMap->setActive(true);
}

void MapScreenToggle::Close()
{
    if (!open())
        return;
    // The context menu is not among the saved panels: it is closed here and does not come back
    // with them.
    if (map->contextPanel)
        map->contextPanel->setActive(false);
    map->googleMap->setActive(false);
    for (auto& [panel, wasShown] : shown_)
        if (panel)
            panel->setActive(wasShown);
    shown_.clear();
}

void MapScreenToggle::GpsRequested()
{
    seeking_ = true;
    if (status)
        status->setText("Ищем положение по GPS… (до 20 секунд)");
}

std::string MapScreenToggle::gpsStatusFor(const std::string& line)
{
    if (line == "location service disable")
        return "Геолокация выключена: включите её в настройках телефона";
    if (line == "timo out")
        return "GPS не ответил за 20 секунд: выйдите на открытое место и попробуйте снова";
    if (line == "Unable to determine device location")
        return "Не удалось определить положение телефона";
    // A prefix test; 8 is the length of "Locator " with its space. "Locator 37.61 / 55.75" becomes
    // "GPS: 37.61 / 55.75 (долгота / широта)", longitude first as the locator writes it.
    if (line.rfind("Locator ", 0) == 0)
        return "GPS: " + line.substr(8) + " (долгота / широта)";
    return {};
}

void MapScreenToggle::update()
{
    if (open() && (engine().keyDown(Key::Escape) || engine().keyDown(Key::Back)))
        Close();
    if (!status)
        return;
    // The locator's news, from the message log's lines since the last look.
    GameObject* info = find("info");
    const Text* log = info ? info->getComponent<Text>() : nullptr;
    if (!log)
        return;
    const std::string& text = log->text();
    std::size_t lines = 0, start = 0;
    std::string latest;
    while (start <= text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (++lines > logLinesSeen_)
            if (std::string s = gpsStatusFor(line); !s.empty())
                latest = s;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Set to the present count, not raised by the new lines, so it also follows a log that has
    // become shorter.
    logLinesSeen_ = lines;
    if (!latest.empty()) {
        seeking_ = false;
        status->setText(latest);
    }
}

void MapScreenToggle::describe(TypeInfo<MapScreenToggle>& t)
{
    t.doc("The way into the organiser's map screen and back out: Open remembers the quest's panels and "
          "prepares the map once, Close (the back button, Escape, Back, the corner again) brings them back; "
          "a status line tells what the GPS is doing.");
    t.field("map", &MapScreenToggle::map)
        .doc("The map controller whose screen it opens and closes.")
        .field("status", &MapScreenToggle::status)
        .doc("The label that tells what the GPS is doing after \"Привязать к GPS\".")
        .method("Toggle", &MapScreenToggle::Toggle)
        .method("Open", &MapScreenToggle::Open)
        .method("Close", &MapScreenToggle::Close)
        .method("GpsRequested", &MapScreenToggle::GpsRequested);
}
