#pragma once

// Compares the direct text of a saved value with the text of its JSON tree. Both writers are
// compiled for the compared values in the TextComparison*.cpp sources only: a test file that
// instantiated them for every saved record would need more than a gigabyte to compile.

#include <string>

namespace text_comparison {

// Whether the direct text of the value is the tree's, in both enumeration styles, also when
// appended after other text (where a record keeps its keys in their listed order: the tree's
// once read back); a failure names what was written.
template <typename T>
bool SameText(const T& value, const std::string& what);

// Whether the direct writer writes a T without leaving any of it to the tree.
template <typename T>
bool WritesDirectly();

// Where the two texts part, with a little of each around it: a whole snapshot is too long to
// read in a failure.
std::string WhereTheyDiffer(const std::string& direct, const std::string& tree);

}  // namespace text_comparison
