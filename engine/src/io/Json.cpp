/*
 * Parses JSON text and maps it to and from engine fields through a writer and a reader with
 * matching calls. Both keep a stack whose top is the open object or list; a field name addresses
 * an object member, and a null name the next list entry. The writer builds a tree under root_. The
 * reader walks an existing tree, leaves a field at its default when the member is absent, and
 * passes bad values to Fail. In strict mode the first error is kept, and in lenient mode problems
 * are logged and reading goes on.
 */
#include "engine/io/Json.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <sstream>
#include <unordered_set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace gw {

namespace {
// Floats are written with their shortest decimal form, so 0.1f reads back as 0.1 in files.
double Shortest(float v) {
    char buf[32];
    // Widening 0.1f directly would give 0.10000000149011612, while the double parsed from its
    // short text prints as 0.1.
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    double d = 0;
    std::from_chars(buf, res.ptr, d);
    return d;
}
}  // namespace

// Brings a read number into lo..hi and logs when it had to: 300 with 0..255 gives 255. Expects lo
// <= hi.
int ClampRead(int value, int lo, int hi, std::string_view what) {
    if (value >= lo && value <= hi) return value;
    const int held = value < lo ? lo : hi;
    LogWarning(std::string(what) + ": " + std::to_string(value) + " is beyond " +
               std::to_string(lo) + ".." + std::to_string(hi) + "; " + std::to_string(held) +
               " is used");
    return held;
}

// ---- reading text ----
int JsonNestingDepth(std::string_view text, int limit) {
    // Counts brackets outside strings without parsing, so [{"a":[1]}] gives 3. Stops as soon as
    // the limit is passed, so the result may be less than the true depth but is then still above
    // the limit.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) {
                deepest = depth;
                if (deepest > limit) return deepest;
            }
        } else if (c == ']' || c == '}') {
            // A stray closing bracket must not take the depth below zero and hide later nesting.
            // Reporting the bad syntax is left to the parser.
            if (depth > 0) --depth;
        }
    }
    return deepest;
}

JsonParseResult ParseJson(std::string_view text, bool refuseDuplicates) {
    JsonParseResult result;
    // Depth is checked on the raw text, before a tree of that depth is built.
    if (JsonNestingDepth(text) > kMaxJsonDepth) {
        result.tooDeep = true;
        result.value = Json(Json::value_t::discarded);
        return result;
    }
    if (!refuseDuplicates) {
        // The last argument turns exceptions off, so bad syntax gives a discarded value that the
        // caller has to test for.
        result.value = Json::parse(text, nullptr, false);
        return result;
    }
    // The member names seen so far in each open object.
    std::vector<std::unordered_set<std::string>> open;
    result.value = Json::parse(
        text,
        [&](int, Json::parse_event_t event, Json& parsed) {
            switch (event) {
                case Json::parse_event_t::object_start:
                    open.emplace_back();
                    break;
                case Json::parse_event_t::object_end:
                    if (!open.empty()) open.pop_back();
                    break;
                case Json::parse_event_t::key:
                    if (!open.empty() && parsed.is_string()) {
                        const std::string& key = parsed.get_ref<const std::string&>();
                        // Names are compared within one object only: {"a":1,"b":{"a":2}} passes,
                        // {"a":1,"a":2} does not. Just the first repeat is remembered.
                        if (!open.back().insert(key).second && !result.duplicateKey) {
                            result.duplicateKey = true;
                            result.firstDuplicate = key;
                        }
                    }
                    break;
                default:
                    break;
            }
            // True keeps the value. The callback only observes, so parsing runs on to the end even
            // after a repeat.
            return true;
        },
        false);
    // The parser itself accepts repeated names, so the whole result is dropped here.
    if (result.duplicateKey) result.value = Json(Json::value_t::discarded);
    return result;
}

Json ParseJsonStream(std::istream& in) {
    std::ostringstream text;
    text << in.rdbuf();
    return ParseJsonText(text.str());
}

// ---- writer ----
JsonWriter::JsonWriter() : root_(Json::object()) {
    // The stack holds plain pointers into root_, which stays at the bottom and is never popped by
    // balanced Begin and End calls.
    stack_.push_back(&root_);
}

// The name must be given inside an object and null inside a list. Writing the same name twice
// replaces the earlier value.
void JsonWriter::Put(const char* name, Json value) {
    Json& cur = *stack_.back();
    if (name)
        cur[name] = std::move(value);
    else
        cur.push_back(std::move(value));
}

