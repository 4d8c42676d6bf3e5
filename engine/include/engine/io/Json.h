#pragma once
// Records as JSON. A record (struct with Visit) is written one member per field in order:
// enums as integers, colours {r,g,b,a}, vectors {x,y,z}, rotations {x,y,z,w}, nested
// records and lists as they are. Reading keeps defaults for missing members.
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Fields.h"

namespace gw {

using Json = nlohmann::ordered_json;

/// The deepest nesting of lists and objects any of the game's files may hold. Anything deeper is
/// unreadable: writing or walking it would run out of stack.
inline constexpr int kMaxJsonDepth = 64;

/// How deeply the lists and objects of a JSON text nest (0 for a plain value), counting only
/// brackets outside strings; stops counting once `limit` is passed.
int JsonNestingDepth(std::string_view text, int limit = kMaxJsonDepth);

struct JsonParseResult {
    Json value;                 // discarded when the text is not readable
    bool tooDeep = false;       // nested deeper than kMaxJsonDepth
    bool duplicateKey = false;  // some object names one member twice
    std::string firstDuplicate;
    bool ok() const { return !value.is_discarded(); }
};
/// Parses one JSON text of the game's files: a text nested deeper than kMaxJsonDepth is refused
/// (value discarded, tooDeep). With `refuseDuplicates` an object naming a member twice is
/// refused too, since which of the two was meant cannot be known.
JsonParseResult ParseJson(std::string_view text, bool refuseDuplicates = false);
/// ParseJson(text).value: a discarded value when the text is not JSON or nested too deep.
inline Json ParseJsonText(std::string_view text) {
    return ParseJson(text).value;
}
/// The whole stream read and parsed as ParseJsonText.
Json ParseJsonStream(std::istream& in);

/// Writes fields into a JSON object. References are written as object paths.
class JsonWriter final : public FieldVisitor {
public:
    JsonWriter();
    bool Loading() const override { return false; }
    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, std::int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Reference(const char* name, RefSlot& slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;

    Json& result() { return root_; }

private:
    void Put(const char* name, Json value);
    Json root_;
    std::vector<Json*> stack_;
};

/// Reads fields from a JSON object. With `strict`, a member no field consumed, a value of
/// the wrong shape or an unresolved reference is an error (scene files); otherwise they are
/// ignored and the field keeps its value (save records).
class JsonReader final : public FieldVisitor {
public:
    using Resolver = std::function<bool(const std::string& path, GameObject*& out)>;

    JsonReader(const Json& source, bool strict);
    /// The reader walks the source in place: it must outlive the reader.
    JsonReader(Json&& source, bool strict) = delete;
    /// References are resolved through `resolver`; without one they are skipped.
    void SetResolver(Resolver resolver) { resolver_ = std::move(resolver); }

    bool Loading() const override { return true; }
    void Value(const char* name, bool& v) override;
    void Value(const char* name, int& v) override;
    void Value(const char* name, std::int64_t& v) override;
    void Value(const char* name, float& v) override;
    void Value(const char* name, double& v) override;
    void Value(const char* name, std::string& v) override;
    void Value(const char* name, Vector2& v) override;
    void Value(const char* name, Vector3& v) override;
    void Value(const char* name, Quaternion& v) override;
    void Value(const char* name, Color& v) override;
    void Reference(const char* name, RefSlot& slot) override;
    bool BeginObject(const char* name) override;
    void EndObject() override;
    bool BeginArray(const char* name, std::size_t& size) override;
    void EndArray() override;
    bool LastValueRead() const override { return !lastFailed_; }

    /// Members of the top object that no field consumed (checked in strict mode by callers).
    std::vector<std::string> UnconsumedMembers(const std::vector<std::string>& allowed) const;
    const std::string& error() const { return error_; }
    bool ok() const { return error_.empty(); }

private:
    struct Frame {
        const Json* node;
        std::size_t nextIndex = 0;
        std::vector<std::string> consumed;
        std::string label;
    };
    const Json* Member(const char* name);
    void Fail(const char* name, const std::string& what);
    std::string Where(const char* name) const;

    std::vector<Frame> stack_;
    bool strict_;
    bool lastFailed_ = false;
    Resolver resolver_;
    std::string error_;
};

/// The longest list a save record may hold; longer ones are cut to it (with a log line). What
/// the base can hold is far less: owners clamp their own lists further.
inline constexpr std::size_t kMaxRecordList = 1024;

/// A number read from a file held to the game's limits: `value` within [lo, hi], else the
/// nearer bound, with one log line naming `what`.
int ClampRead(int value, int lo, int hi, std::string_view what);

template <class Record>
Json ToJson(Record& record) {
    JsonWriter w;
    record.Visit(w);
    return w.result();
}
/// The record as compact JSON text, the form the save store keeps.
template <class Record>
std::string ToJsonText(Record& record) {
    return ToJson(record).dump();
}
/// Fills the record from JSON, keeping defaults for what is missing.
template <class Record>
void FromJson(const Json& json, Record& record) {
    if (!json.is_object()) return;
    JsonReader r(json, false);
    record.Visit(r);
}
/// False (and the record untouched beyond what parsed) when the text is not JSON.
template <class Record>
bool FromJsonText(std::string_view text, Record& record) {
    Json j = ParseJsonText(text);
    if (j.is_discarded() || !j.is_object()) return false;
    FromJson(j, record);
    return true;
}

}  // namespace gw
