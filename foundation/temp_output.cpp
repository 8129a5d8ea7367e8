/*
 * Carries an output through create, write, finish and commit, with a stdio stream for the bytes
 * and a one-entry staged set for taking the final name. The stream and the temporary name together
 * record the stage: both are set while writing, only the name after finish, neither after a commit
 * or discard. The commits test this pair, so finish has to come first.
 */
#include "foundation/temp_output.h"

#include "foundation/records.h"
#include "foundation/system.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marvik {

namespace {

// An errno of 0 is reported as EIO, so a failure never reads as success.
std::string reason(int err) { return std::strerror(err ? err : EIO); }

}  // namespace

TempOutput::~TempOutput() { discard(); }

bool TempOutput::create(const std::string& finalPath, std::string& why, unsigned mode)
{
    discard();
    final_ = finalPath;
    int fd = -1;
    if (set_.add(finalPath, why, &fd, mode) < 0) return false;
    temp_ = set_.temp_path(0);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        // The message is built before close, which may overwrite errno.
        why = "Cannot write " + temp_ + ": " + reason(errno);
        ::close(fd);
        set_.discard();
        temp_.clear();
        return false;
    }
    return true;
}

void TempOutput::write(const void* data, std::size_t size)
{
    if (!file_) throw MyException("Output file is not open: " + final_);
    // The stream buffers, so a full disk may show up only in finish.
    if (size && std::fwrite(data, 1, size, file_) != size)
        throw MyException("Write error on " + final_ + ": " + reason(errno));
}

void TempOutput::finish()
{
    if (!file_) return;
    bool ok = std::fflush(file_) == 0;
    int err = ok ? 0 : errno;
    if (ok && ::fsync(::fileno(file_)) != 0) {
        ok = false;
        err = errno;
    }
    // Closes even after a failed flush or sync, but the first error is the one reported.
    if (std::fclose(file_) != 0 && ok) {
        ok = false;
        err = errno;
    }
    file_ = nullptr;
    if (!ok) throw MyException("Write error on " + final_ + ": " + reason(err));
}

bool TempOutput::commit_as(StagedFiles::Put how, const std::string& backup, std::string& why)
{
    if (file_ || temp_.empty()) {
        why = "Output file not finished: " + final_;
        return false;
    }
    // Must precede the clearing of temp_, since set_put does nothing without a temporary name.
    set_put(how, backup);
    temp_.clear();
    return set_.commit(why);
}

bool TempOutput::commit(bool replace, std::string& why)
{
    return commit_as(replace ? StagedFiles::Put::Replace : StagedFiles::Put::NoReplace, {}, why);
}

bool TempOutput::commit_keeping_old(const std::string& backup, std::string& why)
{
    return commit_as(StagedFiles::Put::KeepOld, backup, why);
}

void TempOutput::set_put(StagedFiles::Put how, const std::string& backup)
{
    if (temp_.empty()) return;
    set_.set_put(0, how, backup);
    // A file that keeps the old one under a backup name takes its place:
    // the new file gets the old one's permissions.
    struct stat st {};
    // The mask drops the file-type bits: 0100640 becomes 0640. With no old file, stat fails and
    // the creation mode stays.
    if (how == StagedFiles::Put::KeepOld && ::stat(set_.target_path(0).c_str(), &st) == 0)
        ::chmod(temp_.c_str(), st.st_mode & 07777);
}

bool TempOutput::commit_together(const std::vector<TempOutput*>& outputs, std::string& why, std::string* failedPath)
{
    StagedFiles all;
    // All outputs are checked before any is taken, so a refusal here leaves each one as it was.
    for (TempOutput* out : outputs) {
        if (out->file_ || out->temp_.empty()) {
            why = "Output file not finished: " + out->final_;
            if (failedPath) *failedPath = out->final_;
            return false;
        }
    }
    for (TempOutput* out : outputs) {
        all.take(out->set_);
        out->temp_.clear();
    }
    if (all.commit(why)) return true;
    if (failedPath) *failedPath = all.failed_path();
    return false;
}

void TempOutput::discard()
{
    // The close result is ignored because these bytes are being thrown away.
    if (file_) std::fclose(file_);
    file_ = nullptr;
    set_.discard();
    temp_.clear();
}

}  // namespace marvik
