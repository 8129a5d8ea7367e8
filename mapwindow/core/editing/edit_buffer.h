// The edits of one open file that wait for its save, as both map editors
// keep them: every user edit is one command naming the record it changed
// (by a key the program chooses: its number in the file, or its place in
// the records held), and undo takes back commands, the last one or every
// one of a record. What a command leaves behind is:
//  - log entries: the record's new values, in the order they were made,
//    for a program that writes its changes at the save, walking the file
//    in record order;
//  - the original: the record as it was before its first change, for a
//    program that changes its records in memory and must know what they
//    were (for the editor's Revert and the save's counts); the program
//    puts the values back, the buffer counts the change taken back;
//  - a deletion, held as a log entry until the save drops the record, or
//    applied at once to the records through the program's RecordStore,
//    the record as it stood kept until it comes back;
//  - added records, records the file did not have: one command adds one
//    record or a run of them (records made together go together).
// The differences between the programs are options: when deletions take
// effect, how many entries the log may hold and how many one edit needs,
// and how many added records may wait.
#pragma once

#include "foundation/records.h"
#include "mapwindow/core/editing/record_store.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <vector>

namespace marvik::editing {

// When a deletion reaches the records.
enum class Deletions : std::uint8_t {
    heldUntilSave,  // a log entry; the save leaves the record out of the file
    atOnce          // the records held in memory lose it now (RecordStore::remove)
};

struct EditBufferOptions {
    Deletions deletions = Deletions::atOnce;
    // The most log entries the buffer holds.
    std::int32_t capacity = std::numeric_limits<std::int32_t>::max();
    // The entries one edit may need, so that an edit is refused before it
    // starts rather than cut short.
    std::int32_t entriesPerEdit = 1;
    // The most added records held.
    std::int32_t addedCapacity = std::numeric_limits<std::int32_t>::max();
};

// The buffer's added records, in the order added, each numbered
// (`numread`) where the program places it in the file, and each waiting
// until it is taken back or written. A program with rules of its own for them (what its saves
// keep) derives from it and names the derived part to its buffer.
template <class Record>
class AddedRecords {
public:
    explicit AddedRecords(std::int32_t capacity) : capacity(capacity) {}

    // The most records held; a program's preferences may change it.
    std::int32_t capacity;

    std::int32_t count() const { return static_cast<std::int32_t>(recs_.size()); }
    bool empty() const { return recs_.empty(); }
    bool full() const { return count() >= capacity; }
    bool has_room(std::int64_t n) const { return std::int64_t(count()) + n <= capacity; }
    // Whether record `i` still waits to be written: neither taken back nor
    // written yet. A record that no longer waits keeps its place and its
    // values, but is neither plotted nor saved again.
    bool waiting(std::size_t i) const { return standing_[i] == Standing::waiting; }
    bool taken_back(std::size_t i) const { return standing_[i] == Standing::takenBack; }
    // Record `i` was written to its file.
    void written(std::size_t i)
    {
        if (standing_[i] == Standing::waiting) standing_[i] = Standing::written;
    }
    // Keeps the first `n` records.
    void truncate(std::int32_t n)
    {
        if (n < 0 || n >= count()) return;
        recs_.resize(static_cast<std::size_t>(n));
        standing_.resize(recs_.size());
        ++generation_;
    }
    void clear()
    {
        recs_.clear();
        standing_.clear();
        ++generation_;
    }
    // Changes whenever records are dropped, so that a command made before
    // knows its records have gone.
    std::uint32_t generation() const { return generation_; }

    // Room in memory for `capacity` records; the records held stay.
    void reserve_capacity() { recs_.reserve(static_cast<std::size_t>(std::max(capacity, 0))); }
    bool reserved() const { return recs_.capacity() >= static_cast<std::size_t>(std::max(capacity, 0)); }

    const Record& operator[](std::size_t i) const { return recs_[i]; }
    typename std::vector<Record>::const_iterator begin() const { return recs_.begin(); }
    typename std::vector<Record>::const_iterator end() const { return recs_.end(); }
    const std::vector<Record>& entries() const { return recs_; }

private:
    // Records are added and taken back only through the buffer's commands
    // (EditBuffer::add_records, undo), so that undo knows each of them.
    template <class R, class A>
    friend class EditBuffer;

    // Appends `r`; false, with nothing changed, when full.
    bool add(const Record& r)
    {
        if (full()) return false;
        recs_.push_back(r);
        standing_.push_back(Standing::waiting);
        return true;
    }
    // Takes back record `i`.
    void cancel(std::size_t i)
    {
        if (standing_[i] == Standing::waiting) standing_[i] = Standing::takenBack;
    }

