#include "host/json_input.h"

#include <fmt/format.h>

#include <vector>

#include "host/input_files.h"

namespace panelhost {
namespace {

using nlohmann::json;

// Builds the document as nlohmann's own reader does, knowing at each step
// the JSON path it is at.
class PathTrackingReader {
 public:
  explicit PathTrackingReader(std::size_t max_depth) : max_depth_(max_depth) {}

  json document;

  bool null() { return put(nullptr); }
  bool boolean(bool value) { return put(value); }
  bool number_integer(json::number_integer_t value) { return put(value); }
  bool number_unsigned(json::number_unsigned_t value) { return put(value); }
  bool number_float(json::number_float_t value, const json::string_t&) { return put(value); }
  bool string(json::string_t& value) { return put(std::move(value)); }
  bool binary(json::binary_t&) { fail(path(), "binary data has no place in JSON text"); }
  bool start_object(std::size_t) { return open(json::object()); }
  bool start_array(std::size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(json::string_t& key) {
    Frame& top = stack_.back();
    const bool twice = top.value->contains(key);
    top.key = std::move(key);
    if (twice) fail(path(), "the key is given twice");
    return true;
  }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& error) {
    if (error.id == 406) fail(path(), fmt::format("the number {} is beyond the range of a double", printable(token)));
    // nlohmann's message carries the line and column.
    std::string message = error.what();
    if (const std::size_t at = message.find("parse error"); at != std::string::npos) message = message.substr(at);
    throw JsonInputError("", fmt::format("not valid JSON: {}", printable(message, 160)));
  }

 private:
  struct Frame {
    json* value;
    std::string key;  // an object's last key
  };

  [[noreturn]] static void fail(const std::string& path, const std::string& problem) {
    throw JsonInputError(path, problem);
  }

  // Where the next value goes.
  std::string path() const {
    std::string text = "$";
    for (std::size_t i = 0; i < stack_.size(); ++i) {
      const Frame& frame = stack_[i];
      if (frame.value->is_array()) {
        const std::size_t size = frame.value->size();
        text += fmt::format("[{}]", i + 1 == stack_.size() ? size : size - 1);
      } else if (!frame.key.empty() || frame.value->size() > 0) {
        text += '.';
        text += printable(frame.key);
      }
    }
    return text;
  }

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
    if (stack_.size() == max_depth_) fail(path(), fmt::format("nested deeper than {} levels", max_depth_));
    json* at = put(std::move(container));
    stack_.push_back({at, {}});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  std::size_t max_depth_;
  std::vector<Frame> stack_;
};

}  // namespace

json read_json(std::string_view text, std::size_t max_depth) {
  PathTrackingReader reader(max_depth);
  json::sax_parse(text, &reader);
  return std::move(reader.document);
}

}  // namespace panelhost
