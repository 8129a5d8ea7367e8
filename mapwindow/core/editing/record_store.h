// What the map-editing model asks of a program's records: how many there
// are, where each lies, and deleting or bringing back one. Indices are
// 0-based; the record numbers of a file (1-based) are the program's own.
#pragma once

#include "foundation/records.h"

#include <cstddef>

namespace marvik::editing {

class RecordStore {
public:
    virtual ~RecordStore() = default;
    virtual std::size_t size() const = 0;
    // Latitude and longitude of record `i` in micro-degrees.
    virtual TlatlonPoint position(std::size_t i) const = 0;
    // Deletes record `i` unless it is deleted; true when it changed.
    virtual bool remove(std::size_t i) = 0;
    // Brings back deleted record `i`; true when it changed.
    virtual bool restore(std::size_t i) = 0;
};

}  // namespace marvik::editing
