// Settings files read through a table of keys (Vesk.ini of releases 1.61 to
// 1.85).  A release describes each key once -- its name, its kind, the
// setting it fills, its default, the values it accepts and what a refused
// value does -- and one routine reads any file against any such table.
//
// The rules every table shares:
//   - a line holds at most 127 characters; a longer line is refused whole
//     (none of it is read as a setting); "\n" and a "\r" before it are
//     dropped;
//   - a line whose first character is '#' is a comment;
//   - the keys are tried in table order, and the first one the line begins
//     with is taken (so a key that begins another key must come after it);
//     a line that begins with no key is ignored;
//   - the value starts one character after the key (that character, a blank
//     or '=', is not looked at);
//   - integers take the standard decimal conversion (leading blanks skipped,
//     a sign, digits); reals the standard real conversion, kept in single
//     precision; words are the first blank-free word;
//   - a value outside the key's range, or one without a number, is refused:
//     the setting keeps its value, or takes the key's fallback value when its
//     table says so.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vesk::core {

enum class ini_kind : unsigned char {
  integer,  // stored when low <= v <= high (or always, for keys without a range)
  real,     // stored when low <= v < high
  word,     // stored as read; a line without a word leaves the setting alone
  flag,     // stores 1 when the value is the number 1, else 0
};

// What a refused integer or real value does to the setting.
enum class ini_refusal : unsigned char {
  keep,      // the setting keeps its default or earlier value
  fallback,  // the setting takes the key's fallback value
};

// One key of a settings table over the settings record S.
template <class S>
struct ini_key {
  const char* name;
  ini_kind kind;
  std::int32_t S::*integer = nullptr;  // integer and flag keys
  float S::*real = nullptr;            // real keys
  std::string& (*word)(S&) = nullptr;  // word keys: the setting
  double default_value = 0;            // integer, flag and real keys
  const char* default_word = "";       // word keys
  bool ranged = true;                  // false: every integer is taken
  double low = 0, high = 0;            // see ini_kind
  ini_refusal refusal = ini_refusal::keep;
  std::int32_t fallback = 0;
  // Word keys: when set, "<echo><word>\n" goes to standard output after the
  // line was read (the word as the setting now holds it).
  const char* echo = nullptr;
};

// The pieces of the routine that do not depend on the settings record.
namespace ini_detail {
// The integer at the start of text (leading blanks skipped, optional sign);
// nothing when no digit follows.  Values beyond 64 bits saturate.
std::optional<std::int64_t> integer_value(std::string_view text);
// The single-precision real at the start of text; nothing when there is none.
std::optional<float> real_value(std::string_view text);
// The first blank-free word of text (leading blanks skipped).
std::string first_word(std::string_view text);
// Text after the key and the one separator character ("" when none).
std::string_view value_text(std::string_view line, std::string_view key);
bool line_begins_with(std::string_view line, std::string_view key);
void echo_word(const char* echo, const std::string& word);

template <auto Field, class S>
std::string& word_setting(S& settings) {
  return settings.*Field;
}
template <class T>
struct member_class;
template <class S>
struct member_class<std::string S::*> {
  using type = S;
};
}  // namespace ini_detail

// Helpers that build the keys of a table.
template <class S>
constexpr ini_key<S> int_key(const char* name, std::int32_t S::*field, std::int32_t def,
                             std::int32_t low, std::int32_t high) {
  ini_key<S> k{name, ini_kind::integer};
  k.integer = field;
  k.default_value = def;
  k.low = low;
  k.high = high;
  return k;
}
// An integer key that takes any value.
template <class S>
constexpr ini_key<S> any_int_key(const char* name, std::int32_t S::*field, std::int32_t def) {
  ini_key<S> k = int_key(name, field, def, 0, 0);
  k.ranged = false;
  return k;
}
// An integer key whose refused values set `fallback`.
template <class S>
constexpr ini_key<S> int_key_or(const char* name, std::int32_t S::*field, std::int32_t def,
                                std::int32_t low, std::int32_t high, std::int32_t fallback) {
  ini_key<S> k = int_key(name, field, def, low, high);
  k.refusal = ini_refusal::fallback;
  k.fallback = fallback;
  return k;
}
// A real key accepting low <= v < high.
template <class S>
constexpr ini_key<S> real_key(const char* name, float S::*field, float def, float low,
                              float high) {
  ini_key<S> k{name, ini_kind::real};
  k.real = field;
  k.default_value = def;
  k.low = low;
  k.high = high;
  return k;
}
// A word key over the std::string member Field: word_key<&S::dir>(...).
template <auto Field>
constexpr auto word_key(const char* name, const char* def, const char* echo = nullptr) {
  using S = typename ini_detail::member_class<decltype(Field)>::type;
  ini_key<S> k{name, ini_kind::word};
  k.word = &ini_detail::word_setting<Field, S>;
  k.default_word = def;
  k.echo = echo;
  return k;
}
// A switch: 1 when the value is the number 1, else 0.
template <class S>
constexpr ini_key<S> flag_key(const char* name, std::int32_t S::*field, std::int32_t def) {
  ini_key<S> k{name, ini_kind::flag};
  k.integer = field;
  k.default_value = def;
  return k;
}