    enum class Standing : std::uint8_t { waiting, takenBack, written };

    std::vector<Record> recs_;
    std::vector<Standing> standing_;  // beside each record
    std::uint32_t generation_ = 0;
};

// `Record` carries its file record number in `numread`: a log entry names
// its record by it. An entry taken back by undo keeps its place and its
// values, marked taken back: the plot and the save pass over it.
template <class Record, class Added = AddedRecords<Record>>
class EditBuffer {
public:
    using Key = std::int64_t;

    explicit EditBuffer(EditBufferOptions options)
        : capacity(options.capacity), added(options.addedCapacity), options_(options)
    {}

    // The most log entries held; a program's preferences may change it.
    std::int32_t capacity;
    Deletions deletions() const { return options_.deletions; }

    // ------------------------------------------------ room in the log
    std::int32_t count() const { return static_cast<std::int32_t>(log_.size()); }
    bool empty() const { return log_.empty(); }
    bool full() const { return count() >= capacity; }
    bool has_room(std::int64_t n) const { return std::int64_t(count()) + n <= capacity; }
    // Room for one more edit of the most entries one edit makes.
    bool has_room_for_edit() const { return has_room(options_.entriesPerEdit); }
    // Room in memory for `capacity` entries; the entries held stay.
    void reserve_capacity() { log_.reserve(static_cast<std::size_t>(std::max(capacity, 0))); }
    bool reserved() const { return log_.capacity() >= static_cast<std::size_t>(std::max(capacity, 0)); }

    // ------------------------------------------------ commands
    // Logs `entries` (one edit: a record's new values, one entry per part
    // changed) as one command; false, with nothing logged, without room
    // for them all.
    bool log(std::span<const Record> entries)
    {
        if (entries.empty() || !has_room(static_cast<std::int64_t>(entries.size()))) return false;
        const Key key = entries.front().numread;
        push({Command::Kind::logged, key, count(), static_cast<std::int32_t>(entries.size())});
        for (const Record& e : entries) log_.push_back(e);
        takenBack_.resize(log_.size(), false);
        return true;
    }
    bool add(const Record& entry) { return log(std::span<const Record>(&entry, 1)); }

    // The record `key` is about to change for the first time since it was
    // last as it was read: `before`, the record as it stands, is kept as
    // its original. A record changed before keeps the original it had;
    // one whose changes were taken back takes them up again with it.
    void change(Key key, const Record& before)
    {
        push({Command::Kind::changed, key, 0, 0});
        if (Original* o = original_of(key)) {
            if (!o->active) {
                o->active = true;
                ++changedCount_;
                --revertedCount_;
            }
            return;
        }
        at_.emplace(key, originals_.size());
        originals_.push_back({key, before, true});
        ++changedCount_;
    }

    // Deletes a record until the save: `entry`, the record as deleted, is
    // logged; false without room.
    bool remove(const Record& entry)
    {
        if (options_.deletions != Deletions::heldUntilSave) return false;
        return add(entry);
    }
    // Deletes record `key` at once in `store`, keeping `before`, the
    // record as it stood, until it comes back; false when it was deleted
    // already.
    bool remove(Key key, const Record& before, RecordStore& store)
    {
        if (options_.deletions != Deletions::atOnce || !store.remove(static_cast<std::size_t>(key))) return false;
        push({Command::Kind::removed, key, 0, 0});
        deleted_.insert_or_assign(key, before);
        ++deletedCount_;
        return true;
    }
    // Gives back record `key`, deleted at once, through `store` (which may
    // ask deleted() what the record was): its deletion is taken back, its
    // changes stay. False when it was not deleted.
    bool restore(Key key, RecordStore& store)
    {
        if (!store.restore(static_cast<std::size_t>(key))) return false;
        take_back_all(key, Command::Kind::removed);
        restored(key);
        return true;
    }
    // Record `key` as it stood before it was deleted at once, while it
    // stays deleted (a save leaves it known); null otherwise.
    const Record* deleted(Key key) const
    {
        const auto it = deleted_.find(key);
        return it == deleted_.end() ? nullptr : &it->second;
    }
    // Deletions made at once since the last save, less those given back.
    std::int32_t deleted_count() const { return deletedCount_; }

