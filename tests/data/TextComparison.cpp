/*
 * Walks both texts to the first differing byte, or to the end of the shorter one, and returns that
 * offset with an excerpt of each.
 */
#include "data/TextComparison.h"

namespace text_comparison {

std::string WhereTheyDiffer(const std::string& direct, const std::string& tree) {
    std::size_t at = 0;
    while (at < direct.size() && at < tree.size() && direct[at] == tree[at]) {
        ++at;
    }
    // Excerpts start up to 60 bytes before the difference: 100 gives 40, while 10 gives 0 instead
    // of wrapping the unsigned subtraction.
    const std::size_t from = at > 60 ? at - 60 : 0;
    return "at byte " + std::to_string(at) + "\n  direct: ..." + direct.substr(from, 140) +
           "\n  tree:   ..." + tree.substr(from, 140);
}

}  // namespace text_comparison
