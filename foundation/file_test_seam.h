// The one seam through which tests, the fuzz targets and the probe reach
// into the file layer (staged_files, data_file_guard). Nothing the programs
// do on their own passes through it: with nothing set here, every read,
// save and commit runs as it always does. Each hook below is asked at one
// point of the file layer and nowhere else.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace marvik::file_test_seam {

// Bytes that stand for the file `path` in this process, so that a reader
// can be handed a file held in memory (the fuzz targets feed the readers
// thousands of inputs a second this way, through the very code the programs
// run): open_input_fd and open_input_file of exactly that name then read a
// copy of the bytes as a regular file of their size, with nothing on disk.
// Other file system calls do not see it. The bytes are not copied here and
// must outlive every open of the name.
void set_memory_input(const std::string& path, std::string_view bytes);
// Forgets every name set_memory_input gave.
void clear_memory_inputs();
// The bytes given for `path`, or none (asked by open_input_fd).
const std::string_view* memory_input(const std::string& path);

// A failing disk in a staged file set's commit: asked before each member
// takes its name, and once more with an empty name when all have taken
// theirs (before the set's journal goes); a system error number other than
// 0 makes that member (or the whole set) fail with it. A test that kills
// the process there sees what a killed run leaves. An empty function ends
// it.
using CommitFault = std::function<int(const std::string& finalPath)>;
void set_commit_fault(CommitFault fault);
// The error the fault set gives for `finalPath`, 0 without one (asked by
// StagedFiles::commit).
int commit_fault(const std::string& finalPath);

// Two saves of one file at once. With MARVIK_SAVE_HOLD naming a file, a
// save that holds the lock and has made its last check says so by creating
// that name + ".held" and waits, at most a minute, while the named file
// exists: the test starts a second save of the same file meanwhile. Asked
// by the data file guard's save.
void hold_save_when_asked();

// A killed run. With MARVIK_KILL_AT_COMMIT_STEP=N the process is killed
// (SIGKILL) at the N-th step (from 0) of its file sets' commits, each step
// a member about to take its name or a set whose members all have: a commit
// fault that kills. The probe sets it up at its start.
void kill_at_commit_step_when_asked();

}  // namespace marvik::file_test_seam
