#pragma once
// An entry of an editor-set list (a toy's pictures, sounds, picture sets) by
// index; an index outside the list is a scene-data error, logged, not a crash.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soothe {

void reportBadIndex(const char* listName, int64_t index, size_t size);

template <class T>
const T* listEntry(const std::vector<T>& list, int64_t index, const char* listName) {
    if (index >= 0 && size_t(index) < list.size()) return &list[size_t(index)];
    reportBadIndex(listName, index, list.size());
    return nullptr;
}

}  // namespace soothe
