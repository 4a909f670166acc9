/*
 * Turns layout text into a Layout by feeding each line to a Parser, whose state (the current
 * window, whether [Window Titles] is open, the keys seen in this window, the window numbers used)
 * carries from one line to the next. Each line goes through handle() to section(), title() or
 * setting(), and gauge lines on to gauge(). finish() then checks the layout as a whole. Any
 * problem throws LayoutError naming the source and the line held in line_. window_number() gives
 * sections and title keys one shared numeric identity, and layout_text() writes a layout back in
 * the same form.
 */
#include "host/panel/layout.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "host/input_files.h"
#include "host/nearest_names.h"

namespace panelhost::panel {
namespace {

// Strips only spaces, tabs and carriage returns, so a CRLF line loses its '\r'. A newline never
// reaches it, because run() splits at '\n'.
std::string_view trim(std::string_view text) {
  const auto not_space = [](char c) { return c != ' ' && c != '\t' && c != '\r'; };
  while (!text.empty() && !not_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && !not_space(text.back())) text.remove_suffix(1);
  return text;
}

// ASCII only: bytes outside A to Z stay as they are, so non-ASCII names compare exactly as
// written.
std::string lower(std::string_view text) {
  std::string result(text);
  std::transform(result.begin(), result.end(), result.begin(),
                 [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return result;
}

// Always returns at least one part, each trimmed. "" gives {""}, "a,,b" gives three parts with an
// empty middle one, and a trailing comma adds an empty last part. gauge() relies on front()
// existing.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const std::size_t at = text.find(separator);
    parts.push_back(trim(text.substr(0, at)));
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
  }
  return parts;
}

// The digits that end `text` ("07" of "guage07"), or `none` without any.
std::string trailing_digits(std::string_view text, std::string_view none) {
  // Used to build suggestions that keep the number as the user wrote it, as in "Windw03" becoming
  // "Window03".
  std::size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  return std::string(start == text.size() ? none : text.substr(start));
}

// Holds only a view of the text, so the text must outlive it. parse_layout() builds and runs it
// within one expression.
class Parser {
 public:
  Parser(std::string_view text, std::string source) : text_(text) { layout_.source = std::move(source); }

  Layout run() {
    std::size_t line_number = 0;
    std::string_view rest = text_;
    if (rest.starts_with("\xEF\xBB\xBF")) rest.remove_prefix(3);  // a UTF-8 byte order mark
    while (!rest.empty() || line_number == 0) {
      const std::size_t end = rest.find('\n');
      line_ = ++line_number;
      handle(trim(rest.substr(0, end)));
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 1);
    }
    finish();
    return std::move(layout_);
  }

 private:
  // Errors name line_, so every path that reports a problem sets line_ first. finish() resets it
  // for each window or gauge it checks.
  [[noreturn]] void fail(const std::string& problem) const {
    throw LayoutError(fmt::format("{}:{}: {}", layout_.source, line_, problem));
  }

  // from_chars rejects a sign '+', inner spaces and trailing text ("12x" stops at 'x'). A value
  // too large for int32 fails here as not a whole number, before the range check.
  std::int32_t integer(std::string_view text, const std::string& what, std::int32_t minimum, std::int32_t maximum) {
    std::int32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc{} || result.ptr != text.data() + text.size())
      fail(fmt::format("{} {} is not a whole number", printable(what), excerpt(text)));
    if (value < minimum || value > maximum)
      fail(fmt::format("{} {} is outside {} to {}", printable(what), value, minimum, maximum));
    return value;
  }

  // The count is checked before any part is parsed, so "1,2,3" for a two-number key reports the
  // count.
  std::vector<std::int32_t> numbers(std::string_view text, const std::string& key, std::size_t count,
                                    std::int32_t minimum, std::int32_t maximum) {
    const auto parts = split(text, ',');
    if (parts.size() != count) fail(fmt::format("{} needs {} numbers separated by commas", key, count));
    std::vector<std::int32_t> result;
    for (const auto part : parts) result.push_back(integer(part, key, minimum, maximum));
    return result;
  }

