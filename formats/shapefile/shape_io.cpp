#include "formats/shapefile/shape_io.h"

#include "foundation/numtext.h"
#include "foundation/staged_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace marvik::shapeio {

namespace {

constexpr std::size_t windowSize = 1 << 20;
// What a read of a shapefile takes from the disk at a time: the records
// shapelib asks for one by one then come from memory.
constexpr std::size_t readAheadSize = 1 << 16;

std::string& failure()
{
    static std::string f;
    return f;
}

// The first refusal or failure of a file opened for reading: kept apart
// from the writers' failures, which a read in the same run must not take.
std::string& input_problem()
{
    static std::string p;
    return p;
}

void fail(const std::string& name, int err)
{
    if (failure().empty()) failure() = name + ": " + std::strerror(err ? err : EIO);
}

void note_input_problem(const std::string& text)
{
    if (input_problem().empty()) input_problem() = text;
}

// One open file: the valid bytes [start, start + data.size()) of the window
// are what the file holds there (or will hold once the window is written).
struct WindowFile {
    int fd = -1;
    std::string name;
    std::uint64_t pos = 0;
    std::uint64_t diskSize = 0;  // what the file held at open plus what was written out
    std::uint64_t start = 0;
    std::vector<char> data;
    bool dirty = false;
    bool writable = false;
    bool input = false;  // opened through input_hooks()

    std::uint64_t end() const { return start + data.size(); }
    std::uint64_t size() const { return std::max(diskSize, end()); }

