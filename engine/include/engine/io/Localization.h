#pragma once
// Localised text by key.
//
// Content layout, under the content dir:
//   locale/<locale>/*.json          the default table ("Localization") of that locale
//   locale/<locale>/<Table>/*.json  a named table
//   locale/keymap/*.json            the key map: lookup key -> entry key
// Every file is a flat {"KEY":"text"} object. Each subsystem keeps its own files
// (en/core.json, en/days.json, …); a table is the union of its files, read in file-name
// order. A key defined twice (in one file or across files) is a load warning and the last
// definition wins; a value that is not a string is a warning and skipped.
//
// Get(key) first maps the key through the key map (a key the map does not list maps to
// itself), then returns the mapped key's text in the current locale's table, or the mapped
// key itself when the table has no such entry. Tables load on first use after a change of
// locale or content dir.
#include <string>
#include <string_view>
#include <vector>

namespace gw {

class Localization {
public:
    static constexpr const char* kDefaultTable = "Localization";
    static constexpr const char* kDefaultLocale = "en";

    /// The text of `key` in `table` (empty: the default table) of the current locale.
    static std::string Get(std::string_view key, std::string_view table = {});
    /// True when the current locale's table has an entry for the mapped key.
    static bool Has(std::string_view key, std::string_view table = {});
    /// The key map's entry key for `key` (the key itself when unmapped).
    static std::string MapKey(std::string_view key);

    static const std::string& Locale();
    /// Switches the locale ("en", "de", "pt-BR"). A name with characters other than letters,
    /// digits, '-' and '_' is refused (warning) and the locale stays.
    static void SetLocale(std::string_view locale);
    /// Locales that have a folder under locale/ (the key map's folder excluded), sorted.
    static std::vector<std::string> AvailableLocales();

    /// Warnings of the last load (duplicate keys, unreadable files, non-string values).
    static const std::vector<std::string>& Warnings();
    /// Forgets loaded tables; the next lookup reads the files again.
    static void Reload();
};

}  // namespace gw
