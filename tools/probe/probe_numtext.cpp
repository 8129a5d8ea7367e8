/*
 * Hands fmt_texts a format and its values, possibly none, and prints the text.
 */
#include "probe.h"

#include "foundation/numtext.h"

namespace marvik::probe {

static Register fmtCommand("fmt", "fmt FORMAT VALUE...", [](const Args& a) {
    need(a, 1, "fmt FORMAT VALUE...");
    out("text", fmt_texts(a[0], Args(a.begin() + 1, a.end())));
    return 0;
});

}  // namespace marvik::probe