    bool write_out()
    {
        if (!dirty) return true;
        std::size_t done = 0;
        while (done < data.size()) {
            ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(start + done));
            if (n <= 0) {
                fail(name, n < 0 ? errno : ENOSPC);
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        diskSize = std::max(diskSize, end());
        dirty = false;
        return true;
    }

    // Empties the window at `at` after writing it out.
    bool restart(std::uint64_t at)
    {
        bool ok = write_out();
        start = at;
        data.clear();
        return ok;
    }
};

WindowFile* file_of(SAFile f) { return reinterpret_cast<WindowFile*>(f); }

void fail(const WindowFile& w, int err)
{
    if (w.input) note_input_problem(w.name + ": " + std::strerror(err ? err : EIO));
    else
        fail(w.name, err);
}

WindowFile* window_on(int fd, const char* filename, bool writable, bool input)
{
    auto* w = new WindowFile;
    w->fd = fd;
    w->name = filename;
    w->writable = writable;
    w->input = input;
    struct stat st {};
    if (::fstat(fd, &st) == 0) w->diskSize = static_cast<std::uint64_t>(st.st_size);
    w->data.reserve(writable ? windowSize : readAheadSize);
    return w;
}

SAFile open_file(const char* filename, const char* access)
{
    std::string a = access ? access : "rb";
    int flags = O_RDONLY;
    if (a.find('w') != std::string::npos) flags = O_RDWR | O_CREAT | O_TRUNC;
    else if (a.find('+') != std::string::npos)
        flags = O_RDWR;
    int fd = -1;
    if (flags == O_RDONLY) {
        // Through the suite's reading open (a half-committed set put back,
        // no wait on a named pipe); no exception may cross shapelib.
        try {
            fd = open_input_fd(filename);
        } catch (const std::exception&) {
            errno = EINVAL;
        }
    } else
        fd = ::open(filename, flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        // A file that cannot be created is a failure of its own (a read-only
        // folder, a full directory); a missing file shapelib looks for under
        // another case of its extension is not.
        if (flags & O_CREAT) fail(filename, errno);
        return nullptr;
    }
    return reinterpret_cast<SAFile>(window_on(fd, filename, flags != O_RDONLY, false));
}

// A file of a shapefile being read: every member through the suite's
// reading open, so that a set a killed run left half in place is put back
// before any of its files is read, and a named pipe or device is refused
// at once instead of holding the program. Never opened for writing.
SAFile open_input(const char* filename, const char* access)
{
    const std::string a = access ? access : "rb";
    if (a.find('w') != std::string::npos || a.find('+') != std::string::npos || a.find('a') != std::string::npos) {
        errno = EACCES;
        return nullptr;
    }
    int fd = -1;
    try {
        fd = open_input_fd(filename);
    } catch (const std::exception& e) {
        // No exception may cross shapelib: the refusal waits for the caller.
        note_input_problem(e.what());
        errno = EINVAL;
        return nullptr;
    }
    if (fd < 0) return nullptr;  // shapelib tries the name's other case
    return reinterpret_cast<SAFile>(window_on(fd, filename, false, true));
}

bool read_exactly(WindowFile& w, char* to, std::size_t want, std::uint64_t at, std::size_t& done)
{
    done = 0;
    while (done < want) {
        const ssize_t n = ::pread(w.fd, to + done, want - done, static_cast<off_t>(at + done));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fail(w, errno);
            return false;
        }
        if (n == 0) break;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

SAOffset read_file(void* p, SAOffset size, SAOffset nmemb, SAFile f)
{
    WindowFile* w = file_of(f);
    std::size_t want = static_cast<std::size_t>(size * nmemb);
    if (want == 0) return 0;
    if (w->pos >= w->start && w->pos + want <= w->end()) {
        std::memcpy(p, w->data.data() + (w->pos - w->start), want);
        w->pos += want;
        return nmemb;
    }
    if (!w->write_out()) return 0;
    std::size_t done = 0;
    if (!w->writable && want < readAheadSize) {
        // A file only read: the window takes what follows too.
        w->start = w->pos;
        w->data.resize(readAheadSize);
        std::size_t got = 0;
        read_exactly(*w, w->data.data(), readAheadSize, w->start, got);
        w->data.resize(got);
        done = std::min(want, got);
        std::memcpy(p, w->data.data(), done);
    } else
        read_exactly(*w, static_cast<char*>(p), want, w->pos, done);
    w->pos += done;
    return size ? done / size : 0;
}

SAOffset write_file(void* p, SAOffset size, SAOffset nmemb, SAFile f)
{
    WindowFile* w = file_of(f);
    std::size_t n = static_cast<std::size_t>(size * nmemb);
    if (n == 0) return 0;
    const bool inside = w->pos >= w->start && w->pos <= w->end() && w->pos + n <= w->start + windowSize;
    if (!inside && !w->restart(w->pos)) return 0;
    if (n > windowSize) {
        // Too large for the window: straight to the disk.
        std::size_t done = 0;
        while (done < n) {
            ssize_t k = ::pwrite(w->fd, static_cast<const char*>(p) + done, n - done,
                                 static_cast<off_t>(w->pos + done));
            if (k <= 0) {
                fail(*w, k < 0 ? errno : ENOSPC);
                return done / size;
            }
            done += static_cast<std::size_t>(k);
        }
        w->pos += n;
        w->diskSize = std::max(w->diskSize, w->pos);
        w->start = w->pos;
        return nmemb;
    }
    std::size_t at = static_cast<std::size_t>(w->pos - w->start);
    if (at + n > w->data.size()) w->data.resize(at + n);
    std::memcpy(w->data.data() + at, p, n);
    w->dirty = true;
    w->pos += n;
    return nmemb;
}

SAOffset seek_file(SAFile f, SAOffset offset, int whence)
{
    WindowFile* w = file_of(f);
    switch (whence) {
    case SEEK_SET: w->pos = offset; break;
    case SEEK_CUR: w->pos += offset; break;
    case SEEK_END: w->pos = w->size() + offset; break;
    default: return static_cast<SAOffset>(-1);
    }
    return 0;
}

SAOffset tell_file(SAFile f) { return file_of(f)->pos; }

int flush_file(SAFile f) { return file_of(f)->write_out() ? 0 : EOF; }

int close_file(SAFile f)
{
    WindowFile* w = file_of(f);
    bool ok = w->write_out();
    // A written file is on the disk when closing succeeds, so that a caller
    // may move it over the file it replaces.
    if (ok && w->writable && ::fsync(w->fd) != 0) {
        fail(*w, errno);
        ok = false;
    }
    if (::close(w->fd) != 0 && ok) {
        fail(*w, errno);
        ok = false;
    }
    delete w;
    return ok ? 0 : EOF;
}

int remove_file(const char* filename) { return ::unlink(filename); }

void report(const char* message)
{
    if (failure().empty()) failure() = message ? message : "shapefile error";
}

// shapelib's own words on a file being read (a name it tried under the
// other case of its extension, a damaged header): the caller says what it
// could not read.
void report_input(const char*) {}

// Numbers of a table are read the same under every locale.
double text_to_double(const char* s)
{
    double v = 0.0;
    std::string t(s ? s : "");
    t.erase(0, t.find_first_not_of(' '));
    t.erase(t.find_last_not_of(' ') + 1);
    return parse_double(t, v) ? v : 0.0;
}

}  // namespace

SAHooks* buffered_hooks()
{
    static SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        h.FOpen = open_file;
        h.FRead = read_file;
        h.FWrite = write_file;
        h.FSeek = seek_file;
        h.FTell = tell_file;
        h.FFlush = flush_file;
        h.FClose = close_file;
        h.Remove = remove_file;
        h.Error = report;
        h.Atof = text_to_double;
        return h;
    }();
    return &hooks;
}

SAHooks* input_hooks()
{
    static SAHooks hooks = [] {
        SAHooks h = *buffered_hooks();
        h.FOpen = open_input;
        h.Error = report_input;
        return h;
    }();
    return &hooks;
}

std::string take_input_problem()
{
    std::string p;
    p.swap(input_problem());
    return p;
}

bool has_failure() { return !failure().empty(); }

std::string take_failure()
{
    std::string f;
    f.swap(failure());
    return f;
}

const char* const wgs84PrjText =
    "GEOGCS[\"GCS_WGS_1984\",DATUM[\"D_WGS_1984\",SPHEROID[\"WGS_1984\",6378137.0,298.257223563]],"
    "PRIMEM[\"Greenwich\",0.0],UNIT[\"Degree\",0.0174532925199433]]";

bool write_wgs84_prj(const std::string& path, std::string& why)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        why = path + ": " + std::strerror(errno);
        return false;
    }
    const std::size_t n = std::strlen(wgs84PrjText);
    const ssize_t written = ::write(fd, wgs84PrjText, n);
    const int err = written < 0 ? errno : EIO;
    if (::close(fd) != 0 || written != static_cast<ssize_t>(n)) {
        why = path + ": " + std::strerror(err);
        std::remove(path.c_str());
        return false;
    }
    return true;
}

NumberWrite write_number(DBFHandle dbf, int row, int field, double v, ZeroSign zero)
{
    int width = 0, decimals = 0;
    DBFGetFieldInfo(dbf, field, nullptr, &width, &decimals);
    // shapelib pads its text to at most 254 characters, one less than the
    // widest field, and leaves the last blank.
    const int padTo = zero == ZeroSign::Kept ? std::min(width, XBASE_FLD_MAX_WIDTH - 1) : width;
    char text[1024];
    std::size_t n = format_fixed_to(text, sizeof text - 1, v, padTo, decimals, zero == ZeroSign::Kept);
    const bool fits = n != 0 && n <= static_cast<std::size_t>(width);
    n = std::min(n, static_cast<std::size_t>(width));
    text[n] = '\0';
    if (!DBFWriteAttributeDirectly(dbf, row, field, text)) return NumberWrite::Failed;
    return fits ? NumberWrite::Written : NumberWrite::TooWide;
}

}  // namespace marvik::shapeio
