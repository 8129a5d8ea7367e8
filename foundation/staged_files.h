// A set of files written together and put in place together: every output
// of the suite is written under temporary names in the folders of the files
// it replaces, forced to the disk, and only then renamed over them. The
// rename of the set is all or nothing: when one member cannot be put in
// place, the members already moved get back what stood under their names
// before, so a reader never meets a new .dbf beside an old .shp. Whatever
// was not committed is removed when the set goes.
//
// Temporary names hold the process number (".NAME.saving-PID-XXXXXX"), so
// that the next run of the suite that reads or writes a file in that folder
// removes what killed or failed runs left behind there (a full-size
// temporary of a killed save, the members of a set that never took their
// names), and only when no process of that number still runs.
//
// A set of several files names its members in a journal
// (".marvik-ng.set-PID-XXXXXX" in each of its folders), forced to the disk
// before the first member takes its name and removed once the last one has.
// A run killed in between leaves the journal: the next reader or writer of
// a file in that folder (settle_interrupted_sets) first puts every member
// back as it was before the set, so no one meets a new .bil beside an old
// .hdr, and the old files kept for that are never taken for stale
// temporaries while the journal stands.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace marvik {

class StagedFiles {
public:
    // How a member takes its final name.
    enum class Put {
        Replace,    // over whatever stood there
        NoReplace,  // only where no file has that name (refused otherwise)
        KeepOld,    // over the old file, which stays whole under a backup name
        Remove,     // no new file: whatever stands under the name goes
    };

    StagedFiles() = default;
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Adds a member to be written as `finalPath`, created empty with `mode`
    // (less the umask) under a new temporary name in the same folder; its
    // index, or -1 with the reason in `why`. When `fd` is given it receives
    // the open file, which the caller closes. A final name that is a
    // symbolic link is written through it: the file it points to is
    // replaced and the link stays.
    int add(const std::string& finalPath, std::string& why, int* fd = nullptr, unsigned mode = 0644);

    // Adds `finalPath` as a name the commit removes, with the set: a file
    // of an older set that the new one does not replace (a shapefile's .prj
    // when the new one has none) would otherwise describe the new files.
    // A failed commit puts it back. The name itself goes, not the file a
    // symbolic link of that name points to. Its index, or -1 with the
    // reason in `why`.
    int add_removal(const std::string& finalPath, std::string& why);

    // Reserves one temporary base name for files that a library creates
    // itself from a base and extensions (a shapefile's .shp, .shx, .dbf);
    // false with the reason. Members then come from add_beside().
    bool reserve_base(const std::string& finalBase, std::string& why);
    const std::string& temp_base() const { return base_; }
    // Adds base + `ext` as the member for finalBase + `ext`; the file itself
    // is made by the caller before the commit. Its index.
    int add_beside(const std::string& ext);

    // How member `i` takes its name; KeepOld with the `backup` name the old
    // file gets (which must not exist).
    void set_put(int i, Put how, const std::string& backup = {});

    // Moves the members of `other` into this set, to be committed with it.
    void take(StagedFiles& other);

    std::size_t size() const { return members_.size(); }
    const std::string& temp_path(int i) const { return members_[static_cast<std::size_t>(i)].temp; }
    const std::string& final_path(int i) const { return members_[static_cast<std::size_t>(i)].name; }
    // The file that member `i` replaces: its final name, or the file a
    // symbolic link of that name points to.
    const std::string& target_path(int i) const { return members_[static_cast<std::size_t>(i)].target; }

    // Forces every member's bytes to the disk, moves all members to their
    // names and forces the folders' entries to the disk. On failure every
    // final name holds what it held before, no temporary is left, and the
    // reason is in `why`.
    bool commit(std::string& why);
    // After a failed commit: the final name of the member that failed.
    const std::string& failed_path() const { return failed_; }
    // Removes every temporary file of the set; the final names keep what
    // they held.
    void discard();

private:
    struct Member {
        std::string temp, name, target, backup;
        Put put = Put::Replace;
        // During a commit: the old file's second name, and whether the old
        // file was moved aside (not linked) to make room.
        std::string old;
        bool moved = false, placed = false;
    };
    bool place(Member& m, std::string& why);
    // The ways of putting one member in place (Put::...); each leaves
    // nothing changed when it fails.
    static bool place_removal(Member& m, bool folder, std::string& why);
    static bool place_new(Member& m, std::string& why);
    static bool place_replacing(Member& m, std::string& why);
    static bool place_keeping_old(Member& m, std::string& why);
    void put_back(Member& m);
    bool write_journals(std::string& why);
    void remove_journals();