// Stores the default of every key.
template <class S>
void set_ini_defaults(std::span<const ini_key<S>> table, S& settings) {
  for (const ini_key<S>& k : table) {
    if (k.integer) settings.*k.integer = static_cast<std::int32_t>(k.default_value);
    if (k.real) settings.*k.real = static_cast<float>(k.default_value);
    if (k.word) k.word(settings) = k.default_word;
  }
}

// Applies one line of the file.  Returns the key taken, or nullptr for a
// comment or a line that begins with no key.
template <class S>
const ini_key<S>* apply_ini_line(std::span<const ini_key<S>> table, S& settings,
                                 std::string_view line) {
  if (!line.empty() && line[0] == '#') return nullptr;
  for (const ini_key<S>& k : table) {
    if (!ini_detail::line_begins_with(line, k.name)) continue;
    // A key built without its setting is read and changes nothing.
    if ((k.kind == ini_kind::real && !k.real) || (k.kind == ini_kind::word && !k.word) ||
        ((k.kind == ini_kind::integer || k.kind == ini_kind::flag) && !k.integer))
      return &k;
    const std::string_view value = ini_detail::value_text(line, k.name);
    switch (k.kind) {
      case ini_kind::integer: {
        const std::optional<std::int64_t> v = ini_detail::integer_value(value);
        if (v && !k.ranged) {
          settings.*k.integer = static_cast<std::int32_t>(
              *v < INT32_MIN ? INT32_MIN : *v > INT32_MAX ? INT32_MAX : *v);
        } else if (v && *v >= k.low && *v <= k.high) {
          settings.*k.integer = static_cast<std::int32_t>(*v);
        } else if (k.refusal == ini_refusal::fallback) {
          settings.*k.integer = k.fallback;
        }
        break;
      }
      case ini_kind::flag: {
        const std::optional<std::int64_t> v = ini_detail::integer_value(value);
        settings.*k.integer = v && *v == 1 ? 1 : 0;
        break;
      }
      case ini_kind::real: {
        // Compared as stored, so a kept value always lies in the range.
        const std::optional<float> v = ini_detail::real_value(value);
        if (v && *v >= static_cast<float>(k.low) && *v < static_cast<float>(k.high))
          settings.*k.real = *v;
        else if (k.refusal == ini_refusal::fallback)
          settings.*k.real = static_cast<float>(k.fallback);
        break;
      }
      case ini_kind::word: {
        std::string w = ini_detail::first_word(value);
        std::string& setting = k.word(settings);
        if (!w.empty()) setting = std::move(w);
        if (k.echo) ini_detail::echo_word(k.echo, setting);
        break;
      }
    }
    return &k;
  }
  return nullptr;
}

// Hands every line of the settings file to on_line.  When the file cannot
// be opened: "<name> not found\nNo Configuration file. Use default\n\n" on
// standard error, and false.
bool for_each_settings_line(const char* file_name,
                            const std::function<void(std::string_view line)>& on_line);

// Reads the settings file against the table (defaults are not stored first:
// a release that wants them calls set_ini_defaults).  False when the file
// cannot be opened.
template <class S>
bool read_ini_table(const char* file_name, std::span<const ini_key<S>> table, S& settings) {
  return for_each_settings_line(file_name, [&](std::string_view line) {
    apply_ini_line(table, settings, line);
  });
}

}  // namespace vesk::core
