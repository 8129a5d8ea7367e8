#include "foundation/settings.h"

#include "foundation/numtext.h"
#include "foundation/strings.h"
#include "foundation/textio.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace marvik {

namespace {

bool has_line_break(const std::string& s) { return s.find_first_of("\r\n") != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------------------
// IniFile

IniFile::Line IniFile::parse_line(const std::string& raw)
{
    Line l;
    l.raw = raw;
    std::string t = trim(raw);
    if (t.empty() || t[0] == ';' || t[0] == '#') return l;
    if (t[0] == '[') {
        std::size_t close = t.find(']');
        if (close != std::string::npos) {
            l.kind = Kind::Section;
            l.name = trim(t.substr(1, close - 1));
        }
        return l;
    }
    std::size_t eq = raw.find('=');
    if (eq == std::string::npos) return l;
    l.name = trim(raw.substr(0, eq));
    if (l.name.empty()) return l;
    l.kind = Kind::Key;
    l.value = trim(raw.substr(eq + 1));
    return l;
}

bool IniFile::load(const std::string& path)
{
    path_ = path;
    lines_.clear();
    changes_.clear();
    unreadable_ = false;
    bom_ = false;
    std::error_code ec;
    if (!fs::exists(path, ec)) return true;
    std::vector<std::string> text;
    bool read = false;
    LineReader in;
    try {
        if (!fs::is_directory(path, ec) && in.open(path)) {
            for (std::string line; in.next(line);) text.push_back(line);
            read = !in.failed();
        }
    } catch (const MyException&) {
        // A line no settings file holds: the file is damaged, and like an
        // unreadable one it is neither used nor written over.
    }
    if (!read) {
        unreadable_ = true;
        return false;
    }
    // A UTF-8 byte-order mark (editors on Windows put one) is no part of
    // the first line (the reader passes over it); it is kept for the file's
    // next save. Taken from the same read: the file is read once.
    bom_ = in.began_with_bom();
    if (!text.empty() && text[0].rfind(utf8Bom, 0) == 0) text[0].erase(0, std::strlen(utf8Bom));
    for (const auto& raw : text) lines_.push_back(parse_line(raw));
    return true;
}

long IniFile::find_key(const std::string& section, const std::string& key) const
{
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section) inSection = same_text(l.name, section);
        else if (inSection && l.kind == Kind::Key && same_text(l.name, key))
            return static_cast<long>(i);
    }
    return -1;
}

std::string IniFile::read_string(const std::string& section, const std::string& key, const std::string& def) const
{
    long i = find_key(section, key);
    return i < 0 ? def : lines_[static_cast<std::size_t>(i)].value;
}

bool IniFile::value_exists(const std::string& section, const std::string& key) const
{
    return find_key(section, key) >= 0;
}

bool IniFile::section_exists(const std::string& section) const
{
    for (const Line& l : lines_)
        if (l.kind == Kind::Section && same_text(l.name, section)) return true;
    return false;
}

bool IniFile::write_string(const std::string& section, const std::string& key, const std::string& value)
{
    std::string sec = trim(section), k = trim(key);
    if (sec.empty() || k.empty() || has_line_break(sec) || has_line_break(k) || has_line_break(value) ||
        sec.find(']') != std::string::npos || k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';' ||
        k[0] == '#')
        return false;
    note_change(sec, k, value, false);
    long found = find_key(sec, k);
    if (found >= 0) {
        Line& l = lines_[static_cast<std::size_t>(found)];
        l.value = value;
        l.raw = l.name + "=" + value;
        return true;
    }
    // A new key goes after the last key (or the header) of the section's
    // first occurrence, so blank lines and comments that close the section
    // stay where they are.
    long insertAfter = -1;
    bool inSection = false, seen = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Line& l = lines_[i];
        if (l.kind == Kind::Section) {
            if (inSection) break;
            inSection = !seen && same_text(l.name, sec);
            if (inSection) {
                seen = true;
                insertAfter = static_cast<long>(i);
            }
        } else if (inSection && l.kind == Kind::Key) {
            insertAfter = static_cast<long>(i);
        }
    }
    Line nl = parse_line(k + "=" + value);
    nl.value = value;
    if (insertAfter >= 0) {
        lines_.insert(lines_.begin() + insertAfter + 1, nl);
        return true;
    }
    if (!lines_.empty() && !trim(lines_.back().raw).empty()) lines_.push_back(parse_line(""));
    lines_.push_back(parse_line("[" + sec + "]"));
    lines_.push_back(nl);
    return true;
}

