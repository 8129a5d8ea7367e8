// The edit buffer's rules through its commands: the originals a record
// keeps, the log and its room, undo of each kind of command, and the two
// times a deletion may take effect, and the records added as commands.
#include "mapwindow/core/editing/edit_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marvik::editing {

namespace {

// Records held in memory: deleting one marks it, as a program holding its
// records does.
class Held : public RecordStore {
public:
    std::vector<bool> deleted = std::vector<bool>(10, false);
    std::size_t size() const override { return deleted.size(); }
    TlatlonPoint position(std::size_t) const override { return {}; }
    bool remove(std::size_t i) override { return !deleted[i] && (deleted[i] = true); }
    bool restore(std::size_t i) override { return deleted[i] && !(deleted[i] = false); }
};

TplottedRecord entry(std::int32_t numread, std::int32_t depth = -1000)
{
    TplottedRecord r;
    r.numread = numread;
    r.depth = depth;
    return r;
}

// The log's record numbers, 0 for an entry taken back.
std::vector<std::int32_t> numbers(const EditBuffer<TplottedRecord>& b)
{
    std::vector<std::int32_t> n;
    for (std::size_t i = 0; i < b.entries().size(); ++i) n.push_back(b.taken_back(i) ? 0 : b[i].numread);
    return n;
}

const EditBufferOptions held{.deletions = Deletions::heldUntilSave, .capacity = 6, .entriesPerEdit = 3};

}  // namespace

TEST(EditBuffer, OriginalsKeepTheFirstStateAndCountChangedAndReverted)
{
    EditBuffer<TplotData7788> b({});
    TplotData7788 r;
    r.mag_tot1 = 100;
    r.numread = 8;
    b.change(7, r);
    r.mag_tot1 = 200;
    b.change(7, r);  // changed already: the first state stays
    ASSERT_NE(b.original(7), nullptr);
    EXPECT_EQ(b.original(7)->mag_tot1, 100);
    b.revert(7);
    EXPECT_EQ(b.original(7), nullptr);
    EXPECT_EQ(b.changed_count(), 0);
    EXPECT_EQ(b.reverted_count(), 1);
    b.change(7, r);
    EXPECT_EQ(b.original(7)->mag_tot1, 100);
    EXPECT_EQ(b.original(7)->numread, 8);  // the copy keeps the record's own number
    EXPECT_EQ(b.changed(), std::vector<EditBuffer<TplotData7788>::Key>{7});
    EXPECT_EQ(b.originals_kept(), 1u);
    b.settle();  // saved: nothing counts, the original stays known
    EXPECT_EQ(b.changed_count(), 0);
    EXPECT_NE(b.original(7), nullptr);
}

// One case per kind of command: what undo of the record leaves.
TEST(EditBuffer, UndoTakesBackEveryCommandOfTheRecord)
{
    struct Case {
        std::string what;
        std::vector<std::vector<std::int32_t>> edits;  // one command each: the records of its entries
        std::int32_t undoRecord, cancelled;
        std::vector<std::int32_t> left;
    } cases[] = {
        {"one entry", {{3}}, 3, 1, {0}},
        {"an edit of three entries", {{3, 3, 3}, {4}}, 3, 3, {0, 0, 0, 4}},
        {"every edit of the record, none of another", {{3}, {4}, {3, 3}}, 3, 3, {0, 4, 0, 0}},
        {"a record without edits", {{3}}, 5, 0, {3}},
    };
    for (const Case& c : cases) {
        EditBuffer<TplottedRecord> b(held);
        for (const auto& edit : c.edits) {
            std::vector<TplottedRecord> entries;
            for (std::int32_t n : edit) entries.push_back(entry(n));
            ASSERT_TRUE(b.log(entries)) << c.what;
        }
        EXPECT_EQ(b.undo(c.undoRecord), c.cancelled) << c.what;
        EXPECT_EQ(numbers(b), c.left) << c.what;
        EXPECT_EQ(b.undone(), c.cancelled) << c.what;
        EXPECT_EQ(b.live(), b.count() - c.cancelled) << c.what;
        EXPECT_EQ(b.undo(c.undoRecord), 0) << c.what << ": taken back once";
    }
}

