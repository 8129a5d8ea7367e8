// The identifiers a read of an identifier parameter (survey, line, line and
// point) meets, and the colour class of each: its position in their sorted
// list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace marvik::bathyra {

// Identifiers of the identifier parameters: sorted, duplicates ignored,
// letter case not telling two apart.
struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const;
};
using IdList = std::set<std::string, CaseInsensitiveLess>;

// The class of each identifier is its position in the sorted list. A redraw
// asks for it at every change of identifier, so the positions are taken once
// per pass into an open hash table (letter case not telling) rather than
// found by walking the list.
class IdPositions {
public:
    IdPositions();
    explicit IdPositions(const IdList& ids);
    // Gives `id` the next position; its text must stay where it is, and it
    // must not be in the table yet.
    void add(std::string_view id);
    // The position of `id`, or -1.
    std::int32_t position(std::string_view id) const;
    // Starts fetching the slot where the search for `id` begins, so that a
    // position() asked a little later need not wait for the memory.
    void prefetch(std::string_view id) const;

private:
    // Sixteen bytes a slot, so that the table of 100,000 identifiers stays
    // near the processor; an identifier of up to eight characters is
    // compared in its slot without going to the list.
    struct Slot {
        std::uint32_t tag = 0;       // hash of the lower-case text, its low byte the length (255: longer)
        std::int32_t position = -1;  // -1: empty
        std::uint64_t key = 0;       // up to eight lower-case characters, zeros after them
    };
    // The tag and key of `id`, read in one pass over its characters.
    struct Probe {
        std::uint32_t tag;
        std::uint64_t key;
    };
    static Probe probe_of(std::string_view id);
    void place(const Slot& slot);
    std::vector<Slot> slots_;            // a power of two, at most three quarters full
    std::vector<std::string_view> ids_;  // by position, into the list
};

// Adds the identifiers a read meets to an IdList. Most records repeat an
// identifier met before, and the sorted list of many identifiers is a deep
// tree to walk at every change of identifier: the identifiers already in it
// are found in a hash table first, and only a new one is put into the list.
// The table of many identifiers is too large to stay near the processor, so
// an identifier is looked up a few identifiers after it came, its slot
// fetched meanwhile. The list ends as inserting each into it as it came
// would leave it; it is complete after flush() and when the collector goes.
class IdCollector {
public:
    explicit IdCollector(IdList& ids);
    ~IdCollector();
    IdCollector(const IdCollector&) = delete;
    IdCollector& operator=(const IdCollector&) = delete;
    void add(std::string_view id);
    void flush();

private:
    void take(const std::string& id);
    IdList& ids_;
    IdPositions seen_;                    // the list's texts, in the order they came
    std::array<std::string, 4> waiting_;  // a ring, oldest at first_
    std::size_t first_ = 0, count_ = 0;
};

}  // namespace marvik::bathyra