    // Takes back every command of record `key`, the last first: its log
    // entries are cancelled, its changes reverted (no original stands for
    // it any more) and a deletion made at once is given back through
    // `store` (without one it stays). Answers how many log entries were
    // cancelled.
    std::int32_t undo(Key key, RecordStore* store = nullptr)
    {
        std::int32_t cancelled = 0;
        const auto it = commandsOf_.find(key);
        if (it == commandsOf_.end()) return 0;
        for (auto c = it->second.rbegin(); c != it->second.rend(); ++c)
            if (!commands_[*c].undone) take_back(commands_[*c], store, cancelled);
        return cancelled;
    }
    // Takes back the last command that can be taken back; false when none.
    bool undo_last(RecordStore* store = nullptr)
    {
        std::int32_t cancelled = 0;
        for (auto c = commands_.rbegin(); c != commands_.rend(); ++c)
            if (!c->undone && take_back(*c, store, cancelled)) return true;
        return false;
    }
    // Record `key` went back to its original values by other means: its
    // changes count as taken back.
    void revert(Key key)
    {
        take_back_all(key, Command::Kind::changed);
        if (Original* o = original_of(key)) set_reverted(*o);
    }

    // ------------------------------------------------ the log
    // Entries taken back by undo, and those still in force.
    std::int32_t undone() const { return undone_; }
    std::int32_t live() const { return count() - undone_; }
    // Whether entry `i` was taken back: it stays in its place with its
    // values, but no longer changes its record.
    bool taken_back(std::size_t i) const { return takenBack_[i]; }
    // Whether some entry in force names record `key`.
    bool in_force_for(Key key) const
    {
        for (std::size_t i = 0; i < log_.size(); ++i)
            if (!takenBack_[i] && log_[i].numread == key) return true;
        return false;
    }
    const Record& operator[](std::size_t i) const { return log_[i]; }
    typename std::vector<Record>::const_iterator begin() const { return log_.begin(); }
    typename std::vector<Record>::const_iterator end() const { return log_.end(); }
    const std::vector<Record>& entries() const { return log_; }

    // ------------------------------------------------ added records
    // The records added (their own room, EditBufferOptions::addedCapacity).
    Added added;
    // Adds `records` as one command, as many as there is room for, in
    // order; answers how many were added.
    std::int32_t add_records(std::span<const Record> records)
    {
        const std::int32_t first = added.count();
        for (const Record& r : records)
            if (!added.add(r)) break;
        const std::int32_t n = added.count() - first;
        if (n > 0) push({Command::Kind::added, added_key(first), first, n, false, added.generation()});
        return n;
    }
    // Takes back added record `i` alone (the one record a program's undo
    // was shown); the command that added it counts as taken back once none
    // of its records is left. False when it was taken back already.
    bool undo_added(std::size_t i)
    {
        if (i >= added.entries().size() || !added.waiting(i)) return false;
        added.cancel(i);
        const auto at = static_cast<std::int32_t>(i);
        for (Command& c : commands_) {
            if (c.kind != Command::Kind::added || c.addedGeneration != added.generation() || at < c.firstEntry ||
                at >= c.firstEntry + c.entryCount)
                continue;
            bool left = false;
            for (std::int32_t k = 0; k < c.entryCount; ++k)
                left = left || added.waiting(static_cast<std::size_t>(c.firstEntry + k));
            c.undone = !left;
        }
        return true;
    }
    // The key of the command that added record `i` of `added`, when it
    // was the first of its command: keys below 0 name no record of the
    // file.
    static Key added_key(std::size_t i) { return -static_cast<Key>(i) - 1; }

    // ------------------------------------------------ originals
    // The original of record `key` while it holds changes, or null.
    const Record* original(Key key) const
    {
        const auto it = at_.find(key);
        if (it == at_.end()) return nullptr;
        const Original& o = originals_[it->second];
        return o.active ? &o.record : nullptr;
    }
    // The records holding changes, in the order first changed.
    std::vector<Key> changed() const
    {
        std::vector<Key> keys;
        for (const Original& o : originals_)
            if (o.active) keys.push_back(o.key);
        return keys;
    }
    // Originals kept, whether their records hold changes or not.
    std::size_t originals_kept() const { return originals_.size(); }
    // Records holding changes, and records whose changes were taken back,
    // since the last save.
    std::int32_t changed_count() const { return changedCount_; }
    std::int32_t reverted_count() const { return revertedCount_; }

