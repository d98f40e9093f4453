/*
 * Walks a JSON value recursively and appends its text to one string, two spaces per level.
 * Non-empty objects, and arrays holding an object or array, are spread over lines; the rest stays
 * on one.
 */
#include "platform/core/ReadableJson.h"

namespace zq {

namespace {

// The caller has already written whatever precedes the value on its line, so the opening bracket
// gets no padding; only inner lines and the closing bracket do.
void writeJson(const nlohmann::ordered_json& v, int indent, std::string& out)
{
    auto scalarArray = [](const nlohmann::ordered_json& a) {
        for (const auto& e : a)
            if (e.is_structured())
                return false;
        return true;
    };
    const std::string pad(static_cast<size_t>(indent) * 2, ' '),
        inner(static_cast<size_t>(indent + 1) * 2, ' ');
    if (v.is_object() && !v.empty()) {
        out += "{\n";
        size_t i = 0;
        for (const auto& [key, value] : v.items()) {
            // Dumping the key as a JSON string quotes and escapes it.
            out += inner + nlohmann::ordered_json(key).dump() + ": ";
            writeJson(value, indent + 1, out);
            out += ++i < v.size() ? ",\n" : "\n";
        }
        out += pad + "}";
    } else if (v.is_array() && !v.empty() && !scalarArray(v)) {
        out += "[\n";
        for (size_t i = 0; i < v.size(); ++i) {
            out += inner;
            writeJson(v[i], indent + 1, out);
            out += i + 1 < v.size() ? ",\n" : "\n";
        }
        out += pad + "]";
    } else if (v.is_array()) {
        // Empty arrays end here too, as [].
        out += "[";
        for (size_t i = 0; i < v.size(); ++i)
            out += (i ? ", " : "") + v[i].dump();
        out += "]";
    } else {
        out += v.dump();
    }
}

} // namespace

std::string readableJson(const nlohmann::ordered_json& value)
{
    std::string out;
    writeJson(value, 0, out);
    return out;
}

} // namespace zq
