/*
 * Logs a list index that is out of range, before listEntry returns null for it.
 */
#include "core/ListEntry.h"

#include <string>

#include "core/Log.h"

namespace soothe {

void reportBadIndex(const char* listName, int64_t index, size_t size) {
    Log::error(std::string(listName) + ": no entry " + std::to_string(index) + " in a list of " + std::to_string(size));
}

}  // namespace soothe
