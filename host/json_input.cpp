/*
 * Reads outside JSON into an nlohmann document through the SAX interface: PathTrackingReader keeps
 * a stack of the containers being filled, refuses repeated keys and deep nesting itself, and turns
 * every parse error into a JsonInputError. A refusal with a path gets its byte offset from
 * json_value_offset, which reads the text again with Scanner, following the path step by step;
 * text_position turns such an offset into line and column.
 */
#include "host/json_input.h"

#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "host/input_files.h"

namespace panelhost {
namespace {

using nlohmann::json;

// Builds the document as nlohmann's own reader does, knowing at each step
// the JSON path it is at.
class PathTrackingReader {
 public:
  // `text` is only viewed, so it must outlive the reader; fail reads it again to place an error.
  PathTrackingReader(std::string_view text, std::size_t max_depth) : text_(text), max_depth_(max_depth) {}

  json document;

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
  bool string(json::string_t& value) { return put(std::move(value)); }
  bool binary(json::binary_t&) { fail("binary data has no place in JSON text"); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // The key is stored before fail runs, so the path it reports ends at the repeated key:
  // {"a":1,"a":2} is refused at $.a.
  bool key(json::string_t& key) {
    Frame& top = stack_.back();
    const bool twice = top.value->contains(key);
    top.key = std::move(key);
    top.keyed = true;
    if (twice) fail("the key is given twice");
    return true;
  }

  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& error) {
    // Error 406 is nlohmann's number out of range; unlike the other parse errors it is reported
    // with the path where the number stands.
    if (error.id == 406) fail(fmt::format("the number {} is beyond the range of a double", printable(token)));
    // nlohmann's message: "[json.exception.parse_error.101] parse error at
    // line 1, column 13: syntax error ...", its position one past the byte
    // it stopped at.
    std::string message = error.what();
    // Drops the exception's prefix; `reason` further drops "parse error at line L, column C: ", so
    // problem() holds the cause alone while what() keeps the place.
    if (const std::size_t at = message.find("parse error"); at != std::string::npos) message = message.substr(at);
    std::string reason = message;
    if (message.starts_with("parse error at line "))
      if (const std::size_t colon = message.find(": "); colon != std::string::npos) reason = message.substr(colon + 2);
    // A stop at position 13 gives offset 12; 0 stays 0, and a position past the end is clamped to
    // the text's size.
    const std::size_t offset = std::min(position == 0 ? 0 : position - 1, text_.size());
    throw JsonInputError(std::nullopt, fmt::format("not valid JSON: {}", printable(reason, 160)), offset,
                         fmt::format("not valid JSON: {}", printable(message, 160)));
  }

 private:
  // One per open container; `keyed` stays false in an object until its first key, so path() adds
  // no step for an object still empty.
  struct Frame {
    json* value;
    std::string key;  // an object's last key
    bool keyed = false;
  };

  [[noreturn]] void fail(const std::string& problem) const {
    const JsonPath at = path();
    throw JsonInputError(at, problem, json_value_offset(text_, at), fmt::format("{}: {}", at.text(), problem));
  }

  // Where the next value goes.
  JsonPath path() const {
    JsonPath at;
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& frame = stack_[i];
      if (frame.value->is_array()) {
        const std::size_t size = frame.value->size();
        // The innermost array gets the index the next value will take (its size); an outer one is
        // at its last element, the one still open. In [[1,2],[3,X]], X is at $[1][1].
        at = at.index(i + 1 == stack_.size() ? size : size - 1);
      } else if (frame.keyed) {
        at = at.key(frame.key);
      }
    }
    return at;
  }

  // Pointers in stack_ stay valid because only the innermost container grows: an outer array gets
  // its next element only after the inner one has been closed and popped.
  json* put(json value) {
    if (stack_.empty()) {
      document = std::move(value);
      return &document;
    }
    Frame& top = stack_.back();
    if (top.value->is_array()) {
      top.value->push_back(std::move(value));
      return &top.value->back();
    }
    json& slot = (*top.value)[top.key];
    slot = std::move(value);
    return &slot;
  }

  bool open(json container) {
    // Checked before put, so a refused container is never added; with a limit of 32, a 33rd nested
    // level is refused.
    if (stack_.size() == max_depth_) fail(fmt::format("nested deeper than {} levels", max_depth_));
    json* at = put(std::move(container));
    stack_.push_back({at, {}, false});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  std::string_view text_;
  std::size_t max_depth_;
  std::vector<Frame> stack_;
};

// Reads JSON text loosely, for json_value_offset: the values in it, their
// strings and comments, trusting the parser to have judged the text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  std::size_t at = 0;