bool IniFile::erase_key(const std::string& section, const std::string& key)
{
    bool erased = false;
    note_change(trim(section), trim(key), "", true);
    for (long i = find_key(section, key); i >= 0; i = find_key(section, key)) {
        lines_.erase(lines_.begin() + i);
        erased = true;
    }
    return erased;
}

void IniFile::note_change(const std::string& section, const std::string& key, const std::string& value, bool erased)
{
    std::erase_if(changes_, [&](const Change& c) { return same_text(c.section, section) && same_text(c.key, key); });
    changes_.push_back(Change{section, key, value, erased});
}

std::vector<std::string> IniFile::section_names() const
{
    std::vector<std::string> out;
    for (const Line& l : lines_) {
        if (l.kind != Kind::Section) continue;
        bool known = false;
        for (const auto& n : out) known = known || same_text(n, l.name);
        if (!known) out.push_back(l.name);
    }
    return out;
}

std::vector<std::string> IniFile::section_keys(const std::string& section) const
{
    std::vector<std::string> out;
    bool inSection = false;
    for (const Line& l : lines_) {
        if (l.kind == Kind::Section) inSection = same_text(l.name, section);
        if (!inSection || l.kind != Kind::Key) continue;
        bool known = false;
        for (const auto& n : out) known = known || same_text(n, l.name);
        if (!known) out.push_back(l.name);
    }
    return out;
}

std::string IniFile::text() const
{
    std::string out = bom_ ? utf8Bom : "";
    for (const Line& l : lines_) {
        out += l.raw;
        out += "\r\n";
    }
    return out;
}

bool IniFile::save(std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    if (path_.empty()) return fail("The settings file has no name");
    if (unreadable_) return fail("Cannot read " + path_ + ", so it is not written over");
    // Write through a link to the file it names, so a linked settings file
    // stays linked.
    std::error_code ec;
    std::string target = path_;
    if (fs::is_symlink(path_, ec)) {
        fs::path t = fs::weakly_canonical(path_, ec);
        if (!ec) target = t.string();
    }
    // One program at a time reads, merges and writes: a lock on the folder,
    // as the file itself is replaced by each save.
    std::string folder = extract_dir(target);
    if (folder.empty()) folder = "./";
    const int lock = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock >= 0) ::flock(lock, LOCK_EX);
    struct Unlock {
        int fd;
        ~Unlock()
        {
            if (fd >= 0) ::close(fd);
        }
    } unlock{lock};
    struct stat st {};
    bool existed = ::stat(target.c_str(), &st) == 0;
    // The file is replaced by renaming, which a read-only file would not
    // stop; honour its write protection here.
    if (existed && ::access(target.c_str(), W_OK) != 0) return fail("Cannot write " + path_ + ": it is read-only");
    IniFile merged;
    if (existed) {
        if (!merged.load(target)) return fail("Cannot read " + path_ + ", so it is not written over");
        for (const Change& c : changes_) {
            if (c.erased) merged.erase_key(c.section, c.key);
            else
                merged.write_string(c.section, c.key, c.value);
        }
    } else {
        merged.lines_ = lines_;
        merged.bom_ = bom_;
    }
    if (!write_file_replacing(target, merged.text(), error)) return false;
    if (existed) ::chmod(target.c_str(), st.st_mode & 07777);
    lines_ = std::move(merged.lines_);
    bom_ = merged.bom_;
    changes_.clear();
    return true;
}

// ---------------------------------------------------------------------------
// The program's settings state.

SuiteSettings& suite_settings()
{
    static SuiteSettings s;
    return s;
}

void reset_suite_settings() { suite_settings() = SuiteSettings{}; }

bool find_special_folders(bool unused) { return find_special_folders(unused, suite_settings().specialFolders); }

namespace {

// folder + name, with the separator the folder already ends in.
std::string in_folder(const std::string& folder, const std::string& name) { return with_trailing_delim(folder) + name; }

std::string suite_sub_path(const std::string& folder)
{
    std::string sub = in_folder(folder, suiteIniFolderName);
    return in_folder(sub, "") + suiteIniName;
}

}  // namespace

std::vector<std::string> suite_ini_candidates(const SpecialFolders& folders)
{
    std::vector<std::string> out;
    if (!folders.userAppDataFolder.empty()) out.push_back(suite_sub_path(folders.userAppDataFolder));
    if (!folders.commonAppDataFolder.empty()) out.push_back(suite_sub_path(folders.commonAppDataFolder));
    if (std::string dir = get_program_dir(); !dir.empty()) out.push_back(in_folder(dir, suiteIniName));
    // Drive candidates exist only where paths carry drive letters: C always,
    // then every fixed drive from D on.
    if (!system_services().drive_letters().empty()) {
        std::string tail = std::string(":\\") + suiteIniFolderName + "\\" + suiteIniName;
        out.push_back("C" + tail);
        for (char l = 'D'; l <= 'Z'; ++l)
            if (get_drive_type(std::string(1, l) + ":\\") == 3) out.push_back(std::string(1, l) + tail);
    }
    if (!folders.programFilesFolder.empty()) out.push_back(suite_sub_path(folders.programFilesFolder));
    if (!folders.windowsFolder.empty()) out.push_back(in_folder(folders.windowsFolder, suiteIniName));
    return out;
}

