/*
 * Splits a script line into words and reads values back out of them. ParseScriptLine records each
 * word's offsets and cuts the kept text only at its tail, so the offsets stay valid there and
 * Span, Rest and Name can take raw stretches by them. Value decodes a quoted word through the JSON
 * parser. ParseNumber stands apart and checks a number's form before converting it.
 */
#include "app/ScriptLine.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/io/Json.h"

namespace gw::app {

namespace {
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

ScriptLine ParseScriptLine(std::string_view line) {
    ScriptLine result;
    std::size_t i = 0;
    std::size_t contentEnd = line.size();
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        if (i >= line.size()) break;
        // Tested only where a word starts, so a#b stays one word while a #b ends after the a.
        if (line[i] == '#') {
            contentEnd = i;
            break;
        }
        ScriptWord word;
        word.begin = i;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // An escaped quote must not end the string, so the backslash and the character
                // after it are passed together. A backslash that ends the line falls through and
                // leaves the string unclosed.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    i += 2;
                    continue;
                }
                if (line[i++] == '"') {
                    closed = true;
                    break;
                }
            }
            if (!closed) result.wellFormed = false;
            // A quote glued to more text ("a"b) belongs to one word.
            while (i < line.size() && !IsBlank(line[i])) ++i;
        } else {
            while (i < line.size() && !IsBlank(line[i])) {
                if (line[i] == '"') {
                    // A value such as {"a":1} or text:"x y": keep its strings whole.
                    ++i;
                    while (i < line.size() && line[i] != '"') i += (line[i] == '\\') ? 2 : 1;
                    if (i >= line.size()) {
                        result.wellFormed = false;
                        // A backslash at the very end steps two characters and lands past the
                        // line, so the index is pulled back.
                        i = line.size();
                        break;
                    }
                }
                ++i;
            }
        }
        word.end = std::min(i, line.size());
        word.text = std::string(line.substr(word.begin, word.end - word.begin));
        result.words.push_back(std::move(word));
    }
    while (contentEnd > 0 && IsBlank(line[contentEnd - 1])) --contentEnd;
    result.text = std::string(line.substr(0, contentEnd));
    return result;
}

std::string ScriptLine::Span(std::size_t first, std::size_t last) const {
    if (first >= words.size() || last < first) return {};
    if (last >= words.size()) last = words.size() - 1;
    // In the line set {"a": 1} the words begin at 0, 4 and 10, so Span(1, 2) takes 8 characters
    // from 4 and gives back {"a": 1} with its blank.
    return text.substr(words[first].begin, words[last].end - words[first].begin);
}

std::string ScriptLine::Rest(std::size_t first) const {
    if (first >= words.size()) return {};
    return Span(first, words.size() - 1);
}

std::string ScriptLine::Value(std::size_t index) const {
    if (index >= words.size()) return {};
    const ScriptWord& w = words[index];
    if (w.quoted()) {
        // Parses without exceptions: a word that is not one valid JSON string, such as "a"b, comes
        // back as written.
        Json j = Json::parse(w.text, nullptr, false);
        if (j.is_string()) return j.get<std::string>();
    }
    return w.text;
}

std::string ScriptLine::Name(std::size_t first, std::size_t last) const {
    if (first == last) return Value(first);
    return Span(first, last);
}

bool ParseNumber(std::string_view text, double& out) {
    // Decimal only: [-+]digits[.digits][e[-+]digits]. strtod alone would also take hex
    // ("0x10" as 16), "inf", "nan" and leading blanks.
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together, so 5. and .5 pass and a lone point
    // does not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    std::string copy(text);
    char* end = nullptr;
    // strtod sets errno but never clears it, so an old ERANGE would refuse a good number.
    errno = 0;
    double v = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace gw::app