void JsonWriter::Value(const char* n, bool& v) {
    Put(n, v);
}
void JsonWriter::Value(const char* n, int& v) {
    Put(n, v);
}
void JsonWriter::Value(const char* n, std::int64_t& v) {
    Put(n, v);
}
void JsonWriter::Value(const char* n, float& v) {
    Put(n, Shortest(v));
}
void JsonWriter::Value(const char* n, double& v) {
    Put(n, v);
}
void JsonWriter::Value(const char* n, std::string& v) {
    Put(n, v);
}
void JsonWriter::Value(const char* n, Vector2& v) {
    Json j = Json::object();
    j["x"] = Shortest(v.x);
    j["y"] = Shortest(v.y);
    Put(n, std::move(j));
}
void JsonWriter::Value(const char* n, Vector3& v) {
    Json j = Json::object();
    j["x"] = Shortest(v.x);
    j["y"] = Shortest(v.y);
    j["z"] = Shortest(v.z);
    Put(n, std::move(j));
}
void JsonWriter::Value(const char* n, Quaternion& v) {
    Json j = Json::object();
    j["x"] = Shortest(v.x);
    j["y"] = Shortest(v.y);
    j["z"] = Shortest(v.z);
    j["w"] = Shortest(v.w);
    Put(n, std::move(j));
}
void JsonWriter::Value(const char* n, Color& v) {
    Json j = Json::object();
    j["r"] = Shortest(v.r);
    j["g"] = Shortest(v.g);
    j["b"] = Shortest(v.b);
    j["a"] = Shortest(v.a);
    Put(n, std::move(j));
}
void JsonWriter::Reference(const char* n, RefSlot& slot) {
    GameObject* go = slot.Target();
    // A reference is stored as the target's transform path, or as null when there is no target.
    Put(n, go ? Json(go->transform()->Path()) : Json(nullptr));
}
bool JsonWriter::BeginObject(const char* n) {
    Put(n, Json::object());
    Json& cur = *stack_.back();
    // Points at the node just stored in its parent. The pointer holds because writes go to the top
    // of the stack, so the parent's storage does not change until this node is popped.
    stack_.push_back(n ? &cur[n] : &cur.back());
    return true;
}
void JsonWriter::EndObject() {
    stack_.pop_back();
}
// The size is not needed, since the list grows with each entry written.
bool JsonWriter::BeginArray(const char* n, std::size_t&) {
    Put(n, Json::array());
    Json& cur = *stack_.back();
    stack_.push_back(n ? &cur[n] : &cur.back());
    return true;
}
void JsonWriter::EndArray() {
    stack_.pop_back();
}

// ---- reader ----
JsonReader::JsonReader(const Json& source, bool strict) : strict_(strict) {
    // Frames point into source, so it must outlive the reader. The bottom frame has an empty
    // label, which Where skips.
    stack_.push_back({&source, 0, {}, ""});
}

// Builds the path for messages from the labels of the open frames. A bad entry reads as
// "player.items[2]", and a field within that entry as "player.items.[2].hp".
std::string JsonReader::Where(const char* name) const {
    std::string w;
    for (std::size_t i = 1; i < stack_.size(); ++i) {
        if (!w.empty()) w += '.';
        w += stack_[i].label;
    }
    if (name) {
        if (!w.empty()) w += '.';
        w += name;
    } else {
        w += '[';
        // Member has already moved nextIndex past the entry being reported, hence the minus one.
        w += std::to_string(stack_.back().nextIndex == 0 ? 0 : stack_.back().nextIndex - 1);
        w += ']';
    }
    return w;
}

void JsonReader::Fail(const char* name, const std::string& what) {
    // Set in both modes and reset by the next Member call, so it tells only about the latest read.
    lastFailed_ = true;
    if (!strict_) {
        LogWarning("record field '" + Where(name) + "': " + what +
                   (name ? "; default kept" : "; entry skipped"));
        return;
    }
    // Later errors are often consequences of the first, so that one is kept. Reading does not stop
    // here.
    if (!error_.empty()) return;
    error_ = "field '" + Where(name) + "': " + what;
}

const Json* JsonReader::Member(const char* name) {
    lastFailed_ = false;
    Frame& f = stack_.back();
    if (!f.node) return nullptr;
    if (!name) {
        if (!f.node->is_array() || f.nextIndex >= f.node->size()) {
            // The index moves on even when there is no entry, so positions in later messages stay
            // in step with the reads.
            ++f.nextIndex;
            return nullptr;
        }
        return &(*f.node)[f.nextIndex++];
    }
    if (!f.node->is_object()) return nullptr;
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    // Marked as read even if its value turns out to be wrong, so EndObject does not also call it
    // unknown.
    f.consumed.emplace_back(name);
    return &*it;
}