bool try_open_ini(const std::string& path)
{
    SuiteSettings& s = suite_settings();
    s.suiteIniPath.clear();
    s.suiteIni = std::make_unique<IniFile>();
    s.suiteIni->load(path);
    if (s.suiteIni->read_string("General", "VERSION", "").empty()) {
        s.suiteIni.reset();
        return false;
    }
    s.suiteIniPath = path;
    // The start stamp is a courtesy: a read-only or locked file is used all
    // the same, without a word.
    LocalTime t = system_services().local_time();
    s.suiteIni->write_string("General", "DATETIME",
                             fmtv("%.4d-%.2d-%.2d %.2d:%.2d:%.2d", t.year, t.month, t.day, t.hour, t.minute, t.second));
    if (s.holdStamp) s.stampHeld = true;
    else
        s.suiteIni->save();
    return true;
}

void hold_start_stamp() { suite_settings().holdStamp = true; }

void release_start_stamp()
{
    SuiteSettings& s = suite_settings();
    // As at the stamp itself, a failed write is not reported.
    if (s.stampHeld && s.suiteIni) s.suiteIni->save();
    s.holdStamp = s.stampHeld = false;
}

bool open_suite_ini(bool create, Warnings* told)
{
    SuiteSettings& s = suite_settings();
    if (!s.suiteIniPath.empty()) return true;
    find_special_folders(false, s.specialFolders);
    for (const auto& candidate : suite_ini_candidates(s.specialFolders)) {
        if (!try_open_ini(candidate)) continue;
        s.userRole = s.suiteIni->read_string("General", "USER", "user");
        s.softwareFolder = s.suiteIni->read_string("Path", "SOFTWARE", get_program_dir());
        if (s.userRole == inHouseRole) {
            s.zqmCommonAppDataFolder = s.suiteIni->read_string("Path", "ZQMCOMMONAPPDATA", "");
            s.zqmCommonHelpFolder = s.suiteIni->read_string("Path", "ZQMCOMMONHELP", "");
            s.zqmCommonDataManHelpFolder = s.suiteIni->read_string("Path", "ZQMCOMMONDATAMANHELP", "");
        }
        return true;
    }
    if (!create) return false;
    std::string folder = in_folder(in_folder(s.specialFolders.userAppDataFolder, suiteIniFolderName), "");
    std::error_code ec;
    bool folderOk = !s.specialFolders.userAppDataFolder.empty() && (fs::create_directories(folder, ec), !ec) &&
                    fs::is_directory(folder, ec);
    if (!folderOk) {
        if (told) told->warning("Unable to create folder: " + folder);
        return false;
    }
    // A file may already stand at the new path (one without a VERSION, say);
    // its keys are loaded so that the first flush keeps them.
    s.suiteIni = std::make_unique<IniFile>();
    s.suiteIni->load(folder + suiteIniName);
    return false;
}

int ini_read_int(const std::string& section, const std::string& key, int def)
{
    const SuiteSettings& s = suite_settings();
    if (!s.suiteIni) return def;
    std::int32_t v = 0;
    return parse_int(s.suiteIni->read_string(section, key, ""), v) ? v : def;
}

bool ini_write_int(const std::string& section, const std::string& key, int value)
{
    SuiteSettings& s = suite_settings();
    return s.suiteIni && s.suiteIni->write_string(section, key, format_int(value));
}

bool ini_flush()
{
    SuiteSettings& s = suite_settings();
    if (!s.suiteIni) return false;
    s.stampHeld = false;  // the whole file goes, the stamp with it
    return s.suiteIni->save();
}

bool close_suite_ini()
{
    SuiteSettings& s = suite_settings();
    if (!s.suiteIniPath.empty()) {
        if (s.stampHeld) s.suiteIni->save();  // not lost with the object
        s.stampHeld = false;
        s.suiteIni.reset();
        s.suiteIniPath.clear();
    }
    return true;
}

std::string suite_version(const IniFile* suiteIni)
{
    return suiteIni ? suiteIni->read_string("General", "VERSION", "?") : "?";
}

}  // namespace marvik