  bool ends() const { return at >= text_.size(); }
  char next() const { return ends() ? '\0' : text_[at]; }

  // White space and comments.
  void space() {
    while (!ends()) {
      const char c = text_[at];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at;
      } else if (c == '/' && at + 1 < text_.size() && text_[at + 1] == '/') {
        at = text_.find_first_of("\n\r", at);
        if (at == std::string_view::npos) at = text_.size();
      } else if (c == '/' && at + 1 < text_.size() && text_[at + 1] == '*') {
        const std::size_t end = text_.find("*/", at + 2);
        at = end == std::string_view::npos ? text_.size() : end + 2;
      } else {
        return;
      }
    }
  }

  // A string from its opening quote, past its closing one; its text
  // decoded into `decoded`, when asked. False where it does not end.
  bool string(std::string* decoded = nullptr) {
    const std::size_t start = at;
    for (++at; at < text_.size(); ++at) {
      if (text_[at] == '\\') {
        ++at;
      } else if (text_[at] == '"') {
        ++at;
        if (!decoded) return true;
        const json value = json::parse(text_.substr(start, at - start), nullptr, false);
        if (!value.is_string()) return false;
        *decoded = value.get<std::string>();
        return true;
      }
    }
    return false;
  }

  // One value, from its first byte. False where it does not end.
  bool value() {
    const char first = next();
    if (first == '"') return string();
    if (first != '{' && first != '[') {
      // A number, true, false or null ends at white space, a separator, a closing bracket or a
      // slash that starts a comment.
      const std::size_t end = text_.find_first_of(" \t\n\r,]}/", at);
      at = end == std::string_view::npos ? text_.size() : end;
      return true;
    }
    // Counts brackets, stepping over strings and comments so brackets inside them do not count:
    // {"a":[1]} goes 1, 2, 1, 0 and ends after the last brace.
    std::size_t depth = 0;
    while (!ends()) {
      space();
      const char c = next();
      if (c == '"') {
        if (!string()) return false;
        continue;
      }
      ++at;
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return true;
    }
    return false;
  }

 private:
  std::string_view text_;
};

}  // namespace

JsonPath JsonPath::key(std::string_view name) const {
  JsonPath path = *this;
  path.steps_.push_back({std::string(name), 0, true});
  return path;
}

JsonPath JsonPath::index(std::size_t position) const {
  JsonPath path = *this;
  path.steps_.push_back({{}, position, false});
  return path;
}

std::string JsonPath::text() const {
  std::string text = "$";
  for (const Step& step : steps_) {
    if (step.is_key) {
      text += '.';
      text += printable(step.key);
    } else {
      text += fmt::format("[{}]", step.index);
    }
  }
  return text;
}

TextPosition text_position(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  const std::string_view before = text.substr(0, offset);
  TextPosition position;
  // Lines count line feeds only; the column counts each byte that is not a UTF-8 continuation byte
  // (10xxxxxx), so in "aé:" the colon at offset 3 is column 3.
  position.line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t line_start = before.rfind('\n') == std::string_view::npos ? 0 : before.rfind('\n') + 1;
  for (std::size_t i = line_start; i < offset; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ++position.column;
  return position;
}

std::size_t json_value_offset(std::string_view text, const JsonPath& path) {
  Scanner scan(text);
  scan.space();
  std::size_t found = scan.at;
  for (const JsonPath::Step& step : path.steps()) {
    if (scan.next() != (step.is_key ? '{' : '[')) return found;
    ++scan.at;
    std::optional<std::size_t> match;
    for (std::size_t i = 0;; ++i) {
      scan.space();
      if (scan.ends() || scan.next() == '}' || scan.next() == ']') break;
      if (step.is_key) {
        std::string key;
        if (scan.next() != '"' || !scan.string(&key)) break;
        scan.space();
        if (scan.next() != ':') break;
        ++scan.at;
        scan.space();
        if (key == step.key) match = scan.at;  // and on: the last of a key given twice
      } else if (i == step.index) {
        match = scan.at;
        break;
      }
      // Anything not shaped as expected ends the search in this container, which is how text valid
      // only up to the refused place is still read.
      if (!scan.value()) break;
      scan.space();
      if (scan.next() != ',') break;
      ++scan.at;
    }
    if (!match) return found;
    found = scan.at = *match;
  }
  return found;
}

json read_json(std::string_view text, JsonRules rules) {
  PathTrackingReader reader(text, rules.max_depth);
  // Strict parsing makes text after the value an error; comments count as white space only where
  // the rules allow them. The reader throws on every error, so the return is reached only with a
  // whole document.
  json::sax_parse(text, &reader, json::input_format_t::json, true, rules.comments);
  return std::move(reader.document);
}

}  // namespace panelhost
