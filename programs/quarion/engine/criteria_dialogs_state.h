// The checks and results of the four criteria dialogs (date added, survey
// year, survey ids, sources), apart from their widgets.
#pragma once

#include <string>
#include <vector>

namespace marvik::quarion {

inline constexpr int earliestDateAdded = 19780101;
inline constexpr int earliestSurveyYear = 1850;

// Date added: the six edits as typed. Empty result: accepted, with `from`
// and `to` YYYYMMDD, or both -1 for the full range. Otherwise the message.
std::string date_dialog_ok(const std::string (&start)[3], const std::string (&end)[3], int today, int& from, int& to);

// Survey year: the two edits as typed; both -1 for the full range.
std::string year_dialog_ok(const std::string& start, const std::string& end, int currentYear, int& from, int& to);

// Survey ids: the non-blank rows, top to bottom, as typed.
std::vector<std::string> survey_ids_from_rows(const std::vector<std::string>& rows);

// The source dialog's OK over the two lists' selections (row 0 is "All
// Institutions" / "All Projects"). `question` is set to the question to ask
// when a list has nothing selected; the caller closes the dialog as
// cancelled when the answer is Cancel.
struct SourceDialogResult {
    std::vector<std::string> marine, airborne;
    std::string question;  // empty: accepted
};
SourceDialogResult source_dialog_ok(const std::vector<std::string>& marineItems,
                                    const std::vector<bool>& marineSelected,
                                    const std::vector<std::string>& airborneItems,
                                    const std::vector<bool>& airborneSelected);

}  // namespace marvik::quarion