namespace {
// Numbers a field's type cannot hold keep the field's default: converting them would be
// undefined (a double beyond the range) or give some unrelated value (a cut-down integer).
bool AsFloat(const Json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused along with
    // values such as 1e39.
    if (!(std::abs(d) <= std::numeric_limits<float>::max())) return false;
    out = static_cast<float>(d);
    return true;
}
template <class Int>
bool AsInteger(const Json& j, bool allowFraction, Int& out) {
    using Limits = std::numeric_limits<Int>;
    // Unsigned values are tested first and apart, because one above the int64 range would turn
    // negative if read as signed.
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(Limits::max())) return false;
        out = static_cast<Int>(u);
        return true;
    }
    if (j.is_number_integer()) {
        const std::int64_t i = j.get<std::int64_t>();
        if (i < static_cast<std::int64_t>(Limits::min()) ||
            i > static_cast<std::int64_t>(Limits::max()))
            return false;
        out = static_cast<Int>(i);
        return true;
    }
    if (allowFraction && j.is_number_float()) {
        // Cut towards zero, so the bounds are one past the range on either side.
        const double d = j.get<double>();
        // For int, 2147483647.9 is accepted and cut to 2147483647, while 2147483648.0 is refused.
        // NaN fails the test too.
        if (!(d > static_cast<double>(Limits::min()) - 1.0 &&
              d < static_cast<double>(Limits::max()) + 1.0))
            return false;
        out = static_cast<Int>(d);
        return true;
    }
    return false;
}
// A list needs exactly n numbers, but an object may leave keys out, and those keep what out
// already holds: {"y":5} over (1, 2) gives (1, 5). On failure out may be partly overwritten, so
// callers pass a copy.
bool ReadVec(const Json& j, float* out, int n, const char* keys) {
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) return false;
        for (int i = 0; i < n; ++i)
            if (!AsFloat(j[static_cast<std::size_t>(i)], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(std::string(1, keys[i]));
            if (it != j.end() && !AsFloat(*it, out[i])) return false;
        }
        return true;
    }
    return false;
}
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

