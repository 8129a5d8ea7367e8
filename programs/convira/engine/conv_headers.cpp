/*
 * Settles where a batch of MGD77 or MGD77T data gets its survey headers, reads them and writes
 * them beside the output. One of the settle functions fills a HeaderSource from an input path; its
 * headerState then decides how take_attached_header() treats the top of an MGD77 data file.
 * H77File answers lookups by survey id from a header file held in memory, and HeaderOutput
 * collects headers until hand_over() passes its temporary file on to be committed.
 */
#include "programs/convira/engine/conv_headers.h"

#include "formats/mgd77t/m77t_records.h"
#include "formats/mgd77/mgd77.h"
#include "formats/mgd77/mgd77_header.h"
#include "foundation/prompts.h"
#include "foundation/strings.h"
#include "foundation/system.h"
#include "foundation/textio.h"
#include "programs/convira/engine/conv_input.h"
#include "programs/convira/engine/conv_output.h"
#include "programs/convira/engine/conv_paths.h"

#include <sys/stat.h>

namespace marvik::convira {

namespace {

bool is_file(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

FileChoice header_choice(const std::string& inputPath, const std::string& inFormatName, const std::string& ext)
{
    FileChoice c;
    c.caption = "Locate " + inFormatName + " Header File containing " + extract_name(inputPath) + " header(s)";
    c.folder = extract_dir(inputPath);
    c.filter = inFormatName + " Files (*" + ext + ");;All Files (*)";
    c.overwritePrompt = false;
    return c;
}

bool attached_header_line(const std::string& line) { return mgd77::is_header_card(line); }

}  // namespace

void settle_mgd77_header_source(HeaderSource& h, InputFile& in, const std::string& inputPath,
                                const std::string& inFormatName, const std::function<void(const std::string&)>& addLine)
{
    const std::string& first = in.first_line();
    if (attached_header_line(first)) {
        if (first.size() > static_cast<std::size_t>(mgd77CardWidth)) {
            prompts().message(MsgKind::Warning, "Warning", "Unable to process 120 char line MGD77 Header at this time",
                              MsgButtons::OKCancel);
            h.inHeaderExt = ".a77120";
            h.headerState = dfH77EMBED120;
        } else {
            h.inHeaderExt = ".a7780";
            h.headerState = dfH77EMBED80;
        }
        h.headerPerFile = false;
        return;
    }
    h.h77Path = without_extension(inputPath) + ".h77";
    h.inHeaderExt = ".h77";
    // Runs until h77Path names a regular file, so choosing a folder or a missing path brings the
    // dialog up again. On Cancel h77Path keeps the last path tried; headerState is what tells that
    // there are no headers.
    while (!is_file(h.h77Path)) {
        std::string chosen = prompts().choose_open_file(header_choice(inputPath, inFormatName, ".h77"));
        if (chosen.empty()) {
            h.headerState = dfNONE;
            h.inHeaderExt = ".";
            return;
        }
        h.h77Path = chosen;
        h.inHeaderExt = extension_of(chosen);
    }
    // Opened here only to learn whether the file yields a header; the probe is gone at return, so
    // the file has to be opened again for use.
    H77File probe;
    std::string why;
    if (!probe.open(h.h77Path, why) || probe.empty()) {
        // Said in the message list, since the run goes on without headers.
        addLine("No MGD77 Header read from " + h.h77Path + (why.empty() ? std::string() : ": " + why) +
                "  Headers not output!");
        h.headerState = dfNONE;
        h.inHeaderExt = ".";
        return;
    }
    h.headerFolder = extract_dir(h.h77Path);
    // Input c1.a77 with c1.h77 sets this true; with all.h77, one header file for the whole batch,
    // it is false.
    h.headerPerFile = same_text(stem_of(h.h77Path), stem_of(inputPath));
    h.headerState = dfH77;
}

void settle_m77t_header_source(HeaderSource& h, const std::string& inputPath, const std::string& inFormatName,
                               bool attached)
{
    h.h77tPath = without_extension(inputPath) + ".h77t";
    h.inHeaderExt = ".h77t";
    h.h77tAttached = false;
    if (!is_file(h.h77tPath) && attached) {
        // Each data file's own header, at its top.
        h.h77tPath.clear();
        h.inHeaderExt = ".";
        h.headerFolder.clear();
        h.headerPerFile = true;
        h.h77tAttached = true;
        h.headerState = dfH77T;
        return;
    }
    while (!is_file(h.h77tPath)) {
        std::string chosen = prompts().choose_open_file(header_choice(inputPath, inFormatName, ".h77t"));
        if (chosen.empty()) {
            h.inHeaderExt = ".";
            h.headerState = dfNONE;
            return;
        }
        // h77tPath still names a missing file here, so continue asks again: for input c1.m77t a
        // chosen c2.h77t is turned down.
        if (!same_text(stem_of(chosen), stem_of(inputPath))) {
            error_box("File Prefix of MGD77T Header(s) must match prefix of MGD77T Data file(s)");
            continue;
        }
        h.h77tPath = chosen;
        h.inHeaderExt = extension_of(chosen);
    }
    h.headerFolder = extract_dir(h.h77tPath);
    h.headerState = dfH77T;
}

// Does not ask the user: with neither a file nor an attached header the state is dfNONE. Each
// branch sets headerPerFile, so the flag does not carry over from an earlier call.
void settle_h77t_beside(HeaderSource& h, const std::string& inputPath, bool attached)
{
    std::string path = without_extension(inputPath) + ".h77t";
    h.h77tAttached = false;
    if (is_file(path)) {
        h.h77tPath = path;
        h.headerFolder = extract_dir(path);
        h.inHeaderExt = ".h77t";
        h.headerState = dfH77T;
        h.headerPerFile = true;
    } else if (attached) {
        h.h77tPath.clear();
        h.headerFolder.clear();
        h.inHeaderExt = ".";
        h.headerState = dfH77T;
        h.headerPerFile = true;
        h.h77tAttached = true;
    } else {
        h.inHeaderExt = ".";
        h.headerState = dfNONE;
        h.headerPerFile = false;
    }
}

std::string take_attached_header(const HeaderSource& h, InputFile& in, const std::string& inputPath)
{
    const bool embedded = h.headerState == dfH77EMBED80 || h.headerState == dfH77EMBED120;
    if (embedded) {
        // This test must come before take_top_header(), which passes over the very cards it looks
        // at. The width rule is the one in settle_mgd77_header_source(): in an 80-character batch
        // a file with a longer first line is refused, and so is the reverse.
        const std::string& first = in.first_line();
        const bool lines120 = first.size() > static_cast<std::size_t>(mgd77CardWidth);
        if (!attached_header_line(first) || lines120 != (h.headerState == dfH77EMBED120))
            throw MyException("MGD77 file " + extract_name(inputPath) +
                              " does not begin with a header like the first file of the batch");
    }
    // Where the batch takes no attached header (outputs that carry none,
    // XYZ and HYD93, or headers from a .h77 file), cards at the top are
    // still no records: they are passed over and the records after them
    // converted.
    std::string cards;
    // The top header is passed over in each case but returned just for dfH77EMBED80; a
    // 120-character header gives an empty text.
    in.take_top_header(cards);
    return h.headerState == dfH77EMBED80 ? cards : std::string();
}

// ---------------------------------------------------------------- .h77 input

bool H77File::open(const std::string& path, std::string& why)
{
    // Closing first means that a failed read leaves path_ empty, so is_open() then says false.
    close();
    if (!read_header_file(path, headers_, why)) return false;
    path_ = path;
    return true;
}

// The pointer leads into headers_, so it goes stale at the next open() or close().
const std::string* H77File::find(const std::string& id) const
{
    for (const std::string& h : headers_)
        if (same_text(header_survey_id(h), id)) return &h;
    return nullptr;
}

// ---------------------------------------------------------------- header output

void HeaderOutput::open(const std::string& path, bool m77t)
{
    discard();
    std::string why;
    if (!out_.create(path, why)) throw MyException("Unable to Create " + path + CRLF + why);
    // Set only after create() has succeeded, so the exception above leaves this output closed.
    open_ = true;
    if (m77t) out_.write(h77t_title_line() + CRLF);
}

bool HeaderOutput::written(const std::string& id) const { return ids_.count(upper_ascii(id)) > 0; }

// Notes the id without looking whether it is there already, so the caller must ask written() first
// to keep one header per survey. Ids are held in upper case: ab12 and AB12 count as one.
void HeaderOutput::write_cards(const std::string& id, const std::string& cards)
{
    ids_.insert(upper_ascii(id));
    out_.write(cards);
}

void HeaderOutput::write_fields(const std::string& id, const Th77tRay& fields)
{
    ids_.insert(upper_ascii(id));
    out_.write(join_tab_line(fields) + CRLF);
}

// The pointer is to the member out_, so this object must outlive the commit, and a discard()
// before it would still act on the same output. Clearing open_ makes a second call return null.
TempOutput* HeaderOutput::hand_over()
{
    if (!open_) return nullptr;
    open_ = false;
    ids_.clear();
    return &out_;
}

void HeaderOutput::discard()
{
    out_.discard();
    open_ = false;
    ids_.clear();
}

}  // namespace marvik::convira
