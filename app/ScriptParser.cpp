/*
 * Turns script text into ScriptLine records, one for each line that has words. parseFile reads the
 * whole file and hands it to parse, which cuts it at line breaks and has splitWords break up each
 * line. The first bad line throws, so a caller gets the complete list or none of it.
 */
#include "app/ScriptParser.h"

#include <fstream>
#include <sstream>

namespace zq::app {

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::vector<std::string> splitWords(const ScriptLine& line)
{
    std::vector<std::string> words;
    const std::string& t = line.text;
    size_t i = 0;
    while (i < t.size()) {
        while (i < t.size() && isSpace(t[i]))
            ++i;
        // This is tested only where a word would begin, so "/List/Entry#3" keeps its '#'.
        if (i >= t.size() || t[i] == '#')
            break;
        std::string word;
        // A word runs to the next space outside quotes; quoted parts may sit inside it.
        while (i < t.size() && !isSpace(t[i])) {
            if (t[i] != '"') {
                word += t[i++];
                continue;
            }
            size_t open = i++;
            bool closed = false;
            while (i < t.size()) {
                char c = t[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // A backslash before any other character stays in the word: \t gives a backslash
                // and a t.
                if (c == '\\' && i < t.size()) {
                    if (t[i] == 'n') {
                        c = '\n';
                        ++i;
                    } else if (t[i] == '"' || t[i] == '\\') {
                        c = t[i++];
                    }
                }
                word += c;
            }
            // open counts from 0, columns from 1.
            if (!closed)
                throw scriptError(line, "unterminated quote (opened at column " + std::to_string(open + 1) + ")");
        }
        // The word is pushed even when empty, so "" counts as an argument.
        words.push_back(std::move(word));
    }
    return words;
}

} // namespace

std::vector<ScriptLine> ScriptParser::parse(std::string_view text, const std::string& file)
{
    std::vector<ScriptLine> out;
    int number = 0;
    size_t pos = 0;
    // With <=, the text after the last line break is still read as a line. When it is empty it has
    // no words and is dropped; pos then becomes size + 1 and ends the loop.
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        ScriptLine line;
        line.file = file;
        line.number = ++number;
        line.text = std::string(text.substr(pos, end - pos));
        if (!line.text.empty() && line.text.back() == '\r')
            line.text.pop_back();
        line.words = splitWords(line);
        if (!line.words.empty())
            out.push_back(std::move(line));
        pos = end + 1;
    }
    return out;
}

std::vector<ScriptLine> ScriptParser::parseFile(const std::filesystem::path& path)
{
    // Binary mode leaves "\r\n" as it is on every platform; parse takes off the '\r'.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ScriptLine whole;
        whole.file = path.string();
        throw scriptError(whole, "cannot read the script");
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    return parse(buf.str(), path.string());
}

} // namespace zq::app
