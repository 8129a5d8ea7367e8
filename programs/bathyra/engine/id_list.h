// The identifiers a read of an identifier parameter (survey, line, line and
// point) meets, and the colour class of each: its position in their sorted
// list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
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
    // The tag and key of an identifier, read in one pass over its
    // characters: taken once, they serve the fetch of its slot ahead and
    // the search that follows.
    struct Probe {
        std::uint32_t tag;
        std::uint64_t key;
    };
    static Probe probe_of(std::string_view id);

    IdPositions();
    explicit IdPositions(const IdList& ids);
    // Gives `id` the next position; its text must stay where it is, and it
    // must not be in the table yet.
    void add(std::string_view id) { add(id, probe_of(id)); }
    void add(std::string_view id, const Probe& p);
    // The position of `id`, or -1.
    std::int32_t position(std::string_view id) const { return position(id, probe_of(id)); }
    std::int32_t position(std::string_view id, const Probe& p) const;
    // Starts fetching the slot where the search for an identifier begins,
    // so that a position() asked a little later need not wait for the memory.
    void prefetch(const Probe& p) const;

private:
    // Sixteen bytes a slot, so that the table of 100,000 identifiers stays
    // near the processor; an identifier of up to eight characters is
    // compared in its slot without going to the list.
    struct Slot {
        std::uint32_t tag = 0;       // hash of the lower-case text, its low byte the length (255: longer)
        std::int32_t position = -1;  // -1: empty
        std::uint64_t key = 0;       // up to eight lower-case characters, zeros after them
    };
    void place(const Slot& slot);
    std::vector<Slot> slots_;            // a power of two, at most three quarters full
    std::vector<std::string_view> ids_;  // by position, into the list
};

// Adds the identifiers a read meets to an IdList. Most records repeat an
// identifier met before: the identifiers already met are found in a hash
// table, and only a new one is kept. The table of many identifiers is too
// large to stay near the processor, so an identifier is looked up a few
// identifiers after it came, its slot fetched meanwhile. The new ones join
// the sorted list together, in their order, at flush(): inserted one by one
// as they came, each would walk the deep tree of many identifiers. The list
// ends as inserting each into it as it came would leave it (no two of them
// are the same without regard to letter case, so their order does not
// matter); it is complete after flush() and when the collector goes.
class IdCollector {
public:
    explicit IdCollector(IdList& ids);
    ~IdCollector();
    IdCollector(const IdCollector&) = delete;
    IdCollector& operator=(const IdCollector&) = delete;
    void add(std::string_view id);
    void flush();

private:
    struct Waiting {
        std::string text;
        IdPositions::Probe probe;
    };
    void take(const Waiting& id);
    IdList& ids_;
    IdPositions seen_;                // the list's texts and the new ones, in the order they came
    std::deque<std::string> found_;   // the new ones, where their texts stay while seen_ holds them
    std::size_t joined_ = 0;          // found_ before this are in the list
    std::array<Waiting, 4> waiting_;  // a ring, oldest at first_
    std::size_t first_ = 0, count_ = 0;
};

}  // namespace marvik::bathyra