void JsonReader::Value(const char* n, bool& v) {
    if (const Json* j = Member(n)) {
        if (j->is_boolean())
            v = j->get<bool>();
        else
            Fail(n, "expected true or false");
    }
}
void JsonReader::Value(const char* n, int& v) {
    if (const Json* j = Member(n)) {
        // Only chooses the message. Lenient mode takes 2.7 as 2, while strict mode answers
        // "expected an integer".
        const bool number = j->is_number_integer() || (!strict_ && j->is_number());
        if (!AsInteger(*j, !strict_, v))
            Fail(n, number ? "integer out of range" : "expected an integer");
    }
}
void JsonReader::Value(const char* n, std::int64_t& v) {
    if (const Json* j = Member(n)) {
        // Fractions are refused in both modes here, unlike for int.
        if (!AsInteger(*j, false, v))
            Fail(n, j->is_number_integer() ? "integer out of range" : "expected an integer");
    }
}
void JsonReader::Value(const char* n, float& v) {
    if (const Json* j = Member(n)) {
        if (!AsFloat(*j, v)) Fail(n, "expected a number");
    }
}
void JsonReader::Value(const char* n, double& v) {
    if (const Json* j = Member(n)) {
        if (j->is_number())
            v = j->get<double>();
        else
            Fail(n, "expected a number");
    }
}
void JsonReader::Value(const char* n, std::string& v) {
    if (const Json* j = Member(n)) {
        if (j->is_string())
            v = j->get<std::string>();
        else
            Fail(n, "expected a string");
    }
}
void JsonReader::Value(const char* n, Vector2& v) {
    if (const Json* j = Member(n)) {
        float f[2] = {v.x, v.y};
        if (ReadVec(*j, f, 2, "xy"))
            v = {f[0], f[1]};
        else
            Fail(n, "expected [x,y] or {x,y}");
    }
}
void JsonReader::Value(const char* n, Vector3& v) {
    if (const Json* j = Member(n)) {
        float f[3] = {v.x, v.y, v.z};
        if (ReadVec(*j, f, 3, "xyz"))
            v = {f[0], f[1], f[2]};
        else
            Fail(n, "expected [x,y,z] or {x,y,z}");
    }
}
void JsonReader::Value(const char* n, Quaternion& v) {
    if (const Json* j = Member(n)) {
        // Scene files may give Euler degrees as [x,y,z]; records store {x,y,z,w}.
        if (j->is_array() && j->size() == 3) {
            // If one of the three is not a usable number, the four-value read below refuses the
            // list for its length, and Fail is reached there.
            float f[3];
            if (ReadVec(*j, f, 3, "xyz")) {
                v = math::Euler(f[0], f[1], f[2]);
                return;
            }
        }
        float f[4] = {v.x, v.y, v.z, v.w};
        // The values are read in the order x, y, z, w, but the constructor takes w first. They are
        // not normalised.
        if (ReadVec(*j, f, 4, "xyzw"))
            v = Quaternion(f[3], f[0], f[1], f[2]);
        else
            Fail(n, "expected {x,y,z,w} or Euler [x,y,z]");
    }
}
void JsonReader::Value(const char* n, Color& v) {
    if (const Json* j = Member(n)) {
        if (j->is_string()) {
            std::string s = j->get<std::string>();
            // Seven characters are #RRGGBB and nine add the alpha pair. Without it, alpha stays at
            // the 1 set below.
            if (!s.empty() && s[0] == '#' && (s.size() == 7 || s.size() == 9)) {
                float c[4] = {0, 0, 0, 1};
                bool good = true;
                for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
                    // "#FF8000" gives 255, 128 and 0, thus 1, about 0.502 and 0. The loop ends at
                    // i = 3, where 3 * 2 + 1 reaches the length 7.
                    int hi = Hex(s[1 + i * 2]), lo = Hex(s[2 + i * 2]);
                    if (hi < 0 || lo < 0) good = false;
                    c[i] = static_cast<float>(hi * 16 + lo) / 255.f;
                }
                if (good) {
                    v = {c[0], c[1], c[2], c[3]};
                    return;
                }
            }
            Fail(n, "expected a colour #RRGGBB[AA]");
            return;
        }
        float f[4] = {v.r, v.g, v.b, v.a};
        if (j->is_array() && j->size() == 3) {
            if (ReadVec(*j, f, 3, "rgb")) {
                // Three list entries make the colour opaque, whereas an object without "a" keeps
                // the field's present alpha.
                v = {f[0], f[1], f[2], 1.f};
                return;
            }
        }
        if (ReadVec(*j, f, 4, "rgba"))
            v = {f[0], f[1], f[2], f[3]};
        else
            Fail(n, "expected a colour");
    }
}
void JsonReader::Reference(const char* n, RefSlot& slot) {
    const Json* j = Member(n);
    // Without a resolver, paths cannot be looked up, so the slot is left untouched. An explicit
    // null clears it instead.
    if (!j || !resolver_) return;
    if (j->is_null()) {
        slot.Assign(nullptr);
        return;
    }
    if (!j->is_string()) {
        Fail(n, "expected an object path");
        return;
    }
    std::string path = j->get<std::string>();
    GameObject* target = nullptr;
    if (!resolver_(path, target) || !target) {
        Fail(n, "reference '" + path + "' not found");
        return;
    }
    // Assign fails when the object exists but has no component of the kind the slot refers to.
    if (!slot.Assign(target)) Fail(n, "object '" + path + "' lacks the referenced component");
}
// On false no frame has been pushed, so the caller must not call EndObject. lastFailed_ tells a
// wrong type from an absent member.
bool JsonReader::BeginObject(const char* n) {
    const Json* j = Member(n);
    if (!j) return false;
    if (!j->is_object()) {
        Fail(n, "expected an object");
        return false;
    }
    std::string where;
    if (n) {
        where = n;
    } else {
        where = '[';
        where += std::to_string(stack_.back().nextIndex - 1);
        where += ']';
    }
    stack_.push_back({j, 0, {}, std::move(where)});
    return true;
}
void JsonReader::EndObject() {
    if (strict_ && error_.empty()) {
        // Has to run before the pop, since both UnconsumedMembers and Where look at the top frame.
        // It is skipped once there is an error, because an aborted read leaves members unread.
        auto extra = UnconsumedMembers({});
        if (!extra.empty()) error_ = "unknown field '" + Where(extra[0].c_str()) + "'";
    }
    stack_.pop_back();
}
bool JsonReader::BeginArray(const char* n, std::size_t& size) {
    const Json* j = Member(n);
    if (!j) return false;
    if (!j->is_array()) {
        Fail(n, "expected a list");
        return false;
    }
    // Set only on success. The caller loops up to this size, so lowering it below is what cuts a
    // long list short in lenient mode.
    size = j->size();
    if (!strict_ && size > kMaxRecordList) {
        LogWarning("record field '" + Where(n) + "': " + std::to_string(size) +
                   " entries, only the first " + std::to_string(kMaxRecordList) + " are read");
        size = kMaxRecordList;
    }
    // A list within a list has no name of its own, so it appears as "[]" in messages.
    stack_.push_back({j, 0, {}, n ? n : "[]"});
    return true;
}
void JsonReader::EndArray() {
    stack_.pop_back();
}

// Returns the members of the innermost open object that were neither read nor listed in allowed.
// If the top frame is not an object, the result is empty.
std::vector<std::string> JsonReader::UnconsumedMembers(
    const std::vector<std::string>& allowed) const {
    std::vector<std::string> out;
    const Frame& f = stack_.back();
    if (!f.node || !f.node->is_object()) return out;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        const std::string& key = it.key();
        bool used = false;
        for (auto& c : f.consumed) used = used || c == key;
        for (auto& a : allowed) used = used || a == key;
        if (!used) out.push_back(key);
    }
    return out;
}

}  // namespace gw