TEST(EditBuffer, UndoLastTakesBackOneCommandAtATime)
{
    EditBuffer<TplotData7788> b({});
    Held records;
    TplotData7788 r;
    b.change(2, r);
    ASSERT_TRUE(b.remove(5, TplotData7788{}, records));
    EXPECT_TRUE(b.undo_last(&records));  // the deletion
    EXPECT_FALSE(records.deleted[5]);
    EXPECT_NE(b.original(2), nullptr);
    EXPECT_TRUE(b.undo_last(&records));  // the change
    EXPECT_EQ(b.original(2), nullptr);
    EXPECT_FALSE(b.undo_last(&records));
}

// The two times a deletion takes effect: held until the save it is a log
// entry and the records stay; at once the records lose it and undo or a
// restore gives it back.
TEST(EditBuffer, DeletionsHeldUntilTheSaveOrMadeAtOnce)
{
    EditBuffer<TplottedRecord> later(held);
    Held records;
    EXPECT_FALSE(later.remove(4, TplottedRecord{}, records)) << "a held buffer deletes no record in memory";
    EXPECT_TRUE(later.remove(entry(4)));
    EXPECT_EQ(numbers(later), std::vector<std::int32_t>{4});
    EXPECT_EQ(later.undo(4), 1);
    EXPECT_EQ(numbers(later), std::vector<std::int32_t>{0});

    EditBuffer<TplottedRecord> now({.deletions = Deletions::atOnce});
    EXPECT_FALSE(now.remove(entry(4))) << "a buffer deleting at once logs no deletion";
    EXPECT_TRUE(now.remove(4, entry(4, -777), records));
    EXPECT_FALSE(now.remove(4, entry(4), records)) << "deleted already";
    EXPECT_TRUE(records.deleted[4]);
    EXPECT_TRUE(now.empty());
    ASSERT_NE(now.deleted(4), nullptr);
    EXPECT_EQ(now.deleted(4)->depth, -777) << "the record as it stood";
    EXPECT_EQ(now.deleted_count(), 1);
    EXPECT_EQ(now.undo(4, &records), 0);
    EXPECT_FALSE(records.deleted[4]);
    EXPECT_EQ(now.deleted(4), nullptr);
    EXPECT_EQ(now.deleted_count(), 0);
    EXPECT_TRUE(now.remove(4, entry(4), records));
    EXPECT_TRUE(now.restore(4, records));
    EXPECT_FALSE(records.deleted[4]);
    EXPECT_FALSE(now.undo_last(&records)) << "the deletion was given back already";
    EXPECT_FALSE(now.restore(4, records));
    // Without the records a deletion made at once cannot be taken back: it stays.
    EXPECT_TRUE(now.remove(5, entry(5), records));
    EXPECT_EQ(now.undo(5), 0);
    EXPECT_FALSE(now.undo_last());
    EXPECT_TRUE(records.deleted[5]);
    EXPECT_EQ(now.deleted_count(), 1);
    EXPECT_TRUE(now.undo_last(&records));
    EXPECT_FALSE(records.deleted[5]);
    EXPECT_EQ(now.deleted_count(), 0);
    // A save counts nothing more as waiting; what a deleted record was stays known.
    EXPECT_TRUE(now.remove(6, entry(6), records));
    now.settle();
    EXPECT_EQ(now.deleted_count(), 0);
    EXPECT_NE(now.deleted(6), nullptr);
}

// The log's room at exactly its limits: an edit is refused whole, never
// cut short.
TEST(EditBuffer, RoomAtExactlyTheCapacity)
{
    struct Case {
        std::int32_t filled, edit;
        bool taken, roomForEdit;
    } cases[] = {
        {0, 3, true, true},   {3, 3, true, true},  {4, 2, true, false},
        {4, 3, false, false}, {5, 1, true, false}, {6, 1, false, false},
    };
    for (const Case& c : cases) {
        EditBuffer<TplottedRecord> b(held);
        for (std::int32_t i = 0; i < c.filled; ++i) ASSERT_TRUE(b.add(entry(i + 1)));
        EXPECT_EQ(b.has_room_for_edit(), c.roomForEdit) << c.filled;
        const std::vector<TplottedRecord> edit(static_cast<std::size_t>(c.edit), entry(9));
        EXPECT_EQ(b.log(edit), c.taken) << c.filled << "+" << c.edit;
        EXPECT_EQ(b.count(), c.taken ? c.filled + c.edit : c.filled) << c.filled << "+" << c.edit;
    }
}

