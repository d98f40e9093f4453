#include "app/ScreenChanges.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace zq::app {

namespace {

struct Line
{
    std::string text;   // as printed
    std::string key;    // what identifies it across the two readings
    std::string stable; // the text without the number look gave it
    size_t indent = 0;
    int parent = -1; // the heading of the panel it is in
};

size_t indentOf(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos ? s.size() : s.find_first_not_of(' '); }

// "[12] Button ..." -> "Button ..."
std::string withoutNumber(const std::string& s)
{
    const size_t i = indentOf(s);
    if (i < s.size() && s[i] == '[') {
        const size_t close = s.find("] ", i);
        if (close != std::string::npos &&
            std::all_of(s.begin() + long(i) + 1, s.begin() + long(close), [](char c) { return c >= '0' && c <= '9'; }))
            return s.substr(0, i) + s.substr(close + 2);
    }
    return s;
}

// The part of a line that names what it is about: up to the first quote or ": ".
std::string keyOf(const std::string& stable)
{
    // A button or field is the one at its path, whatever it shows.
    for (const char* verb : {": click ", ": type ", "): "}) {
        const size_t at = stable.find(verb);
        if (at == std::string::npos)
            continue;
        const size_t from = at + std::string(verb).size();
        size_t end = stable[from] == '"' ? stable.find('"', from + 1) : stable.find(' ', from);
        while (stable[from] == '"' && end != std::string::npos && stable[end - 1] == '\\')
            end = stable.find('"', end + 1);
        if (end != std::string::npos && stable[from] == '"')
            ++end; // the closing quote
        return "control " + stable.substr(from, end == std::string::npos ? std::string::npos : end - from);
    }
    // A panel is the same panel while it moves.
    if (stable.compare(indentOf(stable), 6, "Panel ") == 0)
        return stable.substr(0, stable.find(" (", indentOf(stable)));
    const size_t quote = stable.find('"'), colon = stable.find(": ");
    const size_t cut = std::min(quote, colon);
    return cut == std::string::npos ? stable : stable.substr(0, cut);
}

bool isHeading(const Line& l) { return l.text.compare(l.indent, 6, "Panel ") == 0; }

std::vector<Line> readLines(const std::string& text)
{
    std::vector<Line> lines;
    std::istringstream in(text);
    bool inLog = false;
    std::vector<int> headings; // open panel headings, by indent
    for (std::string s; std::getline(in, s);) {
        // A quoted text that runs over several lines is one line here.
        while (std::count(s.begin(), s.end(), '"') % 2 == 1) {
            std::string more;
            if (!std::getline(in, more))
                break;
            s += "\n" + more;
        }
        const size_t indent = indentOf(s);
        if (indent == 0)
            inLog = s.starts_with("Message log");
        if (inLog)
            continue;
        Line l;
        l.text = s;
        l.indent = indent;
        l.stable = withoutNumber(s);
        while (!headings.empty() && lines[size_t(headings.back())].indent >= indent)
            headings.pop_back();
        l.parent = headings.empty() ? -1 : headings.back();
        // A line is told apart by its panel and what it names.
        l.key = (l.parent >= 0 ? lines[size_t(l.parent)].key + " > " : std::string()) + keyOf(l.stable);
        lines.push_back(l);
        if (isHeading(lines.back()))
            headings.push_back(int(lines.size() - 1));
    }
    return lines;
}

// Longest common subsequence of the stable texts: which lines of a and b are the same line.
std::vector<int> matchLines(const std::vector<Line>& a, const std::vector<Line>& b)
{
    const size_t n = a.size(), m = b.size();
    std::vector<std::vector<int>> len(n + 1, std::vector<int>(m + 1, 0));
    for (size_t i = n; i-- > 0;)
        for (size_t j = m; j-- > 0;)
            len[i][j] = a[i].stable == b[j].stable ? len[i + 1][j + 1] + 1 : std::max(len[i + 1][j], len[i][j + 1]);
    std::vector<int> match(m, -1);
    for (size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i].stable == b[j].stable) {
            match[j] = int(i);
            ++i;
            ++j;
        } else if (len[i + 1][j] >= len[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    return match;
}

} // namespace

std::string screenChanges(const std::string& beforeText, const std::string& afterText)
{
    const std::vector<Line> before = readLines(beforeText), after = readLines(afterText);
    const std::vector<int> match = matchLines(before, after);
    std::vector<bool> kept(before.size(), false);
    for (int i : match)
        if (i >= 0)
            kept[size_t(i)] = true;
    auto inAfter = [&](const std::string& key) {
        return std::any_of(after.begin(), after.end(), [&](const Line& l) { return l.key == key; });
    };
    auto gone = [&](size_t i) { return !kept[i] && !inAfter(before[i].key); };

    std::string out;
    // The panel a change is in, named once before its first change.
    std::string lastContext;
    auto line = [&](const char* sign, const std::vector<Line>& lines, const Line& l) {
        std::string context;
        for (int p = l.parent; p >= 0; p = lines[size_t(p)].parent)
            context = lines[size_t(p)].text.substr(lines[size_t(p)].indent) + (context.empty() ? "" : " > " + context);
        if (!context.empty() && context != lastContext)
            out += "  in " + context + ":\n";
        lastContext = context;
        const std::string lead = std::string(context.empty() ? "  " : "    ") + sign + " ";
        std::string text = l.text.substr(l.indent);
        // Continuation lines of a text line up under its first line, as look prints them.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
            size_t end = text.find('\n', at + 1);
            std::string next = text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
            std::string trimmed = next.substr(std::min(next.size(), l.indent));
            text.replace(at + 1, next.size(), trimmed.empty() ? trimmed : std::string(lead.size(), ' ') + trimmed);
        }
        out += lead + text + "\n";
        // What a panel that came up holds follows it without naming it again.
        if (isHeading(l))
            lastContext = (context.empty() ? "" : context + " > ") + l.text.substr(l.indent);
    };
    // What went: a gone panel by its heading alone.
    for (size_t i = 0; i < before.size(); ++i) {
        if (!gone(i))
            continue;
        bool inGonePanel = false;
        for (int p = before[i].parent; p >= 0; p = before[size_t(p)].parent)
            inGonePanel = inGonePanel || gone(size_t(p));
        if (!inGonePanel)
            line("-", before, before[i]);
    }
    // What came or reads differently now, in the order of the screen.
    for (size_t j = 0; j < after.size(); ++j) {
        const Line& l = after[j];
        if (match[j] >= 0 && before[size_t(match[j])].text == l.text)
            continue;
        bool changed = match[j] >= 0; // the same line, renumbered
        for (size_t i = 0; i < before.size() && !changed; ++i)
            changed = !kept[i] && before[i].key == l.key;
        line(changed ? "~" : "+", after, l);
    }
    return out;
}

} // namespace zq::app
