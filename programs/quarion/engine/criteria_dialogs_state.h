// The checks and results of the four criteria dialogs (date added, survey
// year, survey ids, sources), apart from their widgets.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace marvik::quarion {

inline constexpr int earliestDateAdded = 19780101;
inline constexpr int earliestSurveyYear = 1850;

// Date added: the six edits as typed. Empty result: accepted, with `from`
// and `to` YYYYMMDD, or both -1 for the full range. Otherwise the message.
std::string date_dialog_ok(const std::string (&start)[3], const std::string (&end)[3], int today, int& from, int& to);

// The six edits of the date dialog (start year, month, day; end year,
// month, day) for the stored range; the defaults (the earliest date added
// to `today`) when either end is -1.
std::array<int, 6> date_dialog_fields(int from, int to, int today);

// Survey year: the two edits as typed; both -1 for the full range.
std::string year_dialog_ok(const std::string& start, const std::string& end, int currentYear, int& from, int& to);

// The two edits of the year dialog for the stored years; the defaults (the
// earliest survey year to `currentYear`) when either is -1.
std::array<int, 2> year_dialog_fields(int from, int to, int currentYear);

// Survey ids: the non-blank rows, top to bottom, as typed.
std::vector<std::string> survey_ids_from_rows(const std::vector<std::string>& rows);
// The warning when the dialog's `rows` cannot hold the `count` ids of the
// criterion; empty when they can.
std::string survey_ids_overflow_warning(std::size_t count, int rows);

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
