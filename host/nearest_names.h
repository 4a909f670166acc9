// "Did you mean": the known names nearest to a name that was not found, so a
// message can offer the likely fix instead of a list of every name.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace panelhost {

// The edit distance (insertions, deletions, substitutions) between two
// names, ignoring ASCII case.
std::size_t name_distance(std::string_view a, std::string_view b);

// Up to `most` of `known` nearest to `name`, nearest first (ties in the
// order of `known`), counting only those close enough to be a slip: at most
// a third of the longer name changed, and at most twice as many edits as the
// nearest takes (so a name that differs only in case is offered alone).
// Names longer than 256 bytes match nothing.
std::vector<std::string> nearest_names(std::string_view name, std::span<const std::string> known,
                                       std::size_t most = 3);

// "did you mean 'A'?", "did you mean 'A' or 'B'?", "did you mean 'A', 'B' or
// 'C'?", each name quoted printably; empty for no names.
std::string did_you_mean(std::span<const std::string> names);

// The end of a message about `name`, not found among `known`:
// " (did you mean 'A'?)", or empty when no known name is near.
std::string nearest_hint(std::string_view name, std::span<const std::string> known);

}  // namespace panelhost
