#pragma once

#include <functional>
#include <string>
#include <vector>

namespace zq {

enum class LogLevel { Debug, Info, Warning, Error };

const char* logLevelName(LogLevel l);

struct LogLine
{
    LogLevel level;
    double time; // game time when written
    std::string text;
};

// The debug log. By default lines go to stderr; the runner and tests replace or add sinks.
class Log
{
public:
    using Sink = std::function<void(const LogLine&)>;

    Log();
    void write(LogLevel level, std::string text);
    void debug(std::string t) { write(LogLevel::Debug, std::move(t)); }
    void info(std::string t) { write(LogLevel::Info, std::move(t)); }
    void warning(std::string t) { write(LogLevel::Warning, std::move(t)); }
    void error(std::string t) { write(LogLevel::Error, std::move(t)); }

    // Replaces every sink (pass nullptr for none).
    void setSink(Sink s);
    void addSink(Sink s);
    void setMinLevel(LogLevel l) { min_ = l; }
    // Every line is also kept, so that tests and `expect` can look back.
    const std::vector<LogLine>& lines() const { return lines_; }
    void clearLines() { lines_.clear(); }
    void setTimeSource(std::function<double()> f) { time_ = std::move(f); }

    static void toStderr(const LogLine& l);

private:
    std::vector<Sink> sinks_;
    std::vector<LogLine> lines_;
    LogLevel min_ = LogLevel::Debug;
    std::function<double()> time_;
};

} // namespace zq
