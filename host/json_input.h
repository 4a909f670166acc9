// JSON that comes from outside (scenario files, the live page's requests),
// read by one rule everywhere: a key given twice in an object is refused,
// not quietly the last one; nesting is bounded; a number beyond a double's
// range is refused. Every refusal names the JSON path it is at ("$.events[0].at").
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace panelhost {

class JsonInputError : public std::runtime_error {
 public:
  // `path` empty for text that is not JSON at all.
  JsonInputError(std::string path, std::string problem)
      : std::runtime_error(path.empty() ? problem : path + ": " + problem),
        path_(std::move(path)),
        problem_(std::move(problem)) {}
  const std::string& path() const { return path_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string path_;
  std::string problem_;
};

inline constexpr std::size_t kMaxJsonDepth = 32;

// The document `text` holds; throws JsonInputError: "not valid JSON: parse
// error at line 1, column 13: ..." (no path), or at a path: "the key is
// given twice", "nested deeper than 32 levels", "the number 1e999 is beyond
// the range of a double".
nlohmann::json read_json(std::string_view text, std::size_t max_depth = kMaxJsonDepth);

}  // namespace panelhost