    // ------------------------------------------------ the save and the file
    // Keeps the first `n` log entries (the commands past them go).
    void truncate(std::int32_t n)
    {
        if (n < 0 || static_cast<std::size_t>(n) >= log_.size()) return;
        log_.resize(static_cast<std::size_t>(n));
        takenBack_.resize(log_.size());
        undone_ = static_cast<std::int32_t>(std::count(takenBack_.begin(), takenBack_.end(), true));
        std::vector<Command> kept;
        for (Command& c : commands_) {
            const bool inLog = c.kind == Command::Kind::logged;
            if (inLog && c.firstEntry >= n) continue;
            if (inLog) c.entryCount = std::min(c.entryCount, n - c.firstEntry);
            kept.push_back(c);
        }
        commands_.clear();
        commandsOf_.clear();
        for (const Command& c : kept) push(c);
    }
    // Nothing waits: the log, the originals and the commands go (the save
    // wrote them, or the file went). The added records stay: a program's
    // saves may keep some of them waiting (it empties `added` itself).
    void clear()
    {
        log_.clear();
        takenBack_.clear();
        commands_.clear();
        commandsOf_.clear();
        originals_.clear();
        at_.clear();
        deleted_.clear();
        undone_ = changedCount_ = revertedCount_ = deletedCount_ = 0;
    }
    // After a save of records changed in memory: the changes are in the
    // file and nothing can be taken back, but the originals and the records
    // deleted stay, so the editor still knows what a record was.
    void settle()
    {
        commands_.clear();
        commandsOf_.clear();
        changedCount_ = revertedCount_ = deletedCount_ = 0;
    }

private:
    struct Command {
        enum class Kind : std::uint8_t { logged, changed, removed, added };
        Kind kind;
        Key key;
        std::int32_t firstEntry, entryCount;  // the log entries (or the added records) it made
        bool undone = false;
        std::uint32_t addedGeneration = 0;  // added: the records it names are still held while this holds
    };
    struct Original {
        Key key;
        Record record;
        bool active;
    };

    void push(const Command& c)
    {
        commandsOf_[c.key].push_back(commands_.size());
        commands_.push_back(c);
    }
    // Counts the commands of `kind` of record `key` as taken back: what
    // they did was undone by other means.
    void take_back_all(Key key, typename Command::Kind kind)
    {
        const auto it = commandsOf_.find(key);
        if (it == commandsOf_.end()) return;
        for (std::size_t c : it->second)
            if (commands_[c].kind == kind) commands_[c].undone = true;
    }
    // Each kind of command knows how it is taken back; false when it
    // cannot be (a deletion made at once, without the records, or added
    // records since dropped).
    bool take_back(Command& c, RecordStore* store, std::int32_t& cancelled)
    {
        switch (c.kind) {
        case Command::Kind::logged:
            for (std::int32_t i = 0; i < c.entryCount; ++i)
                cancel(static_cast<std::size_t>(c.firstEntry + i), cancelled);
            break;
        case Command::Kind::changed:
            if (Original* o = original_of(c.key)) set_reverted(*o);
            break;
        case Command::Kind::removed:
            if (!store || !store->restore(static_cast<std::size_t>(c.key))) return false;
            restored(c.key);
            break;
        case Command::Kind::added:
            if (c.addedGeneration != added.generation()) return false;
            for (std::int32_t i = 0; i < c.entryCount; ++i) {
                const auto at = static_cast<std::size_t>(c.firstEntry + i);
                if (!added.waiting(at)) continue;
                added.cancel(at);
                ++cancelled;
            }
            break;
        }
        c.undone = true;
        return true;
    }
    void restored(Key key)
    {
        deleted_.erase(key);
        --deletedCount_;
    }
    void cancel(std::size_t i, std::int32_t& cancelled)
    {
        if (takenBack_[i]) return;
        takenBack_[i] = true;
        ++undone_;
        ++cancelled;
    }
    void set_reverted(Original& o)
    {
        if (!o.active) return;
        o.active = false;
        --changedCount_;
        ++revertedCount_;
    }
    Original* original_of(Key key)
    {
        const auto it = at_.find(key);
        return it == at_.end() ? nullptr : &originals_[it->second];
    }

    EditBufferOptions options_;
    std::vector<Record> log_;
    std::vector<bool> takenBack_;  // beside each log entry
    std::int32_t undone_ = 0;
    std::vector<Command> commands_;
    std::unordered_map<Key, std::vector<std::size_t>> commandsOf_;  // key -> its commands, in order made
    std::vector<Original> originals_;
    std::unordered_map<Key, std::size_t> at_;  // key -> original
    std::unordered_map<Key, Record> deleted_;  // deleted at once: key -> the record before
    std::int32_t changedCount_ = 0, revertedCount_ = 0, deletedCount_ = 0;
};

}  // namespace marvik::editing
