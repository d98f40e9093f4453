#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace zq {

// Where a piece of content came from, so that every error can point the author at it.
struct SourcePos
{
    std::string file;
    int line = 0;   // 1-based; 0 when unknown
    int column = 0; // 1-based; 0 when unknown

    std::string str() const
    {
        std::string s = file.empty() ? std::string("<memory>") : file;
        if (line > 0) {
            s += ":" + std::to_string(line);
            if (column > 0)
                s += ":" + std::to_string(column);
        }
        return s;
    }
};

// One problem found in content: file, line and column, the object path and field, and what was expected.
struct ContentProblem
{
    SourcePos pos;
    std::string objectPath; // "/MainCanvas/AskButton", or empty
    std::string field;      // "Button.onClick", or empty
    std::string message;    // what was expected / what is wrong
    // A warning names content that works but is likely not what its author meant; only checks
    // report warnings, loading never fails for one.
    bool warning = false;

    std::string str() const
    {
        std::string s = pos.str() + ": ";
        if (warning)
            s += "warning: ";
        if (!objectPath.empty())
            s += objectPath + ": ";
        if (!field.empty())
            s += field + ": ";
        return s + message;
    }
};

// Raised for content that cannot be loaded. Carries every problem found, not only the first.
class ContentError : public std::runtime_error
{
public:
    explicit ContentError(ContentProblem p) : ContentError(std::vector<ContentProblem>{std::move(p)}) {}
    explicit ContentError(std::vector<ContentProblem> ps)
        : std::runtime_error(join(ps)), problems_(std::move(ps))
    {
    }

    const std::vector<ContentProblem>& problems() const { return problems_; }

private:
    static std::string join(const std::vector<ContentProblem>& ps)
    {
        std::string s;
        for (const auto& p : ps) {
            if (!s.empty())
                s += "\n";
            s += p.str();
        }
        return s;
    }
    std::vector<ContentProblem> problems_;
};

} // namespace zq
