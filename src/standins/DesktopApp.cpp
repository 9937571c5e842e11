/*
 * Logs each request before passing it on; a missing log, engine or opener is simply skipped.
 */
#include "standins/DesktopApp.h"

#include "core/Engine.h"

namespace soothe {

void DesktopApp::quit(int exitCode) {
    if (log_) log_("quit " + std::to_string(exitCode));
    if (engine_) engine_->quit(exitCode);
}

void DesktopApp::openUrl(const std::string& url) {
    if (log_) log_("open " + url);
    if (open_) open_(url);
}

}  // namespace soothe
