/*
 * Builds page and tip paths by joining folder, name and extension, and finds the trailer to take
 * off a tip. The page and tip functions record their choice in the caller's state object; the
 * others keep nothing.
 */
#include "foundation/help_pages.h"

#include "foundation/system.h"

#include <filesystem>

namespace marvik {

void set_program_help_pages(HelpPagesState& s, const std::string& helpFolder, const std::string& abbrev)
{
    s.helpFolder = helpFolder;
    s.currentPage = "cont_" + abbrev + ".htm";
    // No separator is added, so helpFolder must end with one.
    s.contentsPage = helpFolder + s.currentPage;
    s.indexPage = helpFolder + "index_" + abbrev + ".htm";
}

std::string help_item_page(HelpPagesState& s, const std::string& keyword)
{
    // Stored without ".htm", unlike the name set_program_help_pages leaves here.
    s.currentPage = keyword.empty() ? "index" : keyword;
    return s.helpFolder + s.currentPage + ".htm";
}

std::string select_help_tip(HelpTipState& s, const std::string& keyword)
{
    s.tipKeyword = keyword;
    std::string name = keyword.empty() ? "index" : keyword;
    s.tipPath = s.tipFolder + name + ".rtf";
    s.tipFileName = extract_name(s.tipPath);
    return name;
}

std::vector<std::string> help_tip_trailer(const std::string& fileName) { return {" ", " ", "[" + fileName + "]"}; }

TrailerSpan find_help_tip_trailer(const std::vector<std::string>& paragraphs, const std::string& fileName)
{
    const std::string bracketed = "[" + fileName + "]";
    TrailerSpan t;
    for (std::size_t i = paragraphs.size(); i-- > 0;) {
        std::size_t at = paragraphs[i].rfind(bracketed);
        if (at == std::string::npos) continue;
        t.found = true;
        t.bracketLine = i;
        t.bracketAt = at;
        t.bracketLength = bracketed.size();
        t.lineIsTrailer = paragraphs[i].size() == bracketed.size();
        // Steps back over at most two blanks. For "text", " ", " ", "[a.rtf]" the bracket line is
        // 3 and firstBlank goes from 3 to 1.
        t.firstBlank = i;
        while (t.firstBlank > 0 && i - t.firstBlank < 2 && paragraphs[t.firstBlank - 1] == " ") --t.firstBlank;
        break;
    }
    return t;
}

std::string help_tip_common_copy(const std::string& fileName, const std::string& commonHelpFolder,
                                 const std::string& commonDataManHelpFolder)
{
    for (const std::string& folder : {commonHelpFolder, commonDataManHelpFolder}) {
        if (folder.empty()) continue;
        std::string path = with_trailing_delim(folder) + fileName;
        // With an error code, a folder that cannot be reached counts as not holding the file
        // instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

}  // namespace marvik
