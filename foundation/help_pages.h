// Where the help windows look: the HTML help pages <help folder><keyword>.htm
// and the help tips <tip folder><keyword>.rtf, and the rules of showing and
// saving a tip that need no window.
//
// A shown tip ends in a trailer the window appends for the reader's sake: two
// lines of one blank each and the bracketed file name ("[h_llbox.rtf]").
// Saving takes off that trailer and nothing else, so text the user typed
// after or on it, or a trailer the user already deleted, never costs the tip
// a line.
#pragma once

#include <string>
#include <vector>

namespace marvik {

// The HTML help window's pages. The folder is relative to the current
// folder until the program sets its own.
struct HelpPagesState {
    std::string helpFolder = "./help/";
    std::string currentPage = "contents.htm";
    std::string contentsPage = "./help/contents.htm";
    std::string indexPage = "./help/index.htm";
    std::string lastAddress;
};

// A program's own pages in `helpFolder`: "cont_<abbrev>.htm" as the current
// and contents page, "index_<abbrev>.htm" as the index page.
void set_program_help_pages(HelpPagesState& s, const std::string& helpFolder, const std::string& abbrev);

// The page show_help_item opens: currentPage := keyword ("index" when
// empty); the result is helpFolder + currentPage + ".htm".
std::string help_item_page(HelpPagesState& s, const std::string& keyword);

// The help-tip window's state.
struct HelpTipState {
    std::string tipFolder;
    std::string tipKeyword;
    std::string tipPath;
    std::string tipFileName;
};

// The first step of showing a tip: keyword, path and file name; returns the
// name used (the keyword, or "index" when it is empty).
std::string select_help_tip(HelpTipState& s, const std::string& keyword);

// The three trailer lines shown under a tip named `fileName`.
std::vector<std::string> help_tip_trailer(const std::string& fileName);

// Where the trailer stands among a tip's paragraphs: the last bracketed
// `fileName` (typically a line of its own) and the lines of one blank right
// before its line, at most two. Text the user typed on the bracketed line
// is the user's: only the bracketed name goes, and its line only when
// nothing else is left on it. `found` is false when the user removed the
// bracketed name; nothing is then taken off.
struct TrailerSpan {
    bool found = false;
    std::size_t firstBlank = 0;   // first of the blank lines (== bracketLine when none)
    std::size_t bracketLine = 0;  // the paragraph holding the bracketed name
    std::size_t bracketAt = 0;    // where in it the name starts
    std::size_t bracketLength = 0;
    bool lineIsTrailer = false;  // the line holds nothing but the name
};
TrailerSpan find_help_tip_trailer(const std::vector<std::string>& paragraphs, const std::string& fileName);

// The in-house copy of a saved tip: the tip file in the common help folder
// when one is there, else in the data-manager help folder; empty when
// neither holds it. An empty folder setting means no folder.
std::string help_tip_common_copy(const std::string& fileName, const std::string& commonHelpFolder,
                                 const std::string& commonDataManHelpFolder);

}  // namespace marvik