TEST(EditBuffer, TruncatingTheLogDropsTheCommandsPastIt)
{
    EditBuffer<TplottedRecord> b(held);
    b.add(entry(3));
    b.add(entry(3));
    b.truncate(1);
    b.add(entry(4));
    EXPECT_EQ(b.undo(3), 1);
    EXPECT_EQ(numbers(b), (std::vector<std::int32_t>{0, 4}));
}

// The added part: each add_records is one command, the room is the
// buffer's addedCapacity option, and a command whose records were dropped
// (the program's save emptied the part) takes nothing back.
TEST(EditBuffer, AddedRecordsAreAddedAndTakenBackAsCommands)
{
    struct Case {
        std::string what;
        // "add N" (N records, one command), "undo", "cancel I" (added record
        // I alone), "drop", "log", "truncate", "clear"
        std::vector<std::string> steps;
        std::vector<std::int32_t> added;  // what each step "add", "undo" and "cancel" answers, in order
        std::vector<std::int32_t> left;   // the added records' numbers, 0 when taken back
    } cases[] = {
        {"a run is one command, the last first", {"add 3", "add 1", "undo", "undo"}, {3, 1, 1, 1}, {0, 0, 0, 0}},
        {"no room past the capacity", {"add 3", "add 3", "add 1"}, {3, 1, 0}, {1, 2, 3, 4}},
        {"a run cut short by the room is one command", {"add 2", "add 3", "undo"}, {2, 2, 1}, {1, 2, 0, 0}},
        {"records dropped take nothing back", {"add 2", "drop", "add 1", "undo", "undo"}, {2, 1, 1, 0}, {0}},
        {"the log's commands and the added ones in turn", {"add 1", "log", "undo", "undo"}, {1, 1, 1}, {0}},
        {"trimming the log keeps the added commands", {"log", "add 2", "truncate", "undo"}, {2, 1}, {0, 0}},
        {"clearing the log keeps the added records", {"add 2", "clear", "undo"}, {2, 0}, {1, 2}},
        {"a record undone alone leaves the rest of its run", {"add 3", "cancel 1", "undo"}, {3, 1, 1}, {0, 0, 0}},
        {"a run undone record by record leaves no command",
         {"add 1", "add 2", "cancel 1", "cancel 2", "undo", "undo"},
         {1, 2, 1, 1, 1, 0},
         {0, 0, 0}},
        {"a record undone once", {"add 1", "cancel 0", "cancel 0", "cancel 5"}, {1, 1, 0, 0}, {0}},
    };
    for (const Case& c : cases) {
        EditBuffer<TplottedRecord> b({.deletions = Deletions::heldUntilSave, .capacity = 6, .addedCapacity = 4});
        std::vector<std::int32_t> answers;
        std::int32_t next = 1;
        for (const std::string& step : c.steps) {
            if (step.starts_with("add ")) {
                std::vector<TplottedRecord> run;
                for (int i = 0; i < std::stoi(step.substr(4)); ++i) run.push_back(entry(next++));
                answers.push_back(b.add_records(run));
            } else if (step == "undo") {
                answers.push_back(b.undo_last() ? 1 : 0);
            } else if (step.starts_with("cancel ")) {
                answers.push_back(b.undo_added(std::stoul(step.substr(7))) ? 1 : 0);
            } else if (step == "drop") {
                b.added.clear();
                next = 1;
            } else if (step == "log") {
                ASSERT_TRUE(b.add(entry(9))) << c.what;
            } else if (step == "truncate") {
                b.truncate(0);
            } else if (step == "clear") {
                b.clear();
            }
        }
        EXPECT_EQ(answers, c.added) << c.what;
        std::vector<std::int32_t> left;
        for (std::size_t i = 0; i < b.added.entries().size(); ++i)
            left.push_back(b.added.waiting(i) ? b.added[i].numread : 0);
        EXPECT_EQ(left, c.left) << c.what;
    }
}

}  // namespace marvik::editing