    std::vector<Member> members_;
    std::vector<std::string> journals_;
    std::string base_, finalBase_, reservation_, failed_;
};

// Puts back the members of every set that a process no longer running left
// half in place in the folder of `path` (and of the file a link of that
// name points to): each name then holds what it held before that set. Then
// removes the temporaries such processes left in those folders. Every
// reader and writer of the suite's files calls it before it opens one.
// Returns how many sets were put back.
int settle_interrupted_sets(const std::string& path);

// Something that sees the bytes of one file as a reader of the suite takes
// them (a save's guard taking the checksum of a data file while the program
// reads it, instead of a read of its own). While it is added,
// open_input_file() of the file it watches (by device and inode) gives the
// reader the stream it makes.
// A reader that maps a file instead of reading it (MappedInput) hands the
// watch its bytes through an InputPass.
class InputPass {
public:
    virtual ~InputPass() = default;
    // The reader took the `n` bytes at `p`, which stand at `at` in the file.
    virtual void took(const void* p, std::size_t n, std::uint64_t at) = 0;
    // The reader found the end of the file at `at`.
    virtual void ended(std::uint64_t at) = 0;
};
class InputWatch {
public:
    virtual ~InputWatch() = default;
    // Whether it watches the file of this device and inode.
    virtual bool watches(unsigned long long device, unsigned long long inode) const = 0;
    // The stream to read the open file `fd` through, which then owns it;
    // nullptr to read it directly.
    virtual std::FILE* stream(int fd) = 0;
    // What sees the bytes of the open file `fd` as a reader that maps it
    // takes them; `fd` stays the reader's and open until the pass goes.
    virtual std::unique_ptr<InputPass> pass(int fd) = 0;
};
void add_input_watch(InputWatch* watch);
void remove_input_watch(InputWatch* watch);
// The pass of the watch that watches the open file `fd`; nullptr when none does.
std::unique_ptr<InputPass> watch_pass(int fd);

// Opens `path` for reading, after settle_interrupted_sets(): the open file,
// or nullptr with errno set when it cannot be opened. Anything but a regular
// file or a folder (a named pipe, a device, a socket) is refused at once,
// with MyException "Not a regular file: PATH", instead of waiting for a
// writer that may never come. `size`, where given, is set to the size of
// the file opened: a watched file's stream has no descriptor of its own for
// the reader to ask.
std::FILE* open_input_file(const std::string& path, std::uint64_t* size = nullptr);
// The same as a descriptor (-1 with errno set).
int open_input_fd(const std::string& path);

// Remove the temporary files that runs of the suite left behind in the
// folder of `finalPath` (of files sharing the base `finalBase`), found by
// their names, when the process that made them no longer runs, after
// putting back the sets such runs left half in place. Each returns how many
// files went.
int remove_stale_temporaries(const std::string& finalPath);
int remove_stale_base_temporaries(const std::string& finalBase);

// The file a data file of this name is: for a symbolic link the file it
// points to (a save replaces that file, puts its backup beside it and keeps
// the link), for any other name, and a link that leads nowhere, the name.
std::string linked_file(const std::string& path);

// The name stem of the test folder and file with which path_is_writable()
// tries a folder (stem + PID + "-..."), and the removal of those a process
// no longer running left in `folder`; how many went.
inline constexpr const char* writableProbeStem = ".marvik-ng.writable-";
int remove_stale_probes(const std::string& folder);

// Forces the folder entry changes of `path`'s folder to the disk.
void sync_folder_of(const std::string& path);

// Whether a process of number `pid` runs (or may run: when the system does
// not tell, it is taken as running).
bool process_runs(long pid);

}  // namespace marvik