  // Strips a closing comment, skips comment and blank lines, then sends section lines to
  // section(), title lines to title(), and every other KEY=VALUE line to setting() of the current
  // window.
  void handle(std::string_view line) {
    // A comment may also close a line; in a title only after a space, so
    // that "http://..." stays part of it.
    const bool title_text = in_titles_ && !line.starts_with('[');
    // A "//" at position 0 is left to the whole-line comment check below. Outside titles, any
    // later "//" ends the line, even one inside a value.
    for (std::size_t comment = line.find("//"); comment != std::string_view::npos; comment = line.find("//", comment + 1))
      if (comment > 0 && (!title_text || line[comment - 1] == ' ' || line[comment - 1] == '\t')) {
        line = trim(line.substr(0, comment));
        break;
      }
    if (line.empty() || line.starts_with("//") || line.starts_with(';') || line.starts_with('#')) return;
    // Brackets are checked after the comment is cut, so "[Window00] // main" is a section line.
    if (line.front() == '[') {
      if (line.back() != ']') fail("a section name must end with ']'");
      section(trim(line.substr(1, line.size() - 2)));
      return;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) fail(fmt::format("expected KEY=VALUE, found {}", excerpt(line)));
    // Keys match case-insensitively, while key_text_ keeps the key as written so that title lines
    // are reported in their own spelling.
    const std::string key = lower(trim(line.substr(0, equals)));
    const std::string_view value = trim(line.substr(equals + 1));
    if (key.empty()) fail("a key is missing before '='");
    key_text_ = std::string(trim(line.substr(0, equals)));
    // Title lines are handled before the window check, so [Window Titles] may come before any
    // window section. An empty value is accepted as an empty title.
    if (in_titles_) return title(key, value);
    if (!window_) fail(fmt::format("{} comes before any [WindowNN] section", excerpt(key)));
    setting(key, value);
  }

  // Opens [Window Titles] or a new window. Duplicates are caught twice over: sections_ catches the
  // same name in any case, and numbers_ catches the same number written differently, as "Window1"
  // after "Window01".
  void section(std::string_view name) {
    const std::string key = lower(name);
    if (key == "window titles") {
      in_titles_ = true;
      window_ = nullptr;
      return;
    }
    in_titles_ = false;
    // The name must be "window" followed by one or more digits and nothing else. Anything else
    // fails with a suggestion, such as [Window Titles] or WindowNN with the digits the name ended
    // in.
    if (!key.starts_with("window") || key.size() < 7 ||
        !std::all_of(key.begin() + 6, key.end(), [](char c) { return c >= '0' && c <= '9'; }))
    {
      const std::vector<std::string> sections = {"Window Titles", "Window" + trailing_digits(key, "NN")};
      const auto near = nearest_names(name, sections, 1);
      fail(fmt::format("unknown section [{}] ({})", printable(name),
                       near.empty() ? "expected [Window Titles] or [WindowNN]"
                                    : fmt::format("did you mean [{}]?", near.front())));
    }
    if (!sections_.insert(key).second) fail(fmt::format("section [{}] appears twice", printable(name)));
    const auto number = window_number(name);
    if (!number) fail(fmt::format("[{}]: a window number has at most 9 digits", printable(name)));
    if (const auto earlier = numbers_.find(*number); earlier != numbers_.end())
      fail(fmt::format("[{}] is window {} again, as [{}] on line {}: one window number, one section", printable(name),
                       *number, printable(earlier->second.first), earlier->second.second));
    numbers_.emplace(*number, std::pair{std::string(name), line_});
    // The limit is checked before emplace_back, so at most kMaxWindows windows are ever added.
    if (layout_.windows.size() == kMaxWindows) fail(fmt::format("more than {} windows", kMaxWindows));
    PanelWindow& window = layout_.windows.emplace_back();
    window.section = std::string(name);
    window.line = line_;
    window.visible = true;
    // window_ points into layout_.windows, and emplace_back may move the earlier elements. Only
    // the newest window is ever used through it, and it is re-taken here each time.
    window_ = &window;
    // Non-gauge keys may be given once per window, so the record of keys restarts with each
    // section.
    seen_.clear();
  }

