/*
 * Keeps the hook record and registers the probe's fields and actions under the names scene data
 * uses.
 */
#include "support/Probe.h"

namespace soothe::test {

// One list for the whole process: entries from earlier tests stay until a test clears it.
std::vector<std::string>& Probe::calls() {
    static std::vector<std::string> c;
    return c;
}

void Probe::describe(Describer<Probe>& d) {
    d.field("label", &Probe::label);
    d.field("count", &Probe::count);
    d.field("speed", &Probe::speed);
    d.field("flag", &Probe::flag);
    d.field("other", &Probe::other);
    d.field("look", &Probe::look);
    d.field("points", &Probe::points);
    d.field("prefab", &Probe::prefab);
    d.field("voice", &Probe::voice);
    d.field("loop", &Probe::loop);
    d.state("lastArg", &Probe::lastArg);
    d.action("Bump", &Probe::Bump);
    d.action("Set", &Probe::Set);
}
SOOTHE_REGISTER(Probe)

}  // namespace soothe::test
