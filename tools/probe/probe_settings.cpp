#include "probe.h"

#include "foundation/prompts.h"
#include "foundation/settings.h"

namespace marvik::probe {

// Runs the settings search as every program does at start (create set):
// `ini` is the file found or the one prepared, `created` 1 for the latter.
static Register iniFindCommand("ini-find", "ini-find", [](const Args&) {
    BoxWarnings told(MsgKind::Plain);  // on stderr, as the programs show it
    bool found = open_suite_ini(true, &told);
    const SuiteSettings& s = suite_settings();
    if (!found && !s.suiteIni) throw ProbeRefused("No settings file found, and none could be prepared");
    out("ini", found ? s.suiteIniPath : s.suiteIni->path());
    out("created", found ? 0 : 1);
    return 0;
});

}  // namespace marvik::probe