  // Stores the title by window number; a later line for the same number replaces the earlier one.
  // Every line is also kept in layout_.titles, including lines for numbers that have no window, so
  // those can be reported later.
  void title(const std::string& key, std::string_view value) {
    const auto number = window_number(key);
    if (!number) fail(fmt::format("[Window Titles] holds WindowNN=TITLE lines, not {}", excerpt(key)));
    // Only bytes below 0x20 and 0x7F are refused, so UTF-8 titles with bytes of 0x80 and above
    // pass.
    if (const auto control = std::find_if(value.begin(), value.end(),
                                          [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
        control != value.end())
      fail(fmt::format("the title of {} holds the control character {:#04x}; a title is printable text",
                       printable(key), static_cast<unsigned char>(*control)));
    titles_[*number] = std::string(value);
    layout_.titles.push_back({printable(key_text_), *number, std::string(value), line_});
  }

  void setting(const std::string& key, std::string_view value) {
    // Gauge keys are left out of seen_ because gauge() checks its own duplicates against the
    // window's placements. Keys differ as strings, so gauge0 and gauge00 are two keys.
    if (!key.starts_with("gauge") && !seen_.insert(key).second)
      fail(fmt::format("{} is given twice in this window", printable(key)));
    PanelWindow& window = *window_;
    if (key == "size_mm") {
      const auto size = numbers(value, key, 2, 1, kMaxWindowSide);
      window.size = {size[0], size[1]};
    } else if (key == "background_color") {
      const auto rgb = numbers(value, key, 3, 0, 255);
      // Packs R,G,B into 0xRRGGBB: 40,44,48 gives 0x282C30. Each part is at most 255, so the
      // shifts cannot overlap.
      window.background_rgb = static_cast<std::uint32_t>(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
    } else if (key == "ident") {
      // Limited to 31 bits, so the parsed int32 is never negative before the cast.
      window.ident = static_cast<std::uint32_t>(integer(value, key, 0, 0x7FFFFFFF));
    } else if (key == "visible") {
      // Only 0 or 1 is accepted. A window with no visible line stays visible, as section() set it.
      window.visible = integer(value, key, 0, 1) == 1;
    } else if (key == "window_pos") {
      const auto at = numbers(value, key, 2, 0, kMaxWindowSide);
      window.position = {at[0], at[1]};
    } else if (key.starts_with("gauge") && key.size() > 5 &&
               std::all_of(key.begin() + 5, key.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      gauge(key, value);
    } else {
      // A misspelt gauge key keeps its number.
      const std::vector<std::string> keys = {"size_mm", "background_color", "ident", "visible", "window_pos",
                                             "gauge" + trailing_digits(key, "00")};
      std::string hint = nearest_hint(key, keys);
      if (hint.empty()) hint = " (known: size_mm, background_color, ident, visible, window_pos, gaugeNN)";
      fail(fmt::format("unknown key {}{}", excerpt(key), hint));
    }
  }

  // Parses MODULE!GAUGE NAME, x, y, then an optional width and height. The reference is checked
  // before the count of parts, so a line without '!' reports what it found.
  void gauge(const std::string& key, std::string_view value) {
    for (const GaugePlacement& other : window_->gauges)
      if (other.key == key) fail(fmt::format("{} is given twice in this window", printable(key)));
    const auto parts = split(value, ',');
    const std::string_view reference = parts.front();
    const std::size_t bang = reference.find('!');
    // The reference is already trimmed by split(), so with bang greater than 0 the module holds at
    // least one non-space byte, and with bang before the end the gauge name does too.
    if (bang == std::string_view::npos || bang == 0 || bang + 1 == reference.size())
      fail(fmt::format("{}: expected MODULE!GAUGE NAME, x, y[, w[, h]], found {}", printable(key), excerpt(reference)));
    if (reference.size() > kMaxReference)
      fail(fmt::format("{}: {} is longer than {} bytes", printable(key), excerpt(reference), kMaxReference));
    if (parts.size() < 3 || parts.size() > 5)
      fail(fmt::format("{}: expected MODULE!GAUGE NAME, x, y[, w[, h]]", printable(key)));
    GaugePlacement placement;
    placement.key = key;
    placement.module = std::string(trim(reference.substr(0, bang)));
    placement.gauge = std::string(trim(reference.substr(bang + 1)));
    // The module is a file beside the others, never a path elsewhere.
    if (placement.module.empty() || placement.module.front() == '.' ||
        placement.module.find_first_of("/\\:") != std::string::npos)
      fail(fmt::format("{}: the module name {} must be a plain file name", printable(key), excerpt(placement.module)));
    // Positions may be negative or past the window here. Whether the gauge fits is checked by
    // Panel once the gauge's size is known.
    placement.at = {integer(parts[1], key + " x", -8192, 8192), integer(parts[2], key + " y", -8192, 8192)};
    if (parts.size() >= 4) placement.width = integer(parts[3], key + " width", 1, kMaxWindowSide);
    // A height is read only as the fifth part, so it never comes without a width.
    if (parts.size() == 5) placement.height = integer(parts[4], key + " height", 1, kMaxWindowSide);
    placement.line = line_;
    window_->gauges.push_back(std::move(placement));
  }

  // Checks what single lines cannot: a size for each window, the pixel total, the main window's
  // position, that each other window fits on the main one, and that no gauge is placed twice. It
  // also attaches titles.
  void finish() {
    if (layout_.windows.empty()) throw LayoutError(fmt::format("{}: no [WindowNN] section", layout_.source));
    for (PanelWindow& window : layout_.windows) {
      line_ = window.line;
      // size_mm is at least 1, so a width of 0 means the window never gave size_mm.
      if (window.size.x == 0) fail(fmt::format("[{}] has no size_mm=WIDTH,HEIGHT", printable(window.section)));
      // The dereference cannot fail: each section name passed window_number() in section().
      const auto title = titles_.find(*window_number(window.section));
      if (title != titles_.end()) window.title = title->second;
    }
    // Summed in 64 bits. Two 4096x4096 windows make 33,554,432 pixels, exactly the limit, and one
    // pixel more fails.
    std::uint64_t pixels = 0;
    for (const PanelWindow& window : layout_.windows)
      pixels += static_cast<std::uint64_t>(window.size.x) * static_cast<std::uint64_t>(window.size.y);
    if (pixels > kMaxPanelPixels)
      throw LayoutError(fmt::format("{}: its windows hold {} pixels in all, more than the {} a panel may have",
                                    layout_.source, pixels, kMaxPanelPixels));
    const PanelWindow& main = layout_.windows.front();
    if (main.position.x != 0 || main.position.y != 0) {
      line_ = main.line;
      fail(fmt::format("[{}] is the main window: the picture itself, so it takes no window_pos (found {},{})",
                       printable(main.section), main.position.x, main.position.y));
    }
    for (std::size_t i = 1; i < layout_.windows.size(); ++i) {
      const PanelWindow& window = layout_.windows[i];
      line_ = window.line;
      // Each side is at most 4096, so the sums stay within int32. Example: on a 700x420 main
      // window, a window at 400,200 sized 170x220 ends at 570,420 and fits.
      if (window.position.x + window.size.x > main.size.x || window.position.y + window.size.y > main.size.y)
        fail(fmt::format("[{}] at {},{} with size {}x{} does not fit on the main window ({}x{})", printable(window.section),
                         window.position.x, window.position.y, window.size.x, window.size.y, main.size.x,
                         main.size.y));
    }
    std::set<std::string> placed;
    for (const PanelWindow& window : layout_.windows) {
      for (const GaugePlacement& gauge : window.gauges) {
        line_ = gauge.line;
        // References are compared as written and case-sensitively, across all windows. The error
        // names the line of the second placement.
        if (!placed.insert(gauge.reference()).second)
          fail(fmt::format("{} is placed twice; a gauge can be on the panel only once", gauge.reference()));
      }
    }
  }

  std::string_view text_;
  Layout layout_;
  std::size_t line_ = 0;
  bool in_titles_ = false;
  PanelWindow* window_ = nullptr;
  std::set<std::string> sections_;
  std::set<std::string> seen_;
  // Keeps the first section's name and line for the "again" message.
  std::map<std::uint32_t, std::pair<std::string, std::size_t>> numbers_;  // window number: section, line
  std::map<std::uint32_t, std::string> titles_;  // by window number
  std::string key_text_;  // the current line's key as written
};

}  // namespace

// Requires "window" in any case plus 1 to 9 digits. Nine digits stay below 10^9, so the sum cannot
// overflow uint32. "Window001" gives 1.
std::optional<std::uint32_t> window_number(std::string_view section) {
  if (section.size() < 7 || lower(section.substr(0, 6)) != "window") return std::nullopt;
  const std::string_view digits = section.substr(6);
  if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  std::uint32_t number = 0;
  for (const char c : digits) number = number * 10 + static_cast<std::uint32_t>(c - '0');
  return number;
}

Layout parse_layout(std::string_view text, const std::string& source) { return Parser(text, source).run(); }

// Control characters in the path are refused before any read. A read failure comes back as a
// LayoutError carrying the path.
Layout read_layout(const std::string& path) {
  if (std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
    throw LayoutError(fmt::format("{}: not a layout file name: it holds a control character", excerpt(path)));
  std::string text;
  try {
    text = read_input_file(path);
  } catch (const InputError& error) {
    throw LayoutError(fmt::format("{}: cannot read the layout file: {}", path, error.what()));
  }
  return parse_layout(text, path);
}

// Writes titles first, keyed by section name, so each reads back to the same window number.
// Windows with an empty title get no line. Each window's size and colour are always written, while
// ident, visible=0 and window_pos appear only when they differ from what the parser assumes by
// default.
std::string layout_text(const Layout& layout) {
  std::string text;
  text += "[Window Titles]\n";
  for (const PanelWindow& window : layout.windows)
    if (!window.title.empty()) text += fmt::format("{}={}\n", window.section, window.title);
  for (const PanelWindow& window : layout.windows) {
    text += fmt::format("\n[{}]\n", window.section);
    text += fmt::format("size_mm={},{}\n", window.size.x, window.size.y);
    text += fmt::format("background_color={},{},{}\n", window.background_rgb >> 16, (window.background_rgb >> 8) & 0xFF,
                        window.background_rgb & 0xFF);
    if (window.ident) text += fmt::format("ident={}\n", *window.ident);
    if (!window.visible) text += "visible=0\n";
    if (window.position.x != 0 || window.position.y != 0)
      text += fmt::format("window_pos={},{}\n", window.position.x, window.position.y);
    for (const GaugePlacement& gauge : window.gauges) {
      text += fmt::format("{}={}, {}, {}", gauge.key, gauge.reference(), gauge.at.x, gauge.at.y);
      // The width comes before the height, matching the order gauge() reads them in.
      if (gauge.width) text += fmt::format(", {}", *gauge.width);
      if (gauge.height) text += fmt::format(", {}", *gauge.height);
      text += "\n";
    }
  }
  return text;
}

}  // namespace panelhost::panel
