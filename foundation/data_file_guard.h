// Guarding a data file that a program edits by record number between opening
// it and saving it. The editors hold their changes as "record N" of the file
// they read; applied to a file that another program (or another copy of this
// one) changed meanwhile, they would delete or alter other records and the
// save would report success. So each program notes what it read when it
// opens the file (a fingerprint: the file's identity, size, modification and
// change times and a checksum of its bytes), a save compares the file with it
// before it applies anything, and compares again, holding an advisory lock on
// the data file, right before its files take their names. Two saves of one
// file at the same moment thus run one after the other, and the second finds
// the file changed and writes nothing.
#pragma once

#include "foundation/records.h"
#include "foundation/temp_output.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace marvik {

// The bytes of a data file as the program read it, kept aside while the
// program holds the file: a save refused because another program changed
// the file can still write the file as it was read, with the user's edits,
// under a new name. The copy is an unnamed file, so nothing of it stays
// when the program ends, made in the system's temporary folder or beside
// the data file, and only where the disk keeps room for a save besides.
// Copying every file read would double the cost of opening it, so the
// program keeps the file itself open under a read lease and copies it only
// when another program is about to write into it (the system holds that
// program back until the copy is made) or when the copy is wanted; a file
// replaced under its name keeps its bytes while it is open. Where the system
// gives no lease the bytes are copied as they are read.
class FileAsRead {
public:
    struct Source;
    explicit FileAsRead(std::shared_ptr<Source> source) : source_(std::move(source)) {}
    FileAsRead(const FileAsRead&) = delete;
    FileAsRead& operator=(const FileAsRead&) = delete;
    // A name by which the suite's readers open the copy, made now if it was
    // not made yet; empty when there is none (no room for it, or the file
    // was changed in a way no lease held back, so its bytes are no longer
    // those read).
    std::string path() const;

private:
    std::shared_ptr<Source> source_;
};

// What a program read of a data file. `taken` is false until the file was
// read through file_fingerprint. `asRead`, when there is one, holds the
// bytes read; it takes no part in comparing fingerprints.
struct FileFingerprint {
    bool taken = false;
    std::uint64_t device = 0, inode = 0, size = 0;
    std::int64_t modified = 0, changed = 0;  // nanoseconds since 1970
    std::uint64_t checksum = 0;
    std::shared_ptr<const FileAsRead> asRead;
    bool operator==(const FileFingerprint& o) const
    {
        return taken == o.taken && device == o.device && inode == o.inode && size == o.size && modified == o.modified &&
               changed == o.changed && checksum == o.checksum;
    }
};

// How a fingerprint is taken: with a copy of the bytes read (FileAsRead) for
// the file a program holds, or only to compare.
enum class KeepCopy { No, Yes };

// The fingerprint of the file `path` as it stands (links followed); raises
// MyException when it cannot be read. A file that changed while it was being
// read gets the fingerprint of neither state (it matches no later look), and
// no copy.
FileFingerprint file_fingerprint(const std::string& path, KeepCopy copy = KeepCopy::No);

// The fingerprint of a data file taken from the program's own read of it,
// so that opening a file reads it once: while it lives, the bytes the
// suite's readers take from that file (through open_input_file) go into the
// checksum as they are read. A read from the file's first byte to its end,
// the file's status the same at both ends, gives the fingerprint of just
// the bytes the program read; a file changed while it was read matches no
// later look, as with file_fingerprint.
class ReadFingerprint {
public:
    explicit ReadFingerprint(const std::string& path);
    ~ReadFingerprint();
    ReadFingerprint(const ReadFingerprint&) = delete;
    ReadFingerprint& operator=(const ReadFingerprint&) = delete;
    // The fingerprint of the last read, when it took the whole file;
    // otherwise that of the file as it stands (file_fingerprint). A file
    // that cannot be read then gets a fingerprint no file matches. Either
    // way with a copy of the bytes (FileAsRead) where one could be made.
    FileFingerprint take();
    // For a read that was refused: nothing more of the file is read (a
    // refused file may be any size), and the fingerprint matches no file,
    // so no save applies changes to it.
    static FileFingerprint refused();

private:
    struct Watch;
    std::unique_ptr<Watch> watch_;
    std::string path_;
};

// The refusal of a save whose data file is no longer the file it read.
std::string changed_file_message(const std::string& path);

// A save refused because its data file is no longer the file it read.
class FileChanged : public MyException {
public:
    using MyException::MyException;
};

// Raises FileChanged (changed_file_message) when `path` is not the file
// `read` describes. A fingerprint never taken checks nothing.
void check_unchanged(const std::string& path, const FileFingerprint& read);

// The question a refused save asks when it holds the file as it was read
// (`message` the refusal): whether to save that, with the user's edits,
// under a new name. And what the user is told once it was saved so.
std::string save_as_read_question(const std::string& message);
std::string saved_as_read_note(const std::string& saved, const std::string& changed);

// Whether the file `path` still holds what `read` describes: the bytes and
// the modification time the program read (a fingerprint never taken checks
// nothing). A save asks it of the backup it made before deleting it: a
// program that ignores the save's lock may have written into the data file
// after the save's last check, and that file is the backup.
bool unchanged_since_read(const std::string& path, const FileFingerprint& read);

// What the user is told when the backup is kept for that reason.
std::string changed_backup_message(const std::string& backup);

// Puts a save's finished files in place (TempOutput::commit_together) while
// holding the lock on the data file `dataFile` it read, after checking that
// it is still the file `read` describes. On success `read` becomes the
// fingerprint of `nextData`, the file the program now holds open (the data
// file, or the file a save-as chose), so that its next save checks against
// its own output (with a copy of it). False with the reason when the file
// changed (`changed`, when given, then set), another save kept the lock too
// long, or the commit failed; nothing moved then.
bool commit_unchanged(const std::vector<TempOutput*>& outputs, const std::string& dataFile, FileFingerprint& read,
                      const std::string& nextData, std::string& why, bool* changed = nullptr);

}  // namespace marvik
