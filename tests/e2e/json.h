// A small JSON reader for the end-to-end tests: parses the state dumps of zorva-headless into
// a tree of values, keeping each object's keys in the order they were written, so a test can
// check both the values and the key order of the dump.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Json {
    enum Type { NUL, BOOL, NUMBER, STRING, ARRAY, OBJECT } type = NUL;
    bool boolean = false;
    double number = 0;
    std::string text;                                  // a string, or a number as written
    std::vector<Json> items;                           // an array's elements
    std::vector<std::pair<std::string, Json>> fields;  // an object's members, in order

    // The member with that key, or a null value.
    const Json& operator[](const std::string& key) const {
        for (const auto& field : fields)
            if (field.first == key) return field.second;
        return Null();
    }
    const Json& operator[](size_t index) const { return index < items.size() ? items[index] : Null(); }
    bool Has(const std::string& key) const {
        for (const auto& field : fields)
            if (field.first == key) return true;
        return false;
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (const auto& field : fields) keys.push_back(field.first);
        return keys;
    }
    bool IsNull() const { return type == NUL; }
    int Int() const { return static_cast<int>(number); }

    static const Json& Null() {
        static const Json none;
        return none;
    }
};

// Parses one JSON text; false (and `why`) on anything malformed or trailing.
class JsonParser {
public:
    explicit JsonParser(const std::string& text) : text(text) {}

    bool Parse(Json* out, std::string* why) {
        if (!Value(out, 0) || (Space(), at != text.size())) {
            *why = "bad JSON near offset " + std::to_string(at);
            return false;
        }
        return true;
    }

private:
    void Space() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t'))
            ++at;
    }
    bool Literal(const char* word) {
        const std::string w(word);
        if (text.compare(at, w.size(), w) != 0) return false;
        at += w.size();
        return true;
    }
    bool String(std::string* out) {
        if (at >= text.size() || text[at] != '"') return false;
        ++at;
        while (at < text.size() && text[at] != '"') {
            if (text[at] == '\\') {
                if (++at >= text.size()) return false;
                const char c = text[at];
                *out += c == 'n' ? '\n' : c == 't' ? '\t' : c;  // enough for the dump's names
            } else {
                *out += text[at];
            }
            ++at;
        }
        if (at >= text.size()) return false;
        ++at;
        return true;
    }
    bool Number(Json* out) {
        const size_t start = at;
        while (at < text.size() && std::string("+-0123456789.eE").find(text[at]) != std::string::npos) ++at;
        if (at == start) return false;
        out->type = Json::NUMBER;
        out->text = text.substr(start, at - start);
        char* end = nullptr;
        out->number = std::strtod(out->text.c_str(), &end);
        return end != nullptr && *end == '\0';
    }
    bool Value(Json* out, int depth) {
        if (depth > 32) return false;
        Space();
        if (at >= text.size()) return false;
        const char c = text[at];
        if (c == '{') return Object(out, depth);
        if (c == '[') return Array(out, depth);
        if (c == '"') return out->type = Json::STRING, String(&out->text);
        if (Literal("null")) return out->type = Json::NUL, true;
        if (Literal("true")) return out->type = Json::BOOL, out->boolean = true, true;
        if (Literal("false")) return out->type = Json::BOOL, out->boolean = false, true;
        return Number(out);
    }
    bool Array(Json* out, int depth) {
        out->type = Json::ARRAY;
        ++at;
        Space();
        if (at < text.size() && text[at] == ']') return ++at, true;
        for (;;) {
            Json item;
            if (!Value(&item, depth + 1)) return false;
            out->items.push_back(std::move(item));
            Space();
            if (at >= text.size()) return false;
            if (text[at] == ']') return ++at, true;
            if (text[at++] != ',') return false;
        }
    }
    bool Object(Json* out, int depth) {
        out->type = Json::OBJECT;
        ++at;
        Space();
        if (at < text.size() && text[at] == '}') return ++at, true;
        for (;;) {
            Space();
            std::string key;
            if (!String(&key)) return false;
            Space();
            if (at >= text.size() || text[at++] != ':') return false;
            Json value;
            if (!Value(&value, depth + 1)) return false;
            out->fields.emplace_back(std::move(key), std::move(value));
            Space();
            if (at >= text.size()) return false;
            if (text[at] == '}') return ++at, true;
            if (text[at++] != ',') return false;
        }
    }

    const std::string& text;
    size_t at = 0;
};

// The value of a JSON text; a test failure saying where the text stops being JSON (and the
// whole text) when it is not, with what was read so far.
inline Json ParsedJson(const std::string& text) {
    Json value;
    std::string why;
    EXPECT_TRUE(JsonParser(text).Parse(&value, &why)) << why << "\n" << text;
    return value;
}

}  // namespace e2e
