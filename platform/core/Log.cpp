/*
 * Filters each log line by level, stamps it with the time, hands it to the sinks in the order they
 * were added, then stores it.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace zq {

const char* logLevelName(LogLevel l)
{
    switch (l) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

Log::Log() { sinks_.push_back(&Log::toStderr); }

void Log::write(LogLevel level, std::string text)
{
    if (level < min_)
        return;
    LogLine line{level, time_ ? time_() : 0.0, std::move(text)};
    for (auto& s : sinks_)
        if (s)
            s(line);
    lines_.push_back(std::move(line));
}

void Log::setSink(Sink s)
{
    // Clearing first drops the default stderr sink too, so a null sink leaves the output silent
    // while lines are still kept.
    sinks_.clear();
    if (s)
        sinks_.push_back(std::move(s));
}

void Log::addSink(Sink s) { sinks_.push_back(std::move(s)); }

void Log::toStderr(const LogLine& l)
{
    std::fprintf(stderr, "[%8.3f] %s: %s\n", l.time, logLevelName(l.level), l.text.c_str());
}

} // namespace zq
