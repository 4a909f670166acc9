// JSON that comes from outside (scenario files, the live page's requests),
// read by one rule everywhere: a key given twice in an object is refused,
// not quietly the last one; nesting is bounded; a number beyond a double's
// range is refused. Every refusal names the JSON path it is at ("$.events[0].at")
// and where in the text that is, so a message can name the line and column.
//
// Scenario files may carry comments (// to the end of the line, /* ... */);
// requests may not.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace panelhost {

// A place in a JSON document: the keys and indexes from its top.
class JsonPath {
 public:
  struct Step {
    std::string key;          // an object's member, when `is_key`
    std::size_t index = 0;    // an array's element otherwise
    bool is_key = false;
  };

  JsonPath key(std::string_view name) const;
  JsonPath index(std::size_t position) const;
  const std::vector<Step>& steps() const { return steps_; }
  // "$.events[3].at": "$" for the top, keys written printable
  // (host/input_files.h).
  std::string text() const;

 private:
  std::vector<Step> steps_;
};

// Line and column of byte `offset` of `text`, both from 1; the column counts
// characters (UTF-8 sequences), as an editor does.
struct TextPosition {
  std::size_t line = 1;
  std::size_t column = 1;
};
TextPosition text_position(std::string_view text, std::size_t offset);

// The byte where the value at `path` begins in the JSON text `text`
// (comments allowed). Where the text does not hold the whole path, the
// deepest value along it that it holds; where a key is given twice, the
// value of its last. Meant for messages: it reads the text again, so it
// costs nothing until something is wrong, and takes text that is valid only
// up to the place it looks for, as a refused document is.
std::size_t json_value_offset(std::string_view text, const JsonPath& path);

class JsonInputError : public std::runtime_error {
 public:
  // `path` none for text that is not JSON at all; `problem` without a place;
  // `offset` the byte of the text where the fault lies; `message` what()
  // says.
  JsonInputError(std::optional<JsonPath> path, std::string problem, std::size_t offset, const std::string& message)
      : std::runtime_error(message), path_(std::move(path)), problem_(std::move(problem)), offset_(offset) {}
  // "$.x", or empty for text that is not JSON.
  std::string path() const { return path_ ? path_->text() : std::string(); }
  const std::optional<JsonPath>& json_path() const { return path_; }
  // "the key is given twice"; "not valid JSON: syntax error while parsing ...".
  const std::string& problem() const { return problem_; }
  std::size_t offset() const { return offset_; }

 private:
  std::optional<JsonPath> path_;
  std::string problem_;
  std::size_t offset_;
};

inline constexpr std::size_t kMaxJsonDepth = 32;

struct JsonRules {
  std::size_t max_depth = kMaxJsonDepth;
  bool comments = false;  // // and /* */ read as white space
};

// The document `text` holds; throws JsonInputError, whose what() is "not
// valid JSON: parse error at line 1, column 13: ..." (no path), or "PATH:
// PROBLEM": "the key is given twice", "nested deeper than 32 levels", "the
// number 1e999 is beyond the range of a double".
nlohmann::json read_json(std::string_view text, JsonRules rules = {});

}  // namespace panelhost
