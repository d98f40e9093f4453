#pragma once

#include "platform/core/ContentError.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace zq {

struct JsonMember;

// A JSON value that remembers where it was written, so the scene loader can point at the
// exact line and column of a bad field. Positions are left unknown (line 0) for values
// built in code or converted from nlohmann.
class JsonValue
{
public:
    enum class Type
    {
        Null,
        Bool,
        Number,
        String,
        Array,
        Object
    };

    SourcePos pos;

    JsonValue() = default; // null

    static JsonValue boolean(bool b, SourcePos pos = {});
    static JsonValue integer(std::int64_t i, SourcePos pos = {});
    static JsonValue number(double d, SourcePos pos = {});
    static JsonValue string(std::string s, SourcePos pos = {});
    // (The empty forms are overloads, not default arguments: the element types are incomplete
    // here, which some standard libraries refuse in a default argument.)
    static JsonValue array();
    static JsonValue array(std::vector<JsonValue> items, SourcePos pos = {});
    // Throws ContentError at the second key if two members share a key.
    static JsonValue object();
    static JsonValue object(std::vector<JsonMember> members, SourcePos pos = {});

    Type type() const { return static_cast<Type>(data_.index()); }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isNumber() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }
    // "object", "array", "string", "number", "boolean" or "null", for messages.
    const char* typeName() const;

    // True when the number was written without fraction or exponent ("3", not "3.0" or "3e0").
    bool isIntegerLiteral() const;
    // True when the number is a whole value within int64, whatever its spelling ("3.0" counts).
    bool fitsInt64() const;

    // Each throws ContentError at this value's position when the type does not match,
    // e.g. "expected a string, found a number".
    bool asBool() const;
    const std::string& asString() const;
    std::int64_t asInt64() const; // exact, from the text; also rejects fractions and out-of-range values
    double asDouble() const;
    const std::vector<JsonValue>& items() const;
    const std::vector<JsonMember>& members() const; // in source order

    // Object lookup; null when the key is absent. Throws when this is not an object.
    const JsonValue* find(std::string_view key) const;
    const JsonMember* findMember(std::string_view key) const;

    // Building in code. addMember throws ContentError on a duplicate key; to add many members
    // at once, object() is cheaper.
    void push(JsonValue item);
    void addMember(std::string key, JsonValue value, SourcePos keyPos = {});

    // Throws ContentError at this value's position.
    [[noreturn]] void fail(const std::string& message) const;

private:
    friend class JsonReader;

    struct Number
    {
        double value = 0;
        std::int64_t exact = 0; // valid when hasExact
        bool hasExact = false;
        bool integerLiteral = false;
    };
    struct Object
    {
        std::vector<JsonMember> members;
        // Member indexes sorted by key, kept only for objects large enough that a linear
        // search would hurt; empty otherwise.
        std::vector<std::uint32_t> byKey;
    };

    [[noreturn]] void wrongType(const char* expected) const;
    void rebuildIndex();
    const Object& objectData() const;

    // Order matches Type.
    std::variant<std::monostate, bool, Number, std::string, std::vector<JsonValue>, Object> data_;
};

struct JsonMember
{
    std::string key;
    SourcePos keyPos;
    JsonValue value;
};

// Parses one JSON document. Throws ContentError at the line and column of the first fault.
JsonValue parseJson(std::string_view text, const std::string& fileName);
// Reads and parses a file; a file that cannot be read is a ContentError with line 0.
JsonValue parseJsonFile(const std::filesystem::path& path);

// Valid JSON text; indent <= 0 writes everything on one line. Member order is kept.
// Bytes that are not valid UTF-8 (possible only in strings built in code) become U+FFFD.
std::string toJsonText(const JsonValue& value, int indent = 2);

// nlohmann::json sorts object keys; the ordered variant keeps source order.
nlohmann::json toNlohmann(const JsonValue& value);
nlohmann::ordered_json toNlohmannOrdered(const JsonValue& value);
JsonValue fromNlohmann(const nlohmann::json& json);
JsonValue fromNlohmann(const nlohmann::ordered_json& json);

} // namespace zq
